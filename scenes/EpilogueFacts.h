#pragma once
// What the epilogue knows of the game just finished. When the jam ends its
// outcome is written into the story's variables (so it is saved with the game
// like the evening's choices and a finished game can tell its epilogue again);
// the epilogue then reads every story variable, the evening's ending and the
// achievements.
#include <string>
#include <vector>

#include "scenes/EpilogueScript.h"

namespace scenes {

class EpilogueFacts {
public:
    // The story variable that marks a game as played to the end.
    static constexpr const char* kFinished = "通关";

    // Writes the jam's outcome from the jam's managers into the story variables and marks the
    // game finished. False (nothing written) without the story's manager.
    static bool RecordJamEnd();
    // Every story variable as text, "第一幕" (蓝屏 or 准时) and "成就_<id>" = 是 for each unlocked achievement.
    static EpilogueFactMap Gather();

    // The names the jam's outcome is written under, and the other facts Gather adds besides the
    // story variables (achievement facts not included): what the content checker accepts.
    static const std::vector<std::string>& JamFactNames();
    static const std::vector<std::string>& OtherFactNames();
    static constexpr const char* kAchievementPrefix = "成就_";
};

}  // namespace scenes
