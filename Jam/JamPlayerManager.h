#pragma once
// Owns the player's record: generates candidate profiles, applies the chosen
// profession and profile, and performs the player's own work and rest.
#include <map>
#include <memory>
#include <string>

#include "Jam/JamAbilityType.h"
#include "Jam/JamIntRange.h"
#include "Jam/JamPlayerData.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

class JamPlayerManager : public engine::Component, public engine::SingleInstance<JamPlayerManager> {
public:
    // Created when the manager is created, unless configured.
    std::shared_ptr<JamPlayerData> playerData;

    // Generation ranges of a profile, both ends included.
    JamIntRange totalAbilityRange{9, 9};
    JamIntRange efficiencyRange{6, 10};
    // Up to 9, so that every team size of the target table can be led.
    JamIntRange managementRange{3, 9};
    JamIntRange moodRange{4, 10};

    std::map<std::string, JamAbilityType> professionToAbility = {{"策划", JamAbilityType::Planning},
                                                                 {"美术", JamAbilityType::Art},
                                                                 {"程序", JamAbilityType::Programming},
                                                                 {"音乐", JamAbilityType::Music},
                                                                 {"运营", JamAbilityType::Operation}};

    // A candidate profile without a profession; the player's record is untouched.
    JamPlayerData GenerateRandomPlayerData() const;
    void SetProfession(const std::string& profession);
    void SelectPlayerData(const JamPlayerData* selected);
    bool DoWork(JamAbilityType ability);
    // The points DoWork(ability) would add now; 0 when the captain is spent.
    int WorkGain(JamAbilityType ability) const;
    // Refused at efficiency 9 or more, and after the captain already relaxed in this production round:
    // unbounded, work and relax in turns would outrun any team.
    bool Relax();
    bool RelaxedThisRound() const;
    void ModifyEfficiency(int delta);

    int GetCurrentEfficiency() const { return playerData->efficiency; }
    int GetManagement() const { return playerData->management; }
    int GetAbility(JamAbilityType ability) const { return playerData->GetAbility(ability); }
    // The live record: the shop and the lottery change it directly.
    JamPlayerData* GetPlayerData() const { return playerData.get(); }

    void ResetStatistics();
    // Work rounds the captain took in this jam (the record keeps its own count).
    int GetDoWorkCount() const { return doWorkCount_; }
    void RestoreDoWorkCount(int count) { doWorkCount_ = count; }

    std::shared_ptr<JamPlayerData> GetSaveData() const { return playerData; }
    // Null (a record missing from a save) is refused and keeps the current record.
    void LoadSaveData(const JamPlayerData* data);

    void Awake() override;

    static constexpr int kProfileAbilityMaximum = 9;

private:
    int doWorkCount_ = 0;
};

}  // namespace Jam
