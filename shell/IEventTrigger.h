#pragma once
// What the game manager needs of the story event manager, which lives in a
// folder above this one.
#include <string>

class IEventTrigger {
public:
    virtual void TriggerEvent(const std::string& eventID) = 0;

protected:
    ~IEventTrigger() = default;
};
