/*
 * Plays a playlist through one audio source. currentTrackIndex_ is a position in playOrder_, and
 * playOrder_ turns it into an index of musicPlaylist, so list order and shuffle share the same
 * stepping code. A track change moves the position, lets LoadTrack put clip and volume on the
 * source, then calls PlayMusic if isPlaying_ was set. isPlaying_ records what was asked for, not
 * whether sound is coming out; Update compares it with the source to notice that a track has
 * ended. Awake registers the save part, and Start must build the order before a track is loaded.
 */
#include "apps/MusicManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "apps/MusicSavePart.h"
#include "apps/SliderController.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

using engine::Log;

namespace {
constexpr float kEndTolerance = 0.1f;  // seconds before the end that still count as finished
}

void MusicManager::Awake() {
    // While instance_ refers to a manager, a later one leaves here and so registers no save part
    // either.
    if (instance_) return;
    instance_ = this;
    savePart_ = RegisterMusicSavePart(*this);
}

void MusicManager::Start() {
    if (!musicAudioSource) {
        auto* source = node()->AddComponent<engine::AudioSource>();
        // Update sees the end of a track by the source having stopped; a looping source would keep
        // the list from moving on.
        source->loop = false;
        source->music = true;
        musicAudioSource = source;
    }
    BuildPlayOrder();
    if (!musicPlaylist.empty()) LoadTrack(currentTrackIndex_);
    BindControls();
    // A play, pause or stop that came before Start wins over playOnStart.
    playOnStartPending_ = playOnStart && !told_;
    Log::Info("音乐系统初始化完成，共 {0} 首音乐", musicPlaylist.size());
}

void MusicManager::BindControls() {
    engine::Ref<MusicManager> self(this);
    if (engine::Button* b = playPauseButton.get())
        b->onClick.Add([self] {
            if (self) self->TogglePlayPause();
        });
    if (engine::Button* b = nextButton.get())
        b->onClick.Add([self] {
            if (self) self->PlayNextTrack();
        });
    if (engine::Button* b = previousButton.get())
        b->onClick.Add([self] {
            if (self) self->PlayPreviousTrack();
        });
    if (engine::Slider* s = progressSlider.get())
        s->onValueChanged.Add([self](float v) {
            if (self) self->OnProgressSliderChanged(v);
        });
    // An empty playlist shows "无音乐" rather than whatever the label held.
    UpdateDisplay();
}

void MusicManager::Update() {
    // Waits frame by frame while the hold returns true, then clears the flag so that the automatic
    // start is tried once. told_ is looked at again because the player may have pressed something
    // during the wait.
    if (playOnStartPending_ && !(holdPlayOnStart && holdPlayOnStart())) {
        playOnStartPending_ = false;
        if (!told_) PlayMusic();
    }
    engine::AudioSource* source = musicAudioSource.get();
    if (!source || !source->clip) return;
    // While the slider is held it belongs to the player; writing the playing time into it would
    // pull it back from under the pointer.
    if (engine::Slider* s = progressSlider.get(); s && !SliderHeld()) {
        const float length = source->length();
        s->SetValueWithoutNotify(length > 0 ? source->time() / length : 0.0f);
    }
    UpdateTimeTexts();
    // A paused or hushed source is silent too, so both flags are checked before silence is taken
    // as the end. With a 180 s clip, a stop from about 179.9 s on moves to the next track.
    if (isPlaying_ && !hushed_ && !source->isPlaying() && source->time() >= source->length() - kEndTolerance)
        PlayNextTrack();
}

void MusicManager::BuildPlayOrder() {
    const int n = GetPlaylistLength();
    playOrder_.resize(static_cast<std::size_t>(n));
    std::iota(playOrder_.begin(), playOrder_.end(), 0);
    if (!shufflePlaylist) return;
    // Each slot swaps with a random one from itself onwards, so the order stays a permutation:
    // every entry plays once before the list wraps.
    for (int i = 0; i < n; ++i)
        std::swap(playOrder_[static_cast<std::size_t>(i)],
                  playOrder_[static_cast<std::size_t>(engine::Random::Range(i, n))]);
}

MusicTrack* MusicManager::TrackAt(int position) {
    const int n = GetPlaylistLength();
    if (n == 0) return nullptr;
    // musicPlaylist is public and can change without AddTrack or RemoveTrack; a stale order could
    // index past its end.
    if (static_cast<int>(playOrder_.size()) != n) BuildPlayOrder();
    // Wraps positions on both sides. With 5 tracks, 7 gives 2, and -1 gives -1 + 5 = 4; the added
    // n is needed because % keeps the sign in C++.
    const int p = ((position % n) + n) % n;
    return &musicPlaylist[static_cast<std::size_t>(playOrder_[static_cast<std::size_t>(p)])];
}

void MusicManager::LoadTrack(int position) {
    MusicTrack* track = TrackAt(position);
    if (!track) return;
    if (!track->audioClip) {
        Log::Warning("音乐文件为空: " + track->trackName);
        return;
    }
    if (engine::AudioSource* source = musicAudioSource.get()) {
        source->SetClip(track->audioClip);
        // The track's own volume replaces whatever the source had, so a volume meant to last must
        // be set after loading.
        source->SetVolume(track->volume);
    }
    // A copy: a listener may change the playlist.
    const MusicTrack loaded = *track;
    OnTrackChanged.Invoke(loaded);
    Log::Info("加载音乐: " + loaded.trackName);
}

bool MusicManager::HasSound() const {
    const engine::AudioSource* source = musicAudioSource.get();
    return source && source->clip;
}

void MusicManager::UpdateDisplay() {
    if (engine::Text* t = musicNameText.get()) {
        const MusicTrack* track = TrackAt(currentTrackIndex_);
        t->SetText(track ? track->DisplayName() : "无音乐");
    }
    if (engine::Slider* s = progressSlider.get(); s && HasSound()) s->SetValueWithoutNotify(0);
    UpdatePlayPauseIcons();
    UpdateTimeTexts();
}

void MusicManager::UpdatePlayPauseIcons() {
    engine::Image* play = playIcon.get();
    engine::Image* pause = pauseIcon.get();
    if (!play || !pause) return;
    play->node()->SetActive(!isPlaying_);
    pause->node()->SetActive(isPlaying_);
}

std::string MusicManager::FormatTime(float seconds) {
    // NaN, infinite and negative times show as 00:00; casting a non-finite float to long would be
    // undefined. 125.7 becomes 125, shown as 02:05, and minutes run past 59: 3725 gives 62:05.
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void MusicManager::UpdateTimeTexts() {
    if (!HasSound()) return;
    const engine::AudioSource* source = musicAudioSource.get();
    if (engine::Text* t = currentTimeText.get()) t->SetText(FormatTime(source->time()));
    if (engine::Text* t = totalTimeText.get()) t->SetText(FormatTime(source->length()));
}

bool MusicManager::SliderHeld() const {
    const engine::Slider* s = progressSlider.get();
    const SliderController* c = s ? s->GetComponent<SliderController>() : nullptr;
    return c && c->IsDragging();
}

void MusicManager::OnProgressSliderChanged(float value) {
    // Only a drag seeks; a value of 0.25 on a 200 s track jumps to 50 s.
    if (!SliderHeld() || !HasSound()) return;
    engine::AudioSource* source = musicAudioSource.get();
    source->SetTime(source->length() * value);
}

void MusicManager::TogglePlayPause() {
    // Covers a list that was empty at Start and filled later: AddTrack loads nothing by itself.
    if (!HasSound() && !musicPlaylist.empty()) LoadTrack(currentTrackIndex_);
    if (isPlaying_)
        PauseMusic();
    else
        PlayMusic();
}

void MusicManager::PlayMusic() {
    // Leaves before told_ is set, so a request with nothing loaded does not cancel a pending
    // automatic start.
    if (!HasSound()) return;
    told_ = true;
    // During a hush only the wish is recorded; SetHushed(false) finds isPlaying_ set and starts
    // the source.
    if (!hushed_) musicAudioSource->Play();
    isPlaying_ = true;
    OnPlayStateChanged.Invoke(true);
    UpdatePlayPauseIcons();
    Log::Info("播放音乐");
}

// Works on the source alone and leaves isPlaying_ as it is, so IsPlaying and the icons keep
// showing the player's choice. A track paused during the hush stays paused when it ends.
void MusicManager::SetHushed(bool hushed) {
    if (hushed == hushed_) return;
    hushed_ = hushed;
    engine::AudioSource* source = musicAudioSource.get();
    if (!source) return;
    if (hushed)
        source->Pause();
    else if (isPlaying_ && HasSound())
        source->Play();
}

void MusicManager::PauseMusic() {
    // Set even without a source, so that a pause restored from a save also cancels the automatic
    // start.
    told_ = true;
    if (engine::AudioSource* source = musicAudioSource.get()) source->Pause();
    isPlaying_ = false;
    OnPlayStateChanged.Invoke(false);
    UpdatePlayPauseIcons();
    Log::Info("暂停音乐");
}

void MusicManager::StopMusic() {
    told_ = true;
    if (engine::AudioSource* source = musicAudioSource.get()) source->Stop();
    isPlaying_ = false;
    OnPlayStateChanged.Invoke(false);
    UpdatePlayPauseIcons();
    Log::Info("停止音乐");
}

void MusicManager::PlayNextTrack() {
    const int n = GetPlaylistLength();
    if (n == 0) return;
    currentTrackIndex_ += 1;
    if (currentTrackIndex_ >= n) {
        // Without loop the position goes back to the last track and playing stops: with 3 tracks,
        // 2 becomes 3, then 2 again.
        if (!loopPlaylist) {
            currentTrackIndex_ = n - 1;
            StopMusic();
            return;
        }
        currentTrackIndex_ = 0;
        if (shufflePlaylist) BuildPlayOrder();
    }
    LoadTrack(currentTrackIndex_);
    // When paused, the new track is only loaded. When playing, PlayMusic raises
    // OnPlayStateChanged(true) again, so listeners hear it on each change of track.
    if (isPlaying_) PlayMusic();
    UpdateDisplay();
    Log::Info("切换到下一首: " + TrackAt(currentTrackIndex_)->trackName);
}

void MusicManager::PlayPreviousTrack() {
    const int n = GetPlaylistLength();
    if (n == 0) return;
    currentTrackIndex_ -= 1;
    if (currentTrackIndex_ < 0) {
        // At the first track without loop nothing changes and the current track plays on. With
        // loop it steps to the last position of the same order; only wrapping forwards draws a new
        // one.
        if (!loopPlaylist) {
            currentTrackIndex_ = 0;
            return;
        }
        currentTrackIndex_ = n - 1;
    }
    LoadTrack(currentTrackIndex_);
    if (isPlaying_) PlayMusic();
    UpdateDisplay();
    Log::Info("切换到上一首: " + TrackAt(currentTrackIndex_)->trackName);
}

void MusicManager::SetVolume(float volume) {
    // std::clamp lets NaN through, since comparisons with it are false.
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (engine::AudioSource* source = musicAudioSource.get()) source->SetVolume(volume);
    // Kept with the track, so that it stays when this track is loaded again.
    if (MusicTrack* track = TrackAt(currentTrackIndex_)) track->volume = volume;
}

float MusicManager::GetVolume() const {
    const engine::AudioSource* source = musicAudioSource.get();
    return source ? source->volume() : 1.0f;
}

void MusicManager::SeekToTime(float seconds) {
    if (!HasSound() || std::isnan(seconds)) return;
    musicAudioSource->SetTime(std::clamp(seconds, 0.0f, musicAudioSource->length()));
}

void MusicManager::SeekToPercentage(float fraction) {
    // The fraction runs from 0 to 1, not to 100: 0.5 of 240 s seeks to 120 s, while 50 is clamped
    // to 1, the end.
    if (!HasSound() || std::isnan(fraction)) return;
    musicAudioSource->SetTime(std::clamp(fraction, 0.0f, 1.0f) * musicAudioSource->length());
}

void MusicManager::AddTrack(MusicTrack track) {
    // Copied first, because the track is moved from on the next line.
    const std::string name = track.trackName;
    musicPlaylist.push_back(std::move(track));
    BuildPlayOrder();
    Log::Info("添加音乐: " + name);
}

void MusicManager::RemoveTrack(int index) {
    if (index < 0 || index >= GetPlaylistLength()) return;
    const std::string name = musicPlaylist[static_cast<std::size_t>(index)].trackName;
    musicPlaylist.erase(musicPlaylist.begin() + index);
    // Entries behind the gap move down by one, so the old order would hold an index past the end.
    // The position is then clamped, to 0 when the list becomes empty.
    BuildPlayOrder();
    if (currentTrackIndex_ >= GetPlaylistLength()) currentTrackIndex_ = std::max(0, GetPlaylistLength() - 1);
    Log::Info("移除音乐: " + name);
}

bool MusicManager::IsMuted() const {
    const engine::AudioSource* source = musicAudioSource.get();
    return source && source->mute();
}

void MusicManager::SetMuted(bool muted) {
    if (engine::AudioSource* source = musicAudioSource.get()) source->SetMute(muted);
}

void MusicManager::SetShuffle(bool shuffle) {
    shufflePlaylist = shuffle;
    // With shuffle on, this draws a new order even if the flag was already set. Positions taken
    // before may then name other entries; look them up again with PositionOfPlaylistIndex.
    BuildPlayOrder();
}

void MusicManager::SetTrackByIndex(int position) {
    // An out-of-range position is ignored and the current track stays.
    if (position < 0 || position >= GetPlaylistLength()) return;
    currentTrackIndex_ = position;
    LoadTrack(position);
    if (isPlaying_) PlayMusic();
    // A restored game shows the restored track's name, not the previous one.
    UpdateDisplay();
}

int MusicManager::GetCurrentPlaylistIndex() const {
    if (currentTrackIndex_ < 0 || currentTrackIndex_ >= static_cast<int>(playOrder_.size())) return -1;
    return playOrder_[static_cast<std::size_t>(currentTrackIndex_)];
}

// The reverse of GetCurrentPlaylistIndex: with the order 2, 0, 1, entry 0 is at position 1, and
// position 1 gives back entry 0.
int MusicManager::PositionOfPlaylistIndex(int playlistIndex) const {
    const auto it = std::find(playOrder_.begin(), playOrder_.end(), playlistIndex);
    return it == playOrder_.end() ? -1 : static_cast<int>(it - playOrder_.begin());
}
