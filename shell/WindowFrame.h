#pragma once
// Shows which desktop window has the focus: the front-most shown window among
// its siblings gets the focused title-bar colour, the others the unfocused one.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

class WindowFrame : public engine::Component {
public:
    engine::Ref<engine::Image> titleBar;
    engine::Color focusedColor;
    engine::Color unfocusedColor;

    bool IsFocused() const;
    void Update() override;
};
