/*
 * Compares forecasts of teammate and captain production with what the managers then really add to
 * the project. The fixture builds player, team and project, and gives the project a direction and
 * an engine that together add 1 to a working teammate's efficiency. JamForecast takes no arguments
 * and reads the managers as they stand at the moment of the question, so a prediction has to be
 * taken before the round end or the work that changes its inputs. Asking must leave the team as it
 * was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jam/JamForecast.h"
#include "JamFixture.h"

using namespace Jam;
using Area = JamTeammateArea;

namespace {

class JamForecastTest : public jamtest::JamFixture {
protected:
    void SetUp() override {
        Build();
        JamGameDirection d;
        d.dimension = "2D";
        d.keyAbility = JamAbilityType::Art;
        project->SetDirection(d);
        project->SetEngine(JamEngineType::Godot);  // +1 on 2D
    }
    // The round end as the board runs it.
    void EndRound() {
        // Totals are read before and after this pair of calls, so the measured gain covers both,
        // whichever of them adds the points.
        team->UpdateAllTeammatesAtRoundEnd();
        project->AddRoundProduction();
    }
};

// Every forecast is checked against the round end it forecasts: a teammate list covering work, a
// streak, a move that breaks it, rest, and both ways to leave.
TEST_F(JamForecastTest, ForecastsMatchTheRoundEndTheyForecast) {
    struct Case {
        // Names the row in failure messages, since the rows share one loop.
        const char* what;
        int efficiency, mood;
        Area area;
        int work, rest;  // streaks so far
        Area movedTo;
        JamDeparture leaves;
    };
    const std::vector<Case> cases = {
        {"first work round", 6, 8, Area::WorkArt, 0, 0, Area::WorkArt, JamDeparture::Stays},
        {"fifth work round earns +2", 5, 9, Area::WorkArt, 4, 0, Area::WorkArt, JamDeparture::Stays},
        {"a move breaks the streak", 5, 9, Area::WorkArt, 4, 0, Area::WorkMusic, JamDeparture::Stays},
        {"too tired to work again", 7, 2, Area::WorkArt, 1, 0, Area::WorkArt, JamDeparture::Mood},
        {"fourth work round costs one more mood", 7, 3, Area::WorkArt, 3, 0, Area::WorkArt, JamDeparture::Mood},
        {"rest recovers mood", 4, 2, Area::WorkArt, 1, 0, Area::Rest, JamDeparture::Stays},
        {"fourth rest round leaves", 4, 6, Area::Rest, 0, 3, Area::Rest, JamDeparture::Rest},
        {"standing aside changes nothing", 4, 6, Area::None, 0, 0, Area::None, JamDeparture::Stays},
    };
    // The managers live through all rows, so the team is emptied and the attributes zeroed first.
    // With a single teammate in the team, the change in the project's total is that teammate's
    // gain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (team->GetTeamCount() > 0) team->RemoveTeammate(0);
        for (int a = 0; a < kJamAbilityTypeCount; ++a)
            project->projectData->attributes[static_cast<std::size_t>(a)] = 0;
        player->GetPlayerData()->SetAbility(JamAbilityType::Art, 3);  // +1 in the art area
        auto t = Join(c.efficiency, c.mood, c.area, {1, 4, 0, 3, 0});
        t->consecutiveWorkCount = c.work;
        t->consecutiveRestCount = c.rest;
        // A streak of 4 or more already carries a bonus of 1. The forecast has to replace it with
        // the fifth round's 2, not add to it.
        t->tempEfficiencyBonus = c.work >= 4 ? 1 : 0;

        // The move is made for real here, so the streak in the record is the one left after
        // SetTeammateArea.
        if (c.movedTo != c.area) team->SetTeammateArea(0, c.movedTo);
        const JamForecast forecast;
        // Asked the other way round (before the move) the answer is the same.
        const int gain = forecast.TeammateGain(0);
        // Must be asked before EndRound, which may take the teammate out and leave index 0 with
        // nobody.
        EXPECT_EQ(forecast.Departure(0), c.leaves);
        const JamAbilityArray before = project->GetAllAttributes();
        EndRound();
        EXPECT_EQ(project->GetTotalAttribute() - SumAbilities(before), gain);
        EXPECT_EQ(team->GetTeamCount(), c.leaves == JamDeparture::Stays ? 1 : 0);
    }
}

TEST_F(JamForecastTest, AMoveIsForecastWithoutMakingIt) {
    auto t = Join(5, 9, Area::WorkArt, {1, 4, 0, 3, 0});
    t->consecutiveWorkCount = 4;
    t->tempEfficiencyBonus = 1;
    const JamForecast forecast;
    // Staying: fifth round, e = 5 + 2 + 1 (Godot on 2D) = 8, Art 4. Moving to music: e = 5 + 0 + 1, Music 3.
    EXPECT_EQ(forecast.TeammateGain(0, Area::WorkArt), 32);
    // 6 times 3. The bonus of 1 already stored for the streak must not count for a move to another
    // kind of work; with it the answer would be 21.
    EXPECT_EQ(forecast.TeammateGain(0, Area::WorkMusic), 18);
    EXPECT_EQ(forecast.TeammateGain(0, Area::Rest), 0);
    EXPECT_EQ(forecast.TeammateGain(3, Area::WorkArt), 0) << "no such teammate";
    EXPECT_EQ(forecast.Departure(0, Area::Rest), JamDeparture::Stays);
    // Area, streak and mood are read again because the questions above named other areas.
    EXPECT_EQ(t->currentArea, Area::WorkArt);
    EXPECT_EQ(t->consecutiveWorkCount, 4);
    EXPECT_EQ(t->mood, 9);
}

TEST_F(JamForecastTest, TheCaptainsWorkIsForecastAsDoWorkAddsIt) {
    player->GetPlayerData()->efficiency = 7;
    player->GetPlayerData()->SetAbility(JamAbilityType::Programming, 4);
    const JamForecast forecast;
    // 7 times 4. The +1 that Godot gives teammates on 2D has no part in the captain's work, or
    // this would be 32.
    EXPECT_EQ(forecast.CaptainWorkGain(JamAbilityType::Programming), 28);
    ASSERT_TRUE(player->DoWork(JamAbilityType::Programming));
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Programming), 28);
    player->GetPlayerData()->efficiency = 0;
    // The same forecast object answers differently now, as it keeps no copy of the player's
    // efficiency.
    EXPECT_EQ(forecast.CaptainWorkGain(JamAbilityType::Programming), 0) << "spent: the work is refused";
}

}  // namespace
