// The desktop's folders as xdg-user-dir and the XDG base directories name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/io/TempFolder.h"
#include "platform/io/UserFolders.h"

using engine::UserFolders;
namespace fs = std::filesystem;

namespace {

// Checks how UserFolders works out the config, state and pictures folders. Each lookup takes a
// callable, built here over a fixed map, in place of the process's own variables; it gives nullopt
// for a missing name, so an unset variable stays distinct from one set to an empty string. The
// first two tests pass in strings alone. The last works on disk in a temporary folder and changes
// its files between checks, so its steps depend on their order.
UserFolders::Environment Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(UserFolders, BaseFoldersFollowTheVariablesAndIgnoreRelativeOnes) {
    EXPECT_EQ(UserFolders::ConfigHome(Env({{"HOME", "/home/li"}})), "/home/li/.config");
    EXPECT_EQ(UserFolders::StateHome(Env({{"HOME", "/home/li"}})), "/home/li/.local/state");
    EXPECT_EQ(UserFolders::ConfigHome(Env({{"HOME", "/home/li"}, {"XDG_CONFIG_HOME", "/cfg"}})), "/cfg");
    EXPECT_EQ(UserFolders::StateHome(Env({{"HOME", "/home/li"}, {"XDG_STATE_HOME", "/st"}})), "/st");
    // The standard: a relative path is invalid and ignored; an empty one is unset.
    EXPECT_EQ(UserFolders::ConfigHome(Env({{"HOME", "/home/li"}, {"XDG_CONFIG_HOME", "cfg"}})), "/home/li/.config");
    // The empty value arrives as a present string, not as nullopt, so a check for absence alone
    // would not reach the default.
    EXPECT_EQ(UserFolders::StateHome(Env({{"HOME", "/home/li"}, {"XDG_STATE_HOME", ""}})), "/home/li/.local/state");
    // With no HOME there is nothing to build the default on, so the result is empty rather than
    // "/.config"; a relative HOME ends the same way.
    EXPECT_EQ(UserFolders::ConfigHome(Env({})), "");
    EXPECT_EQ(UserFolders::StateHome(Env({{"HOME", "relative"}})), "");
}

// UserDir gets the file's text, the bare key "PICTURES" and the home; nullopt means that no line
// gave a usable path.
TEST(UserFolders, UserDirReadsOnlyTheFilesOwnForm) {
    struct Case {
        const char* what;
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"under the home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/li/Pictures"},
        {"absolute, spaces around", "  XDG_PICTURES_DIR = \"/data/图片\"\n", "/data/图片"},
        {"the home itself", "XDG_PICTURES_DIR=\"$HOME/\"", "/home/li/"},
        {"escaped quote and backslash", R"(XDG_PICTURES_DIR="$HOME/a\"b\\c")", "/home/li/a\"b\\c"},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/li/B"},
        {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n# XDG_PICTURES_DIR=\"$HOME/P\"\n", std::nullopt},
        // Nothing a shell would do is done: no other variable, no command, no relative path.
        {"another variable", "XDG_PICTURES_DIR=\"$USER/Pictures\"", std::nullopt},
        {"a command", "XDG_PICTURES_DIR=\"$(rm -rf ~)\"", std::nullopt},
        {"relative", "XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
        {"unclosed", "XDG_PICTURES_DIR=\"$HOME/Pictures", std::nullopt},
        {"$HOME glued to a name", "XDG_PICTURES_DIR=\"$HOMEPictures\"", std::nullopt},
        {"a longer name", "XDG_PICTURES_DIRS=\"$HOME/P\"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(UserFolders::UserDir(c.text, "PICTURES", "/home/li"), c.expected) << c.what;
}

TEST(UserFolders, PicturesIsAnExistingFolderOtherThanTheHome) {
    engine::TempFolder tmp;
    const std::string home = tmp.path();
    fs::create_directories(tmp / ".config");
    // Truncating makes each call replace the whole file, and the temporary stream closes at the
    // end of its statement, so the text is written out before the next lookup.
    const auto write = [&](const std::string& text) {
        std::ofstream(tmp / ".config/user-dirs.dirs", std::ios::trunc) << text;
    };
    const auto env = Env({{"HOME", home}});

    EXPECT_EQ(UserFolders::Pictures(env), "") << "no file, no variable: the home, which is no pictures folder";
    write("XDG_PICTURES_DIR=\"$HOME/图片\"\n");
    EXPECT_EQ(UserFolders::Pictures(env), "") << "named but not there";
    fs::create_directories(tmp / "图片");
    EXPECT_EQ(UserFolders::Pictures(env), tmp / "图片");
    write("XDG_PICTURES_DIR=\"$HOME/\"\n");
    // The 图片 folder still exists, so the empty result comes from the entry naming the home itself.
    EXPECT_EQ(UserFolders::Pictures(env), "") << "switched off";
    // Without the file's word the variable counts, as xdg-user-dir has it.
    write("");
    EXPECT_EQ(UserFolders::Pictures(Env({{"HOME", home}, {"XDG_PICTURES_DIR", tmp / "图片"}})), tmp / "图片");
    // The file is looked for in XDG_CONFIG_HOME.
    fs::create_directories(tmp / "cfg");
    // The file in .config is still empty and no XDG_PICTURES_DIR is passed, so only this file can
    // name 图片; its $HOME still expands to the home, not to cfg.
    std::ofstream(tmp / "cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/图片\"\n";
    EXPECT_EQ(UserFolders::Pictures(Env({{"HOME", home}, {"XDG_CONFIG_HOME", tmp / "cfg"}})), tmp / "图片");
}

}  // namespace
