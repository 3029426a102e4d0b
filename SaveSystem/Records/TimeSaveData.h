#pragma once
// The clock's part of a saved game.
#include <string>
#include <vector>

namespace SaveSystem {

struct TimeSaveData {
    float currentMinutes = 0;
    int currentDay = 1;
    // Fired flag per time point of the clock. Empty means "none": a file cannot
    // tell a missing list from an empty one, since neither is written as null.
    std::vector<bool> triggeredTimePoints;
    int lastTriggeredIndex = -1;
    std::string lastFormattedTime = "1Day  22:00";
    std::string last24HourTime = "22:00";

    bool IsTimePointTriggered(int index) const;
    void MarkTimePointTriggered(int index);
    int GetTriggeredCount() const;

    template <class V>
    void Fields(V& v) {
        v("currentMinutes", currentMinutes);
        v("currentDay", currentDay);
        v("triggeredTimePoints", triggeredTimePoints);
        v("lastTriggeredIndex", lastTriggeredIndex);
        v("lastFormattedTime", lastFormattedTime);
        v("last24HourTime", last24HourTime);
    }
};

}  // namespace SaveSystem
