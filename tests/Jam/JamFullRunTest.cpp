/*
 * Plays a complete jam on a headless host from one seed and checks what it leaves behind. PlayJam
 * builds the managers, hooks its listeners in before the first frame, makes the preparation
 * choices and then repeats production rounds until the phase changes, collecting results in a
 * JamRun. The tests compare that record with the expected day, minute and currency figures, or
 * compare the summaries of two runs. The order of steps matters, since random draws shape the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "Jam/JamEventManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "platform/core/Node.h"
#include "platform/testing/TestHost.h"
#include "shell/TimeManager.h"

using namespace Jam;

namespace {

// A whole jam played through the managers as the screens would: preparation
// choices, a board that draws an event and pays currency on every round change,
// simple placement and the round-end sequence. Returns what the jam produced.
struct JamRun {
    std::vector<int> actOneDays;           // act-1 day notifications
    std::vector<std::string> afterRounds;  // "phase round: jam day, jam minutes / act-1 minutes" after each round end
    // Counts calls of the round listener, the start-up announcement included, so a full jam gives
    // 1 + 2 + 21 + 1 = 25.
    int roundNotices = 0;
    int currency = 0;
    int totalAttribute = 0;
    std::string summary;
};

// The host is local, so a second call starts again from its own seed and fresh managers. Results
// are copied into the returned record because the managers go with the host.
JamRun PlayJam(std::uint64_t seed) {
    engine::HostOptions options;
    options.seed = seed;
    engine::TestHost host(options);
    JamRun run;
    TimeManager* actOne = nullptr;
    JamPlayerManager* player = nullptr;
    JamTeamManager* team = nullptr;
    JamProjectManager* project = nullptr;
    JamTimeManager* clock = nullptr;
    JamEventManager* events = nullptr;
    JamGameStateManager* state = nullptr;
    {
        engine::BuildBatch batch;
        engine::Node* node = engine::Node::Create("Jam");
        actOne = node->AddComponent<TimeManager>();
        player = node->AddComponent<JamPlayerManager>();
        team = node->AddComponent<JamTeamManager>();
        project = node->AddComponent<JamProjectManager>();
        clock = node->AddComponent<JamTimeManager>();
        events = node->AddComponent<JamEventManager>();
        state = node->AddComponent<JamGameStateManager>();
        project->currencyPerRound = 2;
    }
    // Both listeners are added before the first Step, because the start-up round is announced in
    // that frame and has to be counted and paid as well.
    actOne->OnDayPassed.Add([&](int day) { run.actOneDays.push_back(day); });
    state->OnRoundChanged.Add([&](int round) {
        events->TriggerRandomEvent();
        project->AddCurrencyPerRound();
        ++run.roundNotices;
        EXPECT_EQ(round, state->GetCurrentRound());
    });
    host.Step();

    auto endRound = [&] {
        state->TryAdvanceRound();
        run.afterRounds.push_back(fmt::format("{} {}: day {}, {} / {}", ToString(state->GetCurrentPhase()),
                                              state->GetCurrentRound(), clock->GetCurrentDay(),
                                              clock->GetCurrentMinutes(), actOne->GetCurrentTimeInMinutes()));
    };
    // Draws five candidates however many places are open, and stops adding once the team has the
    // wanted size. The count is read again for each candidate, so one that does not join leaves
    // room for the next.
    auto recruit = [&](int wanted) {
        for (const auto& candidate : team->GenerateTeammateBatch(5)) {
            if (team->GetTeamCount() >= wanted) break;
            team->AddTeammate(candidate);
        }
    };

    // Preparation: profile and profession, then the team, then direction and engine.
    const auto profiles =
        std::vector<JamPlayerData>{player->GenerateRandomPlayerData(), player->GenerateRandomPlayerData()};
    // Braces fix the order of the two draws, so index 1 is the second profile for a given seed.
    // The vector lives until PlayJam returns, which keeps this pointer valid throughout the run.
    player->SelectPlayerData(&profiles[1]);
    player->SetProfession("程序");
    endRound();
    recruit(4);
    endRound();
    project->SetDirection(project->GetRandomDirections(3)[0]);
    project->SetEngine(JamEngineType::Godot);
    project->CalculateTargets(team->GetTeamCount());
    endRound();

    while (state->GetCurrentPhase() == JamGamePhase::Production) {
        // Read before recruiting, because the budget depends on team size.
        int operations = state->CalculateOperationsForCurrentRound();
        // Tired teammates are cheered up (free from the hover panel) or rest; the others work in their discipline.
        for (int i = 0; i < team->GetTeamCount(); ++i) {
            // A reference to the live record: the area choice below sees the mood as encouragement
            // and pressure left it.
            const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(i)];
            if (t.mood <= 3 && i % 2 == 0) team->EncourageTeammate(i);
            if (t.efficiency < 4) team->PressureTeammate(i);
            const JamTeammateArea area =
                t.mood <= 3
                    ? JamTeammateArea::Rest
                    : JamRules::AbilityToArea(static_cast<JamAbilityType>(JamRules::ProfessionToAbility(t.profession)));
            team->SetTeammateArea(i, area);
        }
        // Recruiting costs one operation even if no candidate joins: 3 operations leave 2 for the
        // player.
        if (team->GetTeamCount() < 2 && operations > 0) {
            recruit(team->GetTeamCount() + 1);
            --operations;
        }
        // The test reads the count before lowering it, so 2 gives two passes and 0 gives none. A
        // refused DoWork turns that pass into Relax.
        while (operations-- > 0) {
            if (!player->DoWork(project->GetCurrentDirection().keyAbility)) player->Relax();
        }
        // Teammates are updated and production is added while the round is still current. endRound
        // comes last, since after round 21 it leaves the Production phase.
        team->UpdateAllTeammatesAtRoundEnd();
        project->AddRoundProduction();
        endRound();
    }

    run.currency = project->GetCurrency();
    run.totalAttribute = project->GetTotalAttribute();
    run.summary = fmt::format("{} {} attributes {} currency {} team {} left {} recruited {} pass {} excellent {}",
                              ToString(state->GetCurrentPhase()), state->GetCurrentRound(),
                              fmt::join(project->GetAllAttributes(), ","), project->GetCurrency(), team->GetTeamCount(),
                              team->GetTotalLeftCount(), team->GetTotalRecruitedCount(), project->IsPass(),
                              project->IsExcellent());
    return run;
}

TEST(JamFullRun, TwentyFourJamDaysMoveBothClocksAndEndInTheWrapUp) {
    const JamRun run = PlayJam(20261223);

    std::vector<int> days;
    for (int d = 2; d <= 24; ++d) days.push_back(d);
    EXPECT_EQ(run.actOneDays, days) << "act 1 sees every jam day once, in order";

    std::vector<std::string> expected = {"Preparation 2: day 2, 120 / 120", "Preparation 3: day 3, 240 / 240"};
    // The entry for round r is written on arriving there: r = 1 gives day 4 and 120 * 3 = 360, r =
    // 21 gives day 24 and 120 * 23 = 2760. The wrap-up entry repeats the last figures.
    for (int r = 1; r <= 21; ++r)
        expected.push_back(fmt::format("Production {}: day {}, {} / {}", r, r + 3, 120 * (r + 2), 120 * (r + 2)));
    expected.push_back("WrapUp 1: day 24, 2760 / 2760");
    EXPECT_EQ(run.afterRounds, expected);
    EXPECT_EQ(run.roundNotices, 1 + 2 + 21 + 1) << "start-up, two preparation rounds, 21 production rounds, wrap-up";
    EXPECT_EQ(run.currency, 2 * run.roundNotices);
    EXPECT_GT(run.totalAttribute, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.summary.rfind("WrapUp 1 ", 0), 0u) << run.summary;
}

TEST(JamFullRun, TheSameSeedPlaysTheSameJam) {
    const JamRun a = PlayJam(77);
    const JamRun b = PlayJam(77);
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_NE(a.summary, PlayJam(78).summary) << "the seed does decide the jam";
}

}  // namespace
