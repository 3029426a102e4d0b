/*
 * Decides whether an event may fire, from its own state and those of the events it names, which it
 * asks of the manager and never changes.
 */
#include "story/GameEvent.h"

#include "story/EventManager.h"

GameEvent::GameEvent(std::string id, std::string name, EventTriggerType type)
    : eventID(std::move(id)), eventName(std::move(name)), triggerType(type) {}

bool GameEvent::CanTrigger() const {
    const EventManager* manager = EventManager::Instance();
    if (!manager || manager->StateOf(*this) != EventState::Active) return false;
    for (const std::string& id : requiredEvents)
        if (!manager || !manager->IsEventCompleted(id)) return false;
    if (manager)
        for (const std::string& id : blockingEvents)
            if (manager->IsEventTriggered(id)) return false;
    // With both lists empty, being Active is enough.
    return true;
}
