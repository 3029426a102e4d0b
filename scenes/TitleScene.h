#pragma once
// The title screen the game opens on: continue, new game, load, settings, quit.
namespace scenes {

inline constexpr const char* kTitle = "Title";

// Creates the title screen under the scene root (run as a scene builder).
void BuildTitle();

}  // namespace scenes
