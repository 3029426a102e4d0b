#pragma once
// Where the team's entry stands among the jam's other entries once the jam is
// over: a ranking by score and one award per discipline. The other entries
// are drawn from the jam's seed around the jam's own targets, so a team at the
// pass line lands mid-table, one at the excellent line near the top, and only
// points well past it take first place or an award. Pure functions: the same
// project, targets and seed always give the same standing.
#include <array>
#include <cstdint>
#include <vector>

#include "Jam/JamAbilityArray.h"
#include "Jam/JamAbilityType.h"
#include "Jam/JamProjectData.h"

namespace Jam {

class JamStanding {
public:
    // One other entry of the jam. `nameIndex` picks its title from the texts' list
    // (distinct within a jam, below the count given).
    struct Rival {
        JamAbilityArray attributes{};
        int score = 0;
        int nameIndex = 0;
    };

    // Who won a discipline's award: the team, or the rival at that index.
    static constexpr int kTeam = -1;

    struct Result {
        int rank = 1;                                         // 1 = first, among `entries`
        int entries = 1;                                      // the team and its rivals
        int score = 0;                                        // the team's score, as the rivals' are counted
        std::vector<Rival> rivals;                            // best first
        std::array<int, kJamAbilityTypeCount> awardWinner{};  // kTeam or an index into `rivals`
        int AwardCount() const;
        bool WonAward(JamAbilityType a) const;
    };

    // The ranking score: the total of the five attributes plus the key discipline's once more, as the
    // targets ask for both.
    static int Score(const JamAbilityArray& attributes, JamAbilityType keyAbility);

    // The jam's other entries, best first; `nameCount` titles to pick from (0: every nameIndex 0).
    static std::vector<Rival> Rivals(const JamProjectData& project, std::uint32_t seed, int nameCount = 0);

    // The team's rank and the awards. A rival level with the team ranks below it: ties go to the team.
    static Result Evaluate(const JamProjectData& project, std::uint32_t seed, int nameCount = 0);

    // The jam's seed: kept in the project once production begins, so a saved jam keeps its rivals.
    // Without one (a jam from an older save) it is derived from the project's direction and targets.
    static std::uint32_t SeedOf(const JamProjectData& project);
    // Gives the project a seed if it has none, taken from the shared generator's state without
    // drawing from it (the jam's random stream stays as it was).
    static void EnsureSeed(JamProjectData& project);
};

}  // namespace Jam
