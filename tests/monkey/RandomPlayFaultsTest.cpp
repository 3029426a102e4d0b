// Faults the random player found, each played through the real scenes as it found them.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/input/Key.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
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

    TestHost host;
};

// The evening's last story step changes the scene some seconds after its dialog;
// a save made in between (the new day's auto-save is one) must still lead to act 2.
TEST_F(RandomPlayFaultsTest, ASaveMadeWhileTheEveningEndsStillLeadsToActTwo) {
    ASSERT_TRUE(host.Click("Canvas/NewGame"));
    Settle();
    ASSERT_EQ(Scene(), scenes::kDesktop);
    TimeManager::Instance()->AddTime(120);
    host.StepSeconds(1);
    host.PressKey(Key::F5);
    host.StepSeconds(1);
    ASSERT_EQ(Scene(), scenes::kDesktop);
    host.PressKey(Key::F9);
    Settle();
    ASSERT_EQ(Scene(), scenes::kDesktop);
    host.StepSeconds(30);
    EXPECT_EQ(Scene(), scenes::kSecondAct);
}

}  // namespace
