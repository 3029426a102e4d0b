#pragma once
// What the player keeps across every game, whatever save is loaded or
// started: the achievements earned so far. It lives in "profile.json" in the
// data folder, beside the preferences, and is replaced whole at each change.
#include <string>
#include <vector>

struct PlayerProfile {
    static constexpr const char* kFileName = "profile.json";

    std::vector<std::string> earnedAchievements;  // ids, in the order earned

    template <class V>
    void Fields(V& v) {
        v("earnedAchievements", earnedAchievements);
    }

    // The file's profile; a missing one is empty, a damaged one keeps what can
    // still be read (with a warning). Never fails.
    static PlayerProfile Load();
    // Written atomically; false (and an error line) when it cannot be written.
    // Nothing is written while there is no data folder (tools, some tests).
    bool Save() const;

    bool HasEarned(const std::string& achievementID) const;
    // True when it is new to the player (then remembered, not yet saved).
    bool Earn(const std::string& achievementID);
};
