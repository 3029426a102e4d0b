#include "SaveSystem/MusicPlayerLink.h"

#include "apps/MusicManager.h"

namespace SaveSystem {

std::optional<MusicPlayerState> MusicPlayerLink::Read() {
    const MusicManager* music = MusicManager::Instance();
    if (!music) return std::nullopt;
    MusicPlayerState s;
    s.volume = music->GetVolume();
    s.isPlaying = music->IsPlaying();
    // A shuffled order is drawn anew on loading, so the track itself is kept
    // (its playlist entry); in list order that is the same number as the position.
    const int entry = music->GetCurrentPlaylistIndex();
    s.currentTrackIndex = entry >= 0 ? entry : music->GetCurrentTrackIndex();
    s.shufflePlaylist = music->shufflePlaylist;
    s.loopPlaylist = music->loopPlaylist;
    s.muted = music->IsMuted();
    return s;
}

void MusicPlayerLink::Apply(const SettingsSaveData& settings) {
    MusicManager* music = MusicManager::Instance();
    if (!music) return;
    music->SetVolume(settings.musicVolume);
    music->SetShuffle(settings.shufflePlaylist);
    music->loopPlaylist = settings.loopPlaylist;
    if (settings.isMusicPlaying)
        music->PlayMusic();
    else
        music->PauseMusic();
    const int position = music->PositionOfPlaylistIndex(settings.currentTrackIndex);
    music->SetTrackByIndex(position >= 0 ? position : settings.currentTrackIndex);
    // The order above is the settings screen's; loading the track brings that track's own
    // volume, so the saved volume is applied again, and the mute switch is restored too.
    music->SetVolume(settings.musicVolume);
    music->SetMuted(settings.musicMuted);
}

}  // namespace SaveSystem
