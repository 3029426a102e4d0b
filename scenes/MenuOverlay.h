#pragma once
// The menus above every scene: pause menu, settings, save screen,
// confirmation dialog, short confirmations and the set-up curtain, on a
// canvas of their own drawn over the scene. Also creates the game session
// (kept across scenes) when there is none yet.
namespace engine {
class Node;
}

namespace scenes {

// `inGame`: the pause menu and saving are offered (not on the title).
// Returns the node that carries the session::SessionOverlay.
engine::Node* BuildMenuOverlay(bool inGame);

}  // namespace scenes
