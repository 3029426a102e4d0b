// The random player: its events survive the trip through a replay file, a
// replay comes out exactly as the run it recorded, seeded runs over both acts
// find no fault, and the kept replays of faults once found stay fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/monkey/MonkeyPlayer.h"

using namespace monkey;

namespace {

// Puts the counts of a run on one line. It is printed for the reader and also compared between a
// run and its replay, so a figure added here becomes part of what a replay must reproduce.
std::string Figures(const Outcome& o) {
    return "events " + std::to_string(o.played.events.size()) + ", restarts " + std::to_string(o.restarts) +
           ", saves read back " + std::to_string(o.savesChecked) + ", loads " + std::to_string(o.loadsChecked) +
           ", asked during a load " + std::to_string(o.askedDuringLoad) + ", desks rebuilt " +
           std::to_string(o.deskReloads) + ", act 1 minute " + std::to_string(o.highestMinute) + ", jam day " +
           std::to_string(o.highestJamDay);
}

TEST(MonkeyRecordingTest, EveryKindOfEventReadsBackFromItsLine) {
    // Values that a text line could easily lose: fractions, negative numbers, a key held with
    // another, and events with no numbers at all. The fractions are exact in binary, so the events
    // can be compared with == and need no tolerance.
    const Event events[] = {
        {Action::Click, 812.5f, 403.25f},
        {Action::Drag, 10, 20, -300.5f, 44, 4},
        {Action::Scroll, 700, 500, 0, -3},
        {Action::Key, 0, 0, 0, 0, 0, engine::Key::F9},
        {Action::Key, 0, 0, 0, 0, 0, engine::Key::PadRightShoulder},
        {Action::Key, 0, 0, 0, 0, 0, engine::Key::Tab, 0, 0, engine::Key::LeftControl},
        {Action::Wait, 0, 0, 0, 0, 37},
        {Action::SpendTime, 0, 0, 0, 0, 12},
        {Action::Save, 0, 0, 0, 0, -2},
        {Action::Load, 0, 0, 0, 0, 5},
        {Action::Quit},
        {Action::Pause, 0, 0, 0, 0, 1},
        {Action::SaveDuringLoad, 0, 0, 0, 0, -1, engine::Key::None, 3, 7},
        {Action::NewGameDuringLoad, 0, 0, 0, 0, 5, engine::Key::None, 2, 0},
        {Action::Reload},
    };
    Recording r;
    // The largest 64-bit unsigned value, which a reader going through a signed or floating type
    // would not bring back.
    r.seed = 18446744073709551615ull;
    r.events.assign(std::begin(events), std::end(events));
    std::string error;
    const auto back = ReadRecording(WriteRecording(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->events, r.events);
}

TEST(MonkeyRecordingTest, ADamagedFileIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no \"nightjam-monkey 1 seed N\" line"},
        {"click 1 2\n", "line 1: expected \"nightjam-monkey 1 seed N\""},
        {"nightjam-monkey 1 seed 4\nclick 1\n", "line 2: not an event: click 1"},
        {"nightjam-monkey 1 seed 4\n# a note\nwait -3\n", "line 3: not an event: wait -3"},
        {"nightjam-monkey 1 seed 4\nkey NoSuchKey\n", "line 2: not an event: key NoSuchKey"},
        {"nightjam-monkey 1 seed 4\nkey Tab NoSuchKey\n", "line 2: not an event: key Tab NoSuchKey"},
        {"nightjam-monkey 1 seed 4\nclick nan 3\n", "line 2: not an event: click nan 3"},
        {"nightjam-monkey 1 seed 4\ndrag 1 2 3 4 0\n", "line 2: not an event: drag 1 2 3 4 0"},
        {"nightjam-monkey 1 seed 4\nloadsave 1 2\n", "line 2: not an event: loadsave 1 2"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left from the one before cannot match by
        // chance.
        std::string error;
        EXPECT_FALSE(ReadRecording(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(MonkeyPlayTest, AReplayPlaysTheRunItRecordedExactly) {
    Options options;
    options.seed = 77;
    options.events = 400;
    // Set the same way in both runs, so that they are compared under equal conditions.
    options.finalLoadCheck = false;
    const Outcome run = Play(options);
    ASSERT_TRUE(run.ok) << run.fault;
    std::string error;
    // The replay goes through the text form rather than the events in memory, so anything rounded
    // or dropped in writing would show up as a different run.
    const auto recording = ReadRecording(WriteRecording(run.played), &error);
    ASSERT_TRUE(recording) << error;
    Options again;
    again.seed = recording->seed;
    // Only a pointer is handed over: the recording has to stay alive until Play returns.
    again.replay = &recording->events;
    again.finalLoadCheck = false;
    const Outcome replay = Play(again);
    ASSERT_TRUE(replay.ok) << replay.fault;
    EXPECT_EQ(replay.finalState, run.finalState);
    EXPECT_EQ(Figures(replay), Figures(run));
}

// Seeded runs through the title, both acts, saves, loads and restarts (these
// seeds went deep into the jam when they were picked; any seed must pass).
class MonkeySeedTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeySeedTest, FindsNoFault) {
    Options options;
    options.seed = static_cast<std::uint64_t>(GetParam());
    options.events = 1500;
    const Outcome o = Play(options);
    std::cout << "[monkey] seed " << options.seed << ": " << Figures(o) << "\n";
    // A failure prints the whole recording, in the same format the kept replays are read from, so
    // the run can be played again from the test's output.
    EXPECT_TRUE(o.ok) << "seed " << options.seed << " after event " << o.failedEvent + 1 << ": " << o.fault
                      << "\nreplay:\n"
                      << WriteRecording(o.played);
}

// The test names end in the position within this list, 0 to 3, not in the seed; the seed is in the
// printed line.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeedTest, ::testing::Values(77, 96, 121, 142));

// What a kept replay's "# reaches:" line says it goes through, and whether the run did.
std::string MissedReaches(std::string_view text, const Outcome& o) {
    std::string missed;
    const std::string_view tag = "# reaches:";
    // A replay without the tag promises nothing, so nothing can be missing. Only the first such
    // line is read.
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos) return missed;
    std::string_view rest = text.substr(at + tag.size());
    // Ends at the line break. If the tag is on the last line and no break follows, find gives npos
    // and the whole rest is kept.
    rest = rest.substr(0, rest.find('\n'));
    std::istringstream words{std::string(rest)};
    for (std::string w; words >> w;) {
        // A word not listed here counts as missed, so a misspelt goal fails the test instead of
        // passing unnoticed. For "act2 savs" in a run that got to act 2, the result is " savs".
        const bool reached = w == "act2"                ? o.actTwoEntries > 0
                             : w == "saves"             ? o.savesChecked > 0
                             : w == "asked-during-load" ? o.askedDuringLoad > 0
                             : w == "desk-rebuilt"      ? o.deskReloads > 0
                                                        : false;
        if (!reached) missed += " " + w;
    }
    return missed;
}

// Each file under replays/ is a run kept for what it goes through (a fault once
// found, or a path worth walking every time); it must play through clean and
// still get where its "# reaches:" line says.
TEST(MonkeyReplayTest, KeptReplaysPlayWithoutAFault) {
    const std::filesystem::path folder = std::filesystem::path(NIGHTJAM_SOURCE_DIR) / "tests/monkey/replays";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Other files may lie in the folder beside the replays.
        if (entry.path().extension() != ".events") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto recording = ReadRecording(text, &error);
        // An unreadable file ends the test here, while a fault during play or a missed goal is
        // noted and the next replay still runs.
        ASSERT_TRUE(recording) << entry.path() << ": " << error;
        Options options;
        options.seed = recording->seed;
        options.replay = &recording->events;
        const Outcome o = Play(options);
        ++played;
        std::cout << "[monkey] " << entry.path().filename().string() << ": " << Figures(o) << "\n";
        EXPECT_TRUE(o.ok) << entry.path() << " after event " << o.failedEvent + 1 << ": " << o.fault;
        EXPECT_EQ(MissedReaches(text, o), "") << entry.path()
                                              << " no longer gets there (the screens moved under its clicks?): "
                                                 "record a new one as the README says";
    }
    // An empty folder would otherwise pass without a single replay played.
    EXPECT_GT(played, 0);
}

}  // namespace
