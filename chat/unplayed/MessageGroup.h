#pragma once
// Consecutive messages of an event of the unplayed scene-configured chat
// (GroupChatSystem) that play as one step: other characters' messages, or the
// player's reply options.
#include <vector>

#include "chat/MessageGroupType.h"
#include "chat/unplayed/ChatMessage.h"

struct MessageGroup {
    MessageGroupType groupType = MessageGroupType::NonPlayerGroup;
    std::vector<ChatMessage> messages;
    bool isProcessed = false;

    MessageGroup() = default;
    explicit MessageGroup(MessageGroupType type) : groupType(type) {}
};
