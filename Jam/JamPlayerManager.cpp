/*
 * Draws candidate captain profiles, copies the chosen one into the live record, and converts the
 * captain's efficiency into project points. Efficiency is the shared budget: DoWork spends it and
 * hands the gain to JamProjectManager, while Relax and ModifyEfficiency change it within 0 to 9.
 * The round limit on resting depends on the phase and round held by JamGameStateManager. Awake
 * supplies the record that the other methods dereference, so it has to run first unless a record
 * was configured.
 */
#include "Jam/JamPlayerManager.h"

#include <algorithm>
#include <climits>

#include "Jam/JamAbilityGenerator.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamProjectManager.h"
#include "platform/core/Log.h"

using engine::Log;

namespace Jam {

void JamPlayerManager::Awake() {
    // A component that cannot claim the single instance stops here and creates no record.
    if (!ClaimInstance(false)) return;
    if (!playerData) playerData = std::make_shared<JamPlayerData>();
    Log::Info("JamPlayerManager awake.");
}

JamPlayerData JamPlayerManager::GenerateRandomPlayerData() const {
    JamPlayerData profile;
    const int total = JamAbilityGenerator::DrawInclusive(totalAbilityRange);
    profile.abilities = JamAbilityGenerator::Split(total, kJamAbilityTypeCount, kProfileAbilityMaximum);
    profile.efficiency = JamAbilityGenerator::DrawInclusive(efficiencyRange);
    profile.management = JamAbilityGenerator::DrawInclusive(managementRange);
    profile.mood = JamAbilityGenerator::DrawInclusive(moodRange);
    return profile;
}

void JamPlayerManager::SetProfession(const std::string& profession) {
    const auto it = professionToAbility.find(profession);
    if (it == professionToAbility.end()) {
        Log::Error("SetProfession: 未知职业 '" + profession + "'");
        return;
    }
    playerData->profession = profession;
    // The bonus goes on top of the current value, so an ability of 3 becomes 5, and a repeated
    // call adds another 2.
    playerData->SetAbility(it->second, playerData->GetAbility(it->second) + 2);
    Log::Info("Player profession set to {0}, {1} +2.", profession, ToString(it->second));
}

void JamPlayerManager::SelectPlayerData(const JamPlayerData* selected) {
    if (!selected) {
        Log::Error("SelectPlayerData: selectedData is null!");
        return;
    }
    // Copies just the five profile fields, so shop upgrades, work counts and the last relaxed
    // round survive. Profession and abilities are overwritten, which means SetProfession has to
    // come after this call or its +2 is lost.
    playerData->profession = selected->profession;
    playerData->abilities = selected->abilities;
    playerData->efficiency = selected->efficiency;
    playerData->management = selected->management;
    playerData->mood = selected->mood;
    Log::Info("Player data selected. Profession: {0}, Efficiency: {1}, Management: {2}", playerData->profession,
              playerData->efficiency, playerData->management);
}

bool JamPlayerManager::DoWork(JamAbilityType ability) {
    if (playerData->efficiency <= 0) {
        Log::Warning("DoWork failed: player efficiency is 0.");
        return false;
    }
    JamProjectManager* project = JamProjectManager::Instance();
    if (!project) {
        Log::Error("JamProjectManager.Instance not found!");
        return false;
    }
    // Checked before anything changes: otherwise WorkGain would yield 0 points and the captain
    // would still pay the efficiency below.
    if (!IsValidJamAbilityType(static_cast<int>(ability))) {
        Log::Error("DoWork failed: {0} is not an ability.", ToString(ability));
        return false;
    }
    // The gain must be taken before efficiency drops. With efficiency 6 and ability 3 the project
    // gets 18 points and efficiency falls to 4; at efficiency 1 the work still counts once and
    // leaves 0.
    const int amount = WorkGain(ability);
    project->AddAttribute(ability, amount);
    playerData->efficiency = std::max(0, playerData->efficiency - 2);
    ++doWorkCount_;
    ++playerData->doWorkCount;
    Log::Info("DoWork: {0} increased by {1}, efficiency now {2}", ToString(ability), amount, playerData->efficiency);
    return true;
}

int JamPlayerManager::WorkGain(JamAbilityType ability) const {
    if (playerData->efficiency <= 0 || !IsValidJamAbilityType(static_cast<int>(ability))) return 0;
    const long long product = static_cast<long long>(playerData->efficiency) * playerData->GetAbility(ability);
    return static_cast<int>(std::clamp<long long>(product, INT_MIN, INT_MAX));
}

namespace {

// The production round now, or 0 outside production (no limit there).
int ProductionRound() {
    const JamGameStateManager* state = JamGameStateManager::Instance();
    return state && state->GetCurrentPhase() == JamGamePhase::Production ? state->GetCurrentRound() : 0;
}

}  // namespace

bool JamPlayerManager::RelaxedThisRound() const {
    const int round = ProductionRound();
    // An empty relaxedInRound never equals a round, and a value from an earlier round no longer
    // matches, so nothing has to be cleared when a round ends.
    return round > 0 && playerData->relaxedInRound == round;
}

bool JamPlayerManager::Relax() {
    // A drawn profile may start at 10, which the cap below would lower to 9, so values above 8 are
    // turned away rather than just 9.
    if (playerData->efficiency > 8) {
        Log::Warning("Relax failed: efficiency already at max (9).");
        return false;
    }
    if (RelaxedThisRound()) {
        Log::Warning("Relax failed: already relaxed in round {0}.", *playerData->relaxedInRound);
        return false;
    }
    playerData->efficiency = std::min(playerData->efficiency + 2, 9);
    // Outside production no round is stored, so there the efficiency limit alone stops repeated
    // rests.
    if (const int round = ProductionRound(); round > 0) playerData->relaxedInRound = round;
    Log::Info("Relax: efficiency now {0}", playerData->efficiency);
    return true;
}

void JamPlayerManager::ModifyEfficiency(int delta) {
    playerData->efficiency =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(playerData->efficiency) + delta, 0, 9));
    Log::Info("Player efficiency modified by {0}, now {1}", delta, playerData->efficiency);
}

void JamPlayerManager::ResetStatistics() {
    // The count inside the player's record is left running.
    doWorkCount_ = 0;
    Log::Info("Player statistics reset.");
}

void JamPlayerManager::LoadSaveData(const JamPlayerData* data) {
    if (!data) {
        Log::Error("JamPlayerManager.LoadSaveData: data is null!");
        return;
    }
    // The record becomes a new object, so a pointer obtained earlier from GetPlayerData must be
    // fetched again. The manager's own work count is not part of it and comes back through
    // RestoreDoWorkCount.
    playerData = std::make_shared<JamPlayerData>(*data);
    Log::Info("JamPlayerManager loaded.");
}

}  // namespace Jam
