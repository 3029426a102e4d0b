#pragma once
// One reply option the player chose in the group chat.

namespace SaveSystem {

struct PlayerChoiceRecord {
    int groupID = 0;        // the message group that offered the choice
    int selectedIndex = 0;  // the option chosen

    template <class V>
    void Fields(V& v) {
        v("groupID", groupID);
        v("selectedIndex", selectedIndex);
    }
};

}  // namespace SaveSystem
