// The settings screen is built from the settings list: every entry has its control, and every
// button shows what its entry says and keeps what a click chose.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestHost.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"
#include "shell/Preferences.h"

namespace {

TEST(SettingsPanel, EverySettingHasItsControlAndEveryClickIsKept) {
    engine::TestHost host;
    scenes::RegisterAll();
    Preferences::Current() = Preferences{};
    ASSERT_TRUE(host.LoadScene(scenes::kTitle));
    host.StepSeconds(1);
    ASSERT_TRUE(host.Click("Canvas/Settings"));
    const std::string body = "Menus/Settings/Body/";
    for (const Setting& s : Preferences::Settings()) {
        SCOPED_TRACE(s.name);
        if (s.control == Setting::Control::Volume) {
            EXPECT_EQ(host.Label(body + s.name + "Caption"), s.caption);
            EXPECT_TRUE(host.IsShown(body + s.name + "Volume"));
            continue;
        }
        const std::string before = host.Label(body + s.name);
        ASSERT_TRUE(host.Click(body + s.name));
        EXPECT_EQ(host.Label(body + s.name), s.Text(Preferences::Current()));
        if (s.control != Setting::Control::Button) {
            EXPECT_NE(host.Label(body + s.name), before) << "a click with no answer";
        }
        const Preferences kept = Preferences::Load();
        for (const Setting::Field& f : s.fields)
            EXPECT_EQ(Setting::Get(kept, f.member), Setting::Get(Preferences::Current(), f.member)) << f.key;
    }
    Preferences{}.ApplySoundAndText();
}

}  // namespace
