// With the read-aloud voice on, what appears on the evening's desktop is given to the voice as the
// player sees it: the story's dialog, each work-log question with its options, each chat line with
// who wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/media/Speech.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"

using namespace engine;

namespace {

// The voice's switch and its record are static and outlive a test, so both ends of the fixture
// empty the record, and TearDown leaves the voice off for whatever runs next.
class ReadAloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        Speech::TakeHeard();
        Speech::SetEnabled(true);
    }
    void TearDown() override {
        Speech::SetEnabled(false);
        Speech::TakeHeard();
    }
    // TakeHeard empties the record as it returns it, so the lines are gathered in heard, where
    // later checks can search everything since the start.
    void Hear() {
        for (std::string& h : Speech::TakeHeard()) heard.push_back(std::move(h));
    }
    // rfind with position 0 can match at the very start alone, which makes it a prefix test.
    bool HeardStarting(const std::string& start) const {
        return std::any_of(heard.begin(), heard.end(), [&](const std::string& h) { return h.rfind(start, 0) == 0; });
    }
    std::vector<std::string> heard;
    TestHost host;
};

TEST_F(ReadAloudTest, TheDialogTheQuestionAndEachChatLineAreRead) {
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    host.StepSeconds(3);
    Hear();
    // The label may carry markup, so it is put into its spoken form before it is looked for among
    // the lines.
    const std::string dialog = Speech::Spoken(host.Label("Canvas/DialogPanel/Message"));
    ASSERT_FALSE(dialog.empty());
    EXPECT_TRUE(std::find(heard.begin(), heard.end(), dialog) != heard.end()) << "the opening words";
    const std::string question = host.Label("Canvas/WorkLogWindow/Body/Question");
    ASSERT_FALSE(question.empty());
    EXPECT_TRUE(HeardStarting(question + " A. "))
        << "the question, then its options: " << ::testing::PrintToString(heard);

    host.Click("Canvas/DialogPanel/OK");
    // Answering A keeps the evening moving while the chat runs. At two seconds a round, 60 rounds
    // give a teammate about two minutes to write.
    for (int i = 0; i < 60 && !HeardStarting("阿杰：") && !HeardStarting("小美："); ++i) {
        host.Click("Canvas/WorkLogWindow/Body/OptionA");
        host.StepSeconds(2);
        Hear();
    }
    EXPECT_TRUE(HeardStarting("阿杰：") || HeardStarting("小美：")) << "a teammate's line with their name";
    // This covers every line gathered since the scene opened, not just the last round's.
    for (const std::string& h : heard) EXPECT_EQ(h.find('<'), std::string::npos) << "no markup is read: " << h;
}

// Played by keys, the voice says where the focus went; V says it again.
TEST_F(ReadAloudTest, TheFocusedButtonIsReadAndVReadsItAgain) {
    ASSERT_TRUE(host.LoadScene(scenes::kTitle));
    host.StepSeconds(1.5f);
    // What the title screen said while opening is thrown away, so the next comparison can demand
    // exactly one line.
    Speech::TakeHeard();
    host.PressKey(Key::Tab);
    host.Step();
    const Node* focused = EventSystem::Current()->Focus().Focused();
    ASSERT_NE(focused, nullptr);
    const Text* label = focused->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Speech::TakeHeard(), std::vector<std::string>{label->text()});
    host.PressKey(Key::V);
    host.Step();
    EXPECT_EQ(Speech::TakeHeard(), std::vector<std::string>{label->text()});
    // The switch governs automatic reading; the key is a request of its own and still yields one
    // line.
    Speech::SetEnabled(false);
    host.PressKey(Key::Tab);
    host.Step();
    EXPECT_TRUE(Speech::TakeHeard().empty()) << "with the voice off, moving the focus says nothing";
    host.PressKey(Key::V);
    host.Step();
    EXPECT_EQ(Speech::TakeHeard().size(), 1u) << "but V still reads on request";
}

// SetUp has turned the voice on, so it must go off before the scene loads. Three seconds is the
// time in which the first test hears the opening dialog, so silence here means something.
TEST_F(ReadAloudTest, NothingIsGivenToTheVoiceWhileItIsOff) {
    Speech::SetEnabled(false);
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    host.StepSeconds(3);
    EXPECT_TRUE(Speech::TakeHeard().empty());
}

}  // namespace
