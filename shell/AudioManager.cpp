/*
 * Plays one-shot effects through a single source, whose level combines the stored volume and the
 * mute flag. Both setters only record their value and leave ApplyVolume to push the result. Awake
 * has to claim the single instance first; a component that fails to do so sets up no source.
 */
#include "shell/AudioManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string NameOf(const engine::AudioClip& clip) {
    const auto slash = clip.path.find_last_of('/');
    return slash == std::string::npos ? clip.path : clip.path.substr(slash + 1);
}

}  // namespace

void AudioManager::Awake() {
    if (!ClaimInstance(true)) return;
    if (!soundEffectSource) soundEffectSource = node()->AddComponent<engine::AudioSource>();
    ApplyVolume();
}

void AudioManager::PlaySound(const std::string& soundID) {
    engine::Log::Info("播放音效: " + soundID);
    if (soundEffects.empty()) return;
    const std::string id = Lower(soundID);
    // Null clips are skipped. The id "CLICK" matches "Audio/SFX/MouseClick", but not a clip that
    // has "click" only in its folder name.
    auto it = std::find_if(soundEffects.begin(), soundEffects.end(), [&](const auto& clip) {
        return clip && Lower(NameOf(*clip)).find(id) != std::string::npos;
    });
    // The fallback entry may itself be null, hence the test below.
    const auto& chosen = it != soundEffects.end() ? *it : soundEffects.front();
    if (soundEffectSource && chosen) soundEffectSource->PlayOneShot(chosen);
}

void AudioManager::SetSoundVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioManager::SetSoundMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

void AudioManager::ApplyVolume() {
    if (soundEffectSource) soundEffectSource->SetVolume(muted_ ? 0.0f : volume_);
}
