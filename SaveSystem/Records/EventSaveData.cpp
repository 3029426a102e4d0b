/*
 * Looks up and replaces saved story event states by a linear search on the event ID; the first
 * match wins, so a later duplicate is not reached.
 */
#include "SaveSystem/Records/EventSaveData.h"

namespace SaveSystem {

const EventStateData* EventSaveData::GetEventState(const std::string& eventID) const {
    for (const EventStateData& s : eventStates)
        if (s.eventID == eventID) return &s;
    return nullptr;
}

void EventSaveData::SetEventState(const EventStateData& stateData) {
    for (EventStateData& s : eventStates)
        if (s.eventID == stateData.eventID) {
            s = stateData;
            return;
        }
    eventStates.push_back(stateData);
}

}  // namespace SaveSystem
