// The evening's two endings played headless from the desk: the virus tears the
// screen, shows its blue screen and rains its text down; midnight finishes the
// upload; both end on a title card that recaps this player's evening, and a
// click goes on to act 2. Also the pink window wearing its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopContent.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingContent.h"
#include "scenes/EndingScene.h"
#include "scenes/EndingStage.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenGlitch.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/WindowFrame.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"

using namespace engine;

namespace {

// Reaches each ending by a different road and reads the result from the node tree and from the
// ending stage. The virus test triggers file events on the loaded desk, while the midnight test
// sets story variables and loads its scene directly. Both then advance simulated time until the
// stage's card is ready, since an earlier click does not leave the scene. The remaining tests
// parse ending content without playing it and compare window colours on the desk.
class EndingSceneTest : public ::testing::Test {
protected:
    // A failed load ends SetUp and keeps the test body from running. Dialogs already up are closed
    // last, so that one seen later comes from the test's own events.
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
        host.StepSeconds(3);
        ReadDialogs();
    }
    // The step after each click lets a following dialog open before the loop looks again. After 20
    // rounds it gives up without failing, so a dialog that will not close shows up in the caller's
    // next check.
    void ReadDialogs() {
        for (int i = 0; i < 20 && host.IsShown("Canvas/DialogPanel"); ++i) {
            host.Click("Canvas/DialogPanel/OK");
            host.Step();
        }
    }
    static std::string Scene() { return SceneManager::GetActiveSceneName(); }
    // Looked up afresh on each call because a scene change replaces the stage; null when the
    // current scene has none.
    static scenes::EndingStage* Stage() { return World::FindInCurrent<scenes::EndingStage>(); }
    // Matches part of a line. An empty list gives false, so an expected absence proves something
    // only beside an expected presence.
    bool Has(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.find(part) != std::string::npos; });
    }

    TestHost host;
};

TEST_F(EndingSceneTest, ThreeFilesOpenedTearTheScreenThenTheBlueScreenRainsThenTheCardRecapsThem) {
    for (const char* file : {"file_zip", "file_docx", "file_exe"}) {
        EventManager::Instance()->TriggerEvent(file);
        host.Step();
    }
    EXPECT_TRUE(host.IsShown("Canvas/DialogPanel")) << "the last file's own words come first";
    EXPECT_FALSE(host.IsShown("Canvas/ScreenGlitch"));
    ReadDialogs();
    EXPECT_TRUE(host.IsShown("Canvas/ScreenGlitch")) << "then the screen tears";
    EXPECT_EQ(Scene(), scenes::kDesktop) << "the tearing plays out before the scene goes";
    // Waits at most six seconds in tenths, stopping at the change of scene so that the timed
    // checks below start close to the ending's beginning.
    for (int i = 0; i < 60 && Scene() != scenes::kVirusEnding; ++i) host.StepSeconds(0.1f);
    ASSERT_EQ(Scene(), scenes::kVirusEnding);
    ASSERT_NE(Stage(), nullptr);
    host.StepSeconds(2);
    EXPECT_TRUE(host.IsShown("Canvas/Moment/Blue/Screen/Title"));
    // About 4.5 seconds into the ending: the title seen at 2 seconds must by now have given way to
    // glyphs.
    host.StepSeconds(2.5f);
    Node* falling = host.Find("Canvas/Moment/Falling");
    ASSERT_NE(falling, nullptr);
    EXPECT_GT(falling->children().size(), 40u) << "the screen's text, one glyph each";
    EXPECT_FALSE(host.IsShown("Canvas/Moment/Blue/Screen/Title")) << "the lines came apart";

    for (int i = 0; i < 120 && Stage()->phase() != scenes::EndingStage::Phase::CardReady; ++i) host.StepSeconds(0.1f);
    ASSERT_EQ(Stage()->phase(), scenes::EndingStage::Phase::CardReady);
    const auto& recap = Stage()->RecapShown();
    EXPECT_TRUE(Has(recap, "Jam往届获奖作品合集.zip"));
    EXPECT_TRUE(Has(recap, "主题泄露"));
    EXPECT_TRUE(Has(recap, "一键通关外挂.exe"));
    EXPECT_FALSE(Has(recap, "一个都没点"));
    EXPECT_TRUE(Has(recap, "电脑中毒")) << "the ending's own achievement is among the evening's";
    EXPECT_TRUE(host.IsShown("Canvas/Card/Continue"));
    // The click goes to Canvas/Continue, a different node from the Canvas/Card/Continue whose
    // display was just checked.
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    host.StepSeconds(2);
    EXPECT_EQ(Scene(), "SecondAct");
}

TEST_F(EndingSceneTest, MidnightFinishesTheUploadAndTheCardTellsThisPlayersChoices) {
    EventManager* story = EventManager::Instance();
    // Set before the scene loads, because the team's lines are read only one step after it.
    story->SetGameVariable("夜宵", std::string("关东煮"));
    story->SetGameVariable("回滚", std::string("否"));
    story->SetGameVariable("报名", std::string("不去"));
    AchievementSystem::Instance()->UnlockAchievement("ad_watcher");
    SceneManager::LoadScene(scenes::kMidnightEnding);
    host.Step();
    ASSERT_EQ(Scene(), scenes::kMidnightEnding);
    // The team's lines follow the story: 小美 confesses to a player who said no.
    Node* lines = host.Find("Canvas/Moment/Lines");
    ASSERT_NE(lines, nullptr);
    std::vector<std::string> said;
    for (const auto& row : lines->children())
        if (const Text* t = row->FindChild("Text")->GetComponent<Text>()) said.push_back(t->text());
    EXPECT_TRUE(Has(said, "替大家报好名"));
    EXPECT_FALSE(Has(said, "三天后 Jam 见"));

    host.StepSeconds(5);
    const Text* clock = host.Find("Canvas/Moment/Clock")->GetComponent<Text>();
    EXPECT_EQ(clock->text(), "00:00") << "the upload finishes at midnight";
    EXPECT_EQ(host.Find("Canvas/Moment/Upload/Percent")->GetComponent<Text>()->text(), "100%");

    // A click skips the rest of the moment.
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    EXPECT_EQ(Stage()->phase(), scenes::EndingStage::Phase::Card);
    // Click succeeds although the stage is still in Card, so only the unchanged scene shows that
    // the press was ignored.
    EXPECT_TRUE(host.Click("Canvas/Continue"));
    host.Step();
    EXPECT_EQ(Scene(), scenes::kMidnightEnding) << "a click while the card comes in is not taken as leaving";
    host.StepSeconds(5);
    const auto& recap = Stage()->RecapShown();
    EXPECT_TRUE(Has(recap, "关东煮"));
    EXPECT_TRUE(Has(recap, "硬修"));
    EXPECT_TRUE(Has(recap, "你说不去"));
    EXPECT_TRUE(Has(recap, "一个都没点"));
    EXPECT_TRUE(Has(recap, "广告达人"));
    EXPECT_FALSE(Has(recap, "炒饭"));
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    host.StepSeconds(2);
    EXPECT_EQ(Scene(), "SecondAct");
}

TEST(EndingContentTest, TheShippedEndingsReadCleanAndADamagedFileKeepsWhatItCan) {
    TestHost host;  // reads the shipped content
    const scenes::EndingContent shipped = scenes::EndingContent::Load();
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(shipped.findings.empty()) << shipped.findings.front().Text();
    EXPECT_FALSE(shipped.recap.lines.empty());
    EXPECT_FALSE(shipped.midnight.lines.empty());

    // Three faults, matching the minimum of three findings: a placeholder {1} in progress, a
    // condition of only "&", and a number where continue needs text.
    const scenes::EndingContent damaged = scenes::EndingContent::FromText("Endings.json", R"({
  "virus": {"title": "蓝", "progress": "{1}%"},
  "recap": {"lines": [{"when": "&", "text": "坏条件"}, {"text": "好的一行"}], "continue": 3}
})");
    ASSERT_EQ(damaged.recap.lines.size(), 1u) << "the bad line left out, the good one kept";
    EXPECT_EQ(damaged.recap.lines[0].text, "好的一行");
    EXPECT_EQ(damaged.virus.title, "蓝");
    EXPECT_EQ(damaged.recap.continueHint, "点击任意处，进入第二幕") << "a wrong value keeps the built-in wording";
    EXPECT_GE(damaged.findings.size(), 3u);
    for (const ContentFinding& f : damaged.findings) EXPECT_GT(f.line, 0) << f.Text();
}

TEST_F(EndingSceneTest, TheWindowTheStoryCallsPinkIsPink) {
    Node* pink = UIManager::Instance()->GetWindow("魔法少女_事件集");
    ASSERT_NE(pink, nullptr);
    const auto* frame = pink->GetComponent<WindowFrame>();
    ASSERT_NE(frame, nullptr);
    const Color bar = frame->focusedColor;
    // The margin rules out a nearly grey bar: with green at 0.5, red must exceed 0.7.
    EXPECT_GT(bar.r, bar.g + 0.2f) << "a pink title bar";
    const Color face = pink->FindChild("Frame")->GetComponent<Image>()->color;
    EXPECT_GT(face.r, 0.9f);
    EXPECT_GT(face.r, face.g);
    Node* mail = UIManager::Instance()->GetWindow("email_Novels1");
    ASSERT_NE(mail, nullptr);
    // The mail window is the control: were the desk's own bar equally red, the checks above would
    // not show a theme at work.
    EXPECT_NE(mail->GetComponent<WindowFrame>()->focusedColor.r, bar.r) << "windows without a theme keep the desk's";
}

}  // namespace
