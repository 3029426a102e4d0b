#include "shell/Preferences.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Screen.h"
#include "platform/media/AudioSource.h"
#include "shell/SettingsFile.h"
#include "shell/TypewriterEffect.h"

namespace {

float Unit(float v, float fallback) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

}  // namespace

void Preferences::Clamp() {
    const Preferences defaults;
    musicVolume = Unit(musicVolume, defaults.musicVolume);
    sfxVolume = Unit(sfxVolume, defaults.sfxVolume);
    ambienceVolume = Unit(ambienceVolume, defaults.ambienceVolume);
    textSpeed = std::isfinite(textSpeed) ? std::clamp(textSpeed, 0.25f, 4.0f) : defaults.textSpeed;
    // A size no display offers would open a window nobody can use.
    if (resolutionWidth < 320 || resolutionHeight < 240 || resolutionWidth > 16384 || resolutionHeight > 16384) {
        resolutionWidth = resolutionHeight = 0;
        refreshRate = 0;
    }
    refreshRate = std::clamp(refreshRate, 0, 1000);
}

Preferences Preferences::Load() {
    Preferences p;
    std::string problem;
    switch (SettingsFile::Read(kFileName, p, &problem)) {
        case SettingsFile::Outcome::Missing:
        case SettingsFile::Outcome::Read:
            break;
        case SettingsFile::Outcome::Salvaged:
            engine::Log::Warning("偏好设置文件已损坏，能读出的设置已保留，其余用默认值: {} ({})",
                                 engine::DataFolder::FullPath(kFileName), problem);
            break;
        case SettingsFile::Outcome::Unreadable:
            engine::Log::Warning("偏好设置无法读取，使用默认设置: {}", problem);
            break;
    }
    p.Clamp();
    return p;
}

bool Preferences::Save() const {
    if (engine::Status s = engine::DataFolder::WriteText(kFileName, engine::Json::Write(*this, true)); !s) {
        engine::Log::Error("偏好设置保存失败: {}", s.error());
        return false;
    }
    return true;
}

void Preferences::Apply() const {
    // Only what differs: switching a window that already is right makes it flicker.
    if (engine::Screen::vSync() != vSync) engine::Screen::SetVSync(vSync);
    const bool sized = resolutionWidth > 0 && resolutionHeight > 0;
    const engine::Resolution now = engine::Screen::currentResolution();
    if (fullscreen) {
        if (sized)
            engine::Screen::SetResolution(resolutionWidth, resolutionHeight, true, refreshRate);
        else if (!engine::Screen::fullScreen())
            engine::Screen::SetFullScreen(true);
    } else if (sized &&
               (engine::Screen::fullScreen() || now.width != resolutionWidth || now.height != resolutionHeight)) {
        engine::Screen::SetResolution(resolutionWidth, resolutionHeight, false, refreshRate);
    } else if (engine::Screen::fullScreen()) {
        engine::Screen::SetFullScreen(false);
    }
    ApplySoundAndText();
}

void Preferences::RestoreDefaultWindow() {
    fullscreen = false;
    resolutionWidth = kDefaultWindowWidth;
    resolutionHeight = kDefaultWindowHeight;
    refreshRate = 0;
    engine::Screen::SetResolution(resolutionWidth, resolutionHeight, false, 0);
}

void Preferences::ApplySoundAndText() const {
    engine::AudioSource::SetBusVolumes(musicVolume, sfxVolume, muted);
    engine::AudioSource::SetAmbienceBusVolume(ambienceVolume);
    TypewriterEffect::SetSpeedScale(textSpeed);
}

Preferences& Preferences::Current() {
    static Preferences current;
    return current;
}
