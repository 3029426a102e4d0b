#pragma once
// The desktop's music player window with its playlist.
namespace engine {
class Node;
}

namespace scenes {

// Creates the music player window (hidden) under `canvas`, with the window's
// MusicPlayerUI on it, and the player itself on an object of its own at the
// scene root, so the music goes on while the window is closed. Returns the window.
engine::Node* BuildMusicPlayerWindow(engine::Node* canvas);

}  // namespace scenes
