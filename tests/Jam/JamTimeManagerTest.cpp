/*
 * Checks a game clock that turns accumulated minutes into a day and a time of day and reports
 * changes through four notifications. The main fixture writes these into one trace in order of
 * arrival, so a test clears the trace, makes a call and compares the whole sequence. Round starts,
 * added time, jumps, resets and loads differ in what they raise and in their order, and the tests
 * pin those differences. The second fixture leaves building to each test, which sets day length,
 * start hour or the time record in the build callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jam/JamTimeManager.h"
#include "JamFixture.h"
#include "platform/ui/Text.h"

using namespace Jam;
using engine::LogLevel;

namespace {

class JamTimeManagerTest : public jamtest::JamFixture {
protected:
    void SetUp() override {
        // The callback runs before the clock announces its starting time, so the label is attached
        // and the first notification is already in the trace when a test begins.
        Build({.player = false, .team = false, .project = false, .clock = true, .actOneClock = true}, [this] {
            label = engine::Node::Create("Clock")->AddComponent<engine::Text>();
            clock->timeDisplayText = label;
            Listen();
        });
    }
    // One list takes all four notifications, told apart by prefix, because the tests compare the
    // order between them as well as their content.
    void Listen() {
        clock->OnTimeChanged.Add([this](const std::string& t) { trace.push_back("time " + t); });
        clock->OnMinutePassed.Add([this](const std::string& t) { trace.push_back("minute " + t); });
        clock->OnScheduledEvent.Add([this](const std::string& n) { trace.push_back("point " + n); });
        clock->OnDayPassed.Add([this](int d) { trace.push_back("day " + std::to_string(d)); });
    }
    // The names of the time points from the first up to and including `last`.
    static std::vector<std::string> Points(int last) {
        std::vector<std::string> names;
        for (int m : JamTimeManager::keyTimePoints)
            if (m <= last) names.push_back("point " + JamTimeManager::GetEventNameByTime(m));
        return names;
    }
    engine::Text* label = nullptr;
    std::vector<std::string> trace;
};

TEST_F(JamTimeManagerTest, AFreshClockStandsAtTheFirstEvening) {
    EXPECT_EQ(trace, std::vector<std::string>{"time 1Day  22:00"});
    EXPECT_EQ(label->text(), "1Day  22:00");
    EXPECT_EQ(clock->GetCurrentDay(), 1);
    EXPECT_EQ(clock->timeData->triggeredTimePoints.size(), 16u);
    EXPECT_TRUE(host.log().Contains("JamTimeManager reset to start."));
    EXPECT_TRUE(host.log().Contains("JamTimeManager awake. Current time: 1Day  22:00"));
}

TEST_F(JamTimeManagerTest, ARoundStartSetsTheDayFiresItsPointsAgainAndMovesTheActOneClock) {
    trace.clear();
    // Round n starts at (n - 1) * 120 minutes: round 2 at 120, round 24 at 23 * 120 = 2760. The 13
    // points up to minute 115 come before the time notification.
    clock->SetRoundStartTime(2);
    std::vector<std::string> expected = Points(115);
    ASSERT_EQ(expected.size(), 13u);
    expected.push_back("time 2Day  22:00");
    EXPECT_EQ(trace, expected) << "no day notification from a round start";
    EXPECT_EQ(clock->GetCurrentMinutes(), 120.0f);
    EXPECT_EQ(clock->GetCurrentDay(), 2);
    EXPECT_EQ(label->text(), "2Day  22:00");
    EXPECT_EQ(actOneClock->GetCurrentTimeInMinutes(), 120.0f);
    EXPECT_EQ(actOneClock->GetCurrentDay(), 2);
    EXPECT_TRUE(host.log().Contains("Round start time set to round 2, minutes = 120"));
    EXPECT_TRUE(host.log().Contains("Scheduled event triggered: 团队管理理念之争 at 1Day  23:55"));

    trace.clear();
    clock->SetRoundStartTime(3);
    // Minute 240 lies past all the points. Those fired for round 2 fire again, so a round start
    // clears the flags first.
    EXPECT_EQ(trace.size(), 17u) << "all 16 points and the time";
    clock->SetRoundStartTime(24);
    EXPECT_EQ(clock->GetFormattedTime(), "24Day  22:00");
    EXPECT_EQ(actOneClock->GetCurrentTimeInMinutes(), 2760.0f);
}

TEST_F(JamTimeManagerTest, AddTimeRaisesTheDayOnceThenTimeMinuteAndPoints) {
    trace.clear();
    clock->AddTime(0);
    clock->AddTime(-4);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(host.log().Texts(LogLevel::Warning),
              (std::vector<std::string>{"AddTime called with non-positive value: 0",
                                        "AddTime called with non-positive value: -4"}));

    // 130 minutes is one day of 120 plus 10, hence day 2 at 22:10. Unlike a round start, the
    // points come after the time here.
    clock->AddTime(130);
    std::vector<std::string> expected = {"day 2", "time 2Day  22:10", "minute 2Day  22:10"};
    const auto points = Points(125);
    ASSERT_EQ(points.size(), 14u);
    expected.insert(expected.end(), points.begin(), points.end());
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(host.log().Contains("Day passed: 1 → 2"));
    EXPECT_TRUE(host.log().Contains("Time added: 130 min, from 1Day  22:00 to 2Day  22:10"));
    EXPECT_EQ(clock->Get24HourTime(), "22:10");
    EXPECT_EQ(clock->GetTimeOfDayInMinutes(), 10);
    EXPECT_EQ(clock->GetFullDescription(), "2Day  22:10 (累计分钟: 130)");
    EXPECT_EQ(actOneClock->GetCurrentTimeInMinutes(), 0.0f) << "only round starts move act 1";
}

TEST_F(JamTimeManagerTest, JumpsClearAndRefireThePointsWithoutTimeNotifications) {
    clock->AddTime(20);
    trace.clear();
    // A negative target is ignored and the clock stays at minute 20.
    clock->JumpToTime(-1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(clock->GetCurrentMinutes(), 20.0f);

    // Both points had fired on the way to minute 20; going back clears the flags and fires them
    // again. The day stays 1, so no day notification comes.
    clock->JumpToTime(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"point 游戏开始", "point 比赛公开，熟人相遇"}));
    trace.clear();
    // 250 = 2 * 120 + 10, so day 3 at 22:10. Crossing two days raises a single day notification,
    // with the final day.
    clock->JumpToTime(250);
    std::vector<std::string> expected = {"day 3"};
    const auto points = Points(145);
    expected.insert(expected.end(), points.begin(), points.end());
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(host.log().Contains("Jumped time from 1Day  22:10 to 3Day  22:10"));

    clock->ResetTime();
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  22:00");
    EXPECT_EQ(label->text(), "1Day  22:00");
    for (bool f : clock->timeData->triggeredTimePoints) EXPECT_FALSE(f);
}

TEST_F(JamTimeManagerTest, LoadingRepairsTheFlagsAndRaisesNothing) {
    JamTimeData data;
    // 485.5 = 4 * 120 + 5.5, which is day 5; the half minute is dropped from the text, giving
    // 22:05.
    data.currentMinutes = 485.5f;
    data.currentDay = 5;
    // Three flags do not match the 16 time points, so loading replaces them with 16 cleared ones,
    // without firing the points already passed.
    data.triggeredTimePoints.assign(3, true);
    trace.clear();
    clock->LoadSaveData(&data);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(host.log().Contains("Loaded time data has mismatched triggeredTimePoints length. Reinitializing."));
    EXPECT_EQ(clock->timeData->triggeredTimePoints, std::vector<bool>(16, false));
    EXPECT_EQ(label->text(), "5Day  22:05");
    EXPECT_TRUE(host.log().Contains("JamTimeManager loaded. Current time: 5Day  22:05"));
    clock->LoadSaveData(nullptr);
    EXPECT_TRUE(host.log().Contains("JamTimeManager.LoadSaveData: data is null!"));
    EXPECT_EQ(clock->GetCurrentDay(), 5);
    // No time point lies at minute 7, so the fallback name comes back.
    EXPECT_EQ(JamTimeManager::GetEventNameByTime(7), "未知事件");
}

class JamClockConfigTest : public jamtest::JamFixture {};

TEST_F(JamClockConfigTest, HourAndDayLengthAreConfigurable) {
    Build({.player = false, .team = false, .project = false, .clock = true}, [this] {
        clock->startHour = 8;
        clock->minutesPerDay = 90;
    });
    // 185 = 2 * 90 + 5, so day 3 at 08:05. Adding 84 gives 269 = 2 * 90 + 89, the last minute
    // before day 4.
    clock->AddTime(185);
    EXPECT_EQ(clock->GetFormattedTime(), "3Day  08:05");
    clock->AddTime(84);
    EXPECT_EQ(clock->GetFormattedTime(), "3Day  09:29");
}

TEST_F(JamClockConfigTest, ANonPositiveDayLengthFallsBackInsteadOfDividingByZero) {
    Build({.player = false, .team = false, .project = false, .clock = true}, [this] { clock->minutesPerDay = 0; });
    EXPECT_EQ(clock->minutesPerDay, 120);
    EXPECT_TRUE(host.log().ContainsSubstring("minutesPerDay must be positive"));
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  22:00");
}

TEST_F(JamClockConfigTest, AConfiguredRecordIsKept) {
    auto data = std::make_shared<JamTimeData>();
    data->currentMinutes = 300;
    data->currentDay = 3;
    // 300 = 2 * 120 + 60, so day 3 at 23:00. A record supplied before the start is kept, and its
    // flag list is brought to 16 entries.
    Build({.player = false, .team = false, .project = false, .clock = true}, [&] { clock->timeData = data; });
    EXPECT_EQ(clock->GetFormattedTime(), "3Day  23:00");
    EXPECT_EQ(data->triggeredTimePoints.size(), 16u);
    EXPECT_FALSE(host.log().Contains("JamTimeManager reset to start."));
}

}  // namespace
