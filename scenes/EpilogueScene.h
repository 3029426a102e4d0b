#pragma once
// The end of the story: the studio's chat after the jam, then the credits,
// then the title. A scene of its own, so a finished game continues here.
#include "scenes/TextBox.h"

namespace scenes {

inline constexpr const char* kEpilogue = "Epilogue";

// The epilogue's labels a writer's text goes into (the builder and the content checker share them).
namespace epilogue_boxes {
inline constexpr TextBox kTitle{760, 40, 28, false};
inline constexpr TextBox kReply{840, 50, 24, false};
inline constexpr TextBox kCreditHeading{1400, 70, 40, false};
inline constexpr TextBox kCreditLine{1400, 48, 30, false};
}  // namespace epilogue_boxes

// Builds the epilogue's screen under the scene root (run as a scene builder).
void BuildEpilogue();

// Called by the jam's last wrap-up page while its managers still hold the outcome:
// keeps the outcome in the story, then on to the epilogue (through the game's
// session, which also saves the finished game; without one, straight to the scene).
void FinishJamIntoEpilogue();

}  // namespace scenes
