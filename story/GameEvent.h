#pragma once
// One story event: its trigger rule, state and steps. Shared by reference
// between the manager's list, its index and the step sequence that runs it.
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
    EventState currentState = EventState::Inactive;
    float triggerTime = 0;                    // clock minutes, for time-based events
    std::vector<std::string> requiredEvents;  // all must be completed
    std::vector<std::string> blockingEvents;  // none may have fired
    std::vector<EventAction> actions;
    std::vector<EventBranch> branches;
    float actualTriggerTime = -1;  // clock minutes when the last step finished
    int currentActionIndex = 0;
    std::vector<bool> actionCompletedList;

    GameEvent() = default;
    GameEvent(std::string id, std::string name, EventTriggerType type);

    // Active, every required event completed and no blocking event fired,
    // as the event manager's instance sees them (none: requirements fail).
    bool CanTrigger() const;
};
