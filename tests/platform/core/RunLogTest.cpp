// The log file of the last runs: what a player sends, so it must hold the
// runs before the one that went wrong and never grow without end.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

using engine::Log;
namespace fs = std::filesystem;

namespace {

class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the path has to sit in a writable string,
        // and folder may only be copied from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "nightjam-runlog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Nothing creates state/nightjam beforehand, so opening the log also has to create the
        // missing parent folders.
        file = (fs::path(folder) / "state/nightjam/nightjam.log").string();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Log::SetLogFile("");
        Log::SetConsoleEnabled(true);
        fs::remove_all(folder);
    }
    std::string Text() const {
        std::ifstream in(file, std::ios::binary);
        std::string s;
        // With NUL as the delimiter, getline takes the whole file, newlines included. A file that
        // cannot be opened gives an empty string.
        std::getline(in, s, '\0');
        return s;
    }
    std::string folder, file;
};

TEST_F(RunLogTest, KeepsTheLastRunsEachUnderItsTitle) {
    // Four runs against a limit of three: opening run 4 drops run 1, and runs 2 to 4 stay in
    // order.
    for (int run = 1; run <= 4; ++run) {
        ASSERT_TRUE(Log::OpenRunLog(file, "run " + std::to_string(run), 3));
        Log::Info("line of run {}", run);
        Log::Error("错误 {}", run);
    }
    Log::SetLogFile("");
    EXPECT_EQ(Text(),
              "=== run 2 ===\n[info] line of run 2\n[error] 错误 2\n"
              "=== run 3 ===\n[info] line of run 3\n[error] 错误 3\n"
              "=== run 4 ===\n[info] line of run 4\n[error] 错误 4\n");
}

TEST_F(RunLogTest, ARunThatLogsWithoutEndStopsAtItsShare) {
    ASSERT_TRUE(Log::OpenRunLog(file, "first", 3, 1000));
    // At 29 bytes or more a line this is over 290 KB, far past the 1000 given as the limit.
    for (int i = 0; i < 10000; ++i) Log::Warning("the same fault again, frame {}", i);
    ASSERT_TRUE(Log::OpenRunLog(file, "second", 3, 1000));
    Log::Info("the next run still logs");
    Log::SetLogFile("");
    const std::string text = Text();
    EXPECT_LT(text.size(), 1400u);
    // Finding frame 0 shows that a full run keeps its beginning, where the fault first appeared.
    EXPECT_NE(text.find("frame 0\n"), std::string::npos);
    EXPECT_NE(text.find("this run's log is full"), std::string::npos);
    EXPECT_NE(text.find("=== second ===\n[info] the next run still logs\n"), std::string::npos);
}

TEST_F(RunLogTest, AHugeFileLeftBySomethingElseIsCutToWholeRuns) {
    fs::create_directories(fs::path(file).parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        // By count alone the x's, "old" and "new" would fit the limit of three, so it is their
        // size that drops the x's.
        out << std::string(5'000'000, 'x') << "\n=== old ===\n[info] kept\n";
    }
    ASSERT_TRUE(Log::OpenRunLog(file, "new", 3, 1000));
    Log::SetLogFile("");
    EXPECT_EQ(Text(), "=== old ===\n[info] kept\n=== new ===\n");
}

TEST(RunLogSplit, TextBeforeTheFirstTitleIsARunOfItsOwn) {
    const auto runs = Log::Runs("stray\n=== a ===\nx\n=== b ===\n");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], "stray\n");
    EXPECT_EQ(runs[1], "=== a ===\nx\n");
    // A title with no lines under it still counts as a run.
    EXPECT_EQ(runs[2], "=== b ===\n");
    EXPECT_TRUE(Log::Runs("").empty());
}

}  // namespace
