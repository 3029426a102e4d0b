#pragma once
// One-shot sound effects chosen by a fragment of their name.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

class AudioManager : public engine::Component, public engine::SingleInstance<AudioManager> {
public:
    engine::Ref<engine::AudioSource> soundEffectSource;  // created on this object when unset
    // A sound's name is the last part of its resource path ("Audio/SFX/Click" -> "Click").
    std::vector<std::shared_ptr<const engine::AudioClip>> soundEffects;

    // The first sound whose name contains the id (any case), else the first sound.
    void PlaySound(const std::string& soundID);
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return volume_; }
    // Muting keeps the volume for when the sound comes back.
    void SetSoundMuted(bool muted);
    bool IsSoundMuted() const { return muted_; }

    void Awake() override;

    // Full: the player's effects volume from the settings applies to every effect on top of this.
    static constexpr float kDefaultVolume = 1.0f;

private:
    void ApplyVolume();
    float volume_ = kDefaultVolume;
    bool muted_ = false;
};
