// The story's event list as a content file: what a writer can express, and
// what a writer's mistakes produce.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/io/ContentJson.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "story/StoryEventList.h"
#include "tests/story/StoryFixture.h"

using engine::ContentJson;

namespace {

// Flattens each finding to its printed line, which carries path, line number and severity, so the
// checks cover what a writer would see.
std::vector<std::string> Texts(const std::vector<engine::ContentFinding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.Text());
    return out;
}

// No file is opened; the path only serves as the prefix of each finding. The findings are copied
// after Read, because reading the events adds its own to the document.
StoryEventList Parse(const std::string& text, std::vector<std::string>* findings = nullptr) {
    ContentJson doc = ContentJson::FromText("Data/Story/StoryEvents.json", text);
    StoryEventList list = StoryEventList::Read(doc);
    if (findings) *findings = Texts(doc.findings());
    return list;
}

class StoryEventListTest : public StoryFixture {};

TEST_F(StoryEventListTest, AWritersListDrivesTheStoryWithEveryTriggerKindDelayAndVariable) {
    std::vector<std::string> findings;
    // Line numbers count from the opening of the raw string, so its first line is 1 and "late"
    // stands on 4. One step names its action by number, which is accepted as well as a name.
    StoryEventList list = Parse(R"({"events": [
  {"eventID": "GameStart", "trigger": "Manual",
   "steps": [{"action": "SetVariable", "target": "mood", "parameter": "tired"}]},
  {"eventID": "late", "eventName": "加班", "trigger": "TimeBased", "triggerTime": 15,
   "steps": [{"action": "ShowDialog", "parameter": "又到十点一刻了"},
             {"action": 6, "target": "MainGodPopup", "delay": 1.5}]},
  {"eventID": "after", "trigger": "ConditionBased", "requiredEvents": ["late"], "blockingEvents": ["never"],
   "steps": [{"action": "UnlockAchievement", "target": "main_god"}]},
  {"eventID": "never", "trigger": "Interactive"}
]})",
                                &findings);
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
    ASSERT_EQ(list.events.size(), 4u);
    EXPECT_EQ(list.events[0]->eventName, "GameStart") << "an event without a name goes by its id";
    EXPECT_EQ(list.lines[1].steps, (std::vector<int>{5, 6}));

    // The list must be in place before the manager is first activated, as an empty one would be
    // replaced by the built-in table.
    Build([&](EventManager& m) { m.allEvents = list.events; });
    EXPECT_EQ(events->GetGameVariable<std::string>("mood", ""), "tired") << "the game manager starts GameStart";
    EXPECT_EQ(State("after"), EventState::Active);
    clock->AddTime(15);
    EXPECT_EQ(dialog->activeSelf(), true);
    EXPECT_FALSE(mainGod->activeSelf()) << "the window step waits its 1.5 s";
    // The 1.5 s delay is 15 frames of 0.1 s, and one more is run to spare.
    Frames(16);
    EXPECT_TRUE(mainGod->activeSelf());
    // "after" is checked in a frame, so it needs one more once "late" has completed.
    Frames(1);
    EXPECT_EQ(State("after"), EventState::Completed) << "its condition held once 'late' completed";
    EXPECT_TRUE(achievements->IsAchievementUnlocked("main_god"));
}

TEST_F(StoryEventListTest, MistakesAreNamedByLineAndOnlyTheBrokenPartIsLeftOut) {
    std::vector<std::string> findings;
    // The faults by line: 4 an unknown action, 5 a negative delay, 6 an unknown trigger, 7 a
    // repeated id, 8 two values of the wrong type, 9 a missing id and a misspelt key.
    StoryEventList list = Parse(R"({"events": [
  {"eventID": "a", "trigger": "TimeBased", "triggerTime": 5,
   "steps": [{"action": "ShowDialog", "parameter": "好"},
             {"action": "Explode", "target": "x"},
             {"action": "PlaySound", "target": "beep", "delay": -2}]},
  {"eventID": "b", "trigger": "Sometimes"},
  {"eventID": "a", "trigger": "Manual"},
  {"eventID": "c", "trigger": "Manual", "triggerTime": "soon", "requiredEvents": "a"},
  {"trigger": "Manual", "stpes": []}
]})",
                                &findings);
    // Only the first "a" survives. A bad step costs just that step, while a bad trigger, id or
    // field value costs the whole event.
    ASSERT_EQ(list.events.size(), 1u);
    EXPECT_EQ(list.events[0]->actions.size(), 2u) << "the unknown step goes, its neighbours stay";
    // The negative delay is replaced by 0 with a warning, and the step is kept.
    EXPECT_EQ(list.events[0]->actions[1].delay, 0.0f);
    // Matches line number and severity as a prefix and the offending word anywhere after it, so
    // the wording of a message can change freely.
    auto has = [&](const std::string& prefix, const std::string& part) {
        for (const std::string& l : findings)
            if (l.starts_with(prefix) && l.find(part) != std::string::npos) return true;
        return false;
    };
    const std::string f = "Data/Story/StoryEvents.json:";
    EXPECT_TRUE(has(f + "4: error: ", "Explode")) << ::testing::PrintToString(findings);
    EXPECT_TRUE(has(f + "5: warning: ", "负数"));
    EXPECT_TRUE(has(f + "6: error: ", "Sometimes"));
    EXPECT_TRUE(has(f + "7: error: ", "\"a\" 重复"));
    EXPECT_TRUE(has(f + "8: error: ", "triggerTime"));
    EXPECT_TRUE(has(f + "8: error: ", "requiredEvents"));
    EXPECT_TRUE(has(f + "9: error: ", "eventID"));
    EXPECT_TRUE(has(f + "9: warning: ", "stpes"));
}

TEST_F(StoryEventListTest, AnAbsentOrEmptyListLeavesTheBuiltInTable) {
    engine::TempFolder root;
    // The root points at a fresh folder while Load runs, so no list can be found. Absence is told
    // through the missing flag and produces no finding.
    engine::Resources::SetRoot(root.path());
    StoryEventList absent = StoryEventList::Load();
    engine::Resources::SetRoot("");
    EXPECT_TRUE(absent.missing);
    EXPECT_TRUE(absent.findings.empty());

    // A list that is present but has no events leaves allEvents empty, which leads to the same six
    // built-in events as having no file.
    StoryEventList empty = Parse(R"({"events": []})");
    Build([&](EventManager& m) { m.allEvents = empty.events; });
    EXPECT_EQ(events->allEvents.size(), 6u);
    EXPECT_EQ(events->allEvents[0]->eventID, "game_start");
}

TEST_F(StoryEventListTest, TheShippedListLoadsCleanly) {
    // Guards the real content file: a warning fails this test just as an error does, since no
    // findings at all are accepted.
    StoryEventList shipped = StoryEventList::Load();
    EXPECT_FALSE(shipped.missing);
    EXPECT_TRUE(shipped.findings.empty()) << ::testing::PrintToString(Texts(shipped.findings));
    EXPECT_FALSE(shipped.events.empty());
}

}  // namespace

namespace {

// Every prefix of the shipped list (a file cut off mid-save) reads to findings, never a crash.
TEST(StoryEventListRobustness, ACutOffFileNeverTakesTheLoaderDown) {
    // Read as binary so that the cuts below fall on the file's exact bytes, without newline
    // translation on some platforms.
    std::ifstream in(NIGHTJAM_SOURCE_DIR "/content/Data/Story/StoryEvents.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(text.empty());
    // Tries lengths 0, 5, 10 and so on, which keeps the run short. A cut may land inside a key, a
    // number or a multi-byte character.
    for (std::size_t n = 0; n < text.size(); n += 5) {
        ContentJson doc = ContentJson::FromText("s.json", text.substr(0, n));
        const StoryEventList list = StoryEventList::Read(doc);
        // Events and lines are parallel lists, where lines[i] describes events[i]. An event
        // dropped halfway must leave neither list longer than the other.
        EXPECT_EQ(list.events.size(), list.lines.size());
    }
}

}  // namespace
