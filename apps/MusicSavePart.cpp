#include "apps/MusicSavePart.h"

#include "apps/MusicManager.h"

namespace {

void Collect(const MusicManager& music, SaveSystem::SettingsSaveData& s) {
    s.musicVolume = music.GetVolume();
    s.isMusicPlaying = music.IsPlaying();
    // A shuffled order is drawn anew on loading, so the track itself is kept
    // (its playlist entry); in list order that is the same number as the position.
    const int entry = music.GetCurrentPlaylistIndex();
    s.currentTrackIndex = entry >= 0 ? entry : music.GetCurrentTrackIndex();
    s.shufflePlaylist = music.shufflePlaylist;
    s.loopPlaylist = music.loopPlaylist;
    s.musicMuted = music.IsMuted();
}

void Apply(MusicManager& music, const SaveSystem::SettingsSaveData& settings) {
    // The saved track, mute and volume are in place before anything plays, so the first
    // note heard is the saved one (playing first and then changing track would sound the
    // previous track for a moment). Loading the track brings that track's own volume, so
    // the saved volume is set after it.
    music.SetMuted(settings.musicMuted);
    music.SetShuffle(settings.shufflePlaylist);
    music.loopPlaylist = settings.loopPlaylist;
    const int position = music.PositionOfPlaylistIndex(settings.currentTrackIndex);
    music.SetTrackByIndex(position >= 0 ? position : settings.currentTrackIndex);
    music.SetVolume(settings.musicVolume);
    if (settings.isMusicPlaying)
        music.PlayMusic();
    else
        music.PauseMusic();
}

}  // namespace

SaveSystem::SaveRegistration RegisterMusicSavePart(MusicManager& music) {
    return SaveSystem::SaveRegistry::Register(
        music, {.key = "settingsData",
                .collect = [&music](SaveSystem::GameSaveData& d) { Collect(music, d.settingsData); },
                .restore = [&music](const SaveSystem::GameSaveData& d) { Apply(music, d.settingsData); }});
}
