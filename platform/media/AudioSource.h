#pragma once
// A sound output: one clip at a time (music) plus overlapping one-shot effects.
// Position advances with frame time while playing, so logic tests need no device.
#include <memory>

#include "platform/core/Component.h"
#include "platform/media/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // Streamed as the one music channel (seekable, long tracks) instead of a decoded effect.
    bool music = false;
    // A background layer (the office's hum and typing): heard at the ambience volume, not the effects one.
    bool ambience = false;

    void Play();  // from the paused position, or from the start after a stop
    void Pause();
    void UnPause() { Play(); }
    void Stop();  // position back to 0
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    float time() const { return time_; }
    void SetTime(float seconds);
    float length() const { return clip ? clip->length : 0.0f; }

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool mute() const { return mute_; }
    void SetMute(bool m);
    // Volume the listener hears: 0 when muted; scaled by the music, ambience or effects volume of the whole game.
    float EffectiveVolume() const;

    // The player's own volumes for all music and all effects (0..1), and the mute of all sound.
    static void SetBusVolumes(float musicVolume, float effectsVolume, bool muted);
    static float musicBusVolume() { return musicBus_; }
    static float effectsBusVolume() { return effectsBus_; }
    static void SetAmbienceBusVolume(float volume);
    static float ambienceBusVolume() { return ambienceBus_; }
    static bool busMuted() { return busMuted_; }

    void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1.0f);
    int oneShotCount() const { return oneShots_; }
    const AudioClip* lastOneShot() const { return lastOneShot_.get(); }

    // Replaces the clip; stops the current one.
    void SetClip(std::shared_ptr<const AudioClip> c);

    void Update() override;
    void OnDestroy() override;

    // Backends that know the real position set it here.
    void SyncPosition(float seconds) { time_ = seconds; }

private:
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    int oneShots_ = 0;
    std::shared_ptr<const AudioClip> lastOneShot_;
    static inline float musicBus_ = 1.0f;
    static inline float effectsBus_ = 1.0f;
    static inline float ambienceBus_ = 1.0f;
    static inline bool busMuted_ = false;
};

}  // namespace engine
