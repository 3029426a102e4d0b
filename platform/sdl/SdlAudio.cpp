#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace engine {
namespace {

// The mixer and its codec libraries are opened when sound starts, not at
// process start: loading them costs several milliseconds before the first frame.
struct Mixer {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Paused) Paused = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_SetMusicPosition) SetMusicPosition = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_FadeInMusicPos) FadeInMusicPos = nullptr;
    decltype(&::Mix_FadeInChannelTimed) FadeInChannelTimed = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
};

// All pointers are null until LoadMixer succeeds, then all are set; call through it only after
// that.
Mixer mix;
void* g_library = nullptr;  // never unloaded: clips freed after Close still call into it

template <typename F>
bool Bind(void* lib, const char* name, F& slot) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return slot != nullptr;
}

bool LoadMixer() {
    if (g_library) return true;
#if defined(__ANDROID__)
    const char* const names[] = {"libSDL2_mixer.so"};
#else
    const char* const names[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif
    void* lib = nullptr;
    for (const char* name : names)
        if ((lib = SDL_LoadObject(name))) break;
    if (!lib) return false;
    Mixer m;
    bool ok = true;
    ok = Bind(lib, "Mix_Init", m.Init) && ok;
    ok = Bind(lib, "Mix_Quit", m.Quit) && ok;
    ok = Bind(lib, "Mix_OpenAudio", m.OpenAudio) && ok;
    ok = Bind(lib, "Mix_CloseAudio", m.CloseAudio) && ok;
    ok = Bind(lib, "Mix_AllocateChannels", m.AllocateChannels) && ok;
    ok = Bind(lib, "Mix_QuerySpec", m.QuerySpec) && ok;
    ok = Bind(lib, "Mix_LoadWAV", m.LoadWAV) && ok;
    ok = Bind(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) && ok;
    ok = Bind(lib, "Mix_LoadMUS", m.LoadMUS) && ok;
    ok = Bind(lib, "Mix_FreeChunk", m.FreeChunk) && ok;
    ok = Bind(lib, "Mix_FreeMusic", m.FreeMusic) && ok;
    ok = Bind(lib, "Mix_MusicDuration", m.MusicDuration) && ok;
    ok = Bind(lib, "Mix_PlayChannel", m.PlayChannel) && ok;
    ok = Bind(lib, "Mix_HaltChannel", m.HaltChannel) && ok;
    ok = Bind(lib, "Mix_HaltMusic", m.HaltMusic) && ok;
    ok = Bind(lib, "Mix_Pause", m.Pause) && ok;
    ok = Bind(lib, "Mix_Resume", m.Resume) && ok;
    ok = Bind(lib, "Mix_Paused", m.Paused) && ok;
    ok = Bind(lib, "Mix_PauseMusic", m.PauseMusic) && ok;
    ok = Bind(lib, "Mix_ResumeMusic", m.ResumeMusic) && ok;
    ok = Bind(lib, "Mix_PausedMusic", m.PausedMusic) && ok;
    ok = Bind(lib, "Mix_PlayingMusic", m.PlayingMusic) && ok;
    ok = Bind(lib, "Mix_SetMusicPosition", m.SetMusicPosition) && ok;
    ok = Bind(lib, "Mix_Volume", m.Volume) && ok;
    ok = Bind(lib, "Mix_GroupAvailable", m.GroupAvailable) && ok;
    ok = Bind(lib, "Mix_Playing", m.Playing) && ok;
    ok = Bind(lib, "Mix_FadeInMusicPos", m.FadeInMusicPos) && ok;
    ok = Bind(lib, "Mix_FadeInChannelTimed", m.FadeInChannelTimed) && ok;
    ok = Bind(lib, "Mix_VolumeMusic", m.VolumeMusic) && ok;
    if (!ok) {
        SDL_UnloadObject(lib);
        return false;
    }
    mix = m;
    g_library = lib;
    return true;
}

}  // namespace

// Both decoded forms of a clip; whichever a source needs is made on first use.
struct NativeClip {
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::future<Mix_Chunk*> decoding;  // a long clip's chunk, decoded on a thread
    std::string file;
    AudioClip* owner = nullptr;  // the clip that owns this (clips are never copied)
    void FinishDecoding() {
        if (decoding.valid()) chunk = decoding.get();
    }
    ~NativeClip() {
        FinishDecoding();
        if (music) mix.FreeMusic(music);
        if (chunk) mix.FreeChunk(chunk);
    }
};

namespace {

// Decoding a long sound played as a chunk (the ambience loop) takes a good part of a second:
// it is done on a thread, and the source starts on the first Update after it is ready.
constexpr float kDecodeOnThreadSeconds = 5.0f;
// Clips being decoded on a thread; closing the device waits for them (main thread only).
std::vector<std::weak_ptr<NativeClip>> g_decoding;

// Null for a clip that Decode has not been given.
NativeClip* Native(const AudioClip& c) {
    return static_cast<NativeClip*>(c.native.get());
}

// The clip's chunk, decoded now; or, for a long clip when `pending` is given, decoded on a
// thread: null and *pending true until it is ready.
Mix_Chunk* ChunkOf(const AudioClip& c, bool* pending = nullptr) {
    NativeClip* n = Native(c);
    if (!n) return nullptr;
    if (n->chunk) return n->chunk;
    if (n->decoding.valid()) {
        if (pending && n->decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            *pending = true;
            return nullptr;
        }
        n->FinishDecoding();
        return n->chunk;
    }
    if (pending && c.length > kDecodeOnThreadSeconds) {
        n->decoding = std::async(std::launch::async, [file = n->file] { return mix.LoadWAV(file.c_str()); });
        std::erase_if(g_decoding, [](const std::weak_ptr<NativeClip>& d) { return d.expired(); });
        g_decoding.push_back(std::static_pointer_cast<NativeClip>(c.native));
        *pending = true;
        return nullptr;
    }
    n->chunk = mix.LoadWAV(n->file.c_str());
    return n->chunk;
}

// May find the handle already there, because LearnLength keeps the one it opened to ask for the
// duration.
Mix_Music* MusicOf(const AudioClip& c) {
    NativeClip* n = Native(c);
    if (!n) return nullptr;
    if (!n->music) n->music = mix.LoadMUS(n->file.c_str());
    return n->music;
}

// A sound that starts (not one that resumes) rises over these milliseconds: a piece or a loop
// whose first sample is not silence would otherwise start with a click. The mixer restores a
// channel's volume from before its rise when the rise ends, so a loop's volume is set again then.
constexpr int kMusicRiseMs = 250;
constexpr int kLoopRiseMs = 400;
constexpr Uint32 kRiseMarginMs = 100;  // the mixer ends a rise on its next buffer

// Clamps before scaling to the mixer's 0 to 128: 0.3 gives 38.4, rounded to 38, and 1.7 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Open may write this on the other thread; get() in Settle is what makes the write visible to
// Ready and Wait.
bool g_open = false;
// The device opens on its own thread once the first frame is on screen; until
// it is open the sources are silent and what they asked to play starts then.
std::future<bool> g_opening;

bool g_settled = false;  // the opening has finished, one way or the other (main thread only)

// Never waits: false while the device is not open yet, or not at all.
// Takes the opening's end once it has come (waiting for it when asked to).
void Settle(bool wait) {
    // Not valid means that no opening was started or that its end was already taken, as get()
    // empties the future.
    if (!g_opening.valid()) return;
    if (!wait && g_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    g_opening.get();
    g_settled = true;
}

// False means either "not yet" or "never"; callers that must tell them apart look at g_settled
// afterwards.
bool Ready() {
    Settle(false);
    return g_settled && g_open;  // g_open is the opening thread's until then
}

}  // namespace

bool SdlAudio::Open() {
    if (g_open) return true;
    if (!LoadMixer()) {
        Log::Warning("The sound library cannot be loaded ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No audio device ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    mix.Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // A buffer of 1024 frames at 44100 Hz is about 23 ms of sound.
    if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("Audio cannot be opened ({}); the game runs without sound", SDL_GetError());
        // Balances the SDL_InitSubSystem above, which SDL counts by reference.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix.AllocateChannels(32);
    g_open = true;
    return true;
}

void SdlAudio::BeginOpen() {
    // One opening at a time: a second call while one is pending changes nothing.
    if (g_open || g_opening.valid()) return;
    g_settled = false;
    // The async policy matters: a deferred task would never report ready to wait_for, and
    // Settle(false) would poll without end.
    g_opening = std::async(std::launch::async, &SdlAudio::Open);
}

bool SdlAudio::Wait() {
    Settle(true);
    return g_open;
}

void SdlAudio::Update() {
    if (!rising_.empty()) {
        const Uint32 now = SDL_GetTicks();
        for (auto it = rising_.begin(); it != rising_.end();) {
            if (static_cast<Sint32>(now - it->second) < 0) {
                ++it;
                continue;
            }
            VolumeChanged(*it->first);  // a change made during the rise holds now
            it = rising_.erase(it);
        }
    }
    if (waiting_.empty() && lengthsToLearn_.empty()) return;
    if (!Ready()) {
        if (g_settled) {  // no device: silent for good
            waiting_.clear();
            lengthsToLearn_.clear();
        }
        return;
    }
    for (const std::weak_ptr<NativeClip>& pending : lengthsToLearn_)
        if (const std::shared_ptr<NativeClip> n = pending.lock(); n && !LearnLength(*n))
            Log::Warning("Sound cannot be decoded: {}", n->file);
    lengthsToLearn_.clear();
    const std::map<AudioSource*, float> sources = std::move(waiting_);
    waiting_.clear();
    for (const auto& [src, from] : sources) {
        if (!src->isPlaying()) continue;
        // The wait was silent: the sound starts where it was asked to, not that much later
        // (a theme begins with its first note, not a click into the middle of it).
        src->SyncPosition(from);
        Play(*src);
    }
}

bool SdlAudio::MusicPlaying() {
    return Ready() && mix.PlayingMusic() != 0;
}

int SdlAudio::ChannelsPlaying() {
    return Ready() ? mix.Playing(-1) : 0;
}

int SdlAudio::ChannelMixVolume(const AudioSource& src) const {
    const auto it = channels_.find(const_cast<AudioSource*>(&src));
    return Ready() && it != channels_.end() ? mix.Volume(it->second, -1) : -1;
}

int SdlAudio::MusicMixVolume() {
    return Ready() ? mix.VolumeMusic(-1) : -1;
}

void SdlAudio::Close() {
    if (!Wait()) return;
    for (const std::weak_ptr<NativeClip>& d : g_decoding)
        if (const std::shared_ptr<NativeClip> n = d.lock()) n->FinishDecoding();
    g_decoding.clear();
    mix.HaltChannel(-1);
    mix.HaltMusic();
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    g_settled = false;  // as before the first opening: what is asked for next waits for the next one
}

bool SdlAudio::Decode(AudioClip& clip) {
    auto n = std::make_shared<NativeClip>();
    n->file = clip.file;
    n->owner = &clip;
    clip.native = n;
    // With the length known, the file is not touched here, and a broken one shows only when it is
    // first played.
    if (clip.length > 0) return true;
    // The headers did not tell the length: the mixer does.
    if (!g_opening.valid() && !g_settled) {
        // The device opens after the window: the length is learnt then. Opening it here could
        // start SDL's sound on one thread while its video starts on another.
        lengthsToLearn_.push_back(n);
        return true;
    }
    if (!Wait()) return true;  // silent: nothing to decode for
    return LearnLength(*n);
}

// Loads the file as music because the mixer gives durations for music only. An unknown duration
// comes back negative and leaves the clip's length alone, yet still counts as success; only a
// failed load returns false.
bool SdlAudio::LearnLength(NativeClip& n) {
    Mix_Music* m = mix.LoadMUS(n.file.c_str());
    if (!m) return false;
    const double d = mix.MusicDuration(m);
    if (d > 0 && n.owner) n.owner->length = static_cast<float>(d);
    n.music = m;
    return true;
}

void SdlAudio::PlayChunkFrom(AudioSource& src, float seconds) {
    if (!Ready()) return;
    bool pending = false;
    Mix_Chunk* base = ChunkOf(*src.clip, &pending);
    if (pending) {
        waiting_[&src] = seconds;
        return;
    }
    if (!base) return;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mix.QuerySpec(&freq, &format, &channels);
    const Uint32 frameBytes = static_cast<Uint32>(channels) * ((format & 0xFFu) / 8u);
    Uint32 offset = static_cast<Uint32>(std::max(0.0f, seconds) * static_cast<float>(freq)) * frameBytes;
    if (offset >= base->alen) offset = 0;
    int ch = -1;
    if (auto it = channels_.find(&src); it != channels_.end()) {
        ch = it->second;
        mix.HaltChannel(ch);
    }
    Mix_Chunk* play = base;
    if (offset > 0) {
        // Playing from the middle: a chunk header over the same samples, owned by nobody.
        Mix_Chunk& view = offsetViews_[&src];
        view = *base;
        view.allocated = 0;
        if (src.loop) {
            // A loop goes round from where it starts: its samples turned so that the middle comes
            // first (a view from the middle would loop back to the middle, skipping the start).
            std::vector<Uint8>& turned = turnedLoops_[&src];
            turned.assign(base->abuf + offset, base->abuf + base->alen);
            turned.insert(turned.end(), base->abuf, base->abuf + offset);
            view.abuf = turned.data();
        } else {
            view.abuf = base->abuf + offset;
            view.alen = base->alen - offset;
        }
        play = &view;
    }
    if (ch < 0) ch = mix.GroupAvailable(-1);
    if (ch < 0) return;  // every channel busy
    // The volume is set before the sound starts: the mixer could play its first samples at the channel's old one.
    mix.Volume(ch, MixVolume(src.EffectiveVolume()));
    ch = src.loop ? mix.FadeInChannelTimed(ch, play, -1, kLoopRiseMs, -1) : mix.PlayChannel(ch, play, 0);
    if (ch < 0) return;
    channels_[&src] = ch;
    if (src.loop) rising_[&src] = SDL_GetTicks() + kLoopRiseMs + kRiseMarginMs;
}

void SdlAudio::Play(AudioSource& src) {
    if (!src.clip) return;
    if (!Ready()) {
        if (!g_settled) waiting_[&src] = src.time();
        return;
    }
    if (src.music) {
        Mix_Music* m = MusicOf(*src.clip);
        if (!m) return;
        // The volume first: a muted or quiet start must not sound its first samples at the last one.
        mix.VolumeMusic(MixVolume(src.EffectiveVolume()));
        if (musicOwner_ == &src && mix.PausedMusic()) {
            mix.ResumeMusic();
        } else {
            musicOwner_ = &src;
            mix.FadeInMusicPos(m, src.loop ? -1 : 0, kMusicRiseMs, std::max(0.0, static_cast<double>(src.time())));
        }
        return;
    }
    auto it = channels_.find(&src);
    if (it != channels_.end() && mix.Paused(it->second)) {
        mix.Resume(it->second);
        return;
    }
    PlayChunkFrom(src, src.time());
}

void SdlAudio::Pause(AudioSource& src) {
    // Otherwise a source paused during the opening would stay queued for Update.
    waiting_.erase(&src);
    if (src.music) {
        if (musicOwner_ == &src) mix.PauseMusic();
        return;
    }
    if (auto it = channels_.find(&src); it != channels_.end()) mix.Pause(it->second);
}

void SdlAudio::Stop(AudioSource& src) {
    waiting_.erase(&src);
    if (src.music) {
        if (musicOwner_ == &src) {
            mix.HaltMusic();
            musicOwner_ = nullptr;
        }
        return;
    }
    if (auto it = channels_.find(&src); it != channels_.end()) {
        mix.HaltChannel(it->second);
        // Forgotten, because the mixer may give this channel number to another sound, which later
        // volume changes would then hit.
        channels_.erase(it);
    }
}

void SdlAudio::Seek(AudioSource& src, float seconds) {
    if (src.music) {
        if (musicOwner_ == &src) mix.SetMusicPosition(seconds);
        return;
    }
    if (src.isPlaying()) PlayChunkFrom(src, seconds);
}

void SdlAudio::VolumeChanged(AudioSource& src) {
    if (src.music) {
        if (musicOwner_ == &src) mix.VolumeMusic(MixVolume(src.EffectiveVolume()));
        return;
    }
    if (auto it = channels_.find(&src); it != channels_.end()) mix.Volume(it->second, MixVolume(src.EffectiveVolume()));
}

// One-shots are not in channels_, so they keep the volume they started with.
void SdlAudio::BusVolumesChanged() {
    if (musicOwner_) mix.VolumeMusic(MixVolume(musicOwner_->EffectiveVolume()));
    for (const auto& [src, ch] : channels_) mix.Volume(ch, MixVolume(src->EffectiveVolume()));
}

void SdlAudio::PlayOneShot(AudioSource& /*src*/, const AudioClip& clip, float volume) {
    if (!Ready() || MixVolume(volume) == 0) return;  // muted: nothing to hear
    Mix_Chunk* c = ChunkOf(clip);
    if (!c) return;
    const int ch = mix.GroupAvailable(-1);  // any free channel, so effects overlap
    if (ch < 0) return;
    mix.Volume(ch, MixVolume(volume));
    mix.PlayChannel(ch, c, 0);
}

void SdlAudio::SourceDestroyed(AudioSource& src) {
    Stop(src);
    channels_.erase(&src);
    offsetViews_.erase(&src);
    turnedLoops_.erase(&src);
    rising_.erase(&src);
}

// The voice has the last channel to itself, so it never cuts an effect and an effect never cuts it
// (effects take the lowest free channel).
void SdlAudio::PlayVoice(const std::vector<std::uint8_t>& wav) {
    StopVoice();
    if (!Ready() || wav.empty()) return;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!rw) return;
    voiceChunk_ = mix.LoadWAV_RW(rw, 1);
    if (!voiceChunk_) {
        Log::Warning("The voice could not be played ({})", SDL_GetError());
        return;
    }
    mix.Volume(kVoiceChannel, MIX_MAX_VOLUME);
    mix.PlayChannel(kVoiceChannel, voiceChunk_, 0);
}

bool SdlAudio::VoicePlaying() const {
    return voiceChunk_ && Ready() && mix.Playing(kVoiceChannel) != 0;
}

void SdlAudio::StopVoice() {
    if (!voiceChunk_) return;
    if (Ready()) mix.HaltChannel(kVoiceChannel);
    mix.FreeChunk(voiceChunk_);
    voiceChunk_ = nullptr;
}

}  // namespace engine
