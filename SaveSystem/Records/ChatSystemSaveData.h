#pragma once
// The table-driven group chat's part of a saved game.
#include <vector>

#include "SaveSystem/Records/PlayerChoiceRecord.h"

namespace SaveSystem {

struct ChatSystemSaveData {
    int lastEventID = -1;    // chat event in progress
    int lastGroupID = -1;    // message group at the head of the queue
    int lastMessageID = -1;  // last message shown
    std::vector<PlayerChoiceRecord> playerChoices;
    std::vector<int> triggeredEventIDs;
    int sentMessagesCount = 0;

    template <class V>
    void Fields(V& v) {
        v("lastEventID", lastEventID);
        v("lastGroupID", lastGroupID);
        v("lastMessageID", lastMessageID);
        v("playerChoices", playerChoices);
        v("triggeredEventIDs", triggeredEventIDs);
        v("sentMessagesCount", sentMessagesCount);
    }
};

}  // namespace SaveSystem
