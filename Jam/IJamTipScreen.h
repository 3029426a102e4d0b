#pragma once
// A screen that can show the player a short tip (the classic preparation
// screen). It registers itself when it wakes and reads as absent once its
// component is destroyed.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Jam {

class IJamTipScreen {
public:
    virtual ~IJamTipScreen() = default;

    virtual void ShowTip(const std::string& message, float duration) = 0;

    static IJamTipScreen* Current() { return owner_ ? screen_ : nullptr; }
    // `owner` is the screen's component, `screen` the same object seen through this interface.
    static void Register(engine::Component* owner, IJamTipScreen* screen) {
        owner_ = owner;
        screen_ = screen;
    }

private:
    static inline engine::Ref<engine::Component> owner_;
    static inline IJamTipScreen* screen_ = nullptr;
};

}  // namespace Jam
