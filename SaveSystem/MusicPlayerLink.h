#pragma once
// What the saves keep of the desktop's music player, read from and given back
// to its single instance; nothing happens when there is none.
#include <optional>

#include "SaveSystem/Records/SettingsSaveData.h"

namespace SaveSystem {

struct MusicPlayerState {
    float volume = 0;
    bool isPlaying = false;
    int currentTrackIndex = 0;  // the playlist entry playing, whatever the play order
    bool shufflePlaylist = false;
    bool loopPlaylist = true;
    bool muted = false;
};

class MusicPlayerLink {
public:
    // None without a music player.
    static std::optional<MusicPlayerState> Read();
    // Volume, shuffle, loop, play or pause, then the track, in that order.
    static void Apply(const SettingsSaveData& settings);
};

}  // namespace SaveSystem
