// The preferences live in the settings folder; a player coming from an
// earlier version keeps the settings that version wrote among the saves.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/io/ConfigFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"
#include "shell/Preferences.h"

using engine::ConfigFolder;
using engine::DataFolder;

namespace {

class PreferencesFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigFolder::SetRoot(config.path()); }
    void TearDown() override { ConfigFolder::SetRoot(""); }
    static std::string Volume(float v) {
        Preferences p;
        p.musicVolume = v;
        return engine::Json::Write(p, true);
    }
    engine::TestHost host;
    engine::TempFolder config;
};

TEST_F(PreferencesFolderTest, SettingsOfTheOldPlaceAreReadAndMovedOnce) {
    ASSERT_TRUE(DataFolder::WriteText(Preferences::kFileName, Volume(0.3f)));
    EXPECT_FLOAT_EQ(Preferences::Load().musicVolume, 0.3f);
    EXPECT_TRUE(ConfigFolder::Exists(Preferences::kFileName));
    EXPECT_FALSE(DataFolder::EntryExists(Preferences::kFileName));
    EXPECT_TRUE(host.log().Contains("偏好设置已移到 " + ConfigFolder::FullPath(Preferences::kFileName)));

    Preferences p = Preferences::Load();
    p.musicVolume = 0.6f;
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(DataFolder::EntryExists(Preferences::kFileName)) << "saved in the settings folder only";
    EXPECT_FLOAT_EQ(Preferences::Load().musicVolume, 0.6f);
}

TEST_F(PreferencesFolderTest, ASettingsFolderThatCannotBeWrittenStillGivesTheOldSettings) {
    ASSERT_TRUE(DataFolder::WriteText(Preferences::kFileName, Volume(0.3f)));
    // A file where the folder should be: no folder can be made there, not even by root.
    std::ofstream(config / "taken") << "x";
    ConfigFolder::SetRoot(config / "taken/nightjam");
    EXPECT_FLOAT_EQ(Preferences::Load().musicVolume, 0.3f);
    EXPECT_TRUE(DataFolder::Exists(Preferences::kFileName)) << "never removed before it is safe elsewhere";
    EXPECT_TRUE(host.log().ContainsSubstring("偏好设置无法移到设置文件夹"));
}

}  // namespace
