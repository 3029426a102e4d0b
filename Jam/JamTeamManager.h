#pragma once
// Owns the team: generates candidates, enforces the team limits, performs the
// actions on a teammate, computes placement bonuses and runs the round-end
// update in which teammates tire, gain streak bonuses, recover and leave.
// Other parts read the list only, but the records in it are shared and may be
// changed directly (events, lottery, shop, overtime).
#include <memory>
#include <string>
#include <vector>

#include "Jam/JamIntRange.h"
#include "Jam/JamNotifications.h"
#include "Jam/JamTeammateArea.h"
#include "Jam/JamTeammateData.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

// Why a teammate leaves at a round end.
enum class JamDeparture { Stays, Mood, Rest };

// A teammate's state after one round end, before it is written back.
struct JamRoundEndStep {
    int mood = 0;
    int efficiency = 0;
    int tempEfficiencyBonus = 0;
    int consecutiveWorkCount = 0;
    int consecutiveRestCount = 0;
    JamDeparture departure = JamDeparture::Stays;
};

class JamTeamManager : public engine::Component, public engine::SingleInstance<JamTeamManager> {
public:
    using Teammate = std::shared_ptr<JamTeammateData>;
    static constexpr int kMaxTeamSize = 9;
    static constexpr int kTeammateAbilityMaximum = 10;

    std::vector<int> possibleTotalAbility = {3, 6, 9};
    JamIntRange efficiencyRange{3, 8};
    JamIntRange moodRange{4, 8};
    float multipotentialiteChance = 0.1f;
    int workMoodDecrease = 2;
    int restMoodIncrease = 2;
    int restEfficiencyIncrease = 2;  // subtracted: resting costs efficiency
    int consecutiveWorkBonus2 = 1;
    int consecutiveWorkBonus5 = 2;
    int consecutiveWorkMoodPenalty = 1;
    int maxRestRounds = 4;
    int dismissalMoodLoss = 1;  // every teammate who stays, when one is dismissed

    // Names a new teammate may get; left empty by the configuration, filled from
    // the jam texts when the manager is created. Two teammates never share one.
    std::vector<std::string> teammateNames;

    JamTeamChangedEvent OnTeamChanged;

    // How many left, were recruited, were pressured and encouraged in this jam.
    int GetTotalLeftCount() const { return totalLeftCount_; }
    int GetTotalRecruitedCount() const { return totalRecruitedCount_; }
    int GetPressureCount() const { return pressureCount_; }
    int GetEncourageCount() const { return encourageCount_; }
    // The counts a saved jam had.
    void RestoreCounts(int totalLeft, int totalRecruited, int pressure, int encourage);

    Teammate GenerateRandomTeammate() const;
    // Candidates only; none of them joins the team.
    std::vector<Teammate> GenerateTeammateBatch(int count) const;
    bool AddTeammate(Teammate teammate);
    void RemoveTeammate(int index);
    // Dismissing in production also costs everyone who stays `dismissalMoodLoss` mood.
    bool KickTeammate(int index);
    // Whether letting one more teammate go now would strand the jam: in the last preparation round
    // recruiting is over, and a direction needs a team of two.
    bool RemovalStrandsTheJam() const;
    static constexpr int kSmallestTeam = 2;
    bool PressureTeammate(int index);
    bool EncourageTeammate(int index);
    void SetTeammateArea(int index, JamTeammateArea area);
    std::vector<Teammate> GetTeammatesAtArea(JamTeammateArea area) const;
    void UpdateAllTeammatesExtraBonus();
    // Indices of those who left, highest first.
    std::vector<int> UpdateAllTeammatesAtRoundEnd();
    // What the round end does to one teammate where it stands; the record is not changed.
    // The round end itself applies exactly this, so a forecast can never disagree with it.
    JamRoundEndStep RoundEndStepOf(const JamTeammateData& t) const;

    const std::vector<Teammate>& GetAllTeammates() const { return teammates_; }
    int GetTeamCount() const { return static_cast<int>(teammates_.size()); }
    void ResetStatistics();

    // A new list holding the same records.
    std::vector<Teammate> GetSaveData() const { return teammates_; }
    // Null (a list missing from a save) is refused and keeps the team.
    void LoadSaveData(const std::vector<Teammate>* data);

    void Awake() override;

private:
    bool CheckIndex(int index) const;
    Teammate Generate(const std::vector<Teammate>& alsoTaken) const;

    std::vector<Teammate> teammates_;
    int totalLeftCount_ = 0;
    int totalRecruitedCount_ = 0;
    int pressureCount_ = 0;
    int encourageCount_ = 0;
};

}  // namespace Jam
