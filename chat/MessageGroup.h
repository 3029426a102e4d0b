#pragma once
// Consecutive messages of a classic chat event that play as one step: other
// characters' messages, or the player's reply options.
#include <vector>

#include "chat/ChatMessage.h"
#include "chat/MessageGroupType.h"

struct MessageGroup {
    MessageGroupType groupType = MessageGroupType::NonPlayerGroup;
    std::vector<ChatMessage> messages;
    bool isProcessed = false;

    MessageGroup() = default;
    explicit MessageGroup(MessageGroupType type) : groupType(type) {}
};
