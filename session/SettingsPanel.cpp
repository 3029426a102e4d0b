#include "session/SettingsPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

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
    bind(defaultWindowButton, &SettingsPanel::RestoreDefaultWindow);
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
    if (engine::Screen::fullScreen()) {
        const bool sized = prefs.resolutionWidth > 0 && prefs.resolutionHeight > 0;
        SetLabel(resolutionButton,
                 fmt::format("退出全屏后：{0}×{1}", sized ? prefs.resolutionWidth : Preferences::kDefaultWindowWidth,
                             sized ? prefs.resolutionHeight : Preferences::kDefaultWindowHeight));
    } else {
        const engine::Resolution now = engine::Screen::currentResolution();
        SetLabel(resolutionButton, fmt::format("窗口大小：{0}×{1}", now.width, now.height));
    }
    SetLabel(defaultWindowButton, fmt::format("恢复默认窗口（{0}×{1}）", Preferences::kDefaultWindowWidth,
                                              Preferences::kDefaultWindowHeight));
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

std::vector<engine::Resolution> SettingsPanel::WindowSizes() {
    // The usual window sizes and the display's own modes, as far as the display holds them.
    std::vector<engine::Resolution> out = {{Preferences::kDefaultWindowWidth, Preferences::kDefaultWindowHeight, 0},
                                           {1366, 768, 0},
                                           {1600, 900, 0},
                                           {1920, 1080, 0},
                                           {2560, 1440, 0}};
    int maxW = 0, maxH = 0;
    for (const engine::Resolution& r : engine::Screen::resolutions()) {
        maxW = std::max(maxW, r.width);
        maxH = std::max(maxH, r.height);
        if (r.width >= 640 && r.height >= 360) out.push_back({r.width, r.height, 0});
    }
    if (maxW > 0) std::erase_if(out, [&](const engine::Resolution& r) { return r.width > maxW || r.height > maxH; });
    std::sort(out.begin(), out.end(), [](const engine::Resolution& a, const engine::Resolution& b) {
        return std::pair(a.width * a.height, a.width) < std::pair(b.width * b.height, b.width);
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const engine::Resolution& a, const engine::Resolution& b) {
                              return a.width == b.width && a.height == b.height;
                          }),
              out.end());
    return out;
}

void SettingsPanel::NextResolution() {
    const std::vector<engine::Resolution> sizes = WindowSizes();
    if (sizes.empty()) return;
    Preferences& prefs = Preferences::Current();
    // In full screen this picks the window to come back to; the screen itself stays as it is.
    const bool full = engine::Screen::fullScreen();
    const engine::Resolution now = engine::Screen::currentResolution();
    const bool sized = prefs.resolutionWidth > 0 && prefs.resolutionHeight > 0;
    const int w = full ? (sized ? prefs.resolutionWidth : Preferences::kDefaultWindowWidth) : now.width;
    const int h = full ? (sized ? prefs.resolutionHeight : Preferences::kDefaultWindowHeight) : now.height;
    // The next size up from the current one, round to the smallest.
    std::size_t next = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (std::pair(sizes[i].width * sizes[i].height, sizes[i].width) > std::pair(w * h, w)) {
            next = i;
            break;
        }
    prefs.resolutionWidth = sizes[next].width;
    prefs.resolutionHeight = sizes[next].height;
    prefs.refreshRate = 0;
    prefs.fullscreen = full;
    engine::Screen::SetResolution(prefs.resolutionWidth, prefs.resolutionHeight, full, 0);
    Changed();
}

void SettingsPanel::RestoreDefaultWindow() {
    Preferences::Current().RestoreDefaultWindow();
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
