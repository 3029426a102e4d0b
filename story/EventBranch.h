#pragma once
// An alternative course of a story event. Carried with the event; nothing evaluates it yet.
#include <string>
#include <utility>
#include <vector>

#include "story/EventAction.h"

struct EventBranch {
    std::string branchID;
    std::string description;
    std::vector<std::string> conditions;
    std::vector<EventAction> actions;

    EventBranch() = default;
    EventBranch(std::string id, std::string desc) : branchID(std::move(id)), description(std::move(desc)) {}
};
