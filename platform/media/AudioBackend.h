#pragma once
// What a sound device does for the audio sources. The headless backend does
// nothing audible; sources keep their own position so logic behaves the same.
#include <memory>

namespace engine {

class AudioSource;
struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource& /*src*/) {}
    virtual void Pause(AudioSource& /*src*/) {}
    virtual void Stop(AudioSource& /*src*/) {}
    virtual void Seek(AudioSource& /*src*/, float /*seconds*/) {}
    virtual void VolumeChanged(AudioSource& /*src*/) {}
    // The game-wide music or effects volume changed: every playing source hears it.
    virtual void BusVolumesChanged() {}
    virtual void PlayOneShot(AudioSource& /*src*/, const AudioClip& /*clip*/, float /*volume*/) {}
    virtual void SourceDestroyed(AudioSource& /*src*/) {}
    // Loads the backend's form of a clip into clip.native; false when it cannot be decoded.
    virtual bool Decode(AudioClip& /*clip*/) { return true; }

    static AudioBackend& Current();
    // Installs a backend (null: the headless one).
    static void Install(std::shared_ptr<AudioBackend> backend);
};

}  // namespace engine
