// What a player reads when the game cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/StartupErrors.h"
#include "platform/io/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The check runs twice: on the shipped folder, where the list must be empty, and on a copy with
// two files deleted and a third replaced by a folder. The damage is done in a temporary copy, so
// the source tree stays as it is for the other tests.
TEST(StartupErrors, TheShippedContentIsWholeAndACopyMissingATableIsNot) {
    const std::string shipped = std::string(NIGHTJAM_SOURCE_DIR) + "/content";
    EXPECT_TRUE(startup::MissingContent(shipped).empty());

    engine::TempFolder copy;
    fs::copy(shipped + "/Data", copy / "Data", fs::copy_options::recursive);
    fs::copy(shipped + "/Jam", copy / "Jam", fs::copy_options::recursive);
    fs::remove(copy / "Data/Chat/Messages.csv");
    fs::remove(copy / "Jam/Configs/TeammateConfig.json");
    // The file has to go first, because a folder cannot be created while a file holds its name. A
    // test for mere existence would accept the folder, so this entry proves that a regular file is
    // wanted.
    fs::remove(copy / "Data/Questions.csv");
    fs::create_directory(copy / "Data/Questions.csv");  // a folder in the file's place
    const auto missing = startup::MissingContent(copy.path());
    // The whole list is compared, so the order counts, and so does the absence of anything else:
    // only Data and Jam were copied, and nothing outside them may be reported.
    EXPECT_EQ(missing, (std::vector<std::string>{"Data/Chat/Messages.csv", "Data/Questions.csv",
                                                 "Jam/Configs/TeammateConfig.json"}));
    const std::string message =
        startup::ContentMessage(copy.path(), missing, "/home/li/.local/state/nightjam/nightjam.log");
    EXPECT_NE(message.find(copy.path()), std::string::npos);
    EXPECT_NE(message.find("Data/Chat/Messages.csv"), std::string::npos);
    EXPECT_NE(message.find("apt-get install --reinstall nightjam"), std::string::npos);
    EXPECT_NE(message.find("/home/li/.local/state/nightjam/nightjam.log"), std::string::npos);
}

TEST(StartupErrors, EachFailureSaysWhatToDoInBothLanguages) {
    struct Case {
        const char* error;  // as the window's start-up reports it
        startup::Failure kind;
        const char* advice;
    };
    // The two display errors share a kind but look for different advice, one Chinese and one
    // English, so together they show that the message carries both languages. The last error fits
    // no known kind, and its own text must then reach the player.
    const Case cases[] = {
        {"No font with Chinese characters was found. Install one: sudo apt-get install fonts-wqy-microhei "
         "(or fonts-noto-cjk)",
         startup::Failure::Font, "sudo apt-get install fonts-wqy-microhei"},
        {"no display: neither DISPLAY nor WAYLAND_DISPLAY names one that answers", startup::Failure::Display,
         "X11 或 Wayland"},
        {"the display cannot be opened: x11 not available", startup::Failure::Display, "graphical desktop"},
        {"the scene Title is missing from the build", startup::Failure::Other, "the scene Title is missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startup::Classify(c.error), c.kind) << c.error;
        // An empty log path must leave out the line about the log altogether.
        const std::string message = startup::PlayerMessage(startup::Classify(c.error), c.error, "");
        EXPECT_NE(message.find(c.advice), std::string::npos) << message;
        EXPECT_EQ(message.find("详细记录"), std::string::npos) << "no log to point at";
    }
}

}  // namespace
