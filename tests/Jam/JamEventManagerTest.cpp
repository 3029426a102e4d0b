/*
 * Tests how the jam's event manager draws an event by weight and applies its effect to teammates,
 * the project or the player. Start builds the managers with a given list and records announced
 * events. Where chance matters, a test seeds the shared generator, makes the expected draws
 * itself, seeds it again with the same number and lets the manager repeat them. Such tests
 * therefore fix the number, order and bounds of the draws, and one added draw in the manager would
 * break them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Jam/JamEventManager.h"
#include "JamFixture.h"
#include "platform/core/Random.h"

using namespace Jam;
using engine::LogLevel;
using Area = JamTeammateArea;
using Target = JamEventTargetType;
using Effect = JamEventEffectType;

namespace {

// The defaults describe an event that does nothing. A range with equal ends, such as {-3, -3},
// fixes the amount, so tests using one needn't care about the seed.
std::shared_ptr<JamEventData> Event(const char* name, int weight, Target target = Target::None,
                                    Effect effect = Effect::Nothing, JamIntRange range = {0, 0},
                                    JamAbilityType specific = JamAbilityType::Planning) {
    auto e = std::make_shared<JamEventData>();
    e->eventName = name;
    e->weight = weight;
    e->targetType = target;
    e->effectType = effect;
    e->valueRange = range;
    e->specificAttribute = specific;
    return e;
}

class JamEventManagerTest : public jamtest::JamFixture {
protected:
    // Turns the event manager on whatever the caller passes. An empty list makes it take the
    // shipped catalogue, which doesn't disturb tests that hand their own event straight to
    // ApplyEventEffect.
    void Start(std::vector<std::shared_ptr<JamEventData>> list, jamtest::Managers m = {}) {
        m.events = true;
        Build(m, [&] {
            events->allEvents = std::move(list);
            events->OnEventTriggered.Add([this](const JamEventData& e) { announced.push_back(e.eventName); });
        });
    }
    std::vector<std::string> announced;
};

TEST_F(JamEventManagerTest, DrawsWalkTheDrawableWeightsInListOrder) {
    const auto heavy = Event("heavy", 3);
    const auto light = Event("light", 1);
    // Null, zero and negative entries add nothing to the total, leaving 3 + 1 = 4.
    Start({heavy, nullptr, Event("never", 0), light, Event("negative", -2)});
    EXPECT_EQ(events->GetTotalWeight(), 4);
    EXPECT_TRUE(host.log().Contains("Total event weight: 4"));
    std::set<int> seen;
    // Tries seeds until the four possible draws have all turned up, giving up after 199. Range
    // excludes its upper end, so r is 0 to 3: 0, 1 and 2 fall to heavy and 3 to light.
    for (std::uint64_t seed = 1; seen.size() < 4 && seed < 200; ++seed) {
        engine::Random::InitState(seed);
        const int r = engine::Random::Range(0, 4);
        seen.insert(r);
        // Without this second seeding the manager would draw the number after r instead of r
        // itself.
        engine::Random::InitState(seed);
        EXPECT_EQ(events->PickRandomEvent(), r < 3 ? heavy : light) << "r = " << r;
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(JamEventManagerTest, TheTotalIsFixedAtCreationAndAStaleOneFallsBackToTheFirstDrawable) {
    const auto first = Event("first", 2);
    const auto second = Event("second", 2);
    Start({first, second});
    // The total stays 4 while the live weights now add up to 2. Draws 0 and 1 land on first
    // directly; 2 and 3 run past the end and fall back to it.
    second->weight = 0;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(events->PickRandomEvent(), first);
    // With no drawable entry left, the fallback has nothing to return either.
    first->weight = 0;
    EXPECT_EQ(events->PickRandomEvent(), nullptr);
}

TEST_F(JamEventManagerTest, NoDrawableEventMeansNoEvent) {
    // The list isn't empty, so the shipped catalogue doesn't replace it, yet none of its entries
    // can be drawn.
    Start({nullptr, Event("zero", 0)});
    EXPECT_FALSE(events->TriggerRandomEvent());
    EXPECT_EQ(host.log().Texts(LogLevel::Warning), std::vector<std::string>{"No events available to trigger."});
    EXPECT_TRUE(host.log().Contains("No event triggered."));
    EXPECT_TRUE(announced.empty());
}

TEST_F(JamEventManagerTest, ARandomTeammateEventOnAnEmptyTeamOnlyDrawsItsAmountButStillHappens) {
    Start({Event("mood", 1, Target::RandomTeammate, Effect::MoodChange, {-3, 3})});
    // Replays the expected draws and keeps the generator's state. Equal states afterwards show
    // that no teammate was drawn from the empty team, as one more draw would have moved the state
    // on.
    engine::Random::InitState(3);
    engine::Random::Range(0, 1);   // the pick
    engine::Random::Range(-3, 4);  // the amount
    const std::string after = engine::Random::GetStateText();
    engine::Random::InitState(3);
    EXPECT_TRUE(events->TriggerRandomEvent());
    EXPECT_EQ(engine::Random::GetStateText(), after);
    EXPECT_EQ(announced, std::vector<std::string>{"mood"});
    EXPECT_TRUE(host.log().Contains("Event triggered: mood"));
}

TEST_F(JamEventManagerTest, MoodAndEfficiencyChangesClampAndAZeroMoodTeammateLeavesAtRoundEnd) {
    Start({});
    const auto low = Join(2, 2, Area::WorkArt);
    const auto high = Join(8, 8, Area::Rest);
    // 2 - 3 would be -1 and is held at 0, while 8 - 3 gives 5. The temporary event lives until the
    // full expression ends, so passing a dereferenced Event(...) is fine for the call.
    events->ApplyEventEffect(*Event("gloom", 1, Target::AllTeammates, Effect::MoodChange, {-3, -3}));
    EXPECT_EQ(low->mood, 0);
    EXPECT_EQ(high->mood, 5);
    EXPECT_TRUE(host.log().Contains("Event: " + low->name + " mood changed by -3, now 0"));
    // 2 + 2 gives 4, but 8 + 2 would be 10 and stops at the upper limit of 9.
    events->ApplyEventEffect(*Event("boost", 1, Target::AllTeammates, Effect::EfficiencyChange, {2, 2}));
    EXPECT_EQ(low->efficiency, 4);
    EXPECT_EQ(high->efficiency, 9);
    events->ApplyEventEffect(*Event("player mood", 1, Target::Player, Effect::MoodChange, {-5, -5}));
    EXPECT_EQ(high->mood, 5) << "a teammate effect with a player target changes nothing";
    // Index 0 is low, who joined first and whose mood fell to 0; high stays with a mood of 5.
    EXPECT_EQ(team->UpdateAllTeammatesAtRoundEnd(), std::vector<int>{0});
}

TEST_F(JamEventManagerTest, ARandomTeammateIsDrawnBeforeTheAmount) {
    Start({});
    Join(5, 5, Area::None);
    Join(5, 5, Area::None);
    Join(5, 5, Area::None);
    // ApplyEventEffect skips the weighted pick, so the teammate is the first draw and the amount
    // the second. The inclusive range -2 to 2 becomes Range(-2, 3).
    engine::Random::InitState(17);
    const int who = engine::Random::Range(0, 3);
    const int d = engine::Random::Range(-2, 3);
    engine::Random::InitState(17);
    events->ApplyEventEffect(*Event("one", 1, Target::RandomTeammate, Effect::MoodChange, {-2, 2}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(team->GetAllTeammates()[static_cast<std::size_t>(i)]->mood, i == who ? 5 + d : 5) << i;
}

TEST_F(JamEventManagerTest, AttributeDecreaseNeverGoesBelowZeroAndANegativeAmountRaises) {
    Start({});
    std::vector<std::string> changes;
    project->OnAttributeChanged.Add(
        [&](JamAbilityType a, int v) { changes.push_back(ToString(a) + "=" + std::to_string(v)); });
    const auto music =
        Event("crash", 1, Target::SpecificAttribute, Effect::AttributeDecrease, {10, 10}, JamAbilityType::Music);
    project->AddAttribute(JamAbilityType::Music, 25);
    events->ApplyEventEffect(*music);
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Music), 15);
    EXPECT_TRUE(host.log().Contains("Event: Music decreased by 10, from 25 to 15"));
    // Brings Music from 15 down to 4, below the decrease of 10, so the next event has to stop at
    // 0. The log still gives the full 10, while the listener receives the resulting value.
    project->AddAttribute(JamAbilityType::Music, -11);
    events->ApplyEventEffect(*music);
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Music), 0);
    EXPECT_TRUE(host.log().Contains("Event: Music decreased by 10, from 4 to 0"));
    EXPECT_EQ(changes, (std::vector<std::string>{"Music=25", "Music=15", "Music=4", "Music=0"}));

    // Planning starts at 0, and taking away -6 leaves 6.
    events->ApplyEventEffect(*Event("gift", 1, Target::Player, Effect::AttributeDecrease, {-6, -6}));
    EXPECT_EQ(project->GetAttribute(JamAbilityType::Planning), 6) << "player target: the ability is Planning";

    // The ability is drawn first, from 0 to 4, and then the amount, from 1 to 3; swapping them
    // would change both results for this seed.
    engine::Random::InitState(23);
    const int a = engine::Random::Range(0, 5);
    const int d = engine::Random::Range(1, 4);
    engine::Random::InitState(23);
    project->projectData->attributes = {50, 50, 50, 50, 50};
    events->ApplyEventEffect(*Event("random", 1, Target::RandomAttribute, Effect::AttributeDecrease, {1, 3}));
    JamAbilityArray expected = {50, 50, 50, 50, 50};
    expected[static_cast<std::size_t>(a)] -= d;
    EXPECT_EQ(project->GetAllAttributes(), expected);
}

TEST_F(JamEventManagerTest, ForcedRestMovesOnlyTheFirstTargetAndKeepsARestStreak) {
    Start({});
    std::vector<std::string> notices;
    team->OnTeamChanged.Add(
        [&](const std::string& action, int i) { notices.push_back(action + " " + std::to_string(i)); });
    const auto a = Join(5, 5, Area::WorkArt);
    const auto b = Join(5, 5, Area::WorkArt);
    a->consecutiveWorkCount = 3;
    // Forgets whatever the joins announced, so the list compared below holds just the forced
    // rests.
    notices.clear();
    events->ApplyEventEffect(*Event("sick", 1, Target::AllTeammates, Effect::ForceRest));
    EXPECT_EQ(a->currentArea, Area::Rest);
    EXPECT_EQ(a->consecutiveWorkCount, 0);
    EXPECT_EQ(b->currentArea, Area::WorkArt);
    EXPECT_TRUE(host.log().Contains("Event: " + a->name + " forced to rest area."));

    // The teammate is already resting, so the streak of 2 must survive a second forced rest,
    // though the team is still told of an update.
    a->consecutiveRestCount = 2;
    events->ApplyEventEffect(*Event("sick again", 1, Target::AllTeammates, Effect::ForceRest));
    EXPECT_EQ(a->consecutiveRestCount, 2);
    EXPECT_EQ(notices, (std::vector<std::string>{"update 0", "update 0"}));
    // A player target yields no teammate to move, so the count of notices stays at 2.
    events->ApplyEventEffect(*Event("nobody", 1, Target::Player, Effect::ForceRest));
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(JamEventManagerTest, PlayerEfficiencyChangesClampToNine) {
    Start({});
    player->GetPlayerData()->efficiency = 8;
    // 8 + 3 would be 11 and is held at 9; the log reports the requested change of 3, not the 1
    // that took effect.
    events->ApplyEventEffect(*Event("idea", 1, Target::Player, Effect::PlayerEfficiencyChange, {3, 3}));
    EXPECT_EQ(player->GetCurrentEfficiency(), 9);
    EXPECT_TRUE(host.log().Contains("Event: Player efficiency changed by 3, from 8 to 9"));
}

// An event still counts as triggered when the manager its effect needs is absent.
TEST_F(JamEventManagerTest, WithoutTheOtherManagersEffectsAreSkipped) {
    Start({Event("all", 1, Target::AllTeammates, Effect::MoodChange, {1, 1})},
          {.player = false, .team = false, .project = false});
    EXPECT_TRUE(events->TriggerRandomEvent());
    events->ApplyEventEffect(*Event("attr", 1, Target::SpecificAttribute, Effect::AttributeDecrease, {1, 1}));
    events->ApplyEventEffect(*Event("player", 1, Target::Player, Effect::PlayerEfficiencyChange, {1, 1}));
    events->ApplyEventEffect(*Event("rest", 1, Target::RandomTeammate, Effect::ForceRest));
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty());
    // Effect lines begin with "Event: ", which "Event triggered: all" doesn't contain, so this
    // proves that no effect was reported.
    EXPECT_FALSE(host.log().ContainsSubstring("Event: "));
}

TEST_F(JamEventManagerTest, TheShippedCatalogueIsUsedWhenNoneIsConfigured) {
    Start({});
    // Lower bounds instead of exact figures let the catalogue grow without touching this test.
    EXPECT_GE(events->allEvents.size(), 6u);
    EXPECT_GT(events->GetTotalWeight(), 0);
    // Gives teammate events someone to act on, one working and one resting.
    Join(5, 5, Area::WorkArt);
    Join(5, 5, Area::Rest);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(events->TriggerRandomEvent());
    EXPECT_EQ(announced.size(), 50u);
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty());
}

}  // namespace
