#pragma once
// Act 1: the fake computer desktop on a working evening.
namespace scenes {

inline constexpr const char* kDesktop = "Desktop";

// Creates the desktop under the scene root (run as a scene builder).
void BuildDesktop();

}  // namespace scenes
