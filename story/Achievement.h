/*
 * Pairs the fixed texts of an achievement with the flag that play changes; both constructors leave
 * the flag false, so a newly built list starts out locked.
 */
#pragma once
// One act-1 achievement.
#include <string>
#include <utility>

struct Achievement {
    std::string achievementID;
    std::string achievementName;
    std::string description;
    bool isUnlocked = false;
    std::string unlockCondition;  // a note for authors, never shown

    Achievement() = default;
    Achievement(std::string id, std::string name, std::string desc, std::string condition)
        : achievementID(std::move(id)),
          achievementName(std::move(name)),
          description(std::move(desc)),
          unlockCondition(std::move(condition)) {}
};
