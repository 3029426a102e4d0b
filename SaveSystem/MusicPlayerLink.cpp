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
    // The saved track, mute and volume are in place before anything plays, so the first
    // note heard is the saved one (playing first and then changing track would sound the
    // previous track for a moment). Loading the track brings that track's own volume, so
    // the saved volume is set after it.
    music->SetMuted(settings.musicMuted);
    music->SetShuffle(settings.shufflePlaylist);
    music->loopPlaylist = settings.loopPlaylist;
    const int position = music->PositionOfPlaylistIndex(settings.currentTrackIndex);
    music->SetTrackByIndex(position >= 0 ? position : settings.currentTrackIndex);
    music->SetVolume(settings.musicVolume);
    if (settings.isMusicPlaying)
        music->PlayMusic();
    else
        music->PauseMusic();
}

}  // namespace SaveSystem
