#pragma once
// Ends the application: from its button, or when Escape (the phone's back key) is pressed.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
}

class SimpleQuit : public engine::Component {
public:
    engine::Ref<engine::Button> quitButton;

    void Quit();
    void Start() override;
    void Update() override;
};
