/*
 * Checks the project manager's bookkeeping: attribute points, round production, targets, verdicts,
 * currency, directions and engine. The first fixture builds the jam and turns attribute
 * notifications into text such as "Art=20", so tests can check their order as well as their
 * number. The second fixture leaves the build to its tests, which change settings in a callback
 * handed to Build. Production combines the teammates with the player, the dimension and the
 * engine, so the production cases set these up before AddRoundProduction runs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Jam/JamProjectManager.h"
#include "JamFixture.h"

using namespace Jam;
using Area = JamTeammateArea;

namespace {

class JamProjectManagerTest : public jamtest::JamFixture {
protected:
    void SetUp() override {
        Build();
        project->OnAttributeChanged.Add(
            [this](JamAbilityType a, int v) { notices.push_back(ToString(a) + "=" + std::to_string(v)); });
    }
    void Direction(const char* dimension, JamAbilityType key, JamEngineType engine) {
        JamGameDirection d;
        d.dimension = dimension;
        d.genre = "剧情";
        d.keyAbility = key;
        project->SetDirection(d);
        project->SetEngine(engine);
    }
    std::vector<std::string> notices;
};

TEST_F(JamProjectManagerTest, AttributesNeverDropBelowZeroAndEveryChangeIsAnnounced) {
    project->AddAttribute(JamAbilityType::Art, 20);
    // 20 - 30 is raised to 0, while the log line reports the requested -30 and not the 20 points
    // really lost.
    project->AddAttribute(JamAbilityType::Art, -30);
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Art), 0);
    EXPECT_EQ(notices, (std::vector<std::string>{"Art=20", "Art=0"}));
    EXPECT_TRUE(host.log().Contains("Attribute Art changed by -30, now 0"));
    project->AddAttribute(JamAbilityType::Music, 2147483647);
    project->AddAttribute(JamAbilityType::Music, 5);
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Music), 2147483647) << "saturates instead of wrapping";
    // 8 is not one of the five abilities, so this call announces nothing. The four notices are two
    // for Art and two for Music, the last of them sent although the value stayed at its maximum.
    project->AddAttribute(static_cast<JamAbilityType>(8), 5);
    EXPECT_EQ(notices.size(), 4u);
}

TEST_F(JamProjectManagerTest, RoundProductionOfOneTeammate) {
    struct Case {
        const char* what;
        const char* dimension;
        JamEngineType engine;
        int efficiency, temp, ability, playerAbility;
        float multiplier;
        int expected;
    };
    // Points are ability times a sum of efficiency, temporary bonus, engine bonus and 1 if the
    // player has at least 3 in that ability. First row: 5 * (6 + 1 + 1 + 1) = 45. Unreal on 2D
    // turns the engine's +1 into -1, so 5 * 7 = 35. A sum of -2 leaves the total at 0, and 9 is no
    // ceiling: 2 * (9 + 2 + 1 + 1) = 26. With the multiplier, 3 * 1.5 = 4.5 becomes 4 and 5 * 1.5
    // = 7.5 becomes 8.
    const std::vector<Case> cases = {
        {"example, Godot on 2D", "2D", JamEngineType::Godot, 6, 1, 5, 4, 1.0f, 45},
        {"example, Unreal on 2D", "2D", JamEngineType::Unreal, 6, 1, 5, 4, 1.0f, 35},
        {"rested below zero", "2D", JamEngineType::Unity, -2, 0, 5, 0, 1.0f, 0},
        {"nothing caps e at 9", "3D", JamEngineType::Unreal, 9, 2, 2, 3, 1.0f, 26},
        {"player at 2 gives no bonus", "2D", JamEngineType::Unity, 4, 0, 3, 2, 1.0f, 12},
        {"half rounds to even down", "2D", JamEngineType::Unity, 3, 0, 1, 0, 1.5f, 4},
        {"half rounds to even up", "2D", JamEngineType::Unity, 5, 0, 1, 0, 1.5f, 8},
    };
    for (const Case& c : cases) {
        project->projectData->attributes = {};
        project->projectData->wrapUpEfficiencyMultiplier = c.multiplier;
        Direction(c.dimension, JamAbilityType::Planning, c.engine);
        player->GetPlayerData()->abilities = {0, c.playerAbility, 0, 0, 0};
        JamAbilityArray abilities{};
        abilities[1] = c.ability;
        std::vector<std::shared_ptr<JamTeammateData>> list;
        auto t = std::make_shared<JamTeammateData>();
        t->efficiency = c.efficiency;
        t->tempEfficiencyBonus = c.temp;
        t->extraEfficiencyBonus = 2;  // not part of production
        t->abilities = abilities;
        t->currentArea = Area::WorkArt;
        list.push_back(t);
        // Loading replaces the whole list, so a case runs with exactly one teammate and not with
        // those of earlier rows as well.
        team->LoadSaveData(&list);
        project->AddRoundProduction();
        EXPECT_EQ(project->GetAttribute(JamAbilityType::Art), c.expected) << c.what;
    }
    EXPECT_TRUE(host.log().ContainsSubstring("contributed 45 to Art (ability=5, eff=9)"));
}

TEST_F(JamProjectManagerTest, OnlyWorkAreasProduceAndAllFiveAttributesAreAnnouncedAfterwards) {
    Direction("2D", JamAbilityType::Planning, JamEngineType::Unity);
    Join(5, 9, Area::Rest, {9, 9, 9, 9, 9});
    Join(5, 9, Area::None, {9, 9, 9, 9, 9});
    project->AddAttribute(JamAbilityType::Music, 3);
    notices.clear();
    project->AddRoundProduction();
    // The closing announcement gives running totals, not gains, and goes out in ability order even
    // for attributes that did not change.
    EXPECT_EQ(notices, (std::vector<std::string>{"Planning=0", "Art=0", "Programming=0", "Music=3", "Operation=0"}));

    // 2 * 4 + 3 * 1 = 11, with Unity adding nothing.
    Join(2, 9, Area::WorkOperation, {0, 0, 0, 0, 4});
    Join(3, 9, Area::WorkOperation, {0, 0, 0, 0, 1});
    notices.clear();
    project->AddRoundProduction();
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Operation), 11);
    EXPECT_EQ(notices.size(), 5u) << "no notification per teammate";
}

TEST_F(JamProjectManagerTest, EngineBonusByDimension) {
    struct Case {
        JamEngineType engine;
        const char* dimension;
        int bonus;
    };
    // Unity is neutral. Unreal gains 1 on 3D and Godot gains 1 on 2D; on any other dimension here,
    // such as "4D", they lose 1.
    for (const Case& c : {Case{JamEngineType::Unity, "2D", 0}, Case{JamEngineType::Unity, "", 0},
                          Case{JamEngineType::Unreal, "2D", -1}, Case{JamEngineType::Unreal, "3D", 1},
                          Case{JamEngineType::Unreal, "", -1}, Case{JamEngineType::Godot, "2D", 1},
                          Case{JamEngineType::Godot, "3D", -1}, Case{JamEngineType::Godot, "4D", -1}})
        EXPECT_EQ(JamProjectManager::GetEngineBonus(c.engine, c.dimension), c.bonus)
            << ToString(c.engine) << " " << c.dimension;
}

TEST_F(JamProjectManagerTest, TargetsComeFromTheRowOfTheTeamSize) {
    ASSERT_EQ(project->targetRequirements.size(), 8u) << "the shipped table is loaded when none is configured";
    // Rows start at a team of two, so a team of n uses row n - 2: three people get the second row
    // and nine the last. A row lists single pass, total pass, single excellent and total
    // excellent, the order in which GetTargets returns them.
    project->targetRequirements = {{10, 40, 20, 80}, {11, 41, 21, 81}, {1, 1, 1, 1}, {1, 1, 1, 1},
                                   {1, 1, 1, 1},     {1, 1, 1, 1},     {1, 1, 1, 1}, {90, 91, 92, 93}};
    project->CalculateTargets(3);
    EXPECT_EQ(project->GetTargets(), std::make_tuple(11, 41, 21, 81));
    EXPECT_TRUE(host.log().Contains("Targets set: Pass 11/41, Excellent 21/81"));
    // 1 and 10 lie just outside the table's range of two to nine. The targets of the last good
    // call stay in force.
    for (int bad : {1, 10, -5}) {
        project->CalculateTargets(bad);
        EXPECT_TRUE(host.log().Contains("No target requirement defined for team count " + std::to_string(bad)));
        EXPECT_EQ(project->GetTargets(), std::make_tuple(11, 41, 21, 81));
    }
    project->CalculateTargets(9);
    EXPECT_EQ(project->GetTargets(), std::make_tuple(90, 91, 92, 93));
    project->CalculateTargets(2);
    EXPECT_EQ(project->GetTargets(), std::make_tuple(10, 40, 20, 80));
    project->targetRequirements.clear();
    project->CalculateTargets(2);
    EXPECT_TRUE(host.log().Contains("Target requirements table is not set!"));
}

TEST_F(JamProjectManagerTest, VerdictsNeedTheKeyAttributeAndTheSum) {
    project->targetRequirements = {{10, 30, 20, 50}};
    project->CalculateTargets(2);
    Direction("2D", JamAbilityType::Music, JamEngineType::Unity);
    project->AddAttribute(JamAbilityType::Music, 10);
    project->AddAttribute(JamAbilityType::Art, 19);
    EXPECT_FALSE(project->IsPass()) << "sum 29";
    // 10 + 20 is exactly 30, so reaching a limit counts as meeting it.
    project->AddAttribute(JamAbilityType::Art, 1);
    EXPECT_TRUE(project->IsPass());
    EXPECT_FALSE(project->IsExcellent());
    project->AddAttribute(JamAbilityType::Music, 10);
    project->AddAttribute(JamAbilityType::Planning, 10);
    EXPECT_TRUE(project->IsExcellent());
    // The points still satisfy both limits here, but without a valid key ability there is no
    // single attribute to judge, and both verdicts are false.
    project->projectData->selectedDirection.keyAbility = static_cast<JamAbilityType>(-1);
    EXPECT_FALSE(project->IsPass());
    EXPECT_FALSE(project->IsExcellent());
}

TEST_F(JamProjectManagerTest, CurrencyDirectionsAndEngine) {
    project->currencyPerRound = 2;
    project->AddCurrencyPerRound();
    project->AddCurrencyPerRound();
    EXPECT_TRUE(host.log().Contains("Currency increased by 2, now 4"));
    // The refusal takes nothing away: the 4 earned in two rounds can still be spent in full
    // afterwards.
    EXPECT_FALSE(project->SpendCurrency(5));
    EXPECT_TRUE(project->SpendCurrency(4));
    EXPECT_EQ(project->GetCurrency(), 0);

    // The shipped direction table; an offer of five never shows one twice.
    ASSERT_GE(project->availableDirections.size(), 5u);
    EXPECT_EQ(project->availableDirections[3].ToString(), "3D/射击（Programming）");
    // A draw that could repeat a row might get through one offer by luck; fifty offers make a
    // repeat very likely to show.
    for (int offer = 0; offer < 50; ++offer) {
        const auto picked = project->GetRandomDirections(5);
        ASSERT_EQ(picked.size(), 5u);
        std::set<std::string> seen;
        for (const auto& d : picked) EXPECT_TRUE(seen.insert(d.ToString()).second) << d.ToString();
    }
    EXPECT_EQ(project->GetRandomDirections(40).size(), project->availableDirections.size()) << "each row once";
    Direction("3D", JamAbilityType::Art, JamEngineType::Godot);
    EXPECT_TRUE(host.log().Contains("Game direction set to: 3D/剧情（Art）"));
    EXPECT_TRUE(host.log().Contains("Engine set to: Godot"));
    EXPECT_EQ(project->GetCurrentEngine(), JamEngineType::Godot);
    project->availableDirections.clear();
    EXPECT_TRUE(project->GetRandomDirections(2).empty());
    EXPECT_TRUE(host.log().Contains("No available directions defined!"));

    project->LoadSaveData(nullptr);
    EXPECT_TRUE(host.log().Contains("JamProjectManager.LoadSaveData: data is null!"));
    EXPECT_EQ(project->GetCurrentDirection().dimension, "3D");
}

class JamProjectAloneTest : public jamtest::JamFixture {};

TEST_F(JamProjectAloneTest, WithoutADirectionTableTheBuiltInFiveAreOffered) {
    Build({}, [this] { project->directionConfigPath = ""; });
    ASSERT_EQ(project->availableDirections.size(), 5u);
    EXPECT_EQ(project->availableDirections[3].ToString(), "3D/射击（Programming）");
    // The order is random, so the picks are compared as a set: five different texts from five rows
    // mean that none was left out.
    const auto picked = project->GetRandomDirections(5);
    std::set<std::string> seen;
    for (const auto& d : picked) seen.insert(d.ToString());
    EXPECT_EQ(seen.size(), 5u) << "all five, in some order";
}

TEST_F(JamProjectAloneTest, ProductionNeedsTheTeamAndTheTableMayBeLeftOut) {
    Build({.player = false, .team = false}, [this] { project->targetTablePath = ""; });
    EXPECT_TRUE(project->targetRequirements.empty());
    project->AddRoundProduction();
    EXPECT_TRUE(host.log().Contains("JamTeamManager.Instance not found!"));
}

}  // namespace
