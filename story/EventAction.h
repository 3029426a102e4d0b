#pragma once
// One step of a story event, run after waiting `delay` seconds.
#include <string>
#include <utility>

#include "story/ActionType.h"

struct EventAction {
    ActionType actionType = ActionType::ShowDialog;
    std::string targetID;
    std::string parameter;
    float delay = 0;

    EventAction() = default;
    EventAction(ActionType type, std::string target, std::string param, float delaySeconds)
        : actionType(type), targetID(std::move(target)), parameter(std::move(param)), delay(delaySeconds) {}
};
