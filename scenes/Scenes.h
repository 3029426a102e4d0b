#pragma once
// The build's scene list.
namespace scenes {

// Registers every scene of the game with the scene manager.
void RegisterAll();

}  // namespace scenes
