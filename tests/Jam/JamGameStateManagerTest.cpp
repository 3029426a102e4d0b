/*
 * Runs the jam through its three phases of 3, 21 and 3 rounds and checks the notices, the clock,
 * the operations budget and the wrap-up screen. Phase and round notices are collected in one
 * trace, so their order counts as well as their content. A normal advance moves the clock until
 * the wrap-up, while forcing a phase or loading one only sets and announces it. Several tests
 * leave out managers on purpose, since rounds and budget must work without them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jam/IJamWrapUpScreen.h"
#include "Jam/JamGameStateManager.h"
#include "JamFixture.h"

using namespace Jam;
using engine::LogLevel;

namespace {

// Registers itself as the wrap-up screen in Awake and counts the calls, so a test can tell one
// showing from two.
class FakeWrapUp : public engine::Component, public IJamWrapUpScreen {
public:
    void Awake() override { IJamWrapUpScreen::Register(this, this); }
    void ShowWrapUp() override { ++shown; }
    int shown = 0;
};

class JamGameStateManagerTest : public jamtest::JamFixture {
protected:
    void Start(jamtest::Managers m) {
        m.state = true;
        // The callback runs before the state manager makes its first announcement; listeners added
        // after Build would miss the opening phase and round.
        Build(m, [this] {
            state->OnPhaseChanged.Add([this](JamGamePhase p) { trace.push_back(ToString(p)); });
            state->OnRoundChanged.Add([this](int r) { trace.push_back(std::to_string(r)); });
        });
    }
    std::vector<std::string> trace;
};

TEST_F(JamGameStateManagerTest, TheJamStartsInPreparationRoundOne) {
    Start({.clock = true});
    EXPECT_EQ(trace, (std::vector<std::string>{"Preparation", "1"}));
    EXPECT_EQ(state->GetCurrentRound(), 1);
    EXPECT_EQ(state->GetTotalRoundsForCurrentPhase(), 3);
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  22:00");
    EXPECT_TRUE(host.log().Contains("JamGameStateManager awake."));
}

TEST_F(JamGameStateManagerTest, PhasesAndRoundsRunThroughToTheEndAndTheClockFollowsUntilTheWrapUp) {
    // Declared outside the block so that the count can still be read after the batch has closed.
    FakeWrapUp* wrapUp = nullptr;
    {
        engine::BuildBatch batch;
        wrapUp = engine::Node::Create("WrapUp")->AddComponent<FakeWrapUp>();
    }
    Start({.clock = true});
    // Three teammates must be in the team before production begins, because the head count is
    // taken on entering it.
    for (int i = 0; i < 3; ++i) Join(5, 9, JamTeammateArea::None);
    trace.clear();

    EXPECT_TRUE(state->TryAdvanceRound());
    // Within a phase only the round is announced. A phase notice comes with a change of phase, and
    // then before the round.
    EXPECT_EQ(trace, std::vector<std::string>{"2"});
    EXPECT_EQ(clock->GetCurrentMinutes(), 120.0f);
    EXPECT_TRUE(state->TryAdvanceRound());
    trace.clear();
    EXPECT_TRUE(state->TryAdvanceRound());
    EXPECT_EQ(trace, (std::vector<std::string>{"Production", "1"}));
    EXPECT_EQ(state->GetInitialTeammateCount(), 3);
    // Three advances of 120 minutes make 360, and 1 + 360 / 120 is day 4.
    EXPECT_EQ(clock->GetCurrentDay(), 4);
    EXPECT_EQ(clock->GetCurrentMinutes(), 360.0f);
    EXPECT_TRUE(host.log().Contains("Initial teammate count recorded: 3"));

    EXPECT_TRUE(state->TryAdvanceRound());
    EXPECT_EQ(clock->GetCurrentMinutes(), 480.0f);
    while (state->GetCurrentRound() < 21) EXPECT_TRUE(state->TryAdvanceRound());
    // Round 21 lies 20 advances after minute 360: 360 + 20 * 120 = 2760, which is day 1 + 23 = 24.
    EXPECT_EQ(clock->GetCurrentMinutes(), 2760.0f);
    EXPECT_EQ(clock->GetCurrentDay(), 24);
    EXPECT_EQ(wrapUp->shown, 0);

    trace.clear();
    EXPECT_TRUE(state->TryAdvanceRound());
    EXPECT_EQ(trace, (std::vector<std::string>{"WrapUp", "1"}));
    EXPECT_EQ(wrapUp->shown, 1);
    EXPECT_EQ(clock->GetCurrentDay(), 24) << "the wrap-up does not move the clock";
    // Entering the phase once logs this line twice, though the screen is shown only once.
    EXPECT_EQ(host.log().Count("Entering Wrap-up Phase."), 2);
    EXPECT_TRUE(state->TryAdvanceRound());
    EXPECT_TRUE(state->TryAdvanceRound());
    trace.clear();
    // After the third wrap-up round there is nowhere to go: the call returns false, sends no
    // notice and leaves the round at 3.
    EXPECT_FALSE(state->TryAdvanceRound());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(state->GetCurrentRound(), 3);
    EXPECT_TRUE(host.log().Contains("Game finished!"));
}

TEST_F(JamGameStateManagerTest, WithoutClockOrWrapUpScreenTheRoundsStillAdvance) {
    Start({.player = false, .team = false, .project = false});
    // Jumps to the last production round, so a single advance reaches the wrap-up.
    state->ForceSetPhase(JamGamePhase::Production, 21);
    EXPECT_TRUE(state->TryAdvanceRound());
    EXPECT_EQ(state->GetCurrentPhase(), JamGamePhase::WrapUp);
    // The list is exact: the absent screen is logged as an error, but the absent clock, player and
    // team are not.
    EXPECT_EQ(
        host.log().Texts(LogLevel::Error),
        std::vector<std::string>{"JamWrapUpUIManager.Instance is null! Make sure the WrapUp UI is in the scene."});
    EXPECT_EQ(state->GetInitialTeammateCount(), 0);
}

TEST_F(JamGameStateManagerTest, ProductionBudgetFollowsManagementUpgradesAndTeamSize) {
    Start({});
    struct Case {
        int management, team, upgrades, budget;
    };
    state->ForceSetPhase(JamGamePhase::Production, 1);
    // Management and upgrades add operations and a larger team costs some: with management 3, a
    // team of 6 leaves 2 and a team of 9 leaves 1. The rows with the weakest management for their
    // team size end at 1, not at 0.
    for (const Case& c : {Case{6, 3, 0, 4}, Case{8, 2, 1, 7}, Case{5, 5, 0, 3}, Case{3, 6, 0, 2}, Case{3, 9, 0, 1},
                          Case{7, 2, 2, 7}, Case{2, 7, 0, 1}, Case{4, 9, 0, 1}}) {
        player->GetPlayerData()->management = c.management;
        player->GetPlayerData()->shopOperationUpgrade = c.upgrades;
        // Blank teammates will do, as only their number counts here. The vector starts with null
        // pointers, so each one is filled before loading. Loading replaces the whole team, so
        // nobody stays from the row before.
        std::vector<std::shared_ptr<JamTeammateData>> members(static_cast<std::size_t>(c.team));
        for (auto& m : members) m = std::make_shared<JamTeammateData>();
        team->LoadSaveData(&members);
        EXPECT_EQ(state->CalculateOperationsForCurrentRound(), c.budget)
            << c.management << " " << c.team << " " << c.upgrades;
    }
    state->ForceSetPhase(JamGamePhase::Preparation, 2);
    // Preparation gives 5 and the wrap-up 0, whatever management, upgrades and team the last row
    // left.
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 5);
    state->ForceSetPhase(JamGamePhase::WrapUp, 2);
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 0);
}

// Letting people go never buys the captain operations: the team that entered production is the floor.
TEST_F(JamGameStateManagerTest, TheBudgetNeverRisesAboveThatOfTheTeamThatEnteredProduction) {
    Start({});
    player->GetPlayerData()->management = 8;
    std::vector<std::shared_ptr<JamTeammateData>> members(6);
    for (auto& m : members) m = std::make_shared<JamTeammateData>();
    team->LoadSaveData(&members);
    state->ForceSetPhase(JamGamePhase::Preparation, 3);
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 5);
    // The real step into production records the team of 6, and the recorded number then serves as
    // the smallest team size the budget counts with.
    state->TryAdvanceRound();
    ASSERT_EQ(state->GetInitialTeammateCount(), 6);
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 4);
    // Index 0 each time, because those behind move up after a kick.
    for (int i = 0; i < 6; ++i) team->KickTeammate(0);
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 4) << "not 3 + 8 / 2";
    // Growing to 8 adds two null pointers. The loop replaces all eight, so none of the teammates
    // loaded earlier is used again.
    members.resize(8);
    for (auto& m : members) m = std::make_shared<JamTeammateData>();
    team->LoadSaveData(&members);
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 3) << "a larger team still costs operations";
}

TEST_F(JamGameStateManagerTest, BudgetWithoutPlayerOrTeamCountsManagementThreeAndNoTeam) {
    Start({.player = false, .team = false});
    state->ForceSetPhase(JamGamePhase::Production, 3);
    EXPECT_EQ(state->CalculateOperationsForCurrentRound(), 4);
}

TEST_F(JamGameStateManagerTest, ForcedPhasesClampTheRoundAndLeaveTheClock) {
    Start({.clock = true});
    trace.clear();
    // 40 is cut to the phase's 21 rounds, and 0 below is raised to 1. The notices carry the
    // corrected round, not the one asked for.
    state->ForceSetPhase(JamGamePhase::Production, 40);
    EXPECT_EQ(state->GetCurrentRound(), 21);
    state->ForceSetPhase(JamGamePhase::WrapUp, 0);
    EXPECT_EQ(state->GetCurrentRound(), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Production", "21", "WrapUp", "1"}));
    EXPECT_TRUE(host.log().Contains("Force set phase to WrapUp, round 1"));
    EXPECT_EQ(clock->GetCurrentDay(), 1);
    // A value outside the enum has no rounds, so the round becomes 0 and advancing is refused.
    state->ForceSetPhase(static_cast<JamGamePhase>(7), 2);
    EXPECT_EQ(state->GetCurrentRound(), 0);
    EXPECT_EQ(state->GetTotalRoundsForCurrentPhase(), 0);
    EXPECT_FALSE(state->TryAdvanceRound());
}

TEST_F(JamGameStateManagerTest, LoadingAnnouncesTheLoadedPhaseAndRoundOnly) {
    Start({.clock = true});
    trace.clear();
    JamGameStateData data;
    data.currentPhase = JamGamePhase::Production;
    // Each phase has its own round counter. Only that of the current phase is announced, so the 3
    // for preparation must not appear in the trace.
    data.preparationRound = 3;
    data.productionRound = 7;
    state->LoadSaveData(&data);
    EXPECT_EQ(trace, (std::vector<std::string>{"Production", "7"}));
    // The clock keeps its own time in a save, so loading the round does not move it.
    EXPECT_EQ(clock->GetCurrentDay(), 1);
    EXPECT_TRUE(host.log().Contains("JamGameStateManager loaded."));
    trace.clear();
    state->LoadSaveData(nullptr);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(host.log().Contains("JamGameStateManager.LoadSaveData: data is null!"));
    // A null record is logged and changes nothing, so round 7 from the load before still stands.
    EXPECT_EQ(state->GetCurrentRound(), 7);
}

}  // namespace
