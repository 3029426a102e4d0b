#pragma once
// The settings screen: music, effect and ambience volume, mute, window or full
// screen, window size (and the way back to the default window), vertical sync
// and text speed. Every change applies at once and
// is written to the preferences file.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/io/Resolution.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace session {

class SettingsPanel : public engine::Component {
public:
    static constexpr float kTextSpeeds[] = {0.5f, 1.0f, 2.0f, 4.0f};

    // Scene configuration.
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Text> musicValue;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Text> sfxValue;
    engine::Ref<engine::Slider> ambienceSlider;
    engine::Ref<engine::Text> ambienceValue;
    engine::Ref<engine::Button> muteButton;
    engine::Ref<engine::Button> fullscreenButton;
    engine::Ref<engine::Button> resolutionButton;
    engine::Ref<engine::Button> vsyncButton;
    engine::Ref<engine::Button> textSpeedButton;
    engine::Ref<engine::Button> defaultWindowButton;
    engine::Ref<engine::Button> closeButton;

    // The labels follow the settings in force.
    void Refresh();

    void ToggleMute();
    void ToggleFullScreen();
    void NextResolution();
    void ToggleVSync();
    void NextTextSpeed();
    void RestoreDefaultWindow();

    // The window sizes the resolution button steps through on this display, smallest first.
    static std::vector<engine::Resolution> WindowSizes();

    void Start() override;
    void OnEnable() override;

private:
    void Changed();
    bool started_ = false;
};

}  // namespace session
