#pragma once
// One entry of the music player's playlist.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/media/AudioClip.h"

class MusicTrack {
public:
    std::string trackName;
    std::shared_ptr<const engine::AudioClip> audioClip;  // may be missing
    std::string artist;                                  // may be empty
    float volume = 1;                                    // 0..1

    MusicTrack() = default;
    MusicTrack(std::string name, std::shared_ptr<const engine::AudioClip> clip, std::string artistName = {},
               float trackVolume = 1)
        : trackName(std::move(name)),
          audioClip(std::move(clip)),
          artist(std::move(artistName)),
          volume(std::clamp(trackVolume, 0.0f, 1.0f)) {}

    // "name - artist", or the name alone without an artist.
    std::string DisplayName() const { return artist.empty() ? trackName : trackName + " - " + artist; }
};
