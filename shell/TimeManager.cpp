/*
 * Keeps a running count of game minutes, derives the clock texts from it, and tells listeners when
 * it moves. Awake ties the clock to the save system and Start sets it to day 1, minute 0. AddTime
 * is the ordinary way forward and works only during play; JumpToTime, ResetTimeSystem and
 * LoadSaveData set the count directly and raise fewer events or none. The flags in
 * triggeredTimePoints_ remember which fixed points have fired and are saved with the count.
 */
#include "shell/TimeManager.h"

#include <cmath>

#include "platform/core/Log.h"
#include "shell/GameManager.h"

using engine::Log;

namespace {

// Far past the longest evening and jam (about 2,900 minutes), well inside a float's whole numbers.
constexpr float kMaxRestoredMinutes = 1048576.0f;

}  // namespace

void TimeManager::Awake() {
    if (!ClaimInstance(true)) return;
    savePart_ = SaveSystem::SaveRegistry::Register(
        *this, {.key = "timeData",
                .collect = [this](SaveSystem::GameSaveData& d) { d.timeData = GetSaveData(); },
                .restore = [this](const SaveSystem::GameSaveData& d) { LoadSaveData(&d.timeData); },
                .reset = [this] { ResetTimeSystem(); },
                .dayPassed = &OnDayPassed});
}

void TimeManager::Start() {
    InitializeTimeSystem();
}

// Listeners of OnTimeChanged get minute 0 here, but the fixed points are not checked: the one at
// minute 0 waits for the first AddTime or JumpToTime.
void TimeManager::InitializeTimeSystem() {
    currentDay_ = 1;
    currentMinutes_ = 0;
    triggeredTimePoints_.fill(false);
    UpdateTimeDisplay();
    Log::Info("时间系统初始化完成，当前游戏时间：{0}，累计分钟数：{1}", GetFormattedTime(), currentMinutes_);
    OnTimeChanged.Invoke(GetWholeMinutes());
}

std::string TimeManager::FormatMinutes(float minutes) {
    return kCalendar.Format(minutes);
}

std::string TimeManager::Get24HourTime() const {
    return kCalendar.Format24(currentMinutes_);
}

int TimeManager::GetTimeOfDayInMinutes() const {
    return kCalendar.TimeOfDay(currentMinutes_);
}

std::string TimeManager::GetFullTimeDescription() const {
    const int r = kCalendar.TimeOfDay(currentMinutes_);
    return fmt::format("第{}天 {}:{} (累计分钟数: {})", currentDay_,
                       DayClock::TwoDigits(kCalendar.HourOf(currentMinutes_)), DayClock::TwoDigits(r % 60),
                       GetWholeMinutes());
}

void TimeManager::AddTime(int minutesToAdd) {
    GameManager* gm = GameManager::Instance();
    // Outside the Playing state the minutes are dropped, not kept for later.
    if (!gm || gm->GetCurrentState() != GameState::Playing) return;

    const int oldDay = currentDay_;
    const std::string oldTime = GetFormattedTime();
    currentMinutes_ += static_cast<float>(minutesToAdd);
    currentDay_ = kCalendar.DayOf(currentMinutes_);
    // Raised before the labels and the minute events, with the count already moved. A step over
    // several days raises it once: from minute 100, adding 300 gives 400, and listeners hear day 4
    // but not 2 or 3.
    if (currentDay_ > oldDay) {
        Log::Info("天数增加：{0} → {1}", oldDay, currentDay_);
        OnDayPassed.Invoke(currentDay_);
    }
    UpdateTimeDisplay();
    const std::string newTime = GetFormattedTime();
    Log::Info("时间增加 {0} 分钟，从 {1} 到 {2}，累计分钟数：{3}", minutesToAdd, oldTime, newTime, currentMinutes_);
    const int newMinute = GetWholeMinutes();
    OnTimeChanged.Invoke(newMinute);
    OnMinutePassed.Invoke(newMinute);
    CheckScheduledEvents();
}

// Works in any game state and also backwards; a negative target is ignored. Target 245 gives 245 /
// 120 + 1 = day 3. A change of day in either direction raises OnDayPassed, while OnTimeChanged and
// OnMinutePassed are not raised.
void TimeManager::JumpToTime(int targetMinutes) {
    if (targetMinutes < 0) return;
    const int oldDay = currentDay_;
    const float oldMinutes = currentMinutes_;
    currentMinutes_ = static_cast<float>(targetMinutes);
    currentDay_ = targetMinutes / MinutesPerGameDay + 1;
    if (currentDay_ != oldDay) OnDayPassed.Invoke(currentDay_);
    // Cleared before the check below, so points up to the target can fire again even if they fired
    // before the jump.
    triggeredTimePoints_.fill(false);
    UpdateTimeDisplay();
    CheckScheduledEvents();
    Log::Info("时间跳转：从 {0} 分钟到 {1} 分钟，当前时间：{2}", oldMinutes, targetMinutes, GetFormattedTime());
}

void TimeManager::ResetTimeSystem() {
    currentDay_ = 1;
    currentMinutes_ = 0;
    triggeredTimePoints_.fill(false);
    UpdateTimeDisplay();
    Log::Info("时间系统已重置");
}

void TimeManager::UpdateTimeDisplay() {
    const std::string text = GetFormattedTime();
    for (engine::Text* label : {currentTime1.get(), currentTime2.get(), currentTime3.get(), currentTime4.get()})
        if (label) label->SetText(text);
}

void TimeManager::CheckScheduledEvents() {
    DayClock::FirePassedPoints(keyTimePoints, triggeredTimePoints_, currentMinutes_, [this](std::size_t i) {
        // The last three points have no name: they count as passed and raise nothing.
        const std::optional<std::string> name = GetEventNameByTime(keyTimePoints[i]);
        if (!name) return;
        Log::Info("触发预定事件：" + *name + " 在 " + FormatMinutes(static_cast<float>(keyTimePoints[i])));
        OnScheduledEvent.Invoke(*name);
    });
}

// The cases must match the values in keyTimePoints exactly; a point added there without a case
// here raises no event.
std::optional<std::string> TimeManager::GetEventNameByTime(int minutes) {
    switch (minutes) {
        case 0:
            return "游戏开始";
        case 5:
            return "111";
        case 120:
            return "222";
        case 245:
            return "333";
        case 365:
            return "444";
        case 485:
            return "555";
        case 605:
            return "666";
        case 725:
            return "777";
        case 845:
            return "888";
        case 965:
            return "999";
        case 1085:
            return "1000";
        case 1205:
            return "1111";
        case 1325:
            return "结束语";
        default:
            return std::nullopt;
    }
}

// The highest index set, not a time: with the points 0, 5 and 120 fired it is 2, and with none it
// is -1.
int TimeManager::GetLastTriggeredIndex() const {
    for (int i = TimePointCount - 1; i >= 0; --i)
        if (triggeredTimePoints_[static_cast<std::size_t>(i)]) return i;
    return -1;
}

SaveSystem::TimeSaveData TimeManager::GetSaveData() const {
    SaveSystem::TimeSaveData data;
    data.currentMinutes = currentMinutes_;
    data.currentDay = currentDay_;
    data.triggeredTimePoints = std::vector<bool>(triggeredTimePoints_.begin(), triggeredTimePoints_.end());
    // This index and the two texts below are derived; LoadSaveData reads back only the minutes,
    // the day and the flags.
    data.lastTriggeredIndex = GetLastTriggeredIndex();
    data.lastFormattedTime = GetFormattedTime();
    data.last24HourTime = Get24HourTime();
    return data;
}

void TimeManager::LoadSaveData(const SaveSystem::TimeSaveData* data) {
    if (!data) return;
    // A save file is outside input: a clock play cannot reach (not a number, below zero, past any
    // evening and jam) is put back into range, so the day texts and the next AddTime stay sound.
    currentMinutes_ = data->currentMinutes;
    // Written as a negated range test because comparisons with NaN are false: `< 0 || > max` would
    // let NaN through. NaN and negatives become 0, larger values the maximum.
    if (!(currentMinutes_ >= 0.0f && currentMinutes_ <= kMaxRestoredMinutes)) {
        const float restored = std::isnan(currentMinutes_) || currentMinutes_ < 0.0f ? 0.0f : kMaxRestoredMinutes;
        Log::Warning("存档里的游戏时间 {0} 不在范围内，按 {1} 分钟读取", currentMinutes_, restored);
        currentMinutes_ = restored;
    }
    currentDay_ = data->currentDay;
    // The stored day is kept when in range and worked out from the minutes otherwise, which is why
    // the minutes are put right first.
    if (currentDay_ < 1 || currentDay_ > kCalendar.DayOf(kMaxRestoredMinutes)) {
        Log::Warning("存档里的天数 {0} 不在范围内，按游戏时间算作第 {1} 天", currentDay_,
                     kCalendar.DayOf(currentMinutes_));
        currentDay_ = kCalendar.DayOf(currentMinutes_);
    }
    // An empty list leaves the current flags alone. A shorter one leaves the remaining points
    // unfired, and surplus entries are ignored.
    if (!data->triggeredTimePoints.empty()) {
        const std::vector<bool>& stored = data->triggeredTimePoints;
        triggeredTimePoints_.fill(false);
        for (std::size_t i = 0; i < stored.size() && i < triggeredTimePoints_.size(); ++i)
            triggeredTimePoints_[i] = stored[i];
    }
    UpdateTimeDisplay();
    Log::Info("时间系统已从存档恢复，当前时间：" + GetFormattedTime());
}
