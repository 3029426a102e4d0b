#pragma once
// Act 2: the 24-day game jam (preparation, production board, wrap-up).
namespace scenes {

inline constexpr const char* kSecondAct = "SecondAct";

// Which preparation screen the jam opens with: the one with a budget of
// operations and the jam's save and load buttons (the game's), or the one with
// refresh counters per offer.
enum class PreparationScreen { Classic, RefreshCounters };

// Creates the jam managers and screens under the scene root (run as a scene builder).
void BuildSecondAct();
void BuildSecondAct(PreparationScreen preparation);

}  // namespace scenes
