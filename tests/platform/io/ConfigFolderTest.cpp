// The settings folder beside the data folder, and the one move of a file
// that earlier versions kept among the saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/ConfigFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"

using engine::ConfigFolder;
using engine::DataFolder;
namespace fs = std::filesystem;

namespace {

class ConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetRoot(tmp / "data");
        ConfigFolder::SetRoot(tmp / "config");
    }
    void TearDown() override {
        ConfigFolder::SetRoot("");
        DataFolder::SetRoot("");
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string s;
        std::getline(in, s, '\0');
        return s;
    }
    fs::path Old() const { return fs::path(tmp / "data") / "prefs.json"; }
    fs::path New() const { return fs::path(tmp / "config") / "prefs.json"; }
    engine::TempFolder tmp;
};

TEST_F(ConfigFolderTest, UnsetItIsTheDataFolder) {
    ConfigFolder::SetRoot("");
    EXPECT_FALSE(ConfigFolder::Separate());
    ASSERT_TRUE(ConfigFolder::WriteText("prefs.json", "{}"));
    EXPECT_TRUE(DataFolder::Exists("prefs.json"));
    EXPECT_EQ(ConfigFolder::MoveFromDataFolder("prefs.json", 1000).value(), false);
    EXPECT_TRUE(fs::exists(Old()));
}

TEST_F(ConfigFolderTest, TheOldFileMovesOnceAndIsGoneFromTheDataFolder) {
    ASSERT_TRUE(DataFolder::WriteText("prefs.json", "old"));
    const auto moved = ConfigFolder::MoveFromDataFolder("prefs.json", 1000);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved.value());
    EXPECT_EQ(Read(New()), "old");
    EXPECT_FALSE(fs::exists(Old()));
    // A later file in the old place (an older version run again) never replaces the settings here.
    ASSERT_TRUE(DataFolder::WriteText("prefs.json", "older version"));
    EXPECT_FALSE(ConfigFolder::MoveFromDataFolder("prefs.json", 1000).value());
    EXPECT_EQ(Read(New()), "old");
    EXPECT_EQ(Read(Old()), "older version");
}

TEST_F(ConfigFolderTest, AMoveCutShortAfterItsCopyIsFinishedNextTime) {
    ASSERT_TRUE(DataFolder::WriteText("prefs.json", "same"));
    ASSERT_TRUE(ConfigFolder::WriteText("prefs.json", "same"));
    EXPECT_FALSE(ConfigFolder::MoveFromDataFolder("prefs.json", 1000).value());
    EXPECT_FALSE(fs::exists(Old()));
    EXPECT_EQ(Read(New()), "same");
}

TEST_F(ConfigFolderTest, WhatIsNotAPlainSmallFileStaysWhereItIs) {
    // Too large to be ours: left for the reader to refuse, not copied.
    ASSERT_TRUE(DataFolder::WriteText("prefs.json", std::string(2000, 'x')));
    EXPECT_FALSE(ConfigFolder::MoveFromDataFolder("prefs.json", 1000).value());
    EXPECT_TRUE(fs::exists(Old()));
    EXPECT_FALSE(fs::exists(New()));
    // A link is never followed into the player's other files.
    fs::remove(Old());
    std::ofstream(tmp / "elsewhere") << "secret";
    fs::create_symlink(tmp / "elsewhere", Old());
    EXPECT_FALSE(ConfigFolder::MoveFromDataFolder("prefs.json", 1000).value());
    EXPECT_FALSE(fs::exists(fs::symlink_status(New())));
    EXPECT_EQ(Read(tmp / "elsewhere"), "secret");
}

TEST_F(ConfigFolderTest, AWriteRecreatesAFolderRemovedMeanwhile) {
    fs::remove_all(tmp / "config");
    ASSERT_TRUE(ConfigFolder::WriteText("prefs.json", "new"));
    EXPECT_EQ(Read(New()), "new");
    EXPECT_EQ(ConfigFolder::ReadText("prefs.json").value(), "new");
    EXPECT_EQ(ConfigFolder::Length("prefs.json").value(), 3u);
    // Paths stay inside the folder.
    EXPECT_FALSE(ConfigFolder::WriteText("../escape.json", "x"));
    EXPECT_FALSE(fs::exists(tmp / "escape.json"));
}

}  // namespace
