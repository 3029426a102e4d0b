#pragma once
// One row of the message group table, as read: which groups have played is the chat's own state.
#include <memory>
#include <vector>

#include "chat/MessageGroupType.h"
#include "chat/TableChatMessage.h"

struct TableMessageGroup {
    int groupID = 0;
    MessageGroupType groupType = MessageGroupType::NonPlayerGroup;
    std::vector<int> messageIDs;
    std::vector<std::shared_ptr<TableChatMessage>> messages;
    // Line of the row in its table, for messages that point at it; 0 when not read from a table.
    int sourceLine = 0;
};
