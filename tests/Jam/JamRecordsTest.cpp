/*
 * Checks the jam's plain records and tables directly, with no manager involved: efficiency sums,
 * ability access, conversions between areas, professions and abilities, random picks, lottery
 * weights and the JSON form of the player record. The tests fill a record or table by hand and
 * compare what its methods return. Random picks draw from one shared generator, which the
 * fixture's host seeds and one test reseeds to count draws. A LogCapture has to exist before the
 * call whose message it should catch.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Jam/JamDirectionConfig.h"
#include "Jam/JamGameDirection.h"
#include "Jam/JamLotteryConfig.h"
#include "Jam/JamLotteryEffectConfig.h"
#include "Jam/JamLotteryLevelConfig.h"
#include "Jam/JamPlayerData.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeammateConfig.h"
#include "Jam/JamTeammateData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Json.h"
#include "platform/testing/TestHost.h"

using namespace Jam;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class JamRecordsTest : public ::testing::Test {
protected:
    engine::TestHost host;  // seeded generator, quiet log
};

TEST_F(JamRecordsTest, TotalEfficiencySumsTheBonusesAndStaysWithinZeroToNine) {
    struct Case {
        int efficiency, extra, temp, expected;
    };
    // The three parts are summed first and limited afterwards: 8 + 2 + 2 = 12 gives 9, and 5 - 9 =
    // -4 gives 0. The last row adds up to 6442450941, which does not fit an int, so the addition
    // must not be done in plain int.
    for (const Case& c : {Case{8, 2, 2, 9}, Case{-3, 0, 0, 0}, Case{4, 1, 2, 7}, Case{5, -9, 0, 0},
                          Case{2147483647, 2147483647, 2147483647, 9}}) {
        JamTeammateData t;
        t.efficiency = c.efficiency;
        t.extraEfficiencyBonus = c.extra;
        t.tempEfficiencyBonus = c.temp;
        EXPECT_EQ(t.GetTotalEfficiency(), c.expected) << c.efficiency << " " << c.extra << " " << c.temp;
    }
    JamPlayerData p;
    p.efficiency = 10;
    EXPECT_EQ(p.GetTotalEfficiency(), 9);
    p.efficiency = 6;
    p.extraEfficiencyBonus = 2;
    EXPECT_EQ(p.GetTotalEfficiency(), 8);
}

TEST_F(JamRecordsTest, AbilityIndexerIgnoresValuesOutsideTheFive) {
    JamPlayerData p;
    p.SetAbility(JamAbilityType::Music, 4);
    // Writes at 5 and -1 are dropped, and a read at -1 gives 0. Unchecked, they would reach
    // outside the five-element array; comparing the whole array shows that no other slot took the
    // 99.
    p.SetAbility(static_cast<JamAbilityType>(5), 99);
    p.SetAbility(static_cast<JamAbilityType>(-1), 99);
    EXPECT_EQ(p[JamAbilityType::Music], 4);
    EXPECT_EQ(p[static_cast<JamAbilityType>(-1)], 0);
    EXPECT_EQ(p.abilities, (JamAbilityArray{0, 0, 0, 4, 0}));
}

TEST_F(JamRecordsTest, DirectionTextAndEnumerationIdentifiers) {
    JamGameDirection d;
    d.dimension = "3D";
    d.genre = "射击";
    d.keyAbility = JamAbilityType::Programming;
    EXPECT_EQ(d.ToString(), "3D/射击（Programming）");
    EXPECT_EQ(JamGameDirection{}.ToString(), "/（Planning）");
    EXPECT_EQ(ToString(JamTeammateArea::WorkMusic), "WorkMusic");
    EXPECT_EQ(ToString(static_cast<JamAbilityType>(7)), "7");
}

TEST_F(JamRecordsTest, AreaAndProfessionRules) {
    const std::vector<std::pair<JamTeammateArea, int>> areas = {
        {JamTeammateArea::None, -1},     {JamTeammateArea::WorkPlanning, 0},
        {JamTeammateArea::WorkArt, 1},   {JamTeammateArea::WorkProgramming, 2},
        {JamTeammateArea::WorkMusic, 3}, {JamTeammateArea::WorkOperation, 4},
        {JamTeammateArea::Rest, -1},     {static_cast<JamTeammateArea>(9), -1}};
    for (const auto& [area, ability] : areas) {
        EXPECT_EQ(JamRules::AreaToAbility(area), ability) << ToString(area);
        // A work area is one that maps to an ability, so these two functions have to be changed
        // together.
        EXPECT_EQ(JamRules::IsWorkArea(area), ability >= 0) << ToString(area);
    }
    EXPECT_EQ(JamRules::ProfessionToAbility(JamProfessionType::Operation), 4);
    EXPECT_EQ(JamRules::ProfessionToAbility(static_cast<JamProfessionType>(5)), -1);
    EXPECT_EQ(JamRules::AbilityToArea(JamAbilityType::Art), JamTeammateArea::WorkArt);

    std::vector<std::string> names;
    for (int i = -1; i <= 5; ++i) names.push_back(JamRules::GetAbilityName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"", "策划", "美术", "程序", "音乐", "运营", ""}));
}

TEST_F(JamRecordsTest, ANewTeammateTakesOneDrawForItsName) {
    engine::Random::InitState(11);
    const int expected = engine::Random::Range(0, 8);
    // The state after one draw by hand is the yardstick: reseeded with 11, the constructor has to
    // end in the same state. A second draw, or one made by a copy, would shift all later results
    // of the shared generator.
    const std::string after = engine::Random::GetStateText();
    engine::Random::InitState(11);
    JamTeammateData t;
    EXPECT_EQ(t.name, JamTeammateData::BuiltInNames()[static_cast<std::size_t>(expected)]);
    EXPECT_EQ(engine::Random::GetStateText(), after);
    JamTeammateData copy = t;  // copies keep the name and draw nothing
    EXPECT_EQ(copy.name, t.name);
    EXPECT_EQ(engine::Random::GetStateText(), after);
}

TEST_F(JamRecordsTest, RandomDirectionsNeverRepeatARowAndAnEmptyTableIsAnError) {
    JamDirectionConfig config;
    config.directions.resize(2);
    config.directions[0].displayName = "2D/剧情";
    config.directions[1].displayName = "3D/射击";
    const auto picked = config.GetRandomDirections(5);
    ASSERT_EQ(picked.size(), 2u) << "a short table gives each row once";
    EXPECT_NE(picked[0].displayName, picked[1].displayName);
    // Keeps the two named rows and adds six, named "2" to "7", so all eight names differ. Forty
    // offers of five then make it practically certain that each row turns up.
    config.directions.resize(8);
    for (int i = 2; i < 8; ++i) config.directions[static_cast<std::size_t>(i)].displayName = std::to_string(i);
    std::set<std::string> everShown;
    for (int offer = 0; offer < 40; ++offer) {
        std::set<std::string> seen;
        for (const auto& d : config.GetRandomDirections(5)) {
            EXPECT_TRUE(seen.insert(d.displayName).second) << d.displayName;
            everShown.insert(d.displayName);
        }
        EXPECT_EQ(seen.size(), 5u);
    }
    EXPECT_EQ(everShown.size(), 8u) << "every row can be offered";
    EXPECT_TRUE(config.GetRandomDirections(0).empty());
    EXPECT_TRUE(config.GetRandomDirections(-2).empty());
    ASSERT_NE(config.GetDirectionByDisplayName("3D/射击"), nullptr);
    // The result points into the config's own vector, so a resize that reallocates directions
    // would leave it dangling.
    EXPECT_EQ(config.GetDirectionByDisplayName("3D/射击"), &config.directions[1]);
    EXPECT_EQ(config.GetDirectionByDisplayName("2D/音乐"), nullptr);

    LogCapture log;
    EXPECT_TRUE(JamDirectionConfig{}.GetRandomDirections(3).empty());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"DirectionConfig: no directions defined!"});
}

TEST_F(JamRecordsTest, LotteryWeightsPutTheUpgradeBonusOnTheFirstLevel) {
    JamLotteryConfig lottery;
    for (int w : {20, 30, 30, 20}) lottery.levels.push_back({"", w, "", ""});
    // An upgrade level of 3 adds 15 to the first weight: 20 + 15 = 35. The others are not reduced
    // in return, so the weights now sum to 115, and a draw cannot assume 100.
    EXPECT_EQ(lottery.GetActualWeights(3), (std::array<int, 4>{35, 30, 30, 20}));
    EXPECT_EQ(lottery.GetActualWeights(0), (std::array<int, 4>{20, 30, 30, 20}));

    lottery.levels.pop_back();
    LogCapture log;
    EXPECT_EQ(lottery.GetActualWeights(3), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"LotteryConfig: levels count must be 4 (DaJi, XiaoJi, XiaoXiong, DaXiong)"});

    JamLotteryLevelConfig levels;
    // This table carries a bonus per row: 10 + 2 * 4 = 18 for the first, while the 100 in the
    // later rows goes unused. Unlike the table above it has no fixed number of rows; three are
    // accepted, and none gives an empty result.
    levels.levels = {{"大吉", 10, 4}, {"小吉", 20, 100}, {"大凶", 5, 100}};
    EXPECT_EQ(levels.GetActualWeights(2), (std::vector<int>{18, 20, 5})) << "only the first row's bonus counts";
    EXPECT_EQ(levels.GetLevelIndex("大凶"), 2);
    EXPECT_EQ(levels.GetLevelIndex("小凶"), -1);
    EXPECT_TRUE(JamLotteryLevelConfig{}.GetActualWeights(2).empty());
}

TEST_F(JamRecordsTest, EffectsOfALevelKeepTableOrder) {
    JamLotteryEffectConfig config;
    config.effects = {{"大吉", "a", LotteryEffectType::PlayerEfficiencyChange, 1, JamAbilityType::Planning},
                      {"小吉", "b", LotteryEffectType::RandomAttributeIncrease, 2, JamAbilityType::Planning},
                      {"大吉", "c", LotteryEffectType::SpecificAttributeIncrease, 3, JamAbilityType::Art}};
    std::vector<std::string> descs;
    for (const auto& e : config.GetEffectsByLevel("大吉")) descs.push_back(e.effectDesc);
    EXPECT_EQ(descs, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(config.GetEffectsByLevel("大凶").empty());
}

TEST_F(JamRecordsTest, UnusedTeammateNamesComeFirstThenAnyWithAWarning) {
    JamTeammateConfig config;
    LogCapture log;
    EXPECT_FALSE(config.GetRandomUnusedTeammate({}));
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"TeammateConfig: no available teammates defined!"});

    config.availableTeammates = {{"甲", {}}, {"乙", {}}, {"丙", {}}};
    // Two of the three names are taken, which leaves one possible answer for all twenty draws and
    // no reason to warn.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(config.GetRandomUnusedTeammate({"甲", "丙"})->name, "乙");
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());

    std::set<std::string> seen;
    // With all names taken, the pick falls back to the whole table and warns once per draw, hence
    // 40 warnings. Forty draws from three names practically never miss one.
    for (int i = 0; i < 40; ++i) seen.insert(config.GetRandomUnusedTeammate({"甲", "乙", "丙"})->name);
    EXPECT_EQ(seen, (std::set<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(log.Count("No unused names left, reusing random existing name."), 40);
    EXPECT_FALSE(config.GetAvatarByName("丁"));
}

}  // namespace

namespace {

// A jam saved before the captain's relax was limited has no such field: the record writes none until the
// captain first relaxes in production, so that file's checksum still holds.
TEST(JamPlayerRecord, TheRelaxRoundIsWrittenOnlyOnceThereIsOne) {
    Jam::JamPlayerData p;
    // Searches for the bare key, so writing it with a null value would fail as well.
    EXPECT_EQ(engine::Json::Write(p, false).find("relaxedInRound"), std::string::npos);
    p.relaxedInRound = 3;
    EXPECT_NE(engine::Json::Write(p, false).find("\"relaxedInRound\":3"), std::string::npos);
}

}  // namespace
