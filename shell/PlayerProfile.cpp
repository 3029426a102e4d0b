/*
 * Keeps the list of achievement ids the player has earned, in memory and in one JSON file. Load
 * builds a profile from whatever can be read and tidies the list; HasEarned and Earn then work on
 * that list alone. Earn changes memory only, so a caller that gets true must call Save for the id
 * to outlast the run.
 */
#include "shell/PlayerProfile.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "shell/SettingsFile.h"

PlayerProfile PlayerProfile::Load() {
    PlayerProfile p;
    if (engine::DataFolder::Root().empty()) return p;
    std::string problem;
    switch (SettingsFile::Read(kFileName, p, &problem)) {
        case SettingsFile::Outcome::Missing:
        case SettingsFile::Outcome::Read:
            break;
        case SettingsFile::Outcome::Salvaged:
            engine::Log::Warning("玩家档案已损坏，能读出的成就已保留: {} ({})", engine::DataFolder::FullPath(kFileName),
                                 problem);
            break;
        case SettingsFile::Outcome::Unreadable:
            engine::Log::Warning("玩家档案无法读取，已获得的成就暂不显示: {}", problem);
            break;
    }
    // A hand-edited file may name one twice or hold empty names.
    std::vector<std::string> unique;
    // The first of several equal ids stays where it is, so the order earned survives: a, empty, b,
    // a becomes a, b.
    for (std::string& id : p.earnedAchievements)
        if (!id.empty() && std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(std::move(id));
    p.earnedAchievements = std::move(unique);
    return p;
}

bool PlayerProfile::Save() const {
    if (engine::DataFolder::Root().empty()) return false;
    if (engine::Status s = engine::DataFolder::WriteText(kFileName, engine::Json::Write(*this, true)); !s) {
        engine::Log::Error("玩家档案保存失败: {}", s.error());
        return false;
    }
    return true;
}

bool PlayerProfile::HasEarned(const std::string& achievementID) const {
    return std::find(earnedAchievements.begin(), earnedAchievements.end(), achievementID) != earnedAchievements.end();
}

bool PlayerProfile::Earn(const std::string& achievementID) {
    // Refusing empty and known ids keeps the same rule Load enforces: no empty name, none twice.
    if (achievementID.empty() || HasEarned(achievementID)) return false;
    earnedAchievements.push_back(achievementID);
    return true;
}
