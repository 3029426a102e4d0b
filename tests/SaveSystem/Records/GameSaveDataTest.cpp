/*
 * Checks how a save record turns into JSON and back, how its checksum guards the content, and how
 * the small lookup and formatting helpers behave at their limits. The serialization tests build a
 * default or filled record, write it through Json, and compare key order, compact text or values
 * read back. The checksum tests depend on an order of calls: UpdateChecksum stores a value that
 * ValidateIntegrity later compares with the record's current content. Each test builds its own
 * records, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveSystem/Records/GameSaveData.h"
#include "SaveSystem/Records/SaveInfo.h"
#include "platform/io/Json.h"

using engine::Json;
using SaveSystem::GameSaveData;

namespace {

// Lists only the top-level keys, in the order they stand in the text. This relies on ordered_json,
// since the default nlohmann json object sorts its keys and would hide a wrong order. Text that
// fails to parse gives an empty list, so the caller's comparison fails instead of crashing.
std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    const auto parsed = Json::Parse(text);
    if (!parsed) return keys;
    const nlohmann::ordered_json& object = parsed.value();
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// A record with every kind of value a save holds, including texts and floats
// that are easy to get wrong.
GameSaveData FilledRecord() {
    GameSaveData d;
    // Mixes Chinese text, a character outside the 16-bit range and quotes that must be escaped in
    // JSON.
    d.metaData.saveName = "周五晚上 😀 \"引号\"";
    d.metaData.saveSlot = -2;
    d.metaData.saveTime = engine::DateTime{2024, 3, 9, 23, 5, 7};
    d.metaData.playTimeSeconds = 0.1f;
    d.metaData.day = 3;
    d.metaData.timeString = "3Day  22:05";
    d.timeData.currentMinutes = 245.5f;
    // The array must have its size before the mark below, because marking without an array does
    // nothing. The mark also sets lastTriggeredIndex to 3, which the round trip test checks.
    d.timeData.triggeredTimePoints = std::vector<bool>(16, false);
    d.timeData.MarkTimePointTriggered(3);
    SaveSystem::EventStateData s;
    s.eventID = "main_god";
    s.eventName = "主神弹窗";
    s.state = "Triggered";
    s.actionCompleted = {true, true, false};
    s.triggerTime = 40;
    d.eventData.SetEventState(s);
    // One third has no exact binary or short decimal form, 1e-7 is tiny, and 3.4e38 lies just
    // under the largest float, so together they strain the conversion to text and back.
    d.eventData.SetVariable("ratio", 1.0f / 3.0f);
    d.eventData.SetVariable("tiny", 1e-7f);
    d.eventData.SetVariable("huge", 3.4e38f);
    d.settingsData.musicVolume = 0.3f;
    d.settingsData.unused.customKeyBindings = {27, 32};  // an old file may hold any
    d.achievementUnlocked = {true, false, false, false, false, false, true};
    d.logSystemData.answeredQuestions.push_back({7, {2, 0}, true});
    d.chatSystemData.playerChoices.push_back({4, 1});
    d.chatSystemData.triggeredEventIDs = {1, 2};
    return d;
}

TEST(GameSaveDataTest, NewRecordWritesEveryKeyInOrderAndNoNull) {
    const std::string text = Json::Write(GameSaveData{}, false);
    // The extra parentheses around the expected vector keep the preprocessor from splitting the
    // braced list at its commas into extra macro arguments.
    EXPECT_EQ(Keys(text),
              (std::vector<std::string>{"metaData", "timeData", "eventData", "settingsData", "checksum", "dataVersion",
                                        "achievementUnlocked", "logSystemData", "chatSystemData"}));
    EXPECT_NE(text.find("\"checksum\":\"\",\"dataVersion\":1,"), std::string::npos);
    EXPECT_NE(text.find("\"saveTime\":\"0001-01-01T00:00:00\""), std::string::npos);
    EXPECT_NE(text.find("\"triggeredTimePoints\":[]"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Keys(Json::Write(SaveSystem::EventStateData{}, false)),
              (std::vector<std::string>{"eventID", "eventName", "state", "hasTriggered", "isCompleted", "triggerType",
                                        "triggerTime", "requiredEvents", "actualTriggerTime", "actionIndex",
                                        "actionCompleted"}));
}

TEST(GameSaveDataTest, ChecksumCountsUtf16CodeUnits) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected values fit a running hash, h = (h * 31 + unit) mod 1000000, printed as six
    // upper-case hex digits. The emoji is the units 55357 and 56832: 55357 * 31 + 56832 = 1772899,
    // which leaves 772899, or 0BCB23.
    for (const Case& c : {Case{"", "000000"}, Case{"a", "000061"}, Case{"中", "004E2D"},
                          Case{"😀", "0BCB23"},  // both surrogate units count
                          Case{"存档：晚上10点😀", "09611E"}, Case{"{\"checksum\":\"\"}", "09CC9B"}})
        EXPECT_EQ(GameSaveData::ChecksumOf(c.text), c.expected) << c.text;
}

TEST(GameSaveDataTest, ChecksumDetectsAnyChangeAndIgnoresItsOwnValue) {
    GameSaveData d = FilledRecord();
    EXPECT_FALSE(d.ValidateIntegrity()) << "no checksum yet";
    d.UpdateChecksum();
    const std::string first = d.checksum;
    ASSERT_EQ(first.size(), 6u);
    // The first call ran with an empty checksum and this one with a filled one, so equal results
    // show that the stored value does not feed into its own calculation.
    d.UpdateChecksum();
    EXPECT_EQ(d.checksum, first);
    EXPECT_TRUE(d.ValidateIntegrity());
    d.metaData.day = 2;
    EXPECT_FALSE(d.ValidateIntegrity());
    // Putting the old value back makes the unchanged checksum valid again, so the result depends
    // on content alone and not on the record having been edited.
    d.metaData.day = 3;
    EXPECT_TRUE(d.ValidateIntegrity());
    d.metaData.saveName += "😀";
    EXPECT_FALSE(d.ValidateIntegrity());
}

TEST(GameSaveDataTest, LowerCaseChecksumDoesNotValidate) {
    GameSaveData d;
    // A checksum made only of decimal digits would look the same in lower case and prove nothing,
    // so slots are tried until a letter appears. The empty initial checksum guarantees a first
    // pass, and the final ++slot does not touch the record, so the checksum still matches.
    for (int slot = 0; d.checksum.find_first_of("ABCDEF") == std::string::npos; ++slot) {
        d.metaData.saveSlot = slot;
        d.UpdateChecksum();
    }
    ASSERT_TRUE(d.ValidateIntegrity());
    for (char& ch : d.checksum) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(d.ValidateIntegrity());
}

TEST(GameSaveDataTest, RecordReadFromItsFileWritesTheSameCompactTextAndValidates) {
    GameSaveData d = FilledRecord();
    d.UpdateChecksum();
    const std::string file = Json::Write(d, true);
    EXPECT_NE(file.find('\n'), std::string::npos);
    GameSaveData back;
    ASSERT_TRUE(Json::Read(file, back));
    // Comparing compact texts covers every written field at once, without needing an equality
    // operator on the record.
    EXPECT_EQ(Json::Write(back, false), Json::Write(d, false));
    // The checksum was computed before the indented text was written, so it must not depend on the
    // file's line breaks or indentation.
    EXPECT_TRUE(back.ValidateIntegrity());
    EXPECT_EQ(back.metaData.saveTime, d.metaData.saveTime);
    EXPECT_FLOAT_EQ(back.eventData.GetVariable("ratio", 0.0f), 1.0f / 3.0f);
    EXPECT_EQ(back.eventData.GetVariable("huge", 0.0f), 3.4e38f);
    EXPECT_EQ(back.timeData.lastTriggeredIndex, 3);
}

TEST(GameSaveDataTest, MissingKeysKeepInitialValuesAndBadTextFails) {
    GameSaveData d;
    // Unknown keys are skipped both inside metaData and at the top level, and a partly given
    // nested object changes only the fields it names.
    ASSERT_TRUE(Json::Read(R"({"metaData":{"day":4,"unknown":1},"dataVersion":2,"extra":[1]})", d));
    EXPECT_EQ(d.metaData.day, 4);
    EXPECT_EQ(d.metaData.saveName, "新存档");
    EXPECT_EQ(d.metaData.saveTime, engine::DateTime::MinValue());
    EXPECT_EQ(d.metaData.location, "办公室");
    EXPECT_EQ(d.dataVersion, 2);
    EXPECT_EQ(d.settingsData.resolutionWidth, 1920);
    EXPECT_EQ(d.timeData.lastFormattedTime, "1Day  22:00");
    EXPECT_FALSE(d.ValidateIntegrity());

    GameSaveData filled;
    filled.checksum = filled.ComputeChecksum();
    GameSaveData sparse;
    // Only the checksum is in the text, so every other field keeps its initial value and the
    // record equals the default one that was hashed.
    ASSERT_TRUE(Json::Read("{\"checksum\":\"" + filled.checksum + "\"}", sparse));
    EXPECT_TRUE(sparse.ValidateIntegrity()) << "the stored checksum is checked against the filled record";

    // Covers empty text, a cut-off object, an array where an object is needed, a missing value and
    // plain words.
    for (const char* bad : {"", "{", "[1,2]", "{\"metaData\":}", "not json"}) {
        GameSaveData r;
        EXPECT_FALSE(Json::Read(bad, r)) << bad;
    }
}

TEST(GameSaveDataTest, FormattedTimes) {
    struct Case {
        float seconds;
        const char* meta;
        const char* info;
    };
    // Fractions are cut off, not rounded, and negative times count as zero. For example, 7300
    // seconds is 2 hours, 1 minute and 40 seconds: the metadata form keeps the two largest units,
    // while the info form keeps only the hours.
    for (const Case& c : {Case{59.5f, "0分59秒", "59秒"}, Case{61, "1分1秒", "1分钟"}, Case{3599, "59分59秒", "59分钟"},
                          Case{3600, "1小时0分", "1小时"}, Case{7300, "2小时1分", "2小时"}, Case{0, "0分0秒", "0秒"},
                          Case{-5, "0分0秒", "0秒"}}) {
        SaveSystem::SaveMetaData m;
        m.playTimeSeconds = c.seconds;
        EXPECT_EQ(m.GetFormattedPlayTime(), c.meta) << c.seconds;
        SaveSystem::SaveInfo info;
        info.playTime = c.seconds;
        EXPECT_EQ(info.GetFormattedPlayTime(), c.info) << c.seconds;
    }
    SaveSystem::SaveMetaData m;
    m.saveTime = engine::DateTime{2024, 3, 9, 7, 5, 59};
    // The 59 seconds are dropped and do not round the minute up to 07:06.
    EXPECT_EQ(m.GetFormattedSaveTime(), "2024-03-09 07:05");
    SaveSystem::SaveInfo info;
    info.saveTime = m.saveTime;
    EXPECT_EQ(info.GetFormattedSaveTime(), "03/09 07:05");
}

TEST(GameSaveDataTest, TimeRecordLookups) {
    SaveSystem::TimeSaveData t;
    EXPECT_FALSE(t.IsTimePointTriggered(0));
    t.MarkTimePointTriggered(0);
    EXPECT_EQ(t.lastTriggeredIndex, -1) << "no array, nothing to mark";
    EXPECT_EQ(t.GetTriggeredCount(), 0);
    t.triggeredTimePoints = std::vector<bool>(16, false);
    // With 16 entries the valid indexes are 0 to 15, so both of these calls must be ignored
    // without changing the count.
    t.MarkTimePointTriggered(20);
    t.MarkTimePointTriggered(-1);
    EXPECT_EQ(t.GetTriggeredCount(), 0);
    t.MarkTimePointTriggered(4);
    t.MarkTimePointTriggered(15);
    EXPECT_TRUE(t.IsTimePointTriggered(4));
    EXPECT_FALSE(t.IsTimePointTriggered(5));
    EXPECT_FALSE(t.IsTimePointTriggered(16));
    EXPECT_FALSE(t.IsTimePointTriggered(-1));
    EXPECT_EQ(t.GetTriggeredCount(), 2);
    EXPECT_EQ(t.lastTriggeredIndex, 15);
}

TEST(GameSaveDataTest, EventRecordLookupsAndVariables) {
    SaveSystem::EventSaveData e;
    EXPECT_EQ(e.GetEventState("a"), nullptr);
    SaveSystem::EventStateData s;
    s.eventID = "a";
    s.state = "Active";
    e.SetEventState(s);
    s.eventID = "b";
    e.SetEventState(s);
    // Storing an ID that already exists replaces its entry, so the list stays at two and the state
    // of "a" moves from Active to Completed.
    s.eventID = "a";
    s.state = "Completed";
    e.SetEventState(s);
    ASSERT_EQ(e.eventStates.size(), 2u);
    EXPECT_EQ(e.GetEventState("a")->state, "Completed");

    e.SetVariable("count", 5);
    e.SetVariable("speed", 0.5f);
    // A string literal converts to bool more readily than to std::string in C++ overload
    // resolution, so the String type checked below matters.
    e.SetVariable("name", "小明");
    e.SetVariable("flag", true);
    // Setting an existing name overwrites it in place: count stays at index 0 and the list holds
    // four entries, not five.
    e.SetVariable("count", 6);
    ASSERT_EQ(e.gameVariables.size(), 4u);
    EXPECT_EQ(e.gameVariables[0].variableType, "Int32");
    EXPECT_EQ(e.gameVariables[0].variableValue, "6");
    EXPECT_EQ(e.gameVariables[1].variableType, "Single");
    EXPECT_EQ(e.gameVariables[2].variableType, "String");
    // Values are kept as JSON text, which is why a string carries its own quotes.
    EXPECT_EQ(e.gameVariables[2].variableValue, "\"小明\"");
    EXPECT_EQ(e.gameVariables[3].variableType, "Boolean");
    EXPECT_EQ(e.GetVariable("count", 0), 6);
    EXPECT_EQ(e.GetVariable("speed", 0.0f), 0.5f);
    // The type is spelled out because the literal default would otherwise deduce a character
    // pointer.
    EXPECT_EQ(e.GetVariable<std::string>("name", ""), "小明");
    EXPECT_TRUE(e.GetVariable("flag", false));
    EXPECT_EQ(e.GetVariable("name", 7), 7) << "text that does not read as the type gives the default";
    EXPECT_EQ(e.GetVariable("missing", 8), 8);
}

TEST(GameSaveDataTest, SettingsResolution) {
    SaveSystem::SettingsSaveData s;
    EXPECT_EQ(s.GetResolution(), (SaveSystem::Resolution{1920, 1080, 60}));
    // One Resolution value is spread over three separate settings fields, in the order width,
    // height, refresh rate.
    s.SetResolution({1280, 720, 144});
    EXPECT_EQ(s.resolutionWidth, 1280);
    EXPECT_EQ(s.resolutionHeight, 720);
    EXPECT_EQ(s.refreshRate, 144);
}

}  // namespace
