#pragma once
// A line of key hints that names the pad's buttons instead while a pad is
// what the player plays with.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Text;

class InputHint : public Component {
public:
    std::string keyboard;
    std::string pad;
    // The text on the same node when unset.
    Ref<Text> text;

    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
    int shown_ = -1;  // 0 keyboard, 1 pad
};

}  // namespace engine
