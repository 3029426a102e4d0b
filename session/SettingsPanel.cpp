#include "session/SettingsPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/Preferences.h"

namespace session {
namespace {

void SetLabel(const engine::Ref<engine::Button>& b, const std::string& text) {
    if (!b) return;
    if (auto* t = b->node()->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
}

const char* OnOff(bool on) {
    return on ? "开" : "关";
}

std::string Percent(float v) {
    return fmt::format("{0}%", static_cast<int>(std::lround(v * 100.0f)));
}

const char* SpeedName(float speed) {
    if (speed < 0.75f) return "慢";
    if (speed < 1.5f) return "正常";
    if (speed < 3.0f) return "快";
    return "很快";
}

// Display modes by size, the fastest refresh rate of each, smallest first.
std::vector<engine::Resolution> Sizes() {
    std::vector<engine::Resolution> out;
    for (const engine::Resolution& r : engine::Screen::resolutions()) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const engine::Resolution& o) { return o.width == r.width && o.height == r.height; });
        if (it == out.end())
            out.push_back(r);
        else if (r.refreshRate > it->refreshRate)
            it->refreshRate = r.refreshRate;
    }
    std::sort(out.begin(), out.end(), [](const engine::Resolution& a, const engine::Resolution& b) {
        return a.width * a.height < b.width * b.height;
    });
    return out;
}

}  // namespace

void SettingsPanel::Start() {
    engine::Ref<SettingsPanel> self(this);
    const auto bind = [&self](const engine::Ref<engine::Button>& b, void (SettingsPanel::*handler)()) {
        if (b)
            b->onClick.Add([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind(muteButton, &SettingsPanel::ToggleMute);
    bind(fullscreenButton, &SettingsPanel::ToggleFullScreen);
    bind(resolutionButton, &SettingsPanel::NextResolution);
    bind(vsyncButton, &SettingsPanel::ToggleVSync);
    bind(textSpeedButton, &SettingsPanel::NextTextSpeed);
    if (closeButton) {
        engine::Ref<engine::Node> panel(node());
        closeButton->onClick.Add([panel] {
            if (panel) panel->SetActive(false);
        });
    }
    if (musicSlider)
        musicSlider->onValueChanged.Add([self](float v) {
            if (!self) return;
            Preferences::Current().musicVolume = v;
            self->Changed();
        });
    if (sfxSlider)
        sfxSlider->onValueChanged.Add([self](float v) {
            if (!self) return;
            Preferences::Current().sfxVolume = v;
            self->Changed();
        });
    if (ambienceSlider)
        ambienceSlider->onValueChanged.Add([self](float v) {
            if (!self) return;
            Preferences::Current().ambienceVolume = v;
            self->Changed();
        });
    started_ = true;
    Refresh();
}

void SettingsPanel::OnEnable() {
    if (started_) Refresh();
}

void SettingsPanel::Changed() {
    Preferences& prefs = Preferences::Current();
    prefs.Clamp();
    prefs.ApplySoundAndText();
    prefs.Save();
    Refresh();
}

void SettingsPanel::Refresh() {
    const Preferences& prefs = Preferences::Current();
    if (musicSlider) musicSlider->SetValueWithoutNotify(prefs.musicVolume);
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(prefs.sfxVolume);
    if (musicValue) musicValue->SetText(Percent(prefs.musicVolume));
    if (sfxValue) sfxValue->SetText(Percent(prefs.sfxVolume));
    if (ambienceSlider) ambienceSlider->SetValueWithoutNotify(prefs.ambienceVolume);
    if (ambienceValue) ambienceValue->SetText(Percent(prefs.ambienceVolume));
    SetLabel(muteButton, fmt::format("静音：{0}", OnOff(prefs.muted)));
    SetLabel(fullscreenButton, engine::Screen::fullScreen() ? "显示：全屏" : "显示：窗口");
    const int w = engine::Screen::width(), h = engine::Screen::height();
    SetLabel(resolutionButton, fmt::format("分辨率：{0}×{1}", w, h));
    SetLabel(vsyncButton, fmt::format("垂直同步：{0}", OnOff(engine::Screen::vSync())));
    SetLabel(textSpeedButton, fmt::format("文字速度：{0}", SpeedName(prefs.textSpeed)));
}

void SettingsPanel::ToggleMute() {
    Preferences::Current().muted = !Preferences::Current().muted;
    Changed();
}

void SettingsPanel::ToggleFullScreen() {
    Preferences& prefs = Preferences::Current();
    prefs.fullscreen = !engine::Screen::fullScreen();
    engine::Screen::SetFullScreen(prefs.fullscreen);
    Changed();
}

void SettingsPanel::NextResolution() {
    const std::vector<engine::Resolution> sizes = Sizes();
    if (sizes.empty()) return;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // The next size up from the current one, round to the smallest.
    std::size_t next = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].width * sizes[i].height > w * h) {
            next = i;
            break;
        }
    Preferences& prefs = Preferences::Current();
    prefs.resolutionWidth = sizes[next].width;
    prefs.resolutionHeight = sizes[next].height;
    prefs.refreshRate = sizes[next].refreshRate;
    engine::Screen::SetResolution(prefs.resolutionWidth, prefs.resolutionHeight, prefs.fullscreen, prefs.refreshRate);
    Changed();
}

void SettingsPanel::ToggleVSync() {
    Preferences& prefs = Preferences::Current();
    prefs.vSync = !engine::Screen::vSync();
    engine::Screen::SetVSync(prefs.vSync);
    Changed();
}

void SettingsPanel::NextTextSpeed() {
    Preferences& prefs = Preferences::Current();
    std::size_t i = 0;
    while (i < std::size(kTextSpeeds) && kTextSpeeds[i] <= prefs.textSpeed + 0.01f) ++i;
    prefs.textSpeed = i < std::size(kTextSpeeds) ? kTextSpeeds[i] : kTextSpeeds[0];
    Changed();
}

}  // namespace session
