#pragma once
// The music player's window: show and hide it, the volume slider, and the
// counter of the current position out of the playlist length.
#include "apps/MusicManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MusicPlayerUI : public engine::Component {
public:
    engine::Ref<engine::Node> musicPlayerPanel;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Text> playlistCountText;
    engine::Ref<MusicManager> musicManager;

    void OpenMusicPlayer();
    void CloseMusicPlayer();
    void ToggleMusicPlayer();

    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePlaylistCount();
    void ShowVolume();
    engine::EventToken trackChanged_;
};
