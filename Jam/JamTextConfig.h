#pragma once
// What act 2 says to the player that a writer may change: teammate names, the
// captain's log lines, departure tips, the wrap-up's verdicts, comments and
// overall result. Placeholders are {0}, {1}, ... as each field says.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace Jam {

class JamTextConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/JamTexts";
    static constexpr int kVerdictRules = 7;
    // The most other entries a jam has (JamStanding).
    static constexpr std::size_t kRivalTitles = 14;

    struct Verdict {
        std::string title, roast, reason;

        template <class V>
        void Fields(V& v) {
            v("title", title);
            v("roast", roast);
            v("reason", reason);
        }
    };
    struct Comments {
        std::string discipline;  // "策划" .. "运营"
        std::string low, middle, pass, excellent;

        template <class V>
        void Fields(V& v) {
            v("discipline", discipline);
            v("low", low);
            v("middle", middle);
            v("pass", pass);
            v("excellent", excellent);
        }
    };
    // {0} key discipline, {1} its score, {2} total score, {3}/{4} single/total pass targets,
    // {5}/{6} single/total excellence targets.
    struct Results {
        std::string excellent, pass, fail, emptyTeam;

        template <class V>
        void Fields(V& v) {
            v("excellent", excellent);
            v("pass", pass);
            v("fail", fail);
            v("emptyTeam", emptyTeam);
        }
    };

    std::vector<std::string> teammateNames;  // never two alike in one team
    std::vector<std::string> doWorkLines;    // {0} discipline, {1} points really added
    std::vector<std::string> relaxLines;     // {0} efficiency really regained
    std::string leftAfterRest;               // {0} names
    std::string leftInBadMood;               // {0} names
    std::string roundProduced;               // {0} round, {1} what the work areas added ("美术+6、程序+12")
    std::string roundIdle;                   // {0} round: the work areas added nothing
    std::string eventHappened;               // {0} event name, {1} what it did (the event* lines below)
    // What a random event did, as it rolled: {0} name, {1} signed change, {2} the value now.
    std::string eventMood, eventEfficiency;
    std::string eventRest;             // {0} name
    std::string eventAttribute;        // {0} discipline, {1} signed change, {2} the value now
    std::string eventPlayer;           // {0} signed change, {1} the captain's efficiency now
    std::string eventNoTarget;         // the event found nobody to act on
    std::string pressureLine;          // {0} name, {1} efficiency now
    std::string encourageLine;         // {0} name, {1} mood now
    std::string kickLine;              // {0} name
    std::string relaxedThisRound;      // the captain already relaxed in this round
    std::string dismissStrandsTheJam;  // round 3: a dismissal would leave too few to choose a direction
    // The board's rule captions and its rules page (title, then one paragraph a line). They name the
    // team's numbers: {workMood} {restMood} {restEfficiency} {bonus2} {bonus5} {penalty} {maxRest}.
    std::string restAreaRule, moodRule, efficiencyRule;
    std::string rulesTitle;
    std::vector<std::string> rulesPage;
    // Why a teammate will leave at this round's end, on the card.
    std::string leavesForMood, leavesForRest;
    // A dragged card over a column: {0} discipline, {1} what it would add at the round's end; or resting.
    std::string dragPreviewWork, dragPreviewRest;
    // The wrap-up's standing: the other entries' titles, {0} rank / {1} entries, {0} discipline.
    std::vector<std::string> rivalTitles;
    std::string teamEntry;  // the team's own row in the table
    std::string rankLine;
    std::string awardLine;  // {0} discipline, {1} who won it
    std::string noAwards;
    std::vector<Verdict> teamVerdicts;     // in rule order
    Verdict emptyTeamVerdict;              // nobody is left at the end
    std::vector<Verdict> captainVerdicts;  // in rule order
    std::vector<Comments> comments;        // one per discipline
    Results results;

    // A rule text with the team's numbers in it ("" when the line cannot be filled).
    struct RuleNumbers {
        int workMood = 2, restMood = 2, restEfficiency = 2, bonus2 = 1, bonus5 = 2, penalty = 1, maxRest = 4;
    };
    static std::string FormatRule(const std::string& line, const RuleNumbers& n);

    static engine::Result<JamTextConfig> Load(std::string_view path = kResourcePath);
    // Loaded once per process and content folder.
    static engine::Result<std::shared_ptr<const JamTextConfig>> Shared(std::string_view path = kResourcePath);
    // The shipped texts, or an empty table (and one error line) when they cannot be read.
    static const JamTextConfig& Get();
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("teammateNames", teammateNames);
        v("doWorkLines", doWorkLines);
        v("relaxLines", relaxLines);
        v("leftAfterRest", leftAfterRest);
        v("leftInBadMood", leftInBadMood);
        v("roundProduced", roundProduced);
        v("roundIdle", roundIdle);
        v("eventHappened", eventHappened);
        v("eventMood", eventMood);
        v("eventEfficiency", eventEfficiency);
        v("eventRest", eventRest);
        v("eventAttribute", eventAttribute);
        v("eventPlayer", eventPlayer);
        v("eventNoTarget", eventNoTarget);
        v("pressureLine", pressureLine);
        v("encourageLine", encourageLine);
        v("kickLine", kickLine);
        v("relaxedThisRound", relaxedThisRound);
        v("dismissStrandsTheJam", dismissStrandsTheJam);
        v("restAreaRule", restAreaRule);
        v("moodRule", moodRule);
        v("efficiencyRule", efficiencyRule);
        v("rulesTitle", rulesTitle);
        v("rulesPage", rulesPage);
        v("leavesForMood", leavesForMood);
        v("leavesForRest", leavesForRest);
        v("dragPreviewWork", dragPreviewWork);
        v("dragPreviewRest", dragPreviewRest);
        v("rivalTitles", rivalTitles);
        v("teamEntry", teamEntry);
        v("rankLine", rankLine);
        v("awardLine", awardLine);
        v("noAwards", noAwards);
        v("teamVerdicts", teamVerdicts);
        v("emptyTeamVerdict", emptyTeamVerdict);
        v("captainVerdicts", captainVerdicts);
        v("comments", comments);
        v("results", results);
    }
};

}  // namespace Jam
