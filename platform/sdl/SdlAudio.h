#pragma once
// Sound through SDL2_mixer: music sources stream on the mixer's music channel,
// other sources and one-shot effects play decoded chunks on their own channels.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <SDL_mixer.h>

#include "platform/media/AudioBackend.h"

namespace engine {

struct NativeClip;

class SdlAudio : public AudioBackend {
public:
    // Opens the audio device; false (and a log line) when there is none. The
    // game then keeps the headless backend and runs silent.
    static bool Open();
    ~SdlAudio() override { StopVoice(); }
    // Open on a thread. Until it is open the sources are silent; what they
    // ask to play starts at the first Update after it opened, from where it was asked to.
    static void BeginOpen();
    // Waits for BeginOpen's device; true when it opened.
    static bool Wait();
    static void Close();
    // Whether the mixer is playing music (tests).
    static bool MusicPlaying();
    // The mixer's music volume, 0..128 (tests); -1 while the device is not open.
    static int MusicMixVolume();
    // How many effect channels are sounding (tests).
    static int ChannelsPlaying();
    // The mixer's volume, 0..128, of the channel a source plays on; -1 when it has none (tests).
    int ChannelMixVolume(const AudioSource& src) const;
    // Once a frame: starts what was asked to play while the device was opening.
    void Update();

    void Play(AudioSource& src) override;
    void Pause(AudioSource& src) override;
    void Stop(AudioSource& src) override;
    void Seek(AudioSource& src, float seconds) override;
    void VolumeChanged(AudioSource& src) override;
    void BusVolumesChanged() override;
    void PlayOneShot(AudioSource& src, const AudioClip& clip, float volume) override;
    void SourceDestroyed(AudioSource& src) override;
    bool Decode(AudioClip& clip) override;

    // The read-aloud voice: a WAV file image, played at once in place of what the voice was saying.
    void PlayVoice(const std::vector<std::uint8_t>& wav);
    bool VoicePlaying() const;
    void StopVoice();

private:
    void PlayChunkFrom(AudioSource& src, float seconds);
    static bool LearnLength(NativeClip& n);
    static constexpr int kVoiceChannel = 31;
    AudioSource* musicOwner_ = nullptr;
    Mix_Chunk* voiceChunk_ = nullptr;
    std::map<AudioSource*, int> channels_;
    std::map<AudioSource*, Mix_Chunk> offsetViews_;
    std::map<AudioSource*, std::vector<Uint8>> turnedLoops_;  // loops started from the middle
    std::map<AudioSource*, Uint32> rising_;                   // loops rising in, until these ticks
    // Asked to play before the device was open (or before a long clip was decoded), and from where.
    std::map<AudioSource*, float> waiting_;
    // Clips whose length only the mixer can tell, decoded before the device was open.
    std::vector<std::weak_ptr<NativeClip>> lengthsToLearn_;
};

}  // namespace engine
