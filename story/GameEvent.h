#pragma once
// One story event: its trigger rule and steps, as configured or read from the
// story file. Shared by reference between the manager's list, its index and the
// step sequence that runs it; what it has done is the manager's (EventManager::RunOf).
#include <string>
#include <vector>

#include "story/EventAction.h"
#include "story/EventBranch.h"
#include "story/EventState.h"
#include "story/EventTriggerType.h"

class GameEvent {
public:
    std::string eventID;
    std::string eventName;  // also matched against the clock's time-point names
    std::string description;
    EventTriggerType triggerType = EventTriggerType::TimeBased;
    float triggerTime = 0;                    // clock minutes, for time-based events
    std::vector<std::string> requiredEvents;  // all must be completed
    std::vector<std::string> blockingEvents;  // none may have fired
    std::vector<EventAction> actions;
    std::vector<EventBranch> branches;

    GameEvent() = default;
    GameEvent(std::string id, std::string name, EventTriggerType type);

    // Active, every required event completed and no blocking event fired,
    // as the event manager's instance sees them (none: it cannot fire).
    bool CanTrigger() const;
};
