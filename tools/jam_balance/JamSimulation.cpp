/*
 * Plays one whole jam on the game's own managers and production board, with a scripted strategy in
 * the player's place. PlayJam builds the managers on one node, Prepare takes them through the
 * three preparation rounds, and then one round function per production round spends the operations
 * and coins before the board ends the round. The functions share the Jam struct, and they work
 * through the board's remainingOperations and the project's currency. Random numbers come from one
 * generator seeded at the start, so adding, dropping or moving a draw changes what follows for the
 * same seed.
 */
#include "tools/jam_balance/JamSimulation.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "Jam/JamEventManager.h"
#include "Jam/JamForecast.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamStanding.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/JamTimeManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

using namespace Jam;

namespace jam_balance {

// There is no default case, so a compiler that warns about unhandled enumerators can point to a
// strategy without a name. The tables give the name 16 columns; the longest, "shop-attributes",
// takes 15.
std::string_view NameOf(Strategy s) {
    switch (s) {
        case Strategy::Random:
            return "random";
        case Strategy::Attentive:
            return "attentive";
        case Strategy::Careless:
            return "careless";
        case Strategy::OvertimeSpam:
            return "overtime-spam";
        case Strategy::IncenseSpam:
            return "incense-spam";
        case Strategy::PressureSpam:
            return "pressure-spam";
        case Strategy::ShopAttributes:
            return "shop-attributes";
        case Strategy::AllOnKey:
            return "all-on-key";
        case Strategy::ShopCaptain:
            return "shop-captain";
        case Strategy::Solo:
            return "solo";
        case Strategy::SoloNoReroll:
            return "solo-no-reroll";
        case Strategy::MoodShop:
            return "mood-shop";
        case Strategy::DismissSpam:
            return "dismiss-spam";
        case Strategy::BurnOut:
            return "burn-out";
        case Strategy::EncourageSpam:
            return "encourage-spam";
        case Strategy::LateRecruit:
            return "late-recruit";
        case Strategy::Expert:
            return "expert";
        case Strategy::kCount:
            break;
    }
    return "?";
}

namespace {

using Board = JamProductionUIManager;
using Teammate = std::shared_ptr<JamTeammateData>;

// Callers use the result as an index below n, so n has to be at least 1. RandomRound checks for an
// empty team, recruit list and shop before it draws.
int Draw(int n) {
    return engine::Random::Range(0, n);
}

// The managers and the board of one jam.
struct Jam {
    // These pointers are borrowed: the components belong to the node PlayJam creates and are gone
    // once it destroys that node.
    JamPlayerManager* player = nullptr;
    JamTeamManager* team = nullptr;
    JamProjectManager* project = nullptr;
    JamGameStateManager* state = nullptr;
    Board* board = nullptr;
    // Sum of the increases in currency seen at round changes; PlayJam's callback adds to it.
    int earned = 0;
    int purchases = 0;

    const std::vector<Teammate>& mates() const { return team->GetAllTeammates(); }
    JamAbilityType key() const { return project->GetCurrentDirection().keyAbility; }
    // Counts the current round as well: in round 12 of 12 this is 12 - 12 + 1 = 1, which the
    // strategies read as the last round.
    int roundsLeft() const { return state->productionTotalRounds - state->GetCurrentRound() + 1; }
    bool production() const { return state->GetCurrentPhase() == JamGamePhase::Production; }
    // The shop's item for `what` of `who`, as the economy table lists it.
    std::optional<int> Item(ShopTarget who, ShopAttribute what, JamAbilityType a = JamAbilityType::Planning) const {
        return board->FindShopItem(who, what, a);
    }
    // Points for the project's key discipline.
    std::optional<int> KeyPoints() const { return Item(ShopTarget::Project, ShopAttribute::Ability, key()); }
    int ShopSize() const { return board->economy ? static_cast<int>(board->economy->shopItems.size()) : 0; }
    bool Buy(std::optional<int> item) {
        // A missing item and one that is too expensive are both refused without touching the
        // count, so callers can pass on an empty Item result. The loops that buy until this
        // returns false depend on each purchase lowering the currency.
        if (!item || project->GetCurrency() < board->PriceOf(*item)) return false;
        board->Buy(*item);
        ++purchases;
        return true;
    }
};

// The area where a teammate's best ability is worked; ties go to the key discipline.
JamTeammateArea BestArea(const JamTeammateData& t, JamAbilityType key) {
    // Starting from the key with a strict comparison gives it the ties. With abilities 4, 7, 7 and
    // the key at index 2 the result is 2; with the key at index 0 it is 1, the first of the
    // highest.
    int best = static_cast<int>(key);
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        if (t.abilities[static_cast<std::size_t>(a)] > t.abilities[static_cast<std::size_t>(best)]) best = a;
    return JamRules::AbilityToArea(static_cast<JamAbilityType>(best));
}

int AbilityInArea(const JamTeammateData& t) {
    const int a = JamRules::AreaToAbility(t.currentArea);
    // A negative index stands for an area without a discipline, such as Rest, and yields 0 instead
    // of reading outside the array.
    return a < 0 ? 0 : t.abilities[static_cast<std::size_t>(a)];
}

// --- Preparation, as the classic preparation screen offers it (five operations a round) ---

// A candidate worth taking at once: efficiency counts twice, as it multiplies every ability.
constexpr int kGoodCandidate = 18;

bool Solo(Strategy s) {
    return s == Strategy::Solo || s == Strategy::SoloNoReroll;
}

// Runs the three preparation rounds in a fixed order, because each builds on the one before: the
// captain's management limits the team, and the team decides the direction and the targets. Each
// part ends with TryAdvanceRound.
void Prepare(Jam& j, Strategy s, int wanted) {
    // Every strategy but Random prepares carefully, so their results differ mainly by how they
    // play production.
    const bool careful = s != Strategy::Random;
    // The solo routes want the most people to dismiss; the late recruiter a captain who can lead many.
    if (Solo(s) || s == Strategy::LateRecruit) wanted = JamTeamManager::kMaxTeamSize;
    // Used for the captain's profiles and for the recruits alike: the route without rerolls sees
    // five of each.
    const int batches = s == Strategy::SoloNoReroll ? 1 : 5;
    // Round 1: profiles come in fives; the careful player wants the management for the team it has in mind.
    std::vector<JamPlayerData> seen;
    for (int refresh = 0; refresh < batches; ++refresh) {
        for (int i = 0; i < 5; ++i) seen.push_back(j.player->GenerateRandomPlayerData());
        if (!careful) break;
        if (std::any_of(seen.begin(), seen.end(), [&](const JamPlayerData& p) { return p.management >= wanted; }))
            break;
    }
    // The draw is made for the careful player too, though its result is replaced below; skipping
    // it would shift the random numbers that follow. The pointer leads into seen, so nothing may
    // be added to that list from here on.
    const JamPlayerData* chosen = &seen[static_cast<std::size_t>(Draw(static_cast<int>(seen.size())))];
    if (careful) {
        auto score = [&](const JamPlayerData& p) {
            // Enough management is worth a flat 1000, so it outweighs the rest. With 6 wanted,
            // management 6, efficiency 5 and a best ability of 7 score 1000 + 50 + 7 = 1057, while
            // management 5, efficiency 9 and ability 9 score 50 + 90 + 9 = 149. Management beyond
            // the wanted size adds nothing.
            return (p.management >= wanted ? 1000 : p.management * 10) + p.efficiency * 10 +
                   *std::max_element(p.abilities.begin(), p.abilities.end());
        };
        chosen = &*std::max_element(seen.begin(), seen.end(),
                                    [&](const auto& a, const auto& b) { return score(a) < score(b); });
    }
    j.player->SelectPlayerData(chosen);
    int profession = Draw(kJamAbilityTypeCount);
    if (careful) {
        // Read back from the manager after the selection. The position of the highest ability is
        // the profession's number, the first one on a tie.
        const auto& ab = j.player->GetPlayerData()->abilities;
        profession = static_cast<int>(std::max_element(ab.begin(), ab.end()) - ab.begin());
    }
    j.player->SetProfession(JamRules::GetAbilityName(profession));
    j.state->TryAdvanceRound();

    // Round 2: engine and recruits, up to five batches of five candidates.
    j.project->SetEngine(careful ? JamEngineType::Godot : static_cast<JamEngineType>(Draw(3)));
    // The careful player never aims above its management. The random one picks from 2 up to its
    // management: with 5 it is 2 + Draw(4), so 2 to 5. The inner max keeps Draw's argument at 1 or
    // more when management is 1.
    int target =
        careful ? std::min(wanted, j.player->GetManagement()) : 2 + Draw(std::max(1, j.player->GetManagement() - 1));
    // Starts with the smallest team so that LateRecruitRound has places left to fill.
    if (s == Strategy::LateRecruit) target = 2;
    // The floor of 2 applies even when management allows fewer; the same limit is tested again for
    // each candidate, as a batch can hold more people than there are places.
    for (int batch = 0; batch < batches && j.team->GetTeamCount() < std::max(2, target); ++batch) {
        auto candidates = j.team->GenerateTeammateBatch(5);
        if (careful)
            std::sort(candidates.begin(), candidates.end(), [](const Teammate& a, const Teammate& b) {
                // Best candidates first, by the same sum that is compared with kGoodCandidate, so
                // the few places go to the top of the batch.
                return a->efficiency * 2 + SumAbilities(a->abilities) > b->efficiency * 2 + SumAbilities(b->abilities);
            });
        // The careful player lets a weak candidate pass while there are batches left to see.
        const bool lastBatch = batch == batches - 1;
        // Efficiency 5 with abilities adding up to 8 makes 18 and is taken at once; efficiency 4
        // with 9 makes 17 and is passed over until the last batch, which takes anyone while there
        // is room. With a single batch that is the first one.
        for (const Teammate& c : candidates)
            if (j.team->GetTeamCount() < std::max(2, target) &&
                (!careful || lastBatch || c->efficiency * 2 + SumAbilities(c->abilities) >= kGoodCandidate))
                j.team->AddTeammate(c);
    }
    j.state->TryAdvanceRound();

    // Round 3: the careful player picks the direction its team is strongest in.
    const auto offers = j.project->GetRandomDirections(5);
    JamGameDirection direction = offers[static_cast<std::size_t>(Draw(static_cast<int>(offers.size())))];
    if (careful) {
        // Scores cannot fall below 0 with abilities and bonuses of 0 or more, so -1 lets the first
        // offer in, and later ones must beat it. A captain's 7, teammates with 3 and 5 and an
        // engine bonus of 2 make 28 + 8 + 6 = 42.
        int bestScore = -1;
        for (const JamGameDirection& d : offers) {
            // The captain's own work counts most: it is paid as efficiency times ability.
            int score = j.player->GetAbility(d.keyAbility) * 4;
            for (const Teammate& t : j.mates()) score += t->GetAbility(d.keyAbility);
            score += JamProjectManager::GetEngineBonus(j.project->GetCurrentEngine(), d.dimension) * 3;
            if (score > bestScore) {
                bestScore = score;
                direction = d;
            }
        }
    }
    j.project->SetDirection(direction);
    // Comes after recruiting because the targets are calculated from the number of teammates
    // reached.
    j.project->CalculateTargets(j.team->GetTeamCount());
    j.state->TryAdvanceRound();
}

// --- Production rounds ---

void PlaceByBestArea(Jam& j, bool restTired) {
    for (int i = 0; i < j.team->GetTeamCount(); ++i) {
        const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
        JamTeammateArea area = BestArea(t, j.key());
        if (restTired) {
            const bool resting = t.currentArea == JamTeammateArea::Rest;
            // Two thresholds keep a teammate from switching back and forth: rest begins at mood 3
            // or less and goes on until mood 8 or three rests in a row. Someone with mood 5
            // therefore keeps resting if already at rest and keeps working if at work.
            if ((resting && t.mood < 8 && t.consecutiveRestCount < 3) || (!resting && t.mood <= 3))
                area = JamTeammateArea::Rest;
        }
        if (t.currentArea != area) j.team->SetTeammateArea(i, area);
    }
}

void PlaceWhereTheyStand(Jam& j) {
    for (int i = 0; i < j.team->GetTeamCount(); ++i) {
        const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
        // Whoever already has a work area stays there, even if another would suit better and
        // whatever the mood; the rest are sent to their best area.
        if (!JamRules::IsWorkArea(t.currentArea)) j.team->SetTeammateArea(i, BestArea(t, j.key()));
    }
}

// The working teammate whose overtime adds the most, or -1.
int BestOvertime(const Jam& j, int minMood) {
    int best = -1;
    // Starting at 0 with a strict comparison leaves out workers whose overtime would bring
    // nothing, so -1 can be returned with people at work.
    int bestValue = 0;
    for (int i = 0; i < j.team->GetTeamCount(); ++i) {
        const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
        if (!JamRules::IsWorkArea(t.currentArea) || t.mood < minMood) continue;
        // Overtime is valued at efficiency times the ability used in the current area: 8 * 7 = 56
        // beats 9 * 6 = 54.
        const int v = t.GetTotalEfficiency() * AbilityInArea(t);
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    }
    return best;
}

// Works until the efficiency is used up and relaxes at 0, unlike CaptainAlternates, which tries to
// stay near the top.
void CaptainWorksOrRests(Jam& j) {
    const JamAbilityType key = j.key();
    if (j.player->GetCurrentEfficiency() > 0)
        j.board->DoWork(static_cast<int>(key));
    else
        j.board->Relax();
}

void RandomRound(Jam& j) {
    // Gives the area values 1 to 6 and leaves out value 0.
    for (int i = 0; i < j.team->GetTeamCount(); ++i)
        j.team->SetTeammateArea(i, static_cast<JamTeammateArea>(1 + Draw(6)));
    // Some choices may spend no operation, for instance overtime with an empty team, so the guard
    // ends the loop after 20 draws at the latest.
    for (int guard = 0; j.board->remainingOperations > 0 && guard < 20; ++guard) {
        const int n = j.team->GetTeamCount();
        switch (Draw(8)) {
            case 0:
                j.board->DoWork(Draw(kJamAbilityTypeCount));
                break;
            case 1:
                j.board->Relax();
                break;
            case 2:
                if (n > 0) j.board->Overtime(Draw(n));
                break;
            case 3:
                // Pressure goes straight to the team manager, so the operation has to be paid for
                // here first. When the board refuses it, neither the draw nor the pressure takes
                // place.
                if (n > 0 && j.board->ConsumeOperation()) j.team->PressureTeammate(Draw(n));
                break;
            case 4:
                if (n > 0 && j.board->ConsumeOperation()) j.team->EncourageTeammate(Draw(n));
                break;
            case 5:
                j.board->BurnIncense();
                break;
            case 6:
                // Fills currentRecruitOptions, which can still be empty afterwards, hence the
                // check before drawing from it.
                j.board->ShowRecruitPanel();
                if (!j.board->currentRecruitOptions.empty())
                    j.board->RecruitCandidate(Draw(static_cast<int>(j.board->currentRecruitOptions.size())));
                break;
            default:
                j.board->remainingOperations = 0;  // ends the round early
                break;
        }
    }
    // Tries one random item in about a third of the rounds; Buy turns it down when the coins are
    // short.
    if (Draw(3) == 0 && j.ShopSize() > 0) j.Buy(Draw(j.ShopSize()));
}

void AttentiveShopping(Jam& j) {
    const int left = j.roundsLeft();
    // Lasting upgrades early, then what the team needs, then points for the key discipline near the end.
    if (left > 12 && j.Buy(j.Item(ShopTarget::Player, ShopAttribute::Operations))) return;
    // Without the coins for the first upgrade the function goes on to this one. With 5 or 6 rounds
    // left no rule applies, so coins are kept for the key points of the last four.
    if (left > 6 && j.team->GetTeamCount() >= 3 && j.Buy(j.Item(ShopTarget::Team, ShopAttribute::Efficiency))) return;
    if (left <= 4)
        while (j.Buy(j.KeyPoints())) {}
}

// Places the team, then values the four possible actions again before each operation and takes the
// highest, since every action can change efficiency and mood. Shopping comes last, with whatever
// coins the round leaves.
void AttentiveRound(Jam& j) {
    PlaceByBestArea(j, true);
    const int left = j.roundsLeft();
    for (int guard = 0; j.board->remainingOperations > 0 && guard < 20; ++guard) {
        // Value of each choice in attribute points, as a careful player would guess it.
        const JamPlayerData& p = *j.player->GetPlayerData();
        const int doWork = p.efficiency * p.abilities[static_cast<std::size_t>(j.key())];
        // Counted as if it brought 6 efficiency, and just at 5 or below. With ability 7,
        // efficiency 5 makes work 35 and relaxing 42, so the captain relaxes; at efficiency 6 work
        // is 42 and relaxing 0.
        const int relax = p.efficiency <= 5 ? p.abilities[static_cast<std::size_t>(j.key())] * 6 : 0;
        // A minimum mood of 6 keeps overtime away from teammates who are already worn down.
        const int ot = BestOvertime(j, 6);
        const int overtime = ot < 0 ? 0
                                    : j.mates()[static_cast<std::size_t>(ot)]->GetTotalEfficiency() *
                                          AbilityInArea(*j.mates()[static_cast<std::size_t>(ot)]);
        int pressureIndex = -1, pressure = 0;
        for (int i = 0; i < j.team->GetTeamCount(); ++i) {
            const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
            if (!JamRules::IsWorkArea(t.currentArea) || t.efficiency >= 9) continue;
            // Pressure is expected to pay over several rounds, but six at most are counted:
            // ability 7 is worth 42 with 10 rounds left and 14 with 2.
            const int v = AbilityInArea(t) * std::min(left, 6);
            if (v > pressure) {
                pressure = v;
                pressureIndex = i;
            }
        }
        const int best = std::max({doWork, relax, overtime, pressure});
        // With nothing of value left, the remaining operations stay unspent.
        if (best <= 0) break;
        // Ties go to pressure, then overtime, then work. As best is above 0 here, a match means
        // that pressureIndex was set.
        if (best == pressure) {
            j.board->ConsumeOperation();
            j.team->PressureTeammate(pressureIndex);
        } else if (best == overtime) {
            j.board->Overtime(ot);
        } else if (best == doWork) {
            j.board->DoWork(static_cast<int>(j.key()));
        } else {
            j.board->Relax();
        }
    }
    AttentiveShopping(j);
}

// Plays the strategies without a round function of their own. They share one loop and differ in
// where the team is placed, what operations go to and what is bought.
void CarelessRound(Jam& j, Strategy s) {
    if (s == Strategy::AllOnKey) {
        for (int i = 0; i < j.team->GetTeamCount(); ++i)
            if (j.mates()[static_cast<std::size_t>(i)]->currentArea != JamRules::AbilityToArea(j.key()))
                j.team->SetTeammateArea(i, JamRules::AbilityToArea(j.key()));
    } else {
        PlaceWhereTheyStand(j);
    }
    for (int guard = 0; j.board->remainingOperations > 0 && guard < 20; ++guard) {
        const int n = j.team->GetTeamCount();
        switch (s) {
            case Strategy::OvertimeSpam: {
                // A minimum of 0 asks for overtime however low the mood has fallen. The captain
                // steps in when nobody at work has anything to add.
                const int i = BestOvertime(j, 0);
                if (i >= 0)
                    j.board->Overtime(i);
                else
                    CaptainWorksOrRests(j);
                break;
            }
            case Strategy::IncenseSpam:
                j.board->BurnIncense();
                break;
            case Strategy::PressureSpam:
                if (n > 0 && j.board->ConsumeOperation()) j.team->PressureTeammate(Draw(n));
                // With an empty team nothing above spends an operation, so the captain uses it.
                if (n == 0) CaptainWorksOrRests(j);
                break;
            default:
                CaptainWorksOrRests(j);
                break;
        }
    }
    // Spends all it can on key points in every round, where the attentive player waits for the
    // last four.
    if (s == Strategy::ShopAttributes)
        while (j.Buy(j.KeyPoints())) {}
}

// --- The routes that skip the team game ---

// As the cards' pop-ups dismiss a teammate.
void Dismiss(Jam& j, int index) {
    j.team->KickTeammate(index);
}

// The captain keeps near full efficiency: work from 8 up, relax below.
void CaptainAlternates(Jam& j) {
    for (int guard = 0; j.board->remainingOperations > 0 && guard < 20; ++guard) {
        // Remembered to notice a refusal: an action that was turned down leaves the number
        // unchanged.
        const int before = j.board->remainingOperations;
        // Having relaxed this round also leads to work, whatever the efficiency. From efficiency 6
        // the captain relaxes first and works with the operations that follow.
        if (j.player->GetCurrentEfficiency() >= 8 || j.player->RelaxedThisRound())
            j.board->DoWork(static_cast<int>(j.key()));
        else
            j.board->Relax();
        // If the first choice spent nothing, work is tried in its place; if that spends nothing
        // either, the loop stops instead of running out the guard.
        if (j.board->remainingOperations == before) j.board->DoWork(static_cast<int>(j.key()));
        if (j.board->remainingOperations == before) break;  // refused
    }
}

// Coins for the captain alone: more operations early, the key ability, then points for the key.
void CaptainShopping(Jam& j) {
    const int left = j.roundsLeft();
    // One lasting upgrade a round at most, as both return once bought. If neither can be paid for,
    // the last four rounds still turn coins into key points.
    if (left > 8 && j.Buy(j.Item(ShopTarget::Player, ShopAttribute::Operations))) return;
    const auto keyBuy = j.Item(ShopTarget::Player, ShopAttribute::Ability, j.key());
    // Ability is bought up to 9, the same limit the expert uses.
    if (j.player->GetAbility(j.key()) < 9 && j.Buy(keyBuy)) return;
    if (left <= 4)
        while (j.Buy(j.KeyPoints())) {}
}

// Dismisses from the last index down, so that removing one person does not move those still to be
// visited. The captain then works and shops alone.
void SoloRound(Jam& j) {
    // Round 1 (and, if dismissing costs operations, the next ones) until nobody is left.
    for (int i = j.team->GetTeamCount() - 1; i >= 0; --i) Dismiss(j, i);
    CaptainAlternates(j);
    CaptainShopping(j);
}

void MoodShopRound(Jam& j) {
    PlaceWhereTheyStand(j);
    CaptainAlternates(j);
    // All coins go to team mood, round after round; the loop ends when Buy refuses.
    while (j.Buy(j.Item(ShopTarget::Team, ShopAttribute::Mood))) {}
}

// Does nothing about mood: people at work are neither rested nor encouraged, while coins and
// operations serve the captain.
void BurnOutRound(Jam& j) {
    PlaceWhereTheyStand(j);
    CaptainAlternates(j);
    CaptainShopping(j);
}

void EncourageSpamRound(Jam& j) {
    PlaceWhereTheyStand(j);
    for (int guard = 0; j.board->remainingOperations > 0 && guard < 20; ++guard) {
        // Looks for the lowest mood below 9, the first one on a tie. It is searched again for each
        // operation, as the last kind word may have changed the order.
        int lowest = -1;
        for (int i = 0; i < j.team->GetTeamCount(); ++i)
            if (j.mates()[static_cast<std::size_t>(i)]->mood < 9 &&
                (lowest < 0 ||
                 j.mates()[static_cast<std::size_t>(i)]->mood < j.mates()[static_cast<std::size_t>(lowest)]->mood))
                lowest = i;
        // When everyone is at 9 or above, the captain uses up the remaining operations, and
        // CaptainAlternates has its own loop for that, so this one ends.
        if (lowest < 0) {
            CaptainAlternates(j);
            break;
        }
        if (j.board->ConsumeOperation()) j.team->EncourageTeammate(lowest);
    }
}

void LateRecruitRound(Jam& j) {
    // The first rounds go on recruiting, then the team is played as the attentive player would.
    while (j.state->GetCurrentRound() <= 3 && j.team->GetTeamCount() < j.player->GetManagement() &&
           j.team->GetTeamCount() < JamTeamManager::kMaxTeamSize && j.board->remainingOperations >= 2) {
        // Opened with at least two operations in hand, which leaves room for a recruit after the
        // panel.
        j.board->ShowRecruitPanel();
        // A reference to the board's own list, so the loop below sees what each recruitment does
        // to it. The best candidate is searched anew on every pass because earlier positions may
        // no longer hold.
        auto& options = j.board->currentRecruitOptions;
        while (!options.empty() && j.board->remainingOperations > 0 &&
               j.team->GetTeamCount() < std::min(j.player->GetManagement(), JamTeamManager::kMaxTeamSize)) {
            const auto best =
                std::max_element(options.begin(), options.end(), [](const Teammate& a, const Teammate& b) {
                    return a->efficiency * 2 + SumAbilities(a->abilities) <
                           b->efficiency * 2 + SumAbilities(b->abilities);
                });
            j.board->RecruitCandidate(static_cast<int>(best - options.begin()));
        }
    }
    // Operations left over from recruiting, and all of them from round 4 on, are played as the
    // attentive player would.
    AttentiveRound(j);
}

void DismissSpamRound(Jam& j) {
    PlaceWhereTheyStand(j);
    // Whoever would leave at this round end goes now, and a fresh recruit takes the place.
    for (int i = j.team->GetTeamCount() - 1; i >= 0; --i) {
        // The forecast is made anew for each teammate, as a dismissal or a recruit in the step
        // before has changed the team.
        if (JamForecast().Departure(i) == JamDeparture::Stays) continue;
        Dismiss(j, i);
        // With fewer than two operations left the place stays empty, but the loop goes on to
        // dismiss others who are about to leave.
        if (j.board->remainingOperations < 2) continue;
        j.board->ShowRecruitPanel();
        auto& options = j.board->currentRecruitOptions;
        if (options.empty()) continue;
        const auto best = std::max_element(options.begin(), options.end(), [&](const Teammate& a, const Teammate& b) {
            // Compares efficiency times key ability, not the sum used in preparation: 6 * 7 = 42
            // beats 8 * 5 = 40.
            return a->efficiency * a->GetAbility(j.key()) < b->efficiency * b->GetAbility(j.key());
        });
        j.board->RecruitCandidate(static_cast<int>(best - options.begin()));
    }
    CaptainAlternates(j);
    CaptainShopping(j);
}

// --- Foresight ---

// What a point is worth now: the key discipline counts twice while it is short of excellence.
struct Needs {
    // Weights that turn a gain in attribute points into its worth; Of picks one by whether the
    // ability is the key discipline.
    double key = 1, other = 1;
    double Of(int ability, JamAbilityType keyAbility) const {
        return ability == static_cast<int>(keyAbility) ? key : other;
    }
};

// Weighs points by what the project still lacks, measured against the third and fourth targets, so
// it has to be called again after attributes change.
Needs NeedsOf(const Jam& j) {
    const auto [sp, tp, se, te] = j.project->GetTargets();
    const int key = j.project->GetAttribute(j.key());
    const int total = j.project->GetTotalAttribute();
    Needs n;
    const bool totalShort = total < te;
    n.other = totalShort ? 1.0 : 0.1;  // past both lines points still count for the standing
    // A key point also adds to the total, so the two parts are summed. With both short, key and
    // other weigh 2.0 and 1.0; with the key reached 1.1 and 1.0; with the total reached 1.0 and
    // 0.1; with both reached 0.1 and 0.1.
    n.key = (key < se ? 1.0 : 0.1) + (totalShort ? 1.0 : 0.0);
    (void)sp;
    (void)tp;
    return n;
}

// Mood a teammate must keep to work every remaining round where it stands, round ends included.
int MoodToFinish(const JamTeamManager& team, const JamTeammateData& t, int roundsLeft) {
    // Every fourth round of work in a row costs extra. With a decrease of 1, a penalty of 1, two
    // rounds worked so far and 6 to go, the counts run from 3 to 8 and meet 4 and 8, so 6 + 2 = 8
    // is used up. The 1 added at the end keeps the mood above zero, which makes 9.
    int need = 0;
    for (int r = 1; r <= roundsLeft; ++r)
        need += team.workMoodDecrease + ((t.consecutiveWorkCount + r) % 4 == 0 ? team.consecutiveWorkMoodPenalty : 0);
    return need + 1;
}

// Puts each teammate in the area with the highest weighted gain, then checks whether that would
// make them leave and answers with kind words or rest. It may spend operations, so it runs before
// the captain's share is decided.
void ExpertPlace(Jam& j, const Needs& needs) {
    const bool last = j.roundsLeft() == 1;
    for (int i = 0; i < j.team->GetTeamCount(); ++i) {
        const JamForecast forecast;
        const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
        JamTeammateArea best = JamTeammateArea::Rest;
        // Below any gain of 0 or more, so the first area replaces Rest even when it brings
        // nothing; rest is then chosen for mood alone.
        double bestValue = -1;
        for (int a = 0; a < kJamAbilityTypeCount; ++a) {
            const JamTeammateArea area = JamRules::AbilityToArea(static_cast<JamAbilityType>(a));
            double v = forecast.TeammateGain(i, area) * needs.Of(a, j.key());
            // A streak is worth keeping: moving starts the bonus over.
            if (area == t.currentArea) v *= 1.05;
            if (v > bestValue) {
                bestValue = v;
                best = area;
            }
        }
        JamDeparture leaves = forecast.Departure(i, best);
        // One or two kind words keep a good worker at the desk; otherwise rest before it quits.
        while (leaves == JamDeparture::Mood && j.board->remainingOperations > 1 && bestValue > 20 &&
               j.board->ConsumeOperation()) {
            // Asked for just while another operation remains for the captain and the work is worth
            // more than 20. The departure is forecast again after each word, so no more are spent
            // than needed.
            j.team->EncourageTeammate(i);
            leaves = JamForecast().Departure(i, best);
        }
        // Rest is chosen only if it does keep the teammate. In the last round it is skipped, since
        // there is no later work to save anyone for.
        if (leaves == JamDeparture::Mood && !last &&
            JamForecast().Departure(i, JamTeammateArea::Rest) == JamDeparture::Stays)
            best = JamTeammateArea::Rest;
        if (t.currentArea != best) j.team->SetTeammateArea(i, best);
    }
}

void ExpertShopping(Jam& j, const Needs& needs) {
    const int left = j.roundsLeft();
    const JamPlayerData& p = *j.player->GetPlayerData();
    const int captainKey = p.abilities[static_cast<std::size_t>(j.key())];
    // Values the whole list again before each purchase, because the last one changed the coins and
    // perhaps the team; ten purchases a round is the limit.
    for (int guard = 0; guard < 10; ++guard) {
        // Points each purchase should bring over the rounds still to come.
        struct Option {
            int what;
            double value;
        };
        std::vector<Option> options;
        const auto offer = [&](std::optional<int> item, double value) {
            // An item the shop does not have is left out here, so the options hold nothing but
            // real item numbers.
            if (item) options.push_back({*item, value});
        };
        // A spare operation goes to pressure or kind words: about fifteen points.
        offer(j.Item(ShopTarget::Player, ShopAttribute::Operations), (left - 1) * 15.0);
        // The captain works about once a round at full efficiency.
        if (captainKey < 9)
            offer(j.Item(ShopTarget::Player, ShopAttribute::Ability, j.key()), (left + 2) * 8.0 * needs.key);
        // Sums over the people at work. Ability 7 with 5 rounds left and a weight of 2 adds 7 * 5
        // * 0.6 * 2 = 42 to the efficiency item; those at 9 or above add nothing to it but still
        // count for mood.
        double teamEff = 0, teamMood = 0;
        const JamForecast forecast;
        for (int i = 0; i < j.team->GetTeamCount(); ++i) {
            const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
            const int a = JamRules::AreaToAbility(t.currentArea);
            if (a < 0) continue;
            if (t.efficiency < 9)
                teamEff += t.abilities[static_cast<std::size_t>(a)] * left * 0.6 * needs.Of(a, j.key());
            teamMood += forecast.TeammateGain(i) * 0.5 * needs.Of(a, j.key());
        }
        offer(j.Item(ShopTarget::Team, ShopAttribute::Efficiency), teamEff);
        // Worth nothing in the last round, as better mood would have no later round to pay off in.
        offer(j.Item(ShopTarget::Team, ShopAttribute::Mood), left > 1 ? teamMood : 0);
        if (const auto points = j.KeyPoints()) offer(points, j.board->AmountOf(*points) * needs.key);
        if (options.empty()) return;
        // Ranks by worth per coin: 40 for a price of 10 gives 4 and beats 90 for 30, which gives
        // 3. Prices must be above zero for this.
        const auto best = std::max_element(options.begin(), options.end(), [&](const Option& a, const Option& b) {
            return a.value / j.board->PriceOf(a.what) < b.value / j.board->PriceOf(b.what);
        });
        // If the best option is too expensive, cheaper ones are not bought in its place, so the
        // coins carry over to the next round.
        if (best->value <= 0 || !j.Buy(best->what)) return;  // saving up for it
    }
}

// Places the team, then compares the captain's best action with the best one for a teammate before
// each operation, and shops at the end. Needs and forecast are renewed on every pass, since each
// action moves the attributes, efficiency or mood they are based on.
void ExpertRound(Jam& j) {
    const int left = j.roundsLeft();
    Needs needs = NeedsOf(j);
    ExpertPlace(j, needs);
    const JamAbilityType key = j.key();
    bool captainWorked = false;
    for (int guard = 0; j.board->remainingOperations > 0 && guard < 30; ++guard) {
        needs = NeedsOf(j);
        const JamForecast forecast;
        const JamPlayerData& p = *j.player->GetPlayerData();
        // The search starts at the key, and another discipline must have a strictly higher
        // weighted gain to replace it.
        int captainAbility = static_cast<int>(key);
        for (int a = 0; a < kJamAbilityTypeCount; ++a)
            if (forecast.CaptainWorkGain(static_cast<JamAbilityType>(a)) * needs.Of(a, key) >
                forecast.CaptainWorkGain(static_cast<JamAbilityType>(captainAbility)) * needs.Of(captainAbility, key))
                captainAbility = a;
        const int ability = p.abilities[static_cast<std::size_t>(captainAbility)];
        const double work =
            forecast.CaptainWorkGain(static_cast<JamAbilityType>(captainAbility)) * needs.Of(captainAbility, key);
        // One relax a round keeps the captain near full efficiency for one work a round; a second work
        // lowers that level for every round left, so it pays only at the very end.
        const bool canRelax = !j.player->RelaxedThisRound() && p.efficiency <= 7;
        // A second work below efficiency 8 is charged for the rounds to come: a gain of 56 with
        // ability 8, weight 1 and 6 rounds left becomes 56 - 2 * 8 * 5 = -24, so the team goes
        // first. In the last round nothing is deducted.
        double captain = 0;
        if (canRelax)
            captain = 1e9;  // first thing in the round: it costs nothing later
        else if (!captainWorked || p.efficiency >= 8)
            captain = work;
        else
            captain = work - 2.0 * ability * (left - 1) * needs.Of(captainAbility, key);
        double bestOther = 0;
        int target = -1;
        // The three kinds compete for one place; bestOther, target and kind are set together, so
        // they describe the same action.
        enum { None, Pressure, Overtime, Encourage } kind = None;
        for (int i = 0; i < j.team->GetTeamCount(); ++i) {
            const JamTeammateData& t = *j.mates()[static_cast<std::size_t>(i)];
            const int area = JamRules::AreaToAbility(t.currentArea);
            if (area < 0) continue;
            const double w = needs.Of(area, key);
            const int ab = t.abilities[static_cast<std::size_t>(area)];
            if (t.efficiency < 9 && left > 1) {
                // Counts 0.6 of the ability for each round left, as in ExpertShopping: ability 6
                // with 5 rounds and weight 1 gives 18.
                const double v = ab * left * 0.6 * w;
                if (v > bestOther) bestOther = v, target = i, kind = Pressure;
            }
            // Overtime costs 2 mood: free only when the mood to finish the jam is there anyway.
            if (t.mood - 2 >= MoodToFinish(*j.team, t, left)) {
                // Nobody qualifies for both overtime and a kind word: this needs 2 mood more than
                // finishing takes, the other needs less than finishing takes.
                const double v = t.GetTotalEfficiency() * ab * w;
                if (v > bestOther) bestOther = v, target = i, kind = Overtime;
            }
            // A kind word is half a round of work more, when the mood will run out before the end.
            if (t.mood < 9 && t.mood < MoodToFinish(*j.team, t, left) && left > 1) {
                const double v = forecast.TeammateGain(i) * 0.5 * w;
                if (v > bestOther) bestOther = v, target = i, kind = Encourage;
            }
        }
        const int before = j.board->remainingOperations;
        // Ties go to the captain. A captain's value of 0 or less leaves the operation to the team,
        // if anyone there has a use for it.
        if (captain >= bestOther && captain > 0) {
            if (canRelax) {
                j.board->Relax();
            } else {
                j.board->DoWork(captainAbility);
                captainWorked = true;
            }
        } else if (kind == Overtime) {
            j.board->Overtime(target);
        } else if (kind != None && j.board->ConsumeOperation()) {
            if (kind == Pressure)
                j.team->PressureTeammate(target);
            else
                j.team->EncourageTeammate(target);
        }
        // Nothing was spent, either because no action was worth it or because it was refused. The
        // captain then works even at a negative value, and the loop ends if that is refused as
        // well.
        if (j.board->remainingOperations == before) {
            j.board->DoWork(captainAbility);
            if (j.board->remainingOperations == before) break;
        }
    }
    // Needs are worked out once more because the round's work may have reached a target since the
    // last pass.
    ExpertShopping(j, NeedsOf(j));
}

}  // namespace

// Plays one jam from preparation to the final standing. The same strategy, team size and seed meet
// the same random numbers, because the generator is seeded before any component is created.
// teamSize is a wish; the size reached is returned in the outcome.
JamOutcome PlayJam(Strategy strategy, int teamSize, std::uint64_t seed) {
    engine::World world;
    engine::Random::InitState(seed);
    Jam j;
    engine::Node* node = nullptr;
    {
        // The inner scope closes the batch once all six components are on the node, before the
        // world takes its first step.
        engine::BuildBatch batch;
        node = engine::Node::Create("JamSimulation");
        j.player = node->AddComponent<JamPlayerManager>();
        j.team = node->AddComponent<JamTeamManager>();
        j.project = node->AddComponent<JamProjectManager>();
        node->AddComponent<JamEventManager>();
        j.state = node->AddComponent<JamGameStateManager>();
        j.board = node->AddComponent<Board>();
    }
    world.Step(0.1f);
    int currency = j.project->GetCurrency();
    // Adds up rises in currency and ignores falls. The callback holds references to j and
    // currency, so both must outlive the rounds that trigger it.
    j.state->OnRoundChanged.Add([&](int) {
        j.earned += std::max(0, j.project->GetCurrency() - currency);
        currency = j.project->GetCurrency();
    });

    Prepare(j, strategy, teamSize);
    JamOutcome out;
    // Taken before production starts, as dismissals, departures and late recruits change the
    // count; finalTeamSize holds the number at the end.
    out.teamSize = j.team->GetTeamCount();
    // Ends when the state manager leaves the production phase, which the EndRound call at the
    // bottom has to bring about.
    while (j.production()) {
        currency = j.project->GetCurrency();
        switch (strategy) {
            case Strategy::Random:
                RandomRound(j);
                break;
            case Strategy::Attentive:
                AttentiveRound(j);
                break;
            case Strategy::Solo:
            case Strategy::SoloNoReroll:
                SoloRound(j);
                break;
            case Strategy::MoodShop:
                MoodShopRound(j);
                break;
            case Strategy::DismissSpam:
                DismissSpamRound(j);
                break;
            case Strategy::BurnOut:
                BurnOutRound(j);
                break;
            case Strategy::EncourageSpam:
                EncourageSpamRound(j);
                break;
            case Strategy::LateRecruit:
                LateRecruitRound(j);
                break;
            case Strategy::Expert:
                ExpertRound(j);
                break;
            default:
                CarelessRound(j, strategy);
                break;
        }
        // The base is set after the player's spending and before the round's income. With 50
        // coins, 30 spent and 40 paid at the round change, the rise from 20 to 60 counts as 40;
        // from the old base it would be 10.
        currency = j.project->GetCurrency();
        j.board->EndRound();
    }
    out.pass = j.project->IsPass();
    out.excellent = j.project->IsExcellent();
    out.keyAttribute = j.project->GetAttribute(j.key());
    out.totalAttribute = j.project->GetTotalAttribute();
    const auto [sp, tp, se, te] = j.project->GetTargets();
    out.targets = {sp, tp, se, te};
    out.currencyLeft = j.project->GetCurrency();
    out.currencyEarned = j.earned;
    out.purchases = j.purchases;
    out.finalTeamSize = j.team->GetTeamCount();
    const JamProjectData& data = *j.project->GetSaveData();
    // The seed is derived from the project's own data, so the rivals do not depend on how many
    // random numbers the strategy has drawn by now.
    const JamStanding::Result standing = JamStanding::Evaluate(
        data, JamStanding::SeedOf(data), static_cast<int>(JamTextConfig::Get().rivalTitles.size()));
    out.rank = standing.rank;
    out.entries = standing.entries;
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        out.awards[static_cast<std::size_t>(a)] = standing.WonAward(static_cast<JamAbilityType>(a));
    // Everything the caller needs has been copied into out by now, since the managers and the save
    // data go with the node. The flush carries out the destruction while the world still exists.
    engine::Destroy(node);
    world.FlushDestroyed();
    return out;
}

}  // namespace jam_balance
