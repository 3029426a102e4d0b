#include "shell/Preferences.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Screen.h"
#include "platform/media/AudioSource.h"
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
    if (!engine::DataFolder::Exists(kFileName)) return p;
    auto text = engine::DataFolder::ReadText(kFileName);
    if (!text) {
        engine::Log::Warning("偏好设置无法读取，使用默认设置: {}", text.error());
        return p;
    }
    Preferences read;
    if (engine::Status s = engine::Json::Read(text.value(), read); !s) {
        engine::Log::Warning("偏好设置文件已损坏，使用默认设置: {} ({})", engine::DataFolder::FullPath(kFileName),
                             s.error());
        return p;
    }
    read.Clamp();
    return read;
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
    const engine::Resolution now = engine::Screen::currentResolution();
    const bool resize = resolutionWidth > 0 && resolutionHeight > 0 && !fullscreen &&
                        (now.width != resolutionWidth || now.height != resolutionHeight);
    if (resize)
        engine::Screen::SetResolution(resolutionWidth, resolutionHeight, fullscreen, refreshRate);
    else if (engine::Screen::fullScreen() != fullscreen)
        engine::Screen::SetFullScreen(fullscreen);
    ApplySoundAndText();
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
