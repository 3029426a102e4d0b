/*
 * Covers screen settings without a real display and the application's quit and pause signals.
 * Screen and Application keep their state in statics, so each test resets what it touches, or the
 * next one would start from its leftovers. Notifications pass from Application through the current
 * World to the components on its nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Screen.h"
#include "platform/io/TempFolder.h"

using namespace engine;

namespace {

TEST(ScreenTest, HeadlessBackendOffersCommonModesAndStoresSettings) {
    Screen::SetBackend(nullptr);
    const auto modes = Screen::resolutions();
    EXPECT_NE(std::find(modes.begin(), modes.end(), Resolution{1920, 1080, 60}), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), Resolution{1280, 720, 60}), modes.end());

    Screen::SetResolution(1280, 720, true, 75);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 75}));
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1280);
    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(Screen::currentResolution().refreshRate, 75) << "no rate keeps the current one";
    Screen::SetVSync(false);
    EXPECT_FALSE(Screen::vSync());
    EXPECT_EQ(Screen::qualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    Screen::SetQualityLevel(9);
    // Levels are clamped to the list of three names: 9 becomes index 2 and -1 becomes 0.
    EXPECT_EQ(Screen::qualityLevel(), 2);
    Screen::SetQualityLevel(-1);
    EXPECT_EQ(Screen::qualityLevel(), 0);
    // Installing no backend also restores the defaults, which undoes the 800 by 600 mode at 75 Hz
    // set above.
    Screen::SetBackend(nullptr);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
}

struct Listener : Component {
    // Must be set before a notification arrives, because the handlers use it without a null check.
    std::vector<std::string>* seen = nullptr;
    void OnApplicationPause(bool paused) override { seen->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen->push_back("quit"); }
};

TEST(ApplicationTest, QuitRequestAndNotificationsReachTheWorld) {
    Application::NotifyPause(true);  // no world: nothing to tell
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::IsQuitRequested());

    TempFolder tmp;
    DataFolder::SetRoot(tmp.path());
    EXPECT_EQ(Application::persistentDataPath(), tmp.path());
    DataFolder::SetRoot("");

    // Declared outside the block so that it outlives the world and the listener that writes to it.
    std::vector<std::string> seen;
    {
        World world;
        Node::Create("n")->AddComponent<Listener>()->seen = &seen;
        world.Step(0.1f);
        Application::NotifyPause(true);
        Application::NotifyPause(false);
        Application::NotifyQuit();
    }
    // Checked after the world is destroyed, so an additional quit message sent during teardown
    // would fail here as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

}  // namespace
