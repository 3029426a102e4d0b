/*
 * Answers and updates the fired flags of the clock's time points. An index outside the list reads
 * as not fired, and marking it changes nothing, so an empty list needs no special case.
 */
#include "SaveSystem/Records/TimeSaveData.h"

#include <algorithm>

namespace SaveSystem {

bool TimeSaveData::IsTimePointTriggered(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= triggeredTimePoints.size()) return false;
    return triggeredTimePoints[static_cast<std::size_t>(index)];
}

void TimeSaveData::MarkTimePointTriggered(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= triggeredTimePoints.size()) return;
    triggeredTimePoints[static_cast<std::size_t>(index)] = true;
    lastTriggeredIndex = index;
}

int TimeSaveData::GetTriggeredCount() const {
    return static_cast<int>(std::count(triggeredTimePoints.begin(), triggeredTimePoints.end(), true));
}

}  // namespace SaveSystem
