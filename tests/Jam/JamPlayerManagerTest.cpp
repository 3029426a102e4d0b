/*
 * Covers the captain's record: rolling a profile, choosing a profession, working, relaxing and
 * loading. Work multiplies stored efficiency by an ability, adds the product to the project and
 * costs efficiency; relaxing wins it back, once a round in production. The basic fixture has no
 * state manager, so that limit is tested in a fixture of its own, and another leaves out the
 * project. Efficiency changes stay between 0 and 9, although a rolled profile may start at 10.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "Jam/JamPlayerManager.h"
#include "JamFixture.h"
#include "platform/core/Random.h"

using namespace Jam;
using engine::LogLevel;

namespace {

class JamPlayerManagerTest : public jamtest::JamFixture {
protected:
    void SetUp() override { Build(); }
    // Fetches the record anew on each use, because loading puts another object in its place and a
    // kept reference would point to the old one.
    JamPlayerData& P() { return *player->GetPlayerData(); }
};

TEST_F(JamPlayerManagerTest, ProfilesDrawTotalAbilitiesEfficiencyManagementAndMoodInThatOrder) {
    // Replays the draws by hand from one seed and compares them with a profile made from the same
    // seed. An added, dropped or swapped draw shifts the values behind it, so this fixes the order
    // as well as the ranges.
    engine::Random::InitState(99);
    const int total = engine::Random::Range(9, 10);
    JamAbilityArray abilities{};
    int remaining = total;
    for (int i = 0; i < 4; ++i) {
        // The upper bound of Range is not drawn, hence the + 1, which lets one ability take all
        // that is left. With a total of 9, draws of 4 and 5 leave 0 for the rest.
        abilities[static_cast<std::size_t>(i)] = engine::Random::Range(0, std::min(remaining, 9) + 1);
        remaining -= abilities[static_cast<std::size_t>(i)];
    }
    // The last ability takes the remainder without a draw. With a total of 9 it cannot pass the
    // cap of 9.
    abilities[4] = remaining;
    const int efficiency = engine::Random::Range(6, 11);
    const int management = engine::Random::Range(3, 10);
    const int mood = engine::Random::Range(4, 11);

    engine::Random::InitState(99);
    const JamPlayerData profile = player->GenerateRandomPlayerData();
    EXPECT_EQ(profile.abilities, abilities);
    EXPECT_EQ(profile.efficiency, efficiency);
    EXPECT_EQ(profile.management, management);
    EXPECT_EQ(profile.mood, mood);
    EXPECT_EQ(profile.profession, "");
    EXPECT_EQ(P().efficiency, 0) << "generating leaves the player's record alone";

    for (int i = 0; i < 200; ++i) {
        const JamPlayerData p = player->GenerateRandomPlayerData();
        EXPECT_EQ(std::accumulate(p.abilities.begin(), p.abilities.end(), 0), 9);
        for (int a : p.abilities) EXPECT_TRUE(a >= 0 && a <= 9);
        EXPECT_TRUE(p.efficiency >= 6 && p.efficiency <= 10);
        EXPECT_TRUE(p.management >= 3 && p.management <= 9);
    }
}

TEST_F(JamPlayerManagerTest, AnUnsplittableTotalIsLoweredInsteadOfDrawingForever) {
    // Five abilities of at most 9 hold 45 points, so 60 never fits. The total is lowered to 45,
    // which leaves one possible split.
    player->totalAbilityRange = {60, 60};
    const JamPlayerData p = player->GenerateRandomPlayerData();
    EXPECT_EQ(p.abilities, (JamAbilityArray{9, 9, 9, 9, 9}));
    EXPECT_TRUE(host.log().ContainsSubstring("Ability total 60 cannot be split"));
}

TEST_F(JamPlayerManagerTest, ProfessionAddsTwoEachTimeAndAProfileReplacesIt) {
    P().abilities = {1, 1, 1, 1, 1};
    player->SetProfession("美术");
    // Choosing the same profession again adds its bonus again: 1 + 2 + 2 = 5.
    player->SetProfession("美术");
    EXPECT_EQ(P().profession, "美术");
    EXPECT_EQ(P()[JamAbilityType::Art], 5);
    EXPECT_TRUE(host.log().Contains("Player profession set to 美术, Art +2."));

    host.log().Clear();
    player->SetProfession("厨师");
    EXPECT_EQ(host.log().Texts(LogLevel::Error), std::vector<std::string>{"SetProfession: 未知职业 '厨师'"});
    // An unknown profession is refused before anything is written, so the former one stays.
    EXPECT_EQ(P().profession, "美术");

    JamPlayerData profile;
    profile.abilities = {2, 3, 0, 4, 0};
    profile.efficiency = 7;
    profile.management = 5;
    profile.mood = 6;
    P().shopLuckUpgrade = 2;
    player->SelectPlayerData(&profile);
    EXPECT_EQ(P().profession, "");
    // The profile's abilities replace the old ones, so Art is 3 and both earlier bonuses are gone.
    // The shop upgrade is not part of a profile and survives.
    EXPECT_EQ(P().abilities, profile.abilities);
    EXPECT_EQ(P().shopLuckUpgrade, 2) << "fields outside the profile stay";
    EXPECT_TRUE(host.log().Contains("Player data selected. Profession: , Efficiency: 7, Management: 5"));

    player->SetProfession("程序");
    // Programming goes from 0 to 2 and the others stay as the profile set them.
    EXPECT_EQ(P().abilities, (JamAbilityArray{2, 3, 2, 4, 0}));
    player->SelectPlayerData(nullptr);
    EXPECT_TRUE(host.log().Contains("SelectPlayerData: selectedData is null!"));
    EXPECT_EQ(P().profession, "程序");
}

TEST_F(JamPlayerManagerTest, WorkTurnsStoredEfficiencyTimesAbilityIntoTheAttribute) {
    P().efficiency = 7;
    P().extraEfficiencyBonus = 5;  // not part of work
    P().SetAbility(JamAbilityType::Programming, 4);
    ASSERT_TRUE(player->DoWork(JamAbilityType::Programming));
    // 7 * 4 = 28. Counting the extra bonus would give 12 * 4 = 48.
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Programming), 28);
    EXPECT_EQ(P().efficiency, 5);
    EXPECT_TRUE(host.log().Contains("DoWork: Programming increased by 28, efficiency now 5"));

    // Work costs 2 efficiency but is allowed with 1 left: it adds 1 * 4 = 4, for 32 in all, and
    // efficiency stops at 0, not -1. The next try is refused and not counted.
    P().efficiency = 1;
    ASSERT_TRUE(player->DoWork(JamAbilityType::Programming));
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Programming), 32);
    EXPECT_EQ(P().efficiency, 0);
    EXPECT_FALSE(player->DoWork(JamAbilityType::Programming));
    EXPECT_TRUE(host.log().Contains("DoWork failed: player efficiency is 0."));
    EXPECT_EQ(player->GetDoWorkCount(), 2);
    EXPECT_EQ(P().doWorkCount, 2);

    P().efficiency = 5;
    // The abilities are numbered 0 to 4, so 5 is none of them. The refusal comes before the cost,
    // and efficiency stays 5.
    EXPECT_FALSE(player->DoWork(static_cast<JamAbilityType>(5)));
    EXPECT_EQ(P().efficiency, 5);
}

class JamCaptainRelaxTest : public jamtest::JamFixture {
protected:
    // Relaxing needs the state manager to know phase and round, and the default build has none.
    void SetUp() override { Build({.state = true}); }
};

// Work and relax in turns would otherwise keep the captain at full efficiency for free.
TEST_F(JamCaptainRelaxTest, OnceAProductionRound) {
    JamPlayerData& p = *player->GetPlayerData();
    p.efficiency = 3;
    EXPECT_TRUE(player->Relax()) << "preparation has no limit";
    EXPECT_TRUE(player->Relax());
    EXPECT_FALSE(p.relaxedInRound.has_value()) << "nothing to save yet";
    // In production the round number is stored when the captain relaxes. From 3 the first relax
    // gives 5; the second finds round 4 already stored and changes nothing.
    state->ForceSetPhase(JamGamePhase::Production, 4);
    p.efficiency = 3;
    EXPECT_FALSE(player->RelaxedThisRound());
    EXPECT_TRUE(player->Relax());
    EXPECT_TRUE(player->RelaxedThisRound());
    EXPECT_FALSE(player->Relax());
    EXPECT_EQ(p.efficiency, 5);
    EXPECT_TRUE(host.log().Contains("Relax failed: already relaxed in round 4."));
    EXPECT_EQ(p.relaxedInRound.value_or(0), 4) << "kept in the record, so a saved and loaded round keeps it";
    state->TryAdvanceRound();
    // The stored 4 no longer matches round 5, so nothing has to be reset between rounds.
    EXPECT_TRUE(player->Relax());
    EXPECT_EQ(p.efficiency, 7);
}

TEST_F(JamPlayerManagerTest, RelaxUpToNineAndEfficiencyChangesClamp) {
    P().efficiency = 8;
    EXPECT_TRUE(player->Relax());
    EXPECT_EQ(P().efficiency, 9);
    // A captain who rolled 10 is above the cap for relaxing. He is refused like one at 9 and not
    // lowered to it.
    for (int start : {9, 10}) {
        P().efficiency = start;
        EXPECT_FALSE(player->Relax());
        EXPECT_EQ(P().efficiency, start);
    }
    EXPECT_EQ(host.log().Count("Relax failed: efficiency already at max (9)."), 2);
    P().efficiency = 3;
    player->ModifyEfficiency(-5);
    // 3 - 5 ends at 0, and 0 + 20 below ends at 9. The log names the change asked for, not the
    // part that took effect.
    EXPECT_EQ(P().efficiency, 0);
    player->ModifyEfficiency(20);
    EXPECT_EQ(P().efficiency, 9);
    EXPECT_TRUE(host.log().Contains("Player efficiency modified by 20, now 9"));
}

TEST_F(JamPlayerManagerTest, LoadingReplacesTheRecordAndNullIsRefused) {
    // Holding the old record keeps it alive, so the new one cannot reuse its address and the
    // comparison of pointers means something.
    const std::shared_ptr<JamPlayerData> before = player->GetSaveData();
    JamPlayerData loaded;
    loaded.management = 6;
    player->LoadSaveData(&loaded);
    EXPECT_EQ(player->GetManagement(), 6);
    EXPECT_NE(player->GetSaveData(), before);
    player->LoadSaveData(nullptr);
    EXPECT_TRUE(host.log().Contains("JamPlayerManager.LoadSaveData: data is null!"));
    EXPECT_EQ(player->GetManagement(), 6);
}

// Does not derive from the player fixture above, whose SetUp has already built a project.
class JamPlayerWithoutProjectTest : public jamtest::JamFixture {};

TEST_F(JamPlayerWithoutProjectTest, WorkNeedsTheProject) {
    Build({.project = false});
    player->GetPlayerData()->efficiency = 5;
    EXPECT_FALSE(player->DoWork(JamAbilityType::Art));
    EXPECT_TRUE(host.log().Contains("JamProjectManager.Instance not found!"));
    // The project is looked for before efficiency is spent, so a failed try costs nothing.
    EXPECT_EQ(player->GetCurrentEfficiency(), 5);
}

}  // namespace
