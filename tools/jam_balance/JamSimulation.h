#pragma once
// Whole jams played headless by scripted players, with the real jam managers
// and the real production board (its logic runs without screen elements).
// One engine world per process; each jam gets fresh managers and its own seed,
// so a jam depends on nothing but its strategy, team size and seed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jam_balance {

enum class Strategy {
    Random,     // any valid choice, uniformly
    Attentive,  // places by profession, rests the tired, works the key discipline, saves for the shop
    Careless,   // everyone works where they stand, the captain works until spent, never shops
    // One trick each, otherwise careless:
    OvertimeSpam,    // every operation is overtime on the best worker
    IncenseSpam,     // every operation burns incense
    PressureSpam,    // every operation pressures someone
    ShopAttributes,  // every coin buys project points for the key discipline
    AllOnKey,        // the whole team works the key discipline
    ShopCaptain,     // every coin buys the captain's key ability and efficiency, then works
    // Routes that skip the team game:
    Solo,           // the most recruits (profiles re-rolled for management), the whole team dismissed in round 1,
                    // then the captain alone alternates work and relax, every coin on the captain and the key
    SoloNoReroll,   // the same as a newcomer would find it: the first profiles and candidates offered
    MoodShop,       // everyone works where they stand and never rests; every coin buys team mood
    DismissSpam,    // nobody rests: whoever would leave is dismissed and replaced by a fresh recruit
    BurnOut,        // nobody rests and nobody is replaced; the captain alternates work and relax
    EncourageSpam,  // nobody rests: every operation is a kind word for the unhappiest worker
    LateRecruit,    // enters production with two (the smallest team's targets), then recruits to the most
                    // it can lead and plays attentively
    // Plays with foresight: the previews for every placement, rest planned before anyone leaves,
    // pressure and encouragement weighed against the captain's own work, the last rounds spent all out.
    Expert,
    kCount
};
std::string_view NameOf(Strategy s);

struct JamOutcome {
    int teamSize = 0;  // when the targets were set
    bool pass = false;
    bool excellent = false;
    int keyAttribute = 0;
    int totalAttribute = 0;
    std::array<int, 4> targets{};  // single pass, total pass, single excellent, total excellent
    int currencyLeft = 0;
    int currencyEarned = 0;
    int purchases = 0;
    int finalTeamSize = 0;
    // Where the entry stood among the jam's others, as the wrap-up shows it.
    int rank = 0;
    int entries = 0;
    std::array<bool, 5> awards{};  // by discipline
};

// Plays one jam from the first preparation round to the wrap-up. The player
// tries to lead a team of `teamSize` (2..9); a jam whose profiles never allow
// that many records the size it reached.
JamOutcome PlayJam(Strategy strategy, int teamSize, std::uint64_t seed);

}  // namespace jam_balance
