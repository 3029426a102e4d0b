#pragma once
// The settings screen: one row for each entry of the settings list (volumes,
// mute, text speed, the window's settings). Every change applies at once and
// is written to the preferences file.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

struct Setting;

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace session {

class SettingsPanel : public engine::Component {
public:
    // The controls the scene builds for one setting: a volume's slider and value, or a button.
    struct Row {
        const Setting* setting = nullptr;
        engine::Ref<engine::Slider> slider{};
        engine::Ref<engine::Text> value{};
        engine::Ref<engine::Button> button{};
    };

    // Scene configuration.
    std::vector<Row> rows;
    engine::Ref<engine::Button> closeButton;

    // The labels follow the settings in force.
    void Refresh();

    void Start() override;
    void OnEnable() override;

private:
    void Changed();
    bool started_ = false;
};

}  // namespace session
