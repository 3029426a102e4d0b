/*
 * Keeps the playback state and position of one source and tells the current backend about each
 * requested change. Each method updates its own fields before the call, so a backend that queries
 * the source sees the new state. Update advances the position by frame time, and the static bus
 * volumes are shared by all sources.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/media/AudioBackend.h"

namespace engine {

// time_ is left alone, which is what lets a paused clip resume where it was.
void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    AudioBackend::Current().Play(*this);
}

void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    AudioBackend::Current().Pause(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    AudioBackend::Current().Stop(*this);
}

void AudioSource::SetTime(float seconds) {
    // Without a clip length() is 0, so the position becomes 0.
    time_ = std::clamp(seconds, 0.0f, length());
    AudioBackend::Current().Seek(*this, time_);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioBackend::Current().VolumeChanged(*this);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    AudioBackend::Current().VolumeChanged(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c) return;
    ++oneShots_;
    lastOneShot_ = c;
    // The volume is worked out once, at the call: scale 0.5, volume 0.8 and effects bus 0.5 give
    // 0.2.
    AudioBackend::Current().PlayOneShot(*this, *c, std::clamp(volumeScale, 0.0f, 1.0f) * EffectiveVolume());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
    // Stops while the old clip is still set, so the backend is not handed the new one for a stop
    // that concerns the old.
    if (playing_ || paused_) Stop();
    clip = std::move(c);
    time_ = 0;
}

void AudioSource::Update() {
    if (!playing_ || !clip) return;
    // Sound keeps playing under a pause menu, so its position follows real time.
    time_ += Time::unscaledDeltaTime();
    const float len = clip->length;
    // A length of 0 means unknown: the position keeps growing and the source plays until told
    // otherwise. When looping, the overrun carries over, so 2.5 s in a 2 s clip becomes 0.5 s.
    if (len <= 0 || time_ < len) return;
    if (loop) {
        while (time_ >= len) time_ -= len;
    } else {
        // Stays at the end so callers can tell a finished clip from a stopped one.
        time_ = len;
        playing_ = false;
    }
}

float AudioSource::EffectiveVolume() const {
    if (mute_ || busMuted_) return 0.0f;
    // `music` wins when both flags are set.
    return volume_ * (music ? musicBus_ : ambience ? ambienceBus_ : effectsBus_);
}

void AudioSource::SetBusVolumes(float musicVolume, float effectsVolume, bool muted) {
    musicBus_ = std::clamp(musicVolume, 0.0f, 1.0f);
    effectsBus_ = std::clamp(effectsVolume, 0.0f, 1.0f);
    busMuted_ = muted;
    AudioBackend::Current().BusVolumesChanged();
}

void AudioSource::SetAmbienceBusVolume(float volume) {
    ambienceBus_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().BusVolumesChanged();
}

void AudioSource::OnDestroy() {
    AudioBackend::Current().SourceDestroyed(*this);
}

}  // namespace engine
