#pragma once
// Act 2: the 24-day game jam (preparation, production board, wrap-up).
namespace scenes {

inline constexpr const char* kSecondAct = "SecondAct";

// Creates the jam managers and screens under the scene root (run as a scene builder).
void BuildSecondAct();

}  // namespace scenes
