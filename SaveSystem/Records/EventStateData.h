/*
 * Carries one story event's progress between the running event system and a saved game, as plain
 * values with no behaviour of their own.
 */
#pragma once
// One story event's saved state.
#include <string>
#include <vector>

namespace SaveSystem {

struct EventStateData {
    std::string eventID;
    std::string eventName;
    std::string state = "Inactive";  // "Inactive", "Active", "Triggered" or "Completed"
    bool hasTriggered = false;
    bool isCompleted = false;
    std::string triggerType = "TimeBased";  // "TimeBased", "ConditionBased", "Manual" or "Interactive"
    float triggerTime = -1;
    std::vector<std::string> requiredEvents;
    float actualTriggerTime = -1;
    int actionIndex = 0;
    std::vector<bool> actionCompleted;

    // Hands each member to a visitor under its key. These values are part of the text the save's
    // checksum covers, so a new key that is written for older records too would change their
    // recomputed checksum.
    template <class V>
    void Fields(V& v) {
        v("eventID", eventID);
        v("eventName", eventName);
        v("state", state);
        v("hasTriggered", hasTriggered);
        v("isCompleted", isCompleted);
        v("triggerType", triggerType);
        v("triggerTime", triggerTime);
        v("requiredEvents", requiredEvents);
        v("actualTriggerTime", actualTriggerTime);
        v("actionIndex", actionIndex);
        v("actionCompleted", actionCompleted);
    }
};

}  // namespace SaveSystem
