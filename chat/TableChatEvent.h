#pragma once
// One row of the chat event table, as read: which events have played is the chat's own state.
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
    // Optional sixth column: story variables that must hold when the event is due, or it is skipped.
    std::string condition;
    std::vector<std::shared_ptr<TableMessageGroup>> messageGroups;
    // Line of the row in its table, for messages that point at it; 0 when not read from a table.
    int sourceLine = 0;
};

using ChatEventList = std::vector<std::shared_ptr<TableChatEvent>>;
