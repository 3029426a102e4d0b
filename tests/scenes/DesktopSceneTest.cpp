// The act-1 desktop played headless as a player would.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneManager.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/StartAtMinute.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"

using namespace engine;

namespace {

class DesktopSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
        host.StepSeconds(3);                  // tables load, the chat and the work log start
        host.Click("Canvas/DialogPanel/OK");  // the evening's opening words
    }
    TestHost host;
};

TEST_F(DesktopSceneTest, StartsOnTheFirstEveningWithChatAndWorkLogRunning) {
    EXPECT_EQ(host.Label("Canvas/Taskbar/Clock"), "1Day  22:00");
    EXPECT_TRUE(host.IsShown("Canvas/ChatWindow"));
    EXPECT_TRUE(host.IsShown("Canvas/WorkLogWindow"));
    EXPECT_FALSE(host.IsShown("Canvas/DialogPanel"));
    EXPECT_FALSE(host.Label("Canvas/WorkLogWindow/Body/Question").empty()) << "the first question is asked";
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

TEST_F(DesktopSceneTest, AnsweringSpendsGameTimeOnTheClock) {
    const TimeManager* clock = TimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    const float before = clock->currentMinutes;
    ASSERT_TRUE(host.Click("Canvas/WorkLogWindow/Body/OptionA"));
    host.StepSeconds(2);
    EXPECT_GT(clock->currentMinutes, before);
    EXPECT_NE(host.Label("Canvas/Taskbar/Clock"), "1Day  22:00");
}

TEST_F(DesktopSceneTest, AchievementsPanelOpensFromTheTaskbarWithAllSeven) {
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    host.Step();
    EXPECT_TRUE(host.IsShown("Canvas/AchievementPanel"));
    EXPECT_EQ(host.Find("Canvas/AchievementPanel/Body/List/Content")->childCount(), 7);
    ASSERT_TRUE(host.Click("Canvas/AchievementPanel/TitleBar/Close"));
    EXPECT_FALSE(host.IsShown("Canvas/AchievementPanel"));
}

}  // namespace

namespace {

// Answers whatever the work log asks (the first option still clickable) and
// replies in the chat, until the story takes the player to act 2.
TEST_F(DesktopSceneTest, AnEveningOfAnswersLeadsToTheSecondAct) {
    for (int round = 0; round < 400 && SceneManager::GetActiveSceneName() == scenes::kDesktop; ++round) {
        // Reads the dialog, says no to the main god, and closes what the story opens over the two windows.
        host.Click("Canvas/DialogPanel/OK");
        host.Click("Canvas/MainGodPopup/No");
        if (Node* canvas = host.Find("Canvas"))
            for (const auto& w : canvas->children())
                if (w->activeSelf() && w->name != "ChatWindow" && w->name != "WorkLogWindow")
                    host.Click("Canvas/" + w->name + "/TitleBar/Close");
        bool acted = false;
        for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"}) {
            const std::string path = std::string("Canvas/WorkLogWindow/Body/") + option;
            Node* n = host.Find(path);
            const auto* b = n ? n->GetComponent<Button>() : nullptr;
            if (b && b->interactable && host.IsShown(path) && host.Click(path)) {
                acted = true;
                break;
            }
        }
        for (int i = 1; !acted && i <= 3; ++i) {
            const std::string reply = "Canvas/ChatWindow/Body/Reply" + std::to_string(i);
            acted = host.IsShown(reply) && host.Click(reply);
        }
        if (!acted) host.Click("Canvas/WorkLogWindow/Body/StartSegment");
        host.StepSeconds(2);
    }
    host.StepSeconds(2);  // through the loading scene
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SecondAct")
        << "stuck at minute " << TimeManager::Instance()->currentMinutes;
}

}  // namespace

namespace {

// The main god's popup earns its achievement only when the player is fooled into saying yes.
TEST_F(DesktopSceneTest, TheMainGodAchievementComesFromTheYesNotFromThePopup) {
    Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = 40;
    host.StepSeconds(4);
    while (host.Click("Canvas/DialogPanel/OK")) {}
    ASSERT_TRUE(host.IsShown("Canvas/MainGodPopup"));
    AchievementSystem* achievements = AchievementSystem::Instance();
    EXPECT_FALSE(achievements->IsAchievementUnlocked("main_god"));
    ASSERT_TRUE(host.Click("Canvas/MainGodPopup/No"));
    EXPECT_FALSE(host.IsShown("Canvas/MainGodPopup"));
    EXPECT_FALSE(achievements->IsAchievementUnlocked("main_god"));

    UIManager::Instance()->OpenWindow("MainGodPopup");
    host.Step();
    ASSERT_TRUE(host.Click("Canvas/MainGodPopup/Yes"));
    EXPECT_TRUE(achievements->IsAchievementUnlocked("main_god"));
}

}  // namespace
