/*
 * Carries the finished game's outcome over to the epilogue in two steps. RecordJamEnd reads the
 * jam's managers and writes what they hold as story variables, so it has to run while those
 * managers still hold the outcome. Gather later flattens the story variables into a map of plain
 * text and adds the evening's ending and the unlocked achievements. The two meet only in the story
 * manager's variables, so the names written here are the ones the epilogue's lines can test.
 */
#include "scenes/EpilogueFacts.h"

#include <nlohmann/json.hpp>

#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamStanding.h"
#include "Jam/JamTeamManager.h"
#include "platform/core/Log.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"

namespace scenes {
namespace {

// The evening ended early when the three files were opened.
constexpr const char* kVirusEvent = "computer_virus";

// The separator goes in front of a part once some text is there: {"a", "b"} gives "a、b", and an
// empty list gives "".
std::string Joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : "、") + p;
    return s;
}

// Where a rank stands in words, so the lines need not know how many entries there were.
std::string Band(int rank, int entries) {
    if (rank <= 1) return "第一";
    // Last place is tested before the top three, so rank 3 of 3 is 垫底 and not 前三. Past that the
    // field is halved: of 10 entries, rank 5 gives 10 <= 10 and is 前半, rank 6 gives 12 and is 后半.
    if (rank >= entries) return "垫底";
    if (rank <= 3) return "前三";
    return rank * 2 <= entries ? "前半" : "后半";
}

}  // namespace

const std::vector<std::string>& EpilogueFacts::JamFactNames() {
    // Keep this in step with RecordJamEnd. The award names are spelled out here but put together
    // there from "Jam最佳" and the ability's name, so a renamed ability has to be changed here as
    // well.
    static const std::vector<std::string> names = {
        "Jam结果",     "Jam类型",     "Jam维度",     "Jam主攻", "Jam主攻分",   "Jam总分",     "Jam初始人数",
        "Jam最终人数", "Jam离队人数", "Jam招募人数", "Jam队员", "Jam亲历亲为", "Jam施压次数", "Jam鼓励次数",
        "Jam名次",     "Jam参赛数",   "Jam排名",     "Jam奖项", "Jam奖项数",   "Jam最佳策划", "Jam最佳美术",
        "Jam最佳程序", "Jam最佳音乐", "Jam最佳运营", kFinished};
    return names;
}

const std::vector<std::string>& EpilogueFacts::OtherFactNames() {
    static const std::vector<std::string> names = {"第一幕"};
    return names;
}

// Each manager is looked up on its own: one that is absent leaves its group of variables
// unwritten, while the rest and the finished mark are still stored.
bool EpilogueFacts::RecordJamEnd() {
    EventManager* story = EventManager::Instance();
    if (!story) {
        engine::Log::Warning("[Epilogue] no story manager: the jam's outcome is not kept for the epilogue");
        return false;
    }
    const auto set = [story](const std::string& name, std::string value) {
        story->SetGameVariable(name, std::move(value));
    };
    const auto number = [&set](const char* name, int value) { set(name, std::to_string(value)); };
    const Jam::JamTeamManager* team = Jam::JamTeamManager::Instance();
    if (const Jam::JamProjectManager* project = Jam::JamProjectManager::Instance()) {
        // Without a team manager this stays false, so a project that did not pass is then recorded
        // as 失败, not 散伙.
        const bool empty = team && team->GetTeamCount() == 0;
        // In the order the wrap-up's verdict takes them.
        set("Jam结果", project->IsExcellent() ? "优秀" : project->IsPass() ? "及格" : empty ? "散伙" : "失败");
        const Jam::JamGameDirection& direction = project->GetCurrentDirection();
        set("Jam类型", direction.genre);
        set("Jam维度", direction.dimension);
        set("Jam主攻", Jam::JamRules::GetAbilityName(direction.keyAbility));
        number("Jam主攻分", project->GetAttribute(direction.keyAbility));
        number("Jam总分", project->GetTotalAttribute());
        // The standing the wrap-up shows: the same seed gives the same rivals.
        if (const Jam::JamProjectData* data = project->GetSaveData().get()) {
            const Jam::JamStanding::Result standing =
                Jam::JamStanding::Evaluate(*data, Jam::JamStanding::SeedOf(*data));
            number("Jam名次", standing.rank);
            number("Jam参赛数", standing.entries);
            set("Jam排名", Band(standing.rank, standing.entries));
            number("Jam奖项数", standing.AwardCount());
            std::vector<std::string> awards;
            for (int a = 0; a < Jam::kJamAbilityTypeCount; ++a) {
                const auto ability = static_cast<Jam::JamAbilityType>(a);
                const std::string award = "最佳" + Jam::JamRules::GetAbilityName(ability);
                // A lost award is written too, as empty text, so each ability gets its variable
                // either way; only won ones go into the joined list.
                const bool won = standing.WonAward(ability);
                set("Jam" + award, won ? "是" : "");
                if (won) awards.push_back(award);
            }
            set("Jam奖项", Joined(awards));
        }
    }
    if (team) {
        number("Jam最终人数", team->GetTeamCount());
        number("Jam离队人数", team->GetTotalLeftCount());
        number("Jam招募人数", team->GetTotalRecruitedCount());
        number("Jam施压次数", team->GetPressureCount());
        number("Jam鼓励次数", team->GetEncourageCount());
        std::vector<std::string> names;
        for (const auto& m : team->GetAllTeammates())
            if (m) names.push_back(m->name);
        set("Jam队员", Joined(names));
    }
    if (const Jam::JamGameStateManager* state = Jam::JamGameStateManager::Instance())
        number("Jam初始人数", state->GetInitialTeammateCount());
    if (const Jam::JamPlayerManager* player = Jam::JamPlayerManager::Instance())
        number("Jam亲历亲为", player->GetDoWorkCount());
    set(kFinished, "是");
    return true;
}

EpilogueFactMap EpilogueFacts::Gather() {
    EpilogueFactMap facts;
    if (const EventManager* story = EventManager::Instance()) {
        for (const SaveSystem::VariableData& v : story->GetSaveData().gameVariables) {
            // Text is stored as a JSON string; numbers and true/false as their own text.
            std::string text = v.variableValue;
            // Parsing with exceptions turned off: text that is not valid JSON gives a value that
            // is no string, and the raw text is kept. A stored "优秀" loses its quotes, a stored 42
            // stays 42.
            const nlohmann::json j = nlohmann::json::parse(v.variableValue, nullptr, false);
            if (j.is_string()) text = j.get<std::string>();
            facts[v.variableName] = std::move(text);
        }
        // Set after the loop, so it replaces a story variable of the same name.
        facts["第一幕"] = story->IsEventCompleted(kVirusEvent) ? "蓝屏" : "准时";
    }
    // Locked achievements get no entry at all, rather than an empty one.
    if (const AchievementSystem* achievements = AchievementSystem::Instance())
        for (const Achievement& a : achievements->GetAchievements())
            if (a.isUnlocked) facts[std::string(kAchievementPrefix) + a.achievementID] = "是";
    return facts;
}

}  // namespace scenes
