/*
 * Checks the jam's configuration tables from two sides. One test loads the tables found under the
 * default resource root and looks at their sizes and key entries. The fixture tests point
 * Resources at a temporary folder, write small broken files there and compare the loader's
 * messages word for word, so rewording a message means changing the expected text here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamDirectionConfig.h"
#include "Jam/JamEventCatalog.h"
#include "Jam/JamLotteryConfig.h"
#include "Jam/JamLotteryEffectConfig.h"
#include "Jam/JamLotteryLevelConfig.h"
#include "Jam/JamTargetTable.h"
#include "Jam/JamTeammateConfig.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"

using namespace Jam;

namespace {

// Needs no fixture, since it reads from the root already in place. A load is asserted before its
// value is read, so a refused table ends the test with the loader's own message.
TEST(JamShippedConfigs, EveryTableLoadsAndMakesSense) {
    const auto directions = JamDirectionConfig::Load();
    ASSERT_TRUE(directions) << directions.error();
    EXPECT_GE(directions.value().directions.size(), 5u);
    ASSERT_NE(directions.value().GetDirectionByDisplayName("2D/剧情"), nullptr);
    EXPECT_EQ(directions.value().GetDirectionByDisplayName("3D/射击")->keyAbility, JamAbilityType::Programming);

    const auto events = JamEventCatalog::Load();
    ASSERT_TRUE(events) << events.error();
    EXPECT_GE(events.value().events.size(), 6u);

    const auto targets = JamTargetTable::Load();
    ASSERT_TRUE(targets) << targets.error();
    ASSERT_EQ(targets.value().rows.size(), 8u) << "one row per team size from 2 to 9";
    // The rows themselves come from the balance tool; a small team leaves the captain more operations, so
    // its row is the highest. What must hold in every row: excelling asks for more than passing.
    for (const auto& row : targets.value().rows) {
        EXPECT_GT(row.singleExcellent, row.singlePass);
        EXPECT_GT(row.totalExcellent, row.totalPass);
    }

    const auto lottery = JamLotteryConfig::Load();
    ASSERT_TRUE(lottery) << lottery.error();
    EXPECT_EQ(lottery.value().levels[0].levelName, "大吉");
    const auto levels = JamLotteryLevelConfig::Load();
    ASSERT_TRUE(levels) << levels.error();
    // Positions count from zero, so 大凶 has to be the fourth level.
    EXPECT_EQ(levels.value().GetLevelIndex("大凶"), 3);
    const auto effects = JamLotteryEffectConfig::Load();
    ASSERT_TRUE(effects) << effects.error();
    for (const char* level : {"大吉", "小吉", "小凶", "大凶"})
        EXPECT_FALSE(effects.value().GetEffectsByLevel(level).empty()) << level;
    const auto teammates = JamTeammateConfig::Load();
    ASSERT_TRUE(teammates) << teammates.error();
    EXPECT_EQ(teammates.value().availableTeammates.size(), 8u);
}

class JamConfigLoaderTest : public ::testing::Test {
protected:
    // Later lookups by relative path now resolve inside the temporary folder, so a table a test
    // hasn't written is absent.
    void SetUp() override { engine::Resources::SetRoot(root.path()); }
    engine::TestHost host;
    // Runs before the fixture's members are destroyed, so Resources isn't left pointing at a
    // temporary folder when the next test starts.
    void TearDown() override { engine::Resources::SetRoot(""); }
    // Creates the parent folders first, because an ofstream doesn't make them. Binary mode keeps
    // line ends as written, and the stream is a temporary, so the file is flushed and closed
    // before Put returns.
    void Put(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    engine::TempFolder root;
};

// The messages give the file, then the path to the key with zero-based indexes, then the reason.
TEST_F(JamConfigLoaderTest, ABadFileNamesTheFileAndTheKeyAndChangesNothing) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A complete row placed ahead of a bad one: the fault must be reported at events[1], and the
    // good row must not slip into the catalogue.
    const std::string good = R"({"eventName":"x","targetType":0,"effectType":0,"valueRange":{"min":1,"max":2}})";
    for (const Case& c : {
             Case{R"({"events":[)" + good + R"(,{"eventName":"y","weight":"2"}]})",
                  "Jam/Configs/Events.json: events[1].weight: expected an integer"},
             Case{R"({"events":[{"eventName":"y","valueRange":{"min":"a"}}]})",
                  "Jam/Configs/Events.json: events[0].valueRange.min: expected an integer"},
             Case{R"({"events":{"eventName":"y"}})", "Jam/Configs/Events.json: events: expected a list"},
             Case{R"({"events":[{"eventName":"y","effectType":6}]})",
                  "Jam/Configs/Events.json: events[0].effectType: 6 is not an effect type (0..5)"},
             Case{R"({"events":[{"eventName":"y","valueRange":{"min":3,"max":1}}]})",
                  "Jam/Configs/Events.json: events[0].valueRange: min 3 is above max 1"},
             Case{R"({"events":[{"eventName":""}]})",
                  "Jam/Configs/Events.json: events[0].eventName: the name is empty"},
         }) {
        Put("Jam/Configs/Events.json", c.text);
        JamEventCatalog catalog;
        // One placeholder entry makes a change visible: a failed load that cleared the list would
        // leave 0, and one that appended to it would leave 2.
        catalog.events.resize(1);
        const engine::Status s = JamConfigLoader::Load("Jam/Configs/Events", catalog);
        ASSERT_FALSE(s) << c.text;
        EXPECT_EQ(s.error(), c.message);
        EXPECT_EQ(catalog.events.size(), 1u);
    }

    Put("Jam/Configs/Events.json", "{\"events\": [\n  {\"eventName\": }\n]}");
    const auto syntax = JamEventCatalog::Load("Jam/Configs/Events");
    ASSERT_FALSE(syntax);
    EXPECT_NE(syntax.error().find("Events.json"), std::string::npos) << syntax.error();
    EXPECT_NE(syntax.error().find("line 2"), std::string::npos) << syntax.error();

    // This test has written nothing but Events.json, so the default direction table can't be
    // found.
    const auto missing = JamDirectionConfig::Load();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Jam/Configs/DirectionConfig"), std::string::npos) << missing.error();
}

TEST_F(JamConfigLoaderTest, TablesCheckTheirOwnRules) {
    // The key must be refused for its value, since "4D" is a well-formed string.
    Put("Jam/Configs/D.json", R"({"directions":[{"displayName":"x","dimension":"4D","keyAbility":1}]})");
    EXPECT_EQ(JamDirectionConfig::Load("Jam/Configs/D").error(),
              "Jam/Configs/D.json: directions[0].dimension: \"4D\" is neither \"2D\" nor \"3D\"");
    // One row that is fine in itself still fails, because the rule concerns the size of the table.
    Put("Jam/Configs/L.json", R"({"levels":[{"levelName":"大吉","baseWeight":1}]})");
    EXPECT_EQ(JamLotteryConfig::Load("Jam/Configs/L").error(),
              "Jam/Configs/L.json: levels: 1 rows, the lottery needs exactly 4");
    // singlePass is acceptable here, so the message has to point past it to totalPass.
    Put("Jam/Configs/T.json", R"({"rows":[{"singlePass":1,"totalPass":-5}]})");
    EXPECT_EQ(JamTargetTable::Load("Jam/Configs/T").error(), "Jam/Configs/T.json: rows[0].totalPass: -5 is negative");
    // Abilities run from 0 to 4, which makes 5 the first value out of range.
    Put("Jam/Configs/E.json", R"({"effects":[{"levelName":"大吉","effectType":2,"targetAbility":5}]})");
    EXPECT_EQ(JamLotteryEffectConfig::Load("Jam/Configs/E").error(),
              "Jam/Configs/E.json: effects[0].targetAbility: 5 is not an ability (0..4)");
    // No picture is written for this teammate, so the table loads and the avatar lookup comes back
    // empty.
    Put("Jam/Configs/M.json", R"({"availableTeammates":[{"name":"甲","avatar":"Images/Jam/None"}]})");
    const auto mates = JamTeammateConfig::Load("Jam/Configs/M");
    ASSERT_TRUE(mates) << "a missing picture is no reason to refuse the table";
    EXPECT_FALSE(mates.value().GetAvatarByName("甲"));
}

}  // namespace
