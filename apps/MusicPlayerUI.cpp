/*
 * Shows a MusicManager's volume and position in a panel and sends slider moves back to it. The
 * manager holds the state; this component re-reads it at start, on each OnTrackChanged and
 * whenever the panel is opened.
 */
#include "apps/MusicPlayerUI.h"

#include <fmt/format.h>

void MusicPlayerUI::Start() {
    MusicManager* player = musicManager.get();
    engine::Ref<MusicPlayerUI> self(this);
    if (engine::Slider* s = volumeSlider.get(); s && player) {
        // Set before the listener is added, so that this first value is not sent back to the
        // player as a volume change.
        s->SetValue(player->GetVolume());
        engine::Ref<MusicManager> target(player);
        s->onValueChanged.Add([target](float v) {
            if (target) target->SetVolume(v);
        });
    }
    if (player)
        trackChanged_ = player->OnTrackChanged.Add([self](const MusicTrack&) {
            if (!self) return;
            self->UpdatePlaylistCount();
            self->ShowVolume();  // each track keeps a volume of its own
        });
    UpdatePlaylistCount();
}

void MusicPlayerUI::OnDestroy() {
    // Uses the token kept from Start.
    if (MusicManager* player = musicManager.get()) player->OnTrackChanged.Remove(trackChanged_);
}

void MusicPlayerUI::UpdatePlaylistCount() {
    engine::Text* t = playlistCountText.get();
    const MusicManager* player = musicManager.get();
    if (!t || !player) return;
    const int length = player->GetPlaylistLength();
    // An empty playlist has no current position to count.
    t->SetText(fmt::format("{0}/{1}", length > 0 ? player->GetCurrentTrackIndex() + 1 : 0, length));
}

void MusicPlayerUI::ShowVolume() {
    engine::Slider* s = volumeSlider.get();
    const MusicManager* player = musicManager.get();
    // Without notifying, or showing the volume would call SetVolume through the slider's listener.
    if (s && player) s->SetValueWithoutNotify(player->GetVolume());
}

void MusicPlayerUI::OpenMusicPlayer() {
    if (engine::Node* panel = musicPlayerPanel.get()) panel->SetActive(true);
    // Adding or removing tracks raises no OnTrackChanged, so the count may be out of date by now.
    UpdatePlaylistCount();
    ShowVolume();  // a loaded save may have brought another volume
}

void MusicPlayerUI::CloseMusicPlayer() {
    if (engine::Node* panel = musicPlayerPanel.get()) panel->SetActive(false);
}

void MusicPlayerUI::ToggleMusicPlayer() {
    const engine::Node* panel = musicPlayerPanel.get();
    if (panel && panel->activeSelf())
        CloseMusicPlayer();
    else
        OpenMusicPlayer();
}
