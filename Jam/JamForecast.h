#pragma once
// What an action would do, asked before the player commits to it: the points
// of the captain's own work now, what a teammate would add at this round's end
// in a given area, and who will leave at this round's end and why. It reads
// the live managers and changes nothing; every answer comes from the very
// functions the round end and the work themselves run.
#include "Jam/JamAbilityType.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTeammateArea.h"
#include "Jam/JamTeammateData.h"

namespace Jam {

class JamPlayerManager;
class JamProjectManager;

class JamForecast {
public:
    // The managers that exist now (any may be absent: its part of an answer is then 0 or "stays").
    JamForecast();
    JamForecast(const JamPlayerManager* player, const JamTeamManager* team, const JamProjectManager* project);

    // Points the captain's 亲自干活 on `ability` would add now (0 when spent).
    int CaptainWorkGain(JamAbilityType ability) const;

    // Points teammate `index` would add at this round's end if it stood in `area` (moved there now, as a
    // drag would move it, or left where it is). 0 outside a work area, for a bad index, or when it would
    // leave at that round end.
    int TeammateGain(int index, JamTeammateArea area) const;
    // The same for where it stands now.
    int TeammateGain(int index) const;

    // Whether teammate `index` leaves at this round's end, standing where it is or in `area`, and why.
    JamDeparture Departure(int index) const;
    JamDeparture Departure(int index, JamTeammateArea area) const;

    // The teammate's record as it would be after moving to `area` (a move resets the streaks).
    static JamTeammateData Placed(const JamTeammateData& t, JamTeammateArea area);

private:
    const JamTeammateData* At(int index) const;
    // The record after this round's end, and whether it stays.
    JamRoundEndStep StepOf(const JamTeammateData& t) const;

    const JamPlayerManager* player_ = nullptr;
    const JamTeamManager* team_ = nullptr;
    const JamProjectManager* project_ = nullptr;
};

}  // namespace Jam
