#pragma once
// State of the jam clock. A fresh record has day 0 and no flags; the clock
// turns it into day 1 with one flag per time point when it adopts it.
#include <vector>

namespace Jam {

struct JamTimeData {
    float currentMinutes = 0;
    int currentDay = 0;
    std::vector<bool> triggeredTimePoints;

    template <class V>
    void Fields(V& v) {
        v("currentMinutes", currentMinutes);
        v("currentDay", currentDay);
        v("triggeredTimePoints", triggeredTimePoints);
    }
};

}  // namespace Jam
