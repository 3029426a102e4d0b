// A save keeps the story's presentations: saved while the popup's lead-in was
// being read, the load shows the lead-in again and then the popup it leads to.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/input/Key.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "shell/Preferences.h"
#include "shell/UIManager.h"
#include "story/EventManager.h"
#include "story/PresentationQueue.h"

using namespace engine;
using session::GameSession;

namespace {

// The save is made between two presentations: the dialog is up and the popup still waits behind
// it. After the load both halves are checked, the dialog's return and the popup that follows its
// OK.
TEST(PresentationKeeperTest, ALeadInSavedOnScreenStillLeadsToItsPopupAfterTheLoad) {
    scenes::RegisterAll();
    // Preferences are shared by the whole process, so they are reset lest another test's settings
    // carry over.
    Preferences::Current() = Preferences{};
    TestHost host;
    ASSERT_TRUE(host.LoadScene(scenes::kTitle));
    host.StepSeconds(1.5f);
    // Steps until the session is no longer busy, giving up after 200 frames, then runs one more
    // second for the new scene to come up.
    const auto settle = [&] {
        for (int i = 0; i < 200 && GameSession::Instance()->IsBusy(); ++i) host.Step();
        host.StepSeconds(1);
    };
    ASSERT_TRUE(host.Click("Canvas/NewGame"));
    settle();
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    while (host.Click("Canvas/DialogPanel/OK")) host.Step();

    EventManager::Instance()->ActivateEvent("main_god");
    EventManager::Instance()->TriggerEvent("main_god");
    host.Step();
    // These two asserts pin down the state being saved; with the popup already open the test would
    // prove nothing.
    ASSERT_TRUE(host.IsShown("Canvas/DialogPanel"));
    ASSERT_FALSE(host.IsShown("Canvas/MainGodPopup"));
    host.PressKey(Key::F5);
    host.StepSeconds(1);
    host.PressKey(Key::F9);
    settle();

    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    EXPECT_TRUE(host.IsShown("Canvas/DialogPanel")) << "the lead-in is on screen again";
    EXPECT_FALSE(host.IsShown("Canvas/MainGodPopup"));
    ASSERT_TRUE(host.Click("Canvas/DialogPanel/OK"));
    host.Step();
    EXPECT_TRUE(host.IsShown("Canvas/MainGodPopup")) << "and it still leads to the popup";
}

TEST(PresentationKeeperTest, ASavedQueueReadsBackAndAnythingElseIsIgnored) {
    using Q = PresentationQueue;
    // One item of each kind, so the round trip covers all three names and their order.
    const std::vector<Q::Item> items = {{Q::Kind::Dialog, "想明白生命的意义吗？"},
                                        {Q::Kind::Window, "MainGodPopup"},
                                        {Q::Kind::Scene, "MidnightEnding"}};
    EXPECT_EQ(Q::FromText(Q::ToText(items)), items);
    EXPECT_TRUE(Q::FromText("not json").empty());
    EXPECT_TRUE(Q::FromText(R"({"dialog": "x"})").empty());
    // Bad entries are dropped one by one: an unknown kind, numbers in place of text and a missing
    // text. The good first and last entries survive in order.
    EXPECT_EQ(Q::FromText(R"([["dialog", "a"], ["exec", "rm"], [1, 2], ["window"], ["scene", "b"]])"),
              (std::vector<Q::Item>{{Q::Kind::Dialog, "a"}, {Q::Kind::Scene, "b"}}));
}

}  // namespace
