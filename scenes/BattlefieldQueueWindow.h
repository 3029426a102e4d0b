#pragma once
// The desktop's fake game-server queue window and its advertisement.
namespace engine {
class Node;
}

namespace scenes {

// Creates the queue window (hidden) under `canvas` and its queue component on
// an object of its own at the scene root, which stays active while the window
// opens and closes. Returns the window, for the window registry.
engine::Node* BuildBattlefieldQueueWindow(engine::Node* canvas);

}  // namespace scenes
