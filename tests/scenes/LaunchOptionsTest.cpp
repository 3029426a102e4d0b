// The game's command line, and starting act 1 at a later minute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/Scenes.h"
#include "shell/StartAtMinute.h"
#include "shell/TimeManager.h"
#include "story/EventManager.h"

using scenes::LaunchOptions;

namespace {

engine::Result<LaunchOptions> Parse(std::vector<std::string> words) {
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    return LaunchOptions::Parse(args);
}

TEST(LaunchOptionsTest, ReadsEachOptionAndRefusesBadValuesWithOneLine) {
    engine::TempFolder folder;
    const auto ok = Parse({"--content", folder.path(), "--start-minute=45", "--help"});
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok.value().contentFolder, folder.path());
    EXPECT_EQ(ok.value().startMinute, 45);
    EXPECT_TRUE(ok.value().help);
    EXPECT_FALSE(Parse({}).value().startMinute.has_value());

    const struct {
        std::vector<std::string> args;
        const char* part;
    } bad[] = {
        {{"--start-minute", "-5"}, "'-5'"},
        {{"--start-minute", "12abc"}, "'12abc'"},
        {{"--start-minute", "99999"}, "0 to 2880"},
        {{"--start-minute"}, "needs a number"},
        {{"--content", folder / "missing"}, "is not a folder"},
        {{"--content="}, "needs a folder"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const auto& b : bad) {
        const auto r = Parse(b.args);
        ASSERT_FALSE(r) << b.args[0];
        EXPECT_NE(r.error().find(b.part), std::string::npos) << r.error();
        EXPECT_EQ(r.error().find('\n'), std::string::npos);
    }
    EXPECT_NE(std::string(LaunchOptions::HelpText()).find("--start-minute N"), std::string::npos);
}

TEST(LaunchOptionsTest, StartingAtAMinuteFiresEverythingDueBeforeIt) {
    scenes::RegisterAll();
    engine::TestHost host;
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    engine::Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = 45;
    host.Step(3);
    EXPECT_EQ(TimeManager::Instance()->currentMinutes, 45.0f);
    EXPECT_EQ(host.Label("Canvas/Taskbar/Clock"), "1Day  22:45");
    EXPECT_TRUE(EventManager::Instance()->IsEventCompleted("magic_girl")) << "the story event at minute 30 fired";
    host.StepSeconds(2);
    EXPECT_NE(host.Label("Canvas/WorkLogWindow/Body/Question"), "");
}

}  // namespace
