#pragma once
// What the game manager needs of the achievement system, which lives in a
// folder above this one.
#include <string>

class IAchievementUnlocker {
public:
    virtual void UnlockAchievement(const std::string& achievementID) = 0;

protected:
    ~IAchievementUnlocker() = default;
};
