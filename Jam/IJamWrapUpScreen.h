#pragma once
// What the state manager needs from the wrap-up screen, which lives above this
// folder: the screen registers itself when it wakes, and reads as absent once
// its component is destroyed.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Jam {

class IJamWrapUpScreen {
public:
    virtual ~IJamWrapUpScreen() = default;

    // Makes the wrap-up visible and fills it for the finished jam.
    virtual void ShowWrapUp() = 0;

    static IJamWrapUpScreen* Current() { return owner_ ? screen_ : nullptr; }
    // `owner` is the screen's component, `screen` the same object seen through this interface.
    static void Register(engine::Component* owner, IJamWrapUpScreen* screen) {
        owner_ = owner;
        screen_ = screen;
    }

private:
    static inline engine::Ref<engine::Component> owner_;
    static inline IJamWrapUpScreen* screen_ = nullptr;
};

}  // namespace Jam
