/*
 * Keeps the jam's accumulated minutes and day in one shared record and tells listeners when they
 * change. Time moves by a step, by a jump or to the start of a round; each writes the record first
 * and then raises events, so listeners read the new time. One flag per key time point tells which
 * points have been announced, and jumps, rounds and resets clear them. Awake must run before
 * anything else here, because the other methods use the record without checking that it exists.
 */
#include "Jam/JamTimeManager.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "shell/TimeManager.h"

using engine::Log;

namespace Jam {

namespace {

// Limits a wide result to the int range before narrowing, so a huge round number ends at INT_MAX
// instead of wrapping.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

void JamTimeManager::Awake() {
    if (!ClaimInstance(true)) return;
    // Checked before any time is computed, since SetRoundStartTime divides by this value.
    if (minutesPerDay <= 0) {
        Log::Error("JamTimeManager: minutesPerDay must be positive, got {0}; using 120.", minutesPerDay);
        minutesPerDay = 120;
    }
    // The order matters: ClearFlags needs a record, and only then can minute 0 with day 0 be
    // recognised as fresh and turned into day 1. A configured record with other values keeps its
    // time.
    if (!timeData) timeData = std::make_shared<JamTimeData>();
    if (timeData->triggeredTimePoints.size() != kTimePointCount) ClearFlags();
    if (timeData->currentMinutes == 0.0f && timeData->currentDay == 0) ResetTime();
    Log::Info("JamTimeManager awake. Current time: " + GetFormattedTime());
}

void JamTimeManager::Start() {
    UpdateDisplay();
    OnTimeChanged.Invoke(GetFormattedTime());
}

// Built anew for each call, so a change to startHour or minutesPerDay takes effect at once.
DayClock JamTimeManager::Calendar() const {
    return DayClock{minutesPerDay, startHour};
}

std::string JamTimeManager::FormatMinutes(float minutes) const {
    return Calendar().Format(minutes);
}

std::string JamTimeManager::Get24HourTime() const {
    return Calendar().Format24(timeData->currentMinutes);
}

int JamTimeManager::GetTimeOfDayInMinutes() const {
    return Calendar().TimeOfDay(timeData->currentMinutes);
}

std::string JamTimeManager::GetFullDescription() const {
    return fmt::format("{0} (累计分钟: {1})", GetFormattedTime(), timeData->currentMinutes);
}

// Matches exact minutes only. A point added to keyTimePoints needs a case here too, or listeners
// receive the fallback name.
std::string JamTimeManager::GetEventNameByTime(int minutes) {
    switch (minutes) {
        case 0:
            return "游戏开始";
        case 5:
            return "比赛公开，熟人相遇";
        case 15:
            return "开始组队1";
        case 25:
            return "日常闲聊";
        case 35:
            return "资源事件";
        case 45:
            return "开始组队2";
        case 55:
            return "主题公布，讨论主题";
        case 65:
            return "空白策划案，讨论主题";
        case 75:
            return "男娘事件";
        case 85:
            return "策划吵架";
        case 95:
            return "galgame美少女游戏，视觉小说算游戏吗";
        case 105:
            return "分享日志与团队解散";
        case 115:
            return "团队管理理念之争";
        case 125:
            return "战地闲聊";
        case 135:
            return "砍需求（更新）";
        case 145:
            return "结束语";
        default:
            return "未知事件";
    }
}

// Assigning sets the length as well as the values, so this also repairs a flag list of the wrong
// size.
void JamTimeManager::ClearFlags() {
    timeData->triggeredTimePoints.assign(kTimePointCount, false);
}

void JamTimeManager::UpdateDisplay() {
    if (timeDisplayText) timeDisplayText->SetText(GetFormattedTime());
}

void JamTimeManager::CheckScheduledEvents() {
    // Held for the loop: a listener that loads a save replaces the record.
    const std::shared_ptr<JamTimeData> data = timeData;
    // The index i is shared by keyTimePoints and the flags, so the two lists must have the same
    // length.
    DayClock::FirePassedPoints(keyTimePoints, data->triggeredTimePoints, data->currentMinutes, [this](std::size_t i) {
        const std::string name = GetEventNameByTime(keyTimePoints[i]);
        Log::Info("Scheduled event triggered: " + name + " at " + FormatMinutes(static_cast<float>(keyTimePoints[i])));
        OnScheduledEvent.Invoke(name);
    });
}

// Round 3 with 120 minutes a day gives 120 * (3 - 1) = 240 minutes and day 240 / 120 + 1 = 3.
// OnDayPassed is not raised here, unlike in AddTime and JumpToTime.
void JamTimeManager::SetRoundStartTime(int round) {
    // Both factors are widened first, so neither the subtraction nor the product can overflow
    // before the clamp.
    const int target = ClampToInt(static_cast<long long>(minutesPerDay) * (static_cast<long long>(round) - 1));
    timeData->currentMinutes = static_cast<float>(target);
    timeData->currentDay = target / minutesPerDay + 1;
    ClearFlags();
    CheckScheduledEvents();
    UpdateDisplay();
    OnTimeChanged.Invoke(GetFormattedTime());
    // Act 1's clock may be absent. It moves last, once this clock's own listeners have run.
    if (TimeManager* actOne = TimeManager::Instance()) actOne->JumpToTime(target);
    Log::Info("Round start time set to round {0}, minutes = {1}", round, target);
}

void JamTimeManager::AddTime(int minutesToAdd) {
    if (minutesToAdd <= 0) {
        Log::Warning("AddTime called with non-positive value: " + std::to_string(minutesToAdd));
        return;
    }
    const std::string oldTime = GetFormattedTime();
    const int oldDay = timeData->currentDay;
    timeData->currentMinutes += static_cast<float>(minutesToAdd);
    timeData->currentDay = Calendar().DayOf(timeData->currentMinutes);
    // A step across several days raises OnDayPassed once, with the day reached, not once per day.
    if (timeData->currentDay != oldDay) {
        Log::Info("Day passed: {0} → {1}", oldDay, timeData->currentDay);
        OnDayPassed.Invoke(timeData->currentDay);
    }
    UpdateDisplay();
    // Read after OnDayPassed, whose listeners may have moved the clock again.
    const std::string newTime = GetFormattedTime();
    OnTimeChanged.Invoke(newTime);
    OnMinutePassed.Invoke(newTime);
    CheckScheduledEvents();
    Log::Info("Time added: {0} min, from {1} to {2}", minutesToAdd, oldTime, newTime);
}

// Works forwards and backwards; a negative target is ignored without a log line. Clearing the
// flags before the check lets points fire again that were already announced.
void JamTimeManager::JumpToTime(int targetMinutes) {
    if (targetMinutes < 0) return;
    const std::string oldTime = GetFormattedTime();
    const int oldDay = timeData->currentDay;
    timeData->currentMinutes = static_cast<float>(targetMinutes);
    timeData->currentDay = Calendar().DayOf(timeData->currentMinutes);
    if (timeData->currentDay != oldDay) OnDayPassed.Invoke(timeData->currentDay);
    ClearFlags();
    UpdateDisplay();
    CheckScheduledEvents();
    Log::Info("Jumped time from {0} to {1}", oldTime, GetFormattedTime());
}

void JamTimeManager::ResetTime() {
    timeData->currentMinutes = 0;
    // Day 1, not 0, because Awake takes day 0 at minute 0 as a record that was never started.
    timeData->currentDay = 1;
    ClearFlags();
    UpdateDisplay();
    Log::Info("JamTimeManager reset to start.");
}

void JamTimeManager::LoadSaveData(const JamTimeData* data) {
    if (!data) {
        Log::Error("JamTimeManager.LoadSaveData: data is null!");
        return;
    }
    // A copy, so later ticks do not change the caller's record. Flags of the right length are
    // kept, and loading raises no events.
    timeData = std::make_shared<JamTimeData>(*data);
    if (timeData->triggeredTimePoints.size() != kTimePointCount) {
        Log::Warning("Loaded time data has mismatched triggeredTimePoints length. Reinitializing.");
        ClearFlags();
    }
    UpdateDisplay();
    Log::Info("JamTimeManager loaded. Current time: " + GetFormattedTime());
}

}  // namespace Jam
