#pragma once
// Starts act 1 at a later minute, so a writer checks a late scene without
// playing the whole evening. What came before the minute counts as seen: the
// chat's earlier lines stand in its history at once (each reply group answered
// with its first option, whose story variables are set), the story events due
// earlier are done without showing their dialogs or opening their windows, and
// the work log opens at the segment in force. Then the clock moves to the
// minute, and what is due at the minute itself plays as in the game.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

class StartAtMinute : public engine::Component {
public:
    int minute = 0;

    void Start() override;

    // Marks what comes before `minute` as seen; leaves the clock where it is.
    static void CatchUp(int minute);

private:
    engine::Sequence MoveClock();
};
