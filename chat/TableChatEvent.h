#pragma once
// One row of the chat event table; `isTriggered` is run-time state of the chat.
#include <memory>
#include <string>
#include <vector>

#include "chat/TableMessageGroup.h"

struct TableChatEvent {
    int eventID = 0;
    std::string eventName;
    int triggerTime = 0;  // game minute
    bool autoStart = false;
    std::vector<int> groupIDs;
    bool isTriggered = false;
    std::vector<std::shared_ptr<TableMessageGroup>> messageGroups;
};

using ChatEventList = std::vector<std::shared_ptr<TableChatEvent>>;
