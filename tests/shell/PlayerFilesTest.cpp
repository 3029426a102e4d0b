// The player's own files (preferences, profile) as a damaged disk or a curious
// player may leave them: the game always starts, and keeps what can be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/io/DataFolder.h"
#include "platform/testing/TestHost.h"
#include "shell/PlayerProfile.h"
#include "shell/Preferences.h"

using engine::DataFolder;

namespace {

namespace fs = std::filesystem;

// How the file is put in place: its text, or something else under its name.
enum class Kind { Text, Folder, LinkToFile, LinkToDevice, DanglingLink, Huge };

// One row of the table. The same text is loaded twice, as preferences and, with one key renamed,
// as the profile, so each row carries the expected result of both loads.
struct PlayerFileCase {
    // Doubles as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores, as googletest demands.
    const char* what;
    Kind kind;
    std::string text;
    // Preferences expected (musicVolume, muted, textSpeed, fullscreen).
    float music;
    bool muted;
    float speed;
    bool fullscreen;
    // The profile written from the same text with the key renamed.
    std::vector<std::string> earned;
};

// googletest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const PlayerFileCase& c, std::ostream* os) {
    *os << c.what;
}

const Preferences kDefault{};

class PlayerFilesTest : public ::testing::TestWithParam<PlayerFileCase> {
protected:
    // Runs twice in a test, for the preferences and then for the profile. A failed ASSERT leaves
    // only this function, so the test body still goes on.
    void Place(const char* name, const std::string& text) {
        const PlayerFileCase& c = GetParam();
        const fs::path file = fs::path(host.dataFolder()) / name;
        const fs::path aside = fs::path(host.dataFolder()) / "elsewhere.json";
        switch (c.kind) {
            case Kind::Text:
                ASSERT_TRUE(DataFolder::WriteText(name, text));
                break;
            case Kind::Folder:
                fs::create_directory(file);
                break;
            case Kind::LinkToFile:
                ASSERT_TRUE(DataFolder::WriteText("elsewhere.json", text));
                // The target comes first, the link's own name second. Both calls share one target,
                // so the second call overwrites what the preferences link points at.
                fs::create_symlink(aside, file);
                break;
            case Kind::LinkToDevice:
                // Reading this device never reaches an end, so a loader that opened it and read to
                // the end would hang.
                fs::create_symlink("/dev/zero", file);
                break;
            case Kind::DanglingLink:
                // Nothing creates the target: the name is taken in the folder, yet following it
                // finds no file.
                fs::create_symlink(fs::path(host.dataFolder()) / "gone.json", file);
                break;
            case Kind::Huge:
                // Trailing blanks are legal JSON, so the text stays valid and only its size, over
                // 102400 bytes, can explain the defaults this row expects.
                ASSERT_TRUE(DataFolder::WriteText(name, text + std::string(std::size_t{100} * 1024, ' ')));
                break;
        }
    }
    engine::TestHost host;
};

TEST_P(PlayerFilesTest, TheGameStartsAndKeepsWhatCanBeRead) {
    const PlayerFileCase& c = GetParam();
    Place(Preferences::kFileName, c.text);
    const Preferences p = Preferences::Load();
    EXPECT_FLOAT_EQ(p.musicVolume, c.music);
    EXPECT_EQ(p.muted, c.muted);
    EXPECT_FLOAT_EQ(p.textSpeed, c.speed);
    EXPECT_EQ(p.fullscreen, c.fullscreen);
    // No row's text names this setting, so damage to its neighbours must leave it at the default.
    EXPECT_FLOAT_EQ(p.sfxVolume, kDefault.sfxVolume);

    std::string profileText = c.text;
    // Eight is the length of the key with both its quotes. Searching from the start again still
    // ends, because the longer key does not contain the quoted short one.
    for (std::size_t at = profileText.find("\"earned\""); at != std::string::npos; at = profileText.find("\"earned\""))
        profileText.replace(at, 8, "\"earnedAchievements\"");
    Place(PlayerProfile::kFileName, profileText);
    EXPECT_EQ(PlayerProfile::Load().earnedAchievements, c.earned);

    // Changing a setting afterwards writes a good file, never through a link into another file.
    Preferences changed = p;
    // Flipped from what was loaded, so the reload below cannot pass by reading the old value.
    changed.muted = !p.muted;
    const bool saved = changed.Save();
    // Only a folder under the file's name may make saving fail; links and the oversized file have
    // to give way to the new one.
    EXPECT_EQ(saved, c.kind != Kind::Folder);
    if (saved) {
        // is_symlink looks at the name itself, not its target, so this proves that the link was
        // replaced by the save.
        EXPECT_FALSE(fs::is_symlink(fs::path(host.dataFolder()) / Preferences::kFileName));
        EXPECT_EQ(Preferences::Load().muted, !p.muted);
    }
    if (c.kind == Kind::LinkToFile) {
        auto aside = DataFolder::ReadText("elsewhere.json");
        ASSERT_TRUE(aside);
        // The profile's text, not the preferences' one, since the second Place wrote this file
        // last.
        EXPECT_EQ(aside.value(), profileText);
    }
}

// Every setting here differs from its default (0.8, false, 1.0, false), so a row that expects
// defaults from this text shows that the file was ignored as a whole.
const std::string kGood =
    R"({"musicVolume": 0.3, "muted": true, "textSpeed": 2.0, "fullscreen": true, "earned": ["main_god", "ad_watcher"]})";

// Values are recovered one by one. CutShort keeps "main_god" but drops the unclosed "ad_wat"; in
// CutInsideANumber the 0.3 at the very end might have had more digits, so 0.8 stands. Out of range
// values are clamped, -4 to 0 and 1e30 to 4, while a wrong type gives the default. Empty and
// repeated achievements are dropped. Binary passes its length, 21, because the zero byte inside
// would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Damage, PlayerFilesTest,
    ::testing::Values(
        PlayerFileCase{"Intact", Kind::Text, kGood, 0.3f, true, 2.0f, true, {"main_god", "ad_watcher"}},
        PlayerFileCase{"Empty", Kind::Text, "", 0.8f, false, 1.0f, false, {}},
        PlayerFileCase{"CutShort",
                       Kind::Text,
                       R"({"musicVolume": 0.3, "muted": true, "earned": ["main_god", "ad_wat)",
                       0.3f,
                       true,
                       1.0f,
                       false,
                       {"main_god"}},
        PlayerFileCase{
            "CutInsideANumber", Kind::Text, R"({"muted": true, "musicVolume": 0.3)", 0.8f, true, 1.0f, false, {}},
        PlayerFileCase{"AFlippedBit",
                       Kind::Text,
                       R"({"musicVolume": 0.3, "muted": trve, "textSpeed": 2.0, "earned": ["main_god", "ad_watcher"]})",
                       0.3f,
                       false,
                       2.0f,
                       false,
                       {"main_god", "ad_watcher"}},
        PlayerFileCase{"AFlippedBitInAKey",
                       Kind::Text,
                       R"({"musicVolumf": 0.3, "muted": true, "earned": ["main_god"]})",
                       0.8f,
                       true,
                       1.0f,
                       false,
                       {"main_god"}},
        PlayerFileCase{
            "WrongTypes",
            Kind::Text,
            R"({"musicVolume": "loud", "muted": 1, "textSpeed": 2, "fullscreen": true, "earned": ["main_god", 7, null]})",
            0.8f,
            false,
            2.0f,
            true,
            {"main_god"}},
        PlayerFileCase{"OutOfRange",
                       Kind::Text,
                       R"({"musicVolume": -4, "textSpeed": 1e30, "earned": ["", "main_god", "main_god"]})",
                       0.0f,
                       false,
                       4.0f,
                       false,
                       {"main_god"}},
        PlayerFileCase{"NotAnObject", Kind::Text, R"([0.3, true])", 0.8f, false, 1.0f, false, {}},
        PlayerFileCase{"Binary",
                       Kind::Text,
                       std::string("\x1f\x8b\x08\0\xff\xfe{\"muted\": true,", 21),
                       0.8f,
                       true,
                       1.0f,
                       false,
                       {}},
        PlayerFileCase{"AFolder", Kind::Folder, "", 0.8f, false, 1.0f, false, {}},
        // A link is never followed, not even to a good file: whatever it points at stays untouched.
        PlayerFileCase{"ALinkToAGoodFile", Kind::LinkToFile, kGood, 0.8f, false, 1.0f, false, {}},
        PlayerFileCase{"ALinkToADevice", Kind::LinkToDevice, "", 0.8f, false, 1.0f, false, {}},
        PlayerFileCase{"ADanglingLink", Kind::DanglingLink, "", 0.8f, false, 1.0f, false, {}},
        PlayerFileCase{"Huge", Kind::Huge, kGood, 0.8f, false, 1.0f, false, {}}),
    [](const ::testing::TestParamInfo<PlayerFileCase>& p) { return std::string(p.param.what); });

}  // namespace
