#pragma once
// The desktop's music player: a playlist played in list or shuffled order,
// with loop, previous/next, play/pause, a progress slider the player drags to
// seek, position and length labels, volume and mute.
#include <functional>
#include <string>
#include <vector>

#include "SaveSystem/Records/SaveRegistry.h"
#include "apps/MusicTrack.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MusicManager : public engine::Component {
public:
    // The first music manager created; later ones work but are not it.
    static MusicManager* Instance() { return instance_.get(); }

    std::vector<MusicTrack> musicPlaylist;
    bool shufflePlaylist = false;
    bool loopPlaylist = true;
    // Created at start (not looping) when none is set.
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::Text> musicNameText;
    // Seeks only while its SliderController says it is held.
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> currentTimeText;
    engine::Ref<engine::Text> totalTimeText;
    engine::Ref<engine::Button> playPauseButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> previousButton;
    engine::Ref<engine::Image> playIcon;
    engine::Ref<engine::Image> pauseIcon;

    // Starts the playlist by itself once started, unless it has been told to play or
    // pause before (a loaded save brings its own state), and not while the hold says so.
    bool playOnStart = false;
    std::function<bool()> holdPlayOnStart;

    engine::Event<const MusicTrack&> OnTrackChanged;
    engine::Event<bool> OnPlayStateChanged;

    void TogglePlayPause();
    void PlayMusic();
    void PauseMusic();
    void StopMusic();
    void PlayNextTrack();
    void PlayPreviousTrack();
    void SetVolume(float volume);
    float GetVolume() const;
    void SeekToTime(float seconds);
    void SeekToPercentage(float fraction);
    void AddTrack(MusicTrack track);
    void RemoveTrack(int index);
    // The player has been told to play (the sound may be between tracks).
    bool IsPlaying() const { return isPlaying_; }
    // A position in the play order, not a playlist index.
    int GetCurrentTrackIndex() const { return currentTrackIndex_; }
    // Playlist indices in the order they play; with shuffle, drawn anew when the list wraps.
    const std::vector<int>& GetPlayOrder() const { return playOrder_; }
    int GetPlaylistLength() const { return static_cast<int>(musicPlaylist.size()); }
    bool IsMuted() const;
    void SetMuted(bool muted);
    void SetShuffle(bool shuffle);
    void SetLoop(bool loop) { loopPlaylist = loop; }
    void SetTrackByIndex(int position);
    // The playlist entry playing (the play order at the current position), and the
    // play-order position of a playlist entry; -1 when there is none.
    int GetCurrentPlaylistIndex() const;
    int PositionOfPlaylistIndex(int playlistIndex) const;

    // Silences the music for a while without changing what the player chose (the computer
    // crashing on screen): the track holds its place and goes on when the hush ends.
    void SetHushed(bool hushed);
    bool IsHushed() const { return hushed_; }

    // Wires the configured controls and shows the current track on them; done at start,
    // and again when a new window takes over a player that lives on (its old controls are gone).
    void BindControls();

    // "mm:ss" of whole minutes and seconds, rounded down.
    static std::string FormatTime(float seconds);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BuildPlayOrder();
    // The playlist entry at a play-order position; null for an empty playlist.
    MusicTrack* TrackAt(int position);
    void LoadTrack(int position);
    bool HasSound() const;
    void UpdateDisplay();
    void UpdatePlayPauseIcons();
    void UpdateTimeTexts();
    void OnProgressSliderChanged(float value);
    bool SliderHeld() const;

    int currentTrackIndex_ = 0;
    bool isPlaying_ = false;
    bool told_ = false;  // told to play, pause or stop
    bool hushed_ = false;
    bool playOnStartPending_ = false;
    std::vector<int> playOrder_;

    static inline engine::Ref<MusicManager> instance_;
    SaveSystem::SaveRegistration savePart_;
};
