// Faults the random player found, each played through the real scenes as it found them.
#include <gtest/gtest.h>

#include "Jam/screens/JamWrapUpUIManager.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Key.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/EpilogueScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "shell/Preferences.h"
#include "shell/TimeManager.h"

using namespace engine;
using session::GameSession;

namespace {

class RandomPlayFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        Preferences::Current() = Preferences{};
        ASSERT_TRUE(host.LoadScene(scenes::kTitle));
        host.StepSeconds(1.5f);
    }
    void Settle() {
        for (int i = 0; i < 200 && GameSession::Instance()->IsBusy(); ++i) host.Step();
        host.StepSeconds(1);
    }
    static std::string Scene() { return SceneManager::GetActiveSceneName(); }
    // A new evening run to its end, quick-saved `savedAfter` seconds into the last dialog,
    // loaded again, and given half a minute.
    void SaveAtTheEveningsEndAndLoad(float savedAfter) {
        ASSERT_TRUE(host.Click("Canvas/NewGame"));
        Settle();
        ASSERT_EQ(Scene(), scenes::kDesktop);
        TimeManager::Instance()->AddTime(120);
        host.StepSeconds(savedAfter);
        host.PressKey(Key::F5);
        host.StepSeconds(1);
        ASSERT_EQ(Scene(), scenes::kDesktop) << "the last dialog is still on screen";
        host.PressKey(Key::F9);
        Settle();
        // The ending plays; the player clicks on through its title card.
        for (int i = 0; i < 30 && Scene() != scenes::kSecondAct; ++i) {
            host.Click("Canvas/Continue");
            host.StepSeconds(1);
        }
    }

    TestHost host;
};

// The evening's last story step changes the scene a moment after its dialog, once
// the dialog is read; a save made before that step (the new day's auto-save is
// one) or after it, while the change waits for the dialog, must still lead to act 2.
TEST_F(RandomPlayFaultsTest, ASaveMadeWhileTheEveningEndsStillLeadsToActTwo) {
    SaveAtTheEveningsEndAndLoad(0.5f);
    EXPECT_EQ(Scene(), scenes::kSecondAct);
}

TEST_F(RandomPlayFaultsTest, ASaveMadeWhileTheLastSceneChangeWaitsForItsDialogStillLeadsToActTwo) {
    SaveAtTheEveningsEndAndLoad(2.0f);
    EXPECT_EQ(Scene(), scenes::kSecondAct);
}

// Finishing the jam ends the game: back to the title with nothing of the old
// evening kept, so the next evening's desk is whole (its chat button once
// reached a chat destroyed with the duplicate managers of a second desk).
TEST_F(RandomPlayFaultsTest, FinishingTheJamLeadsBackToTheTitleAndANewEveningIsWhole) {
    ASSERT_TRUE(host.Click("Canvas/NewGame"));
    Settle();
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    ASSERT_EQ(Scene(), scenes::kSecondAct);
    ASSERT_NE(Jam::JamWrapUpUIManager::Instance(), nullptr);
    Jam::JamWrapUpUIManager::Instance()->Finish();
    host.StepSeconds(2);
    // The epilogue, skipped: the chat to the credits, the credits to the title.
    ASSERT_EQ(Scene(), scenes::kEpilogue);
    host.PressKey(Key::Escape);
    host.PressKey(Key::Escape);
    host.StepSeconds(1);
    ASSERT_EQ(Scene(), scenes::kTitle);
    ASSERT_TRUE(host.Click("Canvas/NewGame"));
    Settle();
    ASSERT_EQ(Scene(), scenes::kDesktop);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), 0);
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Chat"));
    host.Step();
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Chat"));
    EXPECT_TRUE(host.Find("GameManager/GroupChat") || host.Find("Canvas/ChatWindow"));
}

}  // namespace
