#pragma once
// The desktop's music player window with its playlist.
#include "platform/core/RectTransform.h"

namespace engine {
class Node;
}

namespace scenes {

// Creates the music player window (hidden) under `canvas`, with the window's
// MusicPlayerUI on it. The player itself is on an object of its own that lives on
// across scene changes, so the music goes on while the window is closed and on
// into act 2; a player that already lives is taken over by the new window.
// The playlist starts by itself (after a save has been loaded, as that save says).
// Returns the window.
engine::Node* BuildMusicPlayerWindow(engine::Node* canvas);

// The taskbar's note of what plays ("♪ name - artist", nothing while paused); a click
// on it opens or closes the music player window.
engine::Node* BuildNowPlaying(engine::Node* taskbar, const engine::RectTransform& box, engine::Node* musicWindow);

// A player without a window for a scene that needs the music going (act 2
// continued from a save); nothing when one already lives.
void EnsureMusicPlayer();

}  // namespace scenes
