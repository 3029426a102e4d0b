#pragma once
// The end of the story: the studio's chat after the jam, then the credits,
// then the title. A scene of its own, so a finished game continues here.
namespace scenes {

inline constexpr const char* kEpilogue = "Epilogue";

// Builds the epilogue's screen under the scene root (run as a scene builder).
void BuildEpilogue();

// Called by the jam's last wrap-up page while its managers still hold the outcome:
// keeps the outcome in the story, then on to the epilogue (through the game's
// session, which also saves the finished game; without one, straight to the scene).
void FinishJamIntoEpilogue();

}  // namespace scenes
