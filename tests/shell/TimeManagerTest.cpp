/*
 * Checks the game clock by comparing the exact order of its notifications, log lines and texts.
 * The fixture puts a clock and a game manager on one node, and its listeners turn four kinds of
 * notification into strings in one shared trace, which the tests clear before the step they look
 * at. Time moves by spending minutes, by a jump or by loading a record: spending announces time,
 * minute and points, a jump leaves out time and minute, and a load raises nothing. A game day runs
 * 120 minutes from 22:00, so the day is the whole part of minutes / 120, plus 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/TimeManager.h"

using engine::LogCapture;

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    // The inner block ends the build batch before the listeners are attached, and the step comes
    // last because it raises the initial "time 0" that the first test expects. A listener added
    // after the step would miss it.
    void SetUp() override {
        {
            engine::BuildBatch batch;
            engine::Node* managers = engine::Node::Create("Managers");
            clock = managers->AddComponent<TimeManager>();
            game = managers->AddComponent<GameManager>();
        }
        // Listeners attached before the first frame also see the initial notification.
        // The minute notifications carry the whole minute, not a text.
        clock->OnTimeChanged.Add([this](int m) { trace.push_back("time " + std::to_string(m)); });
        clock->OnMinutePassed.Add([this](int m) { trace.push_back("minute " + std::to_string(m)); });
        clock->OnScheduledEvent.Add([this](const std::string& n) { trace.push_back("point " + n); });
        clock->OnDayPassed.Add([this](int d) { trace.push_back("day " + std::to_string(d)); });
        world.Step(0.1f);
    }

    // Copies the flags into a std::vector<bool>, so a test can compare them with a literal list in
    // one check. The result is a snapshot and has to be taken again after the clock moves.
    std::vector<bool> Flags() const {
        return std::vector<bool>(clock->GetTriggeredTimePoints().begin(), clock->GetTriggeredTimePoints().end());
    }

    engine::World world;
    // Neither pointer owns its component: both belong to the managers node in the world. A test
    // that destroys one of them must not use the pointer afterwards.
    TimeManager* clock = nullptr;
    GameManager* game = nullptr;
    std::vector<std::string> trace;
};

// The start announces the time but no minute and no point. The point at minute 0 therefore waits
// for the first spending, where it fires together with the one at minute 5, in time order.
TEST_F(TimeManagerTest, FirstActivationShowsTheStartAndTheFirstAddTimeFiresBothEarlyPoints) {
    EXPECT_EQ(trace, std::vector<std::string>{"time 0"});
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  22:00");
    trace.clear();
    LogCapture log;
    clock->AddTime(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"time 5", "minute 5", "point 游戏开始", "point 111"}));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"时间增加 5 分钟，从 1Day  22:00 到 1Day  22:05，累计分钟数：5",
                                        "触发预定事件：游戏开始 在 1Day  22:00", "触发预定事件：111 在 1Day  22:05"}));
}

// Minute 119 is 23:59 of day 1, and 120 / 120 + 1 makes day 2. From 0 to 250 two boundaries are
// crossed, yet one notification carries the final day: 250 / 120 is 2, so day 3. It comes before
// the time and minute notifications.
TEST_F(TimeManagerTest, DayChangesOnceAtTheBoundaryHoweverManyDaysAreCrossed) {
    clock->AddTime(119);
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  23:59");
    EXPECT_EQ(clock->Get24HourTime(), "23:59");
    trace.clear();
    LogCapture log;
    clock->AddTime(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"day 2", "time 120", "minute 120", "point 222"}));
    EXPECT_EQ(log.Texts().front(), "天数增加：1 → 2");

    // The reset also clears the triggered marks, which is why the points at minutes 0 and 5 fire a
    // second time below.
    clock->ResetTimeSystem();
    trace.clear();
    clock->AddTime(250);
    EXPECT_EQ(trace, (std::vector<std::string>{"day 3", "time 250", "minute 250", "point 游戏开始", "point 111",
                                               "point 222", "point 333"}));
    EXPECT_EQ(clock->GetCurrentDay(), 3);
}

// 130 - 20 is 110, which lies in day 1 again: the day is lowered without a notification, while
// time and minute are still announced. Spending zero then adds the same two entries, so the trace
// grows from 2 to 4.
TEST_F(TimeManagerTest, NegativeTimeMovesBackWithoutADayNotification) {
    clock->AddTime(130);
    trace.clear();
    clock->AddTime(-20);
    EXPECT_EQ(clock->GetCurrentDay(), 1);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 110.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"time 110", "minute 110"}));
    clock->AddTime(0);  // zero still notifies
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(TimeManagerTest, NothingIsSpentUnlessTheGameIsPlaying) {
    trace.clear();
    game->ChangeGameState(GameState::Paused);
    clock->AddTime(30);
    EXPECT_TRUE(trace.empty());
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 0.0f);
    game->ChangeGameState(GameState::Playing);
    clock->AddTime(30);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 30.0f);

    // The clock's own component stays on the node; just the game manager is removed. The second
    // attempt to spend 30 minutes leaves the clock at 30, not 60.
    engine::Destroy(game->node()->GetComponent<GameManager>());
    clock->AddTime(30);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 30.0f) << "without a game manager the clock stands still";
}

// Going from 400 (day 4) back to 130 (day 2) does announce the day, unlike spending negative time.
// The marks are worked out anew for the target: the three points up to 130 fire again, though they
// had fired before.
TEST_F(TimeManagerTest, JumpSetsTheClockAndFiresEveryPointUpToTheTargetAgain) {
    clock->AddTime(400);
    trace.clear();
    LogCapture log;
    clock->JumpToTime(130);
    EXPECT_EQ(trace, (std::vector<std::string>{"day 2", "point 游戏开始", "point 111", "point 222"}));
    EXPECT_EQ(clock->GetCurrentDay(), 2);
    EXPECT_EQ(log.Texts().back(), "时间跳转：从 400 分钟到 130 分钟，当前时间：2Day  22:10");
    // The point 333 fired on the way to 400 and is unmarked again here, so later spending can
    // reach it a second time.
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true, false, false, false, false, false, false, false, false,
                                          false, false, false, false, false}));

    // A negative target is refused as a whole: no notification, and the clock stays at 130.
    trace.clear();
    clock->JumpToTime(-1);
    EXPECT_TRUE(trace.empty());
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 130.0f);

    game->ChangeGameState(GameState::Paused);
    clock->JumpToTime(130);  // the state is not looked at; same day, so no day notification
    EXPECT_EQ(trace.size(), 3u);
}

// All 16 points end up marked although 13 notifications arrive, so a point that raises nothing
// still counts as triggered. The listener spends a minute during the jump, and the final 1701
// shows that the jump does not write its own 1700 over it.
TEST_F(TimeManagerTest, UnnamedLatePointsAreMarkedSilentlyAndTheCallerGoesOn) {
    std::vector<std::string> late;
    clock->OnScheduledEvent.Add([&](const std::string& n) {
        late.push_back(n);
        if (n == "结束语") clock->AddTime(1);  // a listener spending time runs nested
    });
    clock->JumpToTime(1700);
    EXPECT_EQ(late.size(), 13u);
    EXPECT_EQ(late.back(), "结束语");
    EXPECT_EQ(Flags(), std::vector<bool>(16, true));
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 1701.0f);
    EXPECT_EQ(clock->GetSaveData().lastTriggeredIndex, 15);

    late.clear();
    // The jump clears the marks past 1500 and fires the points before that; spending 200 minutes
    // then fires the remaining ones. Both parts together give the same 13 notifications as the
    // single jump.
    clock->JumpToTime(1500);
    clock->AddTime(200);
    EXPECT_EQ(late.size(), 13u) << "after a jump nothing fires twice, the two late points raise nothing";
}

// The first point's listener moves the clock from 1 to 6 while the outer call is still going
// through the points. A point must be marked before its listeners run, or the nested call would
// fire it again without end. The point at minute 5 fires in the nested call, and the outer one has
// to skip it.
TEST_F(TimeManagerTest, ListenerThatSpendsTimeDoesNotFireAPointTwice) {
    int starts = 0;
    clock->OnScheduledEvent.Add([&](const std::string& n) {
        if (n == "游戏开始") {
            ++starts;
            clock->AddTime(5);
        }
    });
    clock->AddTime(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "point 111"), 1);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 6.0f);
}

TEST_F(TimeManagerTest, Texts) {
    struct Case {
        float minutes;
        const char* formatted;
        const char* hhmm;
        int timeOfDay;
    };
    // Parts of a minute are cut off, not rounded: 245.9 is 2 whole days and 5.9 minutes, which
    // gives day 3 and 22:05. Likewise 1685 = 14 * 120 + 5 gives day 15. The time of day counts
    // minutes since 22:00, not since midnight.
    for (const Case& c : {Case{0, "1Day  22:00", "22:00", 0}, Case{65, "1Day  23:05", "23:05", 65},
                          Case{245.9f, "3Day  22:05", "22:05", 5}, Case{1685, "15Day  22:05", "22:05", 5}}) {
        SaveSystem::TimeSaveData at;
        at.currentMinutes = c.minutes;
        clock->LoadSaveData(&at);
        EXPECT_EQ(clock->GetFormattedTime(), c.formatted) << c.minutes;
        EXPECT_EQ(clock->Get24HourTime(), c.hhmm) << c.minutes;
        EXPECT_EQ(clock->GetTimeOfDayInMinutes(), c.timeOfDay) << c.minutes;
    }
    // Spending zero minutes works the day out from the minutes, where loading takes it from the
    // record. It also marks the points up to 1685.
    clock->AddTime(0);
    EXPECT_EQ(clock->GetFullTimeDescription(), "第15天 22:05 (累计分钟数: 1685)");

    // A restored part of a minute is not announced: the notifications carry the whole minute.
    SaveSystem::TimeSaveData part;
    // 29.75 + 1 is 30.75, announced as 30. No early point shows up in the trace, because the marks
    // set at minute 1685 are kept by a record without flags.
    part.currentMinutes = 29.75f;
    clock->LoadSaveData(&part);
    trace.clear();
    clock->AddTime(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"time 30", "minute 30"}));
}

TEST_F(TimeManagerTest, LabelsThatArePresentShowTheTime) {
    auto* first = engine::Node::Create("Clock1")->AddComponent<engine::Text>();
    auto* third = engine::Node::Create("Clock3")->AddComponent<engine::Text>();
    clock->currentTime1 = first;
    clock->currentTime3 = third;
    clock->AddTime(65);
    EXPECT_EQ(first->text(), "1Day  23:05");
    EXPECT_EQ(third->text(), "1Day  23:05");
    clock->JumpToTime(245);
    EXPECT_EQ(first->text(), "3Day  22:05");
    // The clock still refers to the third label when its node is destroyed. The reset has to pass
    // over it and still write the first.
    engine::Destroy(third->node());
    clock->ResetTimeSystem();
    EXPECT_EQ(first->text(), "1Day  22:00");
}

TEST_F(TimeManagerTest, SaveAndRestore) {
    clock->AddTime(130);
    const SaveSystem::TimeSaveData saved = clock->GetSaveData();
    EXPECT_FLOAT_EQ(saved.currentMinutes, 130.0f);
    EXPECT_EQ(saved.currentDay, 2);
    EXPECT_EQ(saved.GetTriggeredCount(), 3);
    // The index counts from zero, so three triggered points give 2.
    EXPECT_EQ(saved.lastTriggeredIndex, 2);
    EXPECT_EQ(saved.lastFormattedTime, "2Day  22:10");
    EXPECT_EQ(saved.last24HourTime, "22:10");

    SaveSystem::TimeSaveData ten;
    ten.currentMinutes = 500;
    ten.currentDay = 9;  // taken as stored, not recomputed
    ten.triggeredTimePoints = std::vector<bool>(10, true);
    trace.clear();
    LogCapture log;
    clock->LoadSaveData(&ten);
    EXPECT_TRUE(trace.empty()) << "restoring raises nothing";
    EXPECT_EQ(clock->GetCurrentDay(), 9);
    std::vector<bool> expected(16, false);
    std::fill(expected.begin(), expected.begin() + 10, true);
    EXPECT_EQ(Flags(), expected);
    // The log text works its day out from the minutes: 500 / 120 is 4, so day 5, with 20 minutes
    // left for 22:20. The stored day 9 is a separate value and does not show here.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"时间系统已从存档恢复，当前时间：5Day  22:20"});

    SaveSystem::TimeSaveData noFlags;
    clock->LoadSaveData(&noFlags);
    EXPECT_EQ(Flags(), expected) << "a record without flags keeps the current ones";
    // A list longer than the 16 points is cut to them, as the list of ten above left the last six
    // unmarked. Loading null changes nothing, so day 1 below comes from this record.
    SaveSystem::TimeSaveData many;
    many.triggeredTimePoints = std::vector<bool>(20, true);
    clock->LoadSaveData(&many);
    EXPECT_EQ(Flags(), std::vector<bool>(16, true));
    clock->LoadSaveData(nullptr);
    EXPECT_EQ(clock->GetCurrentDay(), 1);

    trace.clear();
    clock->ResetTimeSystem();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Flags(), std::vector<bool>(16, false));
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  22:00");
}

// The second clock takes its whole node down, so a clock must not share a node with anything that
// has to survive this. The first one's node is moved under the persistent root.
TEST_F(TimeManagerTest, SecondClockDestroysItselfAndTheFirstIsKeptAcrossScenes) {
    engine::Node* other = engine::Node::Create("Other");
    other->AddComponent<TimeManager>();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(TimeManager::Instance(), clock);
    EXPECT_EQ(clock->node()->parent(), world.PersistentRoot());
}

}  // namespace

TEST_F(TimeManagerTest, ASavedClockPlayCannotReachIsPutBackIntoRange) {
    struct Case {
        float minutes;
        int day;
        float wantMinutes;
        int wantDay;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Minutes that are negative or not a number become 0, and larger ones stop at 1048576, where a
    // float still holds steps of 0.125 and adding 120 is exact. 1048576 / 120 is 8738 and a rest,
    // so the highest day is 8739. Day 0 and INT_MIN are replaced by the day of the minutes, 250
    // giving 3, while 9 is kept with 500 although it does not match.
    for (const Case& c :
         {Case{std::nanf(""), 1, 0, 1}, Case{-5, 1, 0, 1}, Case{-inf, 0, 0, 1}, Case{inf, 3, 1048576.0f, 3},
          Case{1e30f, INT_MAX, 1048576.0f, 8739}, Case{250, INT_MIN, 250, 3}, Case{500, 9, 500, 9}}) {
        SaveSystem::TimeSaveData d;
        d.currentMinutes = c.minutes;
        d.currentDay = c.day;
        LogCapture log;
        clock->LoadSaveData(&d);
        EXPECT_EQ(clock->GetCurrentTimeInMinutes(), c.wantMinutes) << c.minutes << " / " << c.day;
        EXPECT_EQ(clock->GetCurrentDay(), c.wantDay) << c.minutes << " / " << c.day;
        // Spending drops the stored day and counts from the minutes: 500 + 120 is 620, which gives
        // day 6 even though 9 was restored.
        clock->AddTime(120);
        EXPECT_EQ(clock->GetCurrentDay(), static_cast<int>((c.wantMinutes + 120) / 120) + 1)
            << "the next minutes count on from the restored clock";
    }
}
