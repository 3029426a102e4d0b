#pragma once
// The jam clock: one jam day per round. Setting it to a round's day fires the
// day's time points again and moves the act-1 clock to the same minute, so
// act 1's timed story, notifications and auto-saves follow the jam's days.
#include <array>
#include <memory>
#include <string>

#include "Jam/JamNotifications.h"
#include "Jam/JamTimeData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Text.h"
#include "shell/DayClock.h"

namespace Jam {

class JamTimeManager : public engine::Component, public engine::SingleInstance<JamTimeManager> {
public:
    static constexpr int kTimePointCount = 16;
    // In accumulated jam minutes; all of them fall within the first 150.
    static constexpr std::array<int, kTimePointCount> keyTimePoints = {0,  5,  15, 25,  35,  45,  55,  65,
                                                                       75, 85, 95, 105, 115, 125, 135, 145};

    int startHour = 22;
    int minutesPerDay = 120;  // must be positive; another value is replaced by 120 when the clock wakes

    JamTimeEvent OnTimeChanged;
    JamTimeEvent OnMinutePassed;
    JamTimeEvent OnScheduledEvent;
    engine::Event<int> OnDayPassed;

    engine::Ref<engine::Text> timeDisplayText;

    // Created when the clock is created, unless configured.
    std::shared_ptr<JamTimeData> timeData;

    void SetRoundStartTime(int round);
    void AddTime(int minutesToAdd);
    void JumpToTime(int targetMinutes);
    void ResetTime();

    std::string GetFormattedTime() const { return FormatMinutes(timeData->currentMinutes); }
    std::string Get24HourTime() const;
    std::string GetFullDescription() const;
    float GetCurrentMinutes() const { return timeData->currentMinutes; }
    int GetCurrentDay() const { return timeData->currentDay; }
    int GetTimeOfDayInMinutes() const;

    // "{day}Day  {hh}:{mm}"
    std::string FormatMinutes(float minutes) const;
    // The name of a time point; "未知事件" for any other minute.
    static std::string GetEventNameByTime(int minutes);

    std::shared_ptr<JamTimeData> GetSaveData() const { return timeData; }
    // Null (a record missing from a save) is refused and keeps the clock.
    void LoadSaveData(const JamTimeData* data);

    void Awake() override;
    void Start() override;

private:
    void CheckScheduledEvents();
    void UpdateDisplay();
    void ClearFlags();
    DayClock Calendar() const;
};

}  // namespace Jam
