#pragma once
// An event of the unplayed scene-configured chat (GroupChatSystem): a named list
// of messages, started when the clock fires the time point of the same name.
#include <string>
#include <utility>
#include <vector>

#include "chat/unplayed/ChatMessage.h"

struct ChatEvent {
    // A table-style grouping kept for the event's data shape; that chat groups messages itself.
    struct MessageGroupData {
        int groupID = 0;
        int groupType = 0;
        std::vector<int> messageIDs;
        bool isProcessed = false;
        std::vector<ChatMessage> messages;
    };

    std::string eventName;
    std::vector<ChatMessage> messages;
    bool isTriggered = false;
    bool isPlayerChoiceEvent = false;

    ChatEvent() = default;
    ChatEvent(std::string name, bool playerChoiceEvent)
        : eventName(std::move(name)), isPlayerChoiceEvent(playerChoiceEvent) {}
};
