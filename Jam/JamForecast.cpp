/*
 * Answers what-if questions by running copies of teammate records through the managers' own const
 * calculations. At finds the live record, Placed stands a copy in the asked area, StepOf has the
 * team work out its round end, and TeammateGain passes the updated copy to the project for points.
 * The manager pointers are taken once, at construction, so a forecast must not outlive those
 * managers.
 */
#include "Jam/JamForecast.h"

#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"

namespace Jam {

JamForecast::JamForecast()
    : JamForecast(JamPlayerManager::Instance(), JamTeamManager::Instance(), JamProjectManager::Instance()) {}

JamForecast::JamForecast(const JamPlayerManager* player, const JamTeamManager* team, const JamProjectManager* project)
    : player_(player), team_(team), project_(project) {}

int JamForecast::CaptainWorkGain(JamAbilityType ability) const {
    // DoWork needs the project to add anything.
    return player_ && project_ ? player_->WorkGain(ability) : 0;
}

const JamTeammateData* JamForecast::At(int index) const {
    // This check covers the team manager as well as the index, so a record returned from here
    // proves team_ is not null.
    if (!team_ || index < 0 || index >= team_->GetTeamCount()) return nullptr;
    return team_->GetAllTeammates()[static_cast<std::size_t>(index)].get();
}

JamTeammateData JamForecast::Placed(const JamTeammateData& t, JamTeammateArea area) {
    JamTeammateData placed = t;
    // Naming the area it already stands in keeps the streaks and the temporary bonus; mood and
    // efficiency carry over either way.
    if (placed.currentArea != area) {
        placed.consecutiveWorkCount = 0;
        placed.consecutiveRestCount = 0;
        placed.tempEfficiencyBonus = 0;
    }
    placed.currentArea = area;
    return placed;
}

// Dereferences team_ unchecked: call it only after At has returned a record.
JamRoundEndStep JamForecast::StepOf(const JamTeammateData& t) const {
    return team_->RoundEndStepOf(t);
}

int JamForecast::TeammateGain(int index, JamTeammateArea area) const {
    const JamTeammateData* t = At(index);
    if (!t || !project_) return 0;
    JamTeammateData after = Placed(*t, area);
    const JamRoundEndStep s = StepOf(after);
    if (s.departure != JamDeparture::Stays) return 0;  // gone before the work is counted
    // Production counts the round being ended: it runs after the team's update, on the updated record.
    after.mood = s.mood;
    after.efficiency = s.efficiency;
    after.tempEfficiencyBonus = s.tempEfficiencyBonus;
    after.consecutiveWorkCount = s.consecutiveWorkCount;
    after.consecutiveRestCount = s.consecutiveRestCount;
    return project_->ContributionOf(after).points;
}

int JamForecast::TeammateGain(int index) const {
    const JamTeammateData* t = At(index);
    return t ? TeammateGain(index, t->currentArea) : 0;
}

JamDeparture JamForecast::Departure(int index, JamTeammateArea area) const {
    const JamTeammateData* t = At(index);
    return t ? StepOf(Placed(*t, area)).departure : JamDeparture::Stays;
}

JamDeparture JamForecast::Departure(int index) const {
    const JamTeammateData* t = At(index);
    // Needs no Placed: the teammate is not moving, so its record goes in unchanged.
    return t ? StepOf(*t).departure : JamDeparture::Stays;
}

}  // namespace Jam
