#pragma once
// How the desktop knows the game: the desktop entry's name (packaging/), which
// the window's class repeats so a dock shows the window under its launcher,
// and the picture the window carries.
namespace startup {

inline constexpr const char* kAppId = "io.nightjam.Nightjam";
inline constexpr const char* kIconResource = "Images/UI/AppIcon";

}  // namespace startup
