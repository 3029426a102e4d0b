/*
 * Follows a team through its life: candidates are generated, join within the size rules, are moved
 * and managed, tire or recover at round ends, leave, and are saved. The main fixture records team
 * changes as an action and an index, such as "add 0", so tests can check what listeners hear and
 * in which order. A second fixture also builds the game state, for rules that depend on phase and
 * round. Teammates are shared records: a test keeps the pointer from Join and reads the manager's
 * changes through it, even after that teammate has left.
 */
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "Jam/JamTeamManager.h"
#include "JamFixture.h"
#include "platform/core/Random.h"

using namespace Jam;
using engine::LogLevel;
using Area = JamTeammateArea;

namespace {

class JamTeamManagerTest : public jamtest::JamFixture {
protected:
    void SetUp() override {
        Build();
        team->OnTeamChanged.Add(
            [this](const std::string& action, int index) { notices.push_back(action + " " + std::to_string(index)); });
    }
    std::vector<std::string> notices;
};

TEST_F(JamTeamManagerTest, GenerationDrawsNameTotalSplitEfficiencyMoodFlagAndProfession) {
    // Replays by hand the draws GenerateRandomTeammate makes, then reseeds with 5 and compares.
    // The order of draws is part of the contract: one added, dropped or moved would change the
    // fields drawn after it.
    engine::Random::InitState(5);
    engine::Random::Range(0, 8);  // the record's built-in name, replaced by one of the jam's names
    const int nameIndex = engine::Random::Range(0, static_cast<int>(team->teammateNames.size()));
    const int totalIndex = engine::Random::Range(0, 3);
    const int total = std::array<int, 3>{3, 6, 9}[static_cast<std::size_t>(totalIndex)];
    JamAbilityArray abilities{};
    int remaining = total;
    for (std::size_t i = 0; i < 4; ++i) {
        // Range leaves out its upper bound, so + 1 lets an ability take all that remains. With a
        // total of 6, draws of 2, 0 and 3 leave 1 for the fourth; if that takes 0, the fifth gets
        // 1. The draw also happens when nothing remains, which keeps the number of draws constant.
        abilities[i] = engine::Random::Range(0, std::min(remaining, 10) + 1);
        remaining -= abilities[i];
    }
    abilities[4] = remaining;
    const int efficiency = engine::Random::Range(3, 9);
    const int mood = engine::Random::Range(4, 9);
    const bool multi = engine::Random::Value() < 0.1f;
    const int profession = engine::Random::Range(0, 5);
    abilities[static_cast<std::size_t>(profession)] = std::min(abilities[static_cast<std::size_t>(profession)] + 1, 9);

    engine::Random::InitState(5);
    const auto t = team->GenerateRandomTeammate();
    EXPECT_EQ(t->name, team->teammateNames[static_cast<std::size_t>(nameIndex)]);
    EXPECT_EQ(t->abilities, abilities);
    EXPECT_EQ(t->efficiency, efficiency);
    EXPECT_EQ(t->mood, mood);
    EXPECT_EQ(t->isMultipotentialite, multi);
    EXPECT_EQ(static_cast<int>(t->profession), profession);
    EXPECT_EQ(t->currentArea, Area::None);

    // Never two alike in a batch, nor a candidate named like someone in the team.
    ASSERT_GE(team->teammateNames.size(), 40u);
    player->GetPlayerData()->management = 9;
    // Nine members plus thirty candidates need 39 different names, which is why the name list must
    // hold at least 40 for this check.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(team->AddTeammate(team->GenerateRandomTeammate()));
    std::set<std::string> names;
    for (const auto& m : team->GetAllTeammates()) names.insert(m->name);
    for (const auto& c : team->GenerateTeammateBatch(30)) names.insert(c->name);
    EXPECT_EQ(names.size(), 39u);
    while (team->GetTeamCount() > 0) team->RemoveTeammate(0);

    const auto batch = team->GenerateTeammateBatch(100);
    ASSERT_EQ(batch.size(), 100u);
    EXPECT_EQ(team->GetTeamCount(), 0) << "candidates do not join";
    for (const auto& c : batch) {
        int sum = 0;
        for (int a : c->abilities) sum += a;
        // 3, 6 or 9, plus the profession's 1 unless that ability already stood at 9.
        EXPECT_TRUE(sum == 4 || sum == 7 || sum == 9 || sum == 10) << sum;
        EXPECT_TRUE(c->efficiency >= 3 && c->efficiency <= 8);
        EXPECT_TRUE(c->mood >= 4 && c->mood <= 8);
    }
}

TEST_F(JamTeamManagerTest, TheFullTeamRuleComesBeforeTheManagementRule) {
    player->GetPlayerData()->management = 4;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(team->AddTeammate(team->GenerateRandomTeammate()));
    EXPECT_FALSE(team->AddTeammate(team->GenerateRandomTeammate()));
    EXPECT_TRUE(host.log().Contains("Cannot add teammate: team size already equals management (4)."));
    EXPECT_EQ(notices, (std::vector<std::string>{"add 0", "add 1", "add 2", "add 3"}));

    // Now nine members meet a management of 9, so both rules would refuse the tenth. The log is
    // cleared first, and the single warning about the full team shows which rule is tested first.
    player->GetPlayerData()->management = 9;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(team->AddTeammate(team->GenerateRandomTeammate()));
    host.log().Clear();
    EXPECT_FALSE(team->AddTeammate(team->GenerateRandomTeammate()));
    EXPECT_EQ(host.log().Texts(LogLevel::Warning),
              std::vector<std::string>{"Cannot add teammate: team is full (max 9)."});
    EXPECT_EQ(team->GetTotalRecruitedCount(), 9);
    EXPECT_FALSE(team->AddTeammate(nullptr));
}

TEST_F(JamTeamManagerTest, PressureEncourageKickAndBadIndices) {
    const auto a = Join(8, 9, Area::WorkArt);
    const auto b = Join(3, 4, Area::Rest);
    notices.clear();
    // The first call lifts efficiency from 8 to 9, the second finds it at its limit. Calls without
    // effect still succeed, raise "update" and count, as does the encouragement at mood 9; calls
    // with a bad index do none of this.
    EXPECT_TRUE(team->PressureTeammate(0));
    EXPECT_TRUE(team->PressureTeammate(0));
    EXPECT_EQ(a->efficiency, 9);
    EXPECT_EQ(a->mood, 9);
    EXPECT_TRUE(team->EncourageTeammate(0));
    EXPECT_EQ(a->mood, 9);
    EXPECT_TRUE(team->EncourageTeammate(1));
    EXPECT_EQ(b->mood, 5);
    EXPECT_EQ(team->GetPressureCount(), 2);
    EXPECT_EQ(team->GetEncourageCount(), 2);
    EXPECT_TRUE(host.log().Contains("Encourage " + b->name + ": mood=5"));

    for (int bad : {-1, 2}) {
        EXPECT_FALSE(team->PressureTeammate(bad));
        EXPECT_FALSE(team->EncourageTeammate(bad));
        EXPECT_FALSE(team->KickTeammate(bad));
        EXPECT_TRUE(host.log().Contains("Invalid teammate index: " + std::to_string(bad)));
    }
    EXPECT_EQ(team->GetPressureCount(), 2);
    team->RemoveTeammate(5);
    EXPECT_TRUE(host.log().Contains("RemoveTeammate: index 5 out of range."));

    EXPECT_TRUE(team->KickTeammate(0));
    EXPECT_EQ(team->GetAllTeammates().front(), b);
    EXPECT_EQ(team->GetTotalLeftCount(), 1);
    EXPECT_EQ(notices, (std::vector<std::string>{"update 0", "update 0", "update 0", "update 1", "remove 0"}));
}

// Firing whoever tires and hiring someone fresh must not beat looking after the team.
TEST_F(JamTeamManagerTest, ADismissalCostsEveryoneWhoStaysOneMood) {
    const auto a = Join(5, 1, Area::WorkArt);
    const auto b = Join(5, 6, Area::Rest);
    const auto c = Join(5, 7, Area::WorkArt);
    // Index 2 is c, so a falls from 1 to 0 and b from 6 to 5. At mood 0, a stays on the team for
    // now, because leaving is decided at the round end.
    ASSERT_TRUE(team->KickTeammate(2));
    EXPECT_EQ(a->mood, 0) << "and so it leaves at the round end";
    EXPECT_EQ(b->mood, 5);
    EXPECT_EQ(team->GetTotalLeftCount(), 1);
    // Unlike KickTeammate, RemoveTeammate charges no mood. Moving the cost into it would make
    // voluntary departures expensive too.
    team->RemoveTeammate(0);
    EXPECT_EQ(b->mood, 5) << "a teammate who walks out on their own costs nothing";
}

// Round 3 closes recruiting and a direction needs two: letting the second-last go would leave the
// player unable to choose a direction, end the round or recruit.
class JamRoundThreeTest : public jamtest::JamFixture {
protected:
    void SetUp() override { Build({.state = true}); }
};

TEST_F(JamRoundThreeTest, TheLastPreparationRoundKeepsATeamOfTwo) {
    struct Case {
        JamGamePhase phase;
        int round, team;
        bool strands;
    };
    // The answer is true for two or fewer in preparation round 3. A third member, an earlier round
    // or the production phase makes a removal harmless.
    for (const Case& c : {Case{JamGamePhase::Preparation, 3, 2, true}, Case{JamGamePhase::Preparation, 3, 1, true},
                          Case{JamGamePhase::Preparation, 3, 3, false}, Case{JamGamePhase::Preparation, 2, 2, false},
                          Case{JamGamePhase::Production, 1, 2, false}}) {
        // The team is resized after the phase is set, so going from two to one happens in round 3
        // itself. RemoveTeammate must not apply the guard on its own, or the shrinking loop would
        // never end.
        state->ForceSetPhase(c.phase, c.round);
        while (team->GetTeamCount() > c.team) team->RemoveTeammate(0);
        while (team->GetTeamCount() < c.team) Join(5, 5, Area::None);
        EXPECT_EQ(team->RemovalStrandsTheJam(), c.strands) << ToString(c.phase) << " " << c.round << " " << c.team;
    }
}

TEST_F(JamTeamManagerTest, MovingToAnotherAreaResetsTheStreakAndTheSameAreaKeepsIt) {
    const auto t = Join(5, 9, Area::WorkPlanning);
    t->consecutiveWorkCount = 3;
    t->tempEfficiencyBonus = 1;
    // Choosing the same area is announced but changes nothing. Moving from one work area to
    // another clears the streak and the bonus earned with it, although the teammate keeps working.
    team->SetTeammateArea(0, Area::WorkPlanning);
    EXPECT_EQ(t->consecutiveWorkCount, 3);
    EXPECT_EQ(t->tempEfficiencyBonus, 1);
    team->SetTeammateArea(0, Area::WorkArt);
    EXPECT_EQ(t->consecutiveWorkCount, 0);
    EXPECT_EQ(t->tempEfficiencyBonus, 0);
    EXPECT_EQ(t->currentArea, Area::WorkArt);
    EXPECT_EQ(notices, (std::vector<std::string>{"add 0", "update 0", "update 0"}));
    team->SetTeammateArea(3, Area::Rest);
    EXPECT_TRUE(host.log().Contains("Invalid teammate index: 3"));
}

TEST_F(JamTeamManagerTest, PlacementBonusCountsOwnProfessionAndAStrongPlayer) {
    // The player's 3 in Planning is enough for a bonus and the 2 in Art is not. Working in one's
    // own profession gives 1 and a strong player gives 1 more, so a planner in planning gets 2, a
    // musician there gets 1, and a planner in art gets 0.
    player->GetPlayerData()->abilities = {3, 2, 0, 0, 0};
    const auto own = Join(5, 9, Area::WorkArt, {}, JamProfessionType::Art);
    const auto both = Join(5, 9, Area::WorkPlanning, {}, JamProfessionType::Planning);
    const auto player3 = Join(5, 9, Area::WorkPlanning, {}, JamProfessionType::Music);
    const auto resting = Join(5, 9, Area::Rest, {}, JamProfessionType::Planning);
    team->UpdateAllTeammatesExtraBonus();
    EXPECT_EQ(own->extraEfficiencyBonus, 1);
    EXPECT_EQ(both->extraEfficiencyBonus, 2);
    EXPECT_EQ(player3->extraEfficiencyBonus, 1);
    EXPECT_EQ(resting->extraEfficiencyBonus, 0);
    team->SetTeammateArea(3, Area::WorkArt);  // recomputes
    EXPECT_EQ(resting->extraEfficiencyBonus, 0);
    team->SetTeammateArea(3, Area::WorkPlanning);
    EXPECT_EQ(resting->extraEfficiencyBonus, 2);
}

TEST_F(JamTeamManagerTest, WorkingTiresAndRestingRecoversUntilTheTeammateLeaves) {
    const auto worker = Join(5, 8, Area::WorkMusic);
    const auto rester = Join(6, 7, Area::Rest);
    struct Round {
        int workerMood, workerBonus, resterMood;
    };
    // Work costs 2 mood a round, 8 to 6, 4 and 2, and the streak bonus arrives in the second
    // round. Rest adds 2, 7 to 9, and stops at 9.
    const std::vector<Round> rounds = {{6, 0, 9}, {4, 1, 9}, {2, 1, 9}};
    for (const Round& r : rounds) {
        EXPECT_TRUE(team->UpdateAllTeammatesAtRoundEnd().empty());
        EXPECT_EQ(worker->mood, r.workerMood);
        EXPECT_EQ(worker->tempEfficiencyBonus, r.workerBonus);
        EXPECT_EQ(rester->mood, r.resterMood);
    }
    notices.clear();
    // Both leave in round four for different reasons: the worker runs out of mood, and the rester
    // has rested four rounds, which no amount of mood prevents.
    EXPECT_EQ(team->UpdateAllTeammatesAtRoundEnd(), (std::vector<int>{1, 0}));
    EXPECT_EQ(worker->mood, 0) << "2 - 2 - 1 is raised to 0, and then it leaves";
    EXPECT_EQ(worker->tempEfficiencyBonus, 1);
    EXPECT_EQ(rester->consecutiveRestCount, 4);
    EXPECT_EQ(rester->efficiency, 0) << "6 - 8: resting stops at nothing";
    EXPECT_EQ(team->GetTeamCount(), 0);
    EXPECT_EQ(team->GetTotalLeftCount(), 2);
    EXPECT_EQ(notices, (std::vector<std::string>{"remove 1", "remove 0"}));
    EXPECT_TRUE(host.log().Contains(rester->name + " has been resting for 4 rounds and leaves."));
    EXPECT_TRUE(host.log().Contains(worker->name + " has 0 mood and leaves."));
}

TEST_F(JamTeamManagerTest, StreakBonusGrowsOnTheFifthRoundAndEveryFourthCostsMood) {
    // Switches off the normal loss to isolate the streak's own cost. At 2 a round, mood would go
    // 9, 7, 5, 3 and then 3 - 2 - 1 = 0, and the teammate would leave in round four.
    team->workMoodDecrease = 0;
    const auto t = Join(5, 9, Area::WorkProgramming);
    std::vector<int> bonus, mood;
    for (int i = 0; i < 8; ++i) {
        team->UpdateAllTeammatesAtRoundEnd();
        bonus.push_back(t->tempEfficiencyBonus);
        mood.push_back(t->mood);
    }
    EXPECT_EQ(bonus, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(mood, (std::vector<int>{9, 9, 9, 8, 8, 8, 8, 7}));
}

TEST_F(JamTeamManagerTest, LeaversAreRemovedHighestIndexFirstWhateverTheirArea) {
    Join(5, 9, Area::None);
    const auto a = Join(5, 0, Area::None);  // set to 0 by an event
    Join(5, 9, Area::Rest);
    const auto b = Join(5, 1, Area::WorkArt);
    Join(5, 9, Area::None);
    a->consecutiveRestCount = 2;
    notices.clear();
    // Removing index 1 first would move b from 3 to 2, and index 3 would then hit the last
    // teammate, who should stay. The returned list follows the same descending order.
    EXPECT_EQ(team->UpdateAllTeammatesAtRoundEnd(), (std::vector<int>{3, 1}));
    EXPECT_EQ(notices, (std::vector<std::string>{"remove 3", "remove 1"}));
    EXPECT_EQ(a->consecutiveRestCount, 0);
    EXPECT_EQ(team->GetTeamCount(), 3);
    for (const auto& t : team->GetAllTeammates()) EXPECT_TRUE(t != a && t != b);
}

TEST_F(JamTeamManagerTest, SaveDataSharesTheRecordsAndLoadingReplacesTheList) {
    const auto t = Join(5, 9, Area::WorkArt);
    // The returned list is separate from the team's, so the extra entry pushed below joins at
    // loading. The records in it are shared, so later changes to a teammate show in the saved list
    // too.
    auto saved = team->GetSaveData();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], t);
    saved.push_back(std::make_shared<JamTeammateData>());
    team->LoadSaveData(&saved);
    // One teammate plus one pushed entry; adding to the old list instead of replacing it would
    // give 3.
    EXPECT_EQ(team->GetTeamCount(), 2);
    EXPECT_TRUE(host.log().Contains("JamTeamManager loaded. Team size: 2"));
    EXPECT_EQ(notices, std::vector<std::string>{"add 0"}) << "loading raises nothing";
    team->LoadSaveData(nullptr);
    EXPECT_TRUE(host.log().Contains("JamTeamManager.LoadSaveData: data is null!"));
    EXPECT_EQ(team->GetTeamCount(), 2);
    EXPECT_EQ(team->GetTeammatesAtArea(Area::WorkArt), std::vector<std::shared_ptr<JamTeammateData>>{t});
}

}  // namespace

namespace {

// A team that enters production small has the small team's targets; grown there, it answers to the
// bigger team's row, each target where that is higher, and they never fall again.
TEST_F(JamRoundThreeTest, RecruitingInProductionRaisesTheTargetsToTheBiggerTeamsRow) {
    // The rows are for teams of two, three and four, and deliberately do not rise in every column,
    // so that taking a whole row gives a different result from taking the higher value of each
    // target.
    project->targetRequirements = {{100, 200, 300, 400}, {150, 180, 350, 450}, {120, 260, 330, 380}};
    Join(5, 5, Area::None);
    Join(5, 5, Area::None);
    project->CalculateTargets(2);
    Join(5, 5, Area::None);
    EXPECT_EQ(project->GetTargets(), std::make_tuple(100, 200, 300, 400)) << "preparation: set when chosen";
    state->ForceSetPhase(JamGamePhase::Production, 1);
    Join(5, 5, Area::Rest);  // 4
    // Compared with 100, 200, 300 and 400, the row for four raises the first three, while its 380
    // loses to the 400 already set.
    EXPECT_EQ(project->GetTargets(), std::make_tuple(120, 260, 330, 400));
    team->KickTeammate(0);
    team->KickTeammate(0);
    Join(5, 5, Area::Rest);  // 3
    // Two dismissals lower nothing. The row for three then raises 120 to 150, 330 to 350 and 400
    // to 450, but its 180 leaves the 260 gained as a team of four.
    EXPECT_EQ(project->GetTargets(), std::make_tuple(150, 260, 350, 450));
    EXPECT_TRUE(host.log().Contains("Targets raised for a team of 3: Pass 150/260, Excellent 350/450"));
}

}  // namespace
