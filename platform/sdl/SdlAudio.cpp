#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace engine {
namespace {

// Both decoded forms of a clip; whichever a source needs is made on first use.
struct NativeClip {
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::string file;
    ~NativeClip() {
        if (music) Mix_FreeMusic(music);
        if (chunk) Mix_FreeChunk(chunk);
    }
};

NativeClip* Native(const AudioClip& c) {
    return static_cast<NativeClip*>(c.native.get());
}

Mix_Chunk* ChunkOf(const AudioClip& c) {
    NativeClip* n = Native(c);
    if (!n) return nullptr;
    if (!n->chunk) n->chunk = Mix_LoadWAV(n->file.c_str());
    return n->chunk;
}

Mix_Music* MusicOf(const AudioClip& c) {
    NativeClip* n = Native(c);
    if (!n) return nullptr;
    if (!n->music) n->music = Mix_LoadMUS(n->file.c_str());
    return n->music;
}

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool g_open = false;

}  // namespace

bool SdlAudio::Open() {
    if (g_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No audio device ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("Audio cannot be opened ({}); the game runs without sound", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    g_open = true;
    return true;
}

void SdlAudio::Close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool SdlAudio::Decode(AudioClip& clip) {
    auto n = std::make_shared<NativeClip>();
    n->file = clip.file;
    // Length from the mixer when the headers did not tell it.
    if (clip.length <= 0) {
        if (Mix_Music* m = Mix_LoadMUS(clip.file.c_str())) {
            const double d = Mix_MusicDuration(m);
            if (d > 0) clip.length = static_cast<float>(d);
            n->music = m;
        } else {
            return false;
        }
    }
    clip.native = n;
    return true;
}

void SdlAudio::PlayChunkFrom(AudioSource& src, float seconds) {
    Mix_Chunk* base = ChunkOf(*src.clip);
    if (!base) return;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const Uint32 frameBytes = static_cast<Uint32>(channels) * ((format & 0xFFu) / 8u);
    Uint32 offset = static_cast<Uint32>(std::max(0.0f, seconds) * static_cast<float>(freq)) * frameBytes;
    if (offset >= base->alen) offset = 0;
    int ch = -1;
    if (auto it = channels_.find(&src); it != channels_.end()) {
        ch = it->second;
        Mix_HaltChannel(ch);
    }
    Mix_Chunk* play = base;
    if (offset > 0) {
        // Playing from the middle: a chunk header over the same samples, owned by nobody.
        Mix_Chunk& view = offsetViews_[&src];
        view = *base;
        view.abuf = base->abuf + offset;
        view.alen = base->alen - offset;
        view.allocated = 0;
        play = &view;
    }
    ch = Mix_PlayChannel(ch, play, src.loop ? -1 : 0);
    if (ch < 0) return;
    channels_[&src] = ch;
    Mix_Volume(ch, MixVolume(src.EffectiveVolume()));
}

void SdlAudio::Play(AudioSource& src) {
    if (!src.clip) return;
    if (src.music) {
        Mix_Music* m = MusicOf(*src.clip);
        if (!m) return;
        if (musicOwner_ == &src && Mix_PausedMusic()) {
            Mix_ResumeMusic();
        } else {
            musicOwner_ = &src;
            Mix_PlayMusic(m, src.loop ? -1 : 0);
            if (src.time() > 0) Mix_SetMusicPosition(src.time());
        }
        Mix_VolumeMusic(MixVolume(src.EffectiveVolume()));
        return;
    }
    auto it = channels_.find(&src);
    if (it != channels_.end() && Mix_Paused(it->second)) {
        Mix_Resume(it->second);
        return;
    }
    PlayChunkFrom(src, src.time());
}

void SdlAudio::Pause(AudioSource& src) {
    if (src.music) {
        if (musicOwner_ == &src) Mix_PauseMusic();
        return;
    }
    if (auto it = channels_.find(&src); it != channels_.end()) Mix_Pause(it->second);
}

void SdlAudio::Stop(AudioSource& src) {
    if (src.music) {
        if (musicOwner_ == &src) {
            Mix_HaltMusic();
            musicOwner_ = nullptr;
        }
        return;
    }
    if (auto it = channels_.find(&src); it != channels_.end()) {
        Mix_HaltChannel(it->second);
        channels_.erase(it);
    }
}

void SdlAudio::Seek(AudioSource& src, float seconds) {
    if (src.music) {
        if (musicOwner_ == &src) Mix_SetMusicPosition(seconds);
        return;
    }
    if (src.isPlaying()) PlayChunkFrom(src, seconds);
}

void SdlAudio::VolumeChanged(AudioSource& src) {
    if (src.music) {
        if (musicOwner_ == &src) Mix_VolumeMusic(MixVolume(src.EffectiveVolume()));
        return;
    }
    if (auto it = channels_.find(&src); it != channels_.end()) Mix_Volume(it->second, MixVolume(src.EffectiveVolume()));
}

void SdlAudio::BusVolumesChanged() {
    if (musicOwner_) Mix_VolumeMusic(MixVolume(musicOwner_->EffectiveVolume()));
    for (const auto& [src, ch] : channels_) Mix_Volume(ch, MixVolume(src->EffectiveVolume()));
}

void SdlAudio::PlayOneShot(AudioSource& /*src*/, const AudioClip& clip, float volume) {
    Mix_Chunk* c = ChunkOf(clip);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c, 0);  // any free channel, so effects overlap
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void SdlAudio::SourceDestroyed(AudioSource& src) {
    Stop(src);
    channels_.erase(&src);
    offsetViews_.erase(&src);
}

}  // namespace engine
