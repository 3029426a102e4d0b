#pragma once
// The short scene shown while the scene loader moves on to another scene.
namespace scenes {

inline constexpr const char* kLoadingScene = "LoadingScene";

// Creates the loading screen under the scene root (run as a scene builder).
void BuildLoadingScene();

}  // namespace scenes
