#pragma once
// The act-1 clock. It counts game minutes (120 per game day, 22:00 to 23:59)
// and moves only when something spends time, jumps it, resets or restores it.
// Moving forward raises the notifications and fires the fixed time points passed.
// The minute notifications carry the whole minute; whoever shows it makes its text.
#include <array>
#include <optional>
#include <string>

#include "SaveSystem/Records/SaveRegistry.h"
#include "SaveSystem/Records/TimeSaveData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Text.h"
#include "shell/DayClock.h"
#include "shell/TimeEvent.h"

class TimeManager : public engine::Component, public engine::SingleInstance<TimeManager> {
public:
    static constexpr int MinutesPerGameDay = 120;
    static constexpr int TimePointCount = 16;

    MinuteEvent OnTimeChanged;
    MinuteEvent OnMinutePassed;
    TimeEvent OnScheduledEvent;
    engine::Event<int> OnDayPassed;

    // Up to four desktop labels that show the formatted time.
    engine::Ref<engine::Text> currentTime1;
    engine::Ref<engine::Text> currentTime2;
    engine::Ref<engine::Text> currentTime3;
    engine::Ref<engine::Text> currentTime4;

    static constexpr std::array<int, TimePointCount> keyTimePoints = {0,   5,   120,  245,  365,  485,  605,  725,
                                                                      845, 965, 1085, 1205, 1325, 1445, 1565, 1685};

    void AddTime(int minutesToAdd);
    void JumpToTime(int targetMinutes);
    void ResetTimeSystem();
    void UpdateTimeDisplay();

    std::string GetFormattedTime() const { return FormatMinutes(currentMinutes_); }
    // The whole minutes of currentMinutes, as the minute notifications carry them.
    int GetWholeMinutes() const { return DayClock::WholeMinutes(currentMinutes_); }
    std::string Get24HourTime() const;
    float GetCurrentTimeInMinutes() const { return currentMinutes_; }
    int GetCurrentDay() const { return currentDay_; }
    // Which of keyTimePoints have fired since the last reset or restore.
    const std::array<bool, TimePointCount>& GetTriggeredTimePoints() const { return triggeredTimePoints_; }
    int GetTimeOfDayInMinutes() const;
    std::string GetFullTimeDescription() const;

    SaveSystem::TimeSaveData GetSaveData() const;
    void LoadSaveData(const SaveSystem::TimeSaveData* data);

    // "{day}Day  {hh}:{mm}" of a minute count.
    static std::string FormatMinutes(float minutes);

    void Awake() override;
    void Start() override;

private:
    static constexpr DayClock kCalendar{MinutesPerGameDay, 22};

    void InitializeTimeSystem();
    void CheckScheduledEvents();
    static std::optional<std::string> GetEventNameByTime(int minutes);
    int GetLastTriggeredIndex() const;

    int currentDay_ = 1;
    float currentMinutes_ = 0;
    std::array<bool, TimePointCount> triggeredTimePoints_{};
    SaveSystem::SaveRegistration savePart_;
};
