#pragma once
// The evening's two endings, each a scene of its own: the virus's blue screen
// whose text rains down, or the upload finishing at midnight with the team's
// last lines; both end on a title card that recaps the player's own evening
// and leads into act 2. A click during the moment skips to the card.
namespace scenes {

inline constexpr const char* kVirusEnding = "VirusEnding";
inline constexpr const char* kMidnightEnding = "MidnightEnding";

void BuildVirusEnding();
void BuildMidnightEnding();
// Registers both scenes and tells the story that they lead on to act 2.
void RegisterEndings();
bool IsEnding(const char* sceneName);

}  // namespace scenes
