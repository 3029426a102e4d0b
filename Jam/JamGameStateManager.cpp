/*
 * Drives the jam from preparation through production to wrap-up, with one round counter per phase
 * in the shared gameStateData record. TryAdvanceRound is the single step: it raises the current
 * phase's counter until that phase's total is reached, and the next call enters the following
 * phase. The record is changed before the events fire, so listeners that query the manager read
 * the new phase and round. Awake has to run first, because the other methods use the record
 * without checking it.
 */
#include "Jam/JamGameStateManager.h"

#include <algorithm>

#include "Jam/IJamWrapUpScreen.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "platform/core/Log.h"

using engine::Log;

namespace Jam {

void JamGameStateManager::Awake() {
    if (!ClaimInstance(false)) return;
    // A record that is already set is kept, so this only fills an empty one.
    if (!gameStateData) gameStateData = std::make_shared<JamGameStateData>();
    Log::Info("JamGameStateManager awake.");
}

void JamGameStateManager::Start() {
    // A fresh clock already stands at day 1, so round 1 does not move it.
    if (gameStateData->currentPhase == JamGamePhase::Preparation && gameStateData->preparationRound == 0)
        gameStateData->preparationRound = 1;
    // Announced even when nothing was changed above, so that listeners subscribed by now receive a
    // starting phase and round.
    OnPhaseChanged.Invoke(GetCurrentPhase());
    OnRoundChanged.Invoke(GetCurrentRound());
}

// The pointer leads into the current record. LoadSaveData replaces that record, so use the pointer
// at once and don't keep it. A value outside the enumeration gives null.
int* JamGameStateManager::CounterOf(JamGamePhase phase) {
    switch (phase) {
        case JamGamePhase::Preparation:
            return &gameStateData->preparationRound;
        case JamGamePhase::Production:
            return &gameStateData->productionRound;
        case JamGamePhase::WrapUp:
            return &gameStateData->wrapUpRound;
    }
    return nullptr;
}

int JamGameStateManager::TotalOf(JamGamePhase phase) const {
    switch (phase) {
        case JamGamePhase::Preparation:
            return preparationTotalRounds;
        case JamGamePhase::Production:
            return productionTotalRounds;
        case JamGamePhase::WrapUp:
            return wrapUpTotalRounds;
    }
    return 0;
}

int JamGameStateManager::GetCurrentRound() const {
    switch (gameStateData->currentPhase) {
        case JamGamePhase::Preparation:
            return gameStateData->preparationRound;
        case JamGamePhase::Production:
            return gameStateData->productionRound;
        case JamGamePhase::WrapUp:
            return gameStateData->wrapUpRound;
    }
    return 0;
}

int JamGameStateManager::GetTotalRoundsForCurrentPhase() const {
    return TotalOf(gameStateData->currentPhase);
}

// Preparation has a fixed budget and wrap-up has none; only production depends on the captain and
// the team. With management 7, one upgrade and a team of 4 the budget is 3 + 1 + 3 / 2 = 5.
int JamGameStateManager::CalculateOperationsForCurrentRound() const {
    switch (gameStateData->currentPhase) {
        case JamGamePhase::Preparation:
            return 5;
        case JamGamePhase::Production: {
            // Without a player manager the captain counts as management 3 with no upgrades.
            long long management = 3;
            long long upgrades = 0;
            if (const JamPlayerManager* player = JamPlayerManager::Instance()) {
                management = player->GetManagement();
                upgrades = player->GetPlayerData()->shopOperationUpgrade;
            }
            const JamTeamManager* team = JamTeamManager::Instance();
            // The team that entered production sets the floor: letting people go never buys the captain
            // more operations (a team dismissed on day one would otherwise leave the captain a free hand).
            const long long teamSize = std::max(team ? team->GetTeamCount() : 0, initialTeammateCount_);
            // Division truncates toward zero: a team above management costs operations.
            const long long budget = 3 + upgrades + (management - teamSize) / 2;
            // The sum is made in long long so that large stats can't overflow before the clamp.
            // The lower bound leaves at least one operation: management 0 with a team of 9 gives 3
            // - 4 = -1, which becomes 1.
            return static_cast<int>(std::clamp<long long>(budget, 1, 2147483647));
        }
        case JamGamePhase::WrapUp:
            return 0;
    }
    return 0;
}

// True means the jam goes on, whether the round or the phase changed. False comes once the last
// wrap-up round is spent, and the record is then left as it was.
bool JamGameStateManager::TryAdvanceRound() {
    switch (gameStateData->currentPhase) {
        case JamGamePhase::Preparation:
            AdvancePreparationRound();
            return true;
        case JamGamePhase::Production:
            AdvanceProductionRound();
            return true;
        case JamGamePhase::WrapUp:
            return AdvanceWrapUpRound();
    }
    return false;
}

void JamGameStateManager::AdvancePreparationRound() {
    if (gameStateData->preparationRound < preparationTotalRounds) {
        ++gameStateData->preparationRound;
        OnRoundChanged.Invoke(gameStateData->preparationRound);
        // The clock moves after the event, so round listeners run before this round's start time
        // is set.
        if (JamTimeManager* clock = JamTimeManager::Instance())
            clock->SetRoundStartTime(gameStateData->preparationRound);
        Log::Info("Preparation round advanced to {0}", gameStateData->preparationRound);
        return;
    }
    // Recorded before production is entered, because listeners of the phase change may ask for the
    // operations budget, which uses this count as its floor. Without a team manager the earlier
    // count stays.
    if (const JamTeamManager* team = JamTeamManager::Instance()) {
        initialTeammateCount_ = team->GetTeamCount();
        Log::Info("Initial teammate count recorded: {0}", initialTeammateCount_);
    }
    EnterProductionPhase();
}

void JamGameStateManager::EnterProductionPhase() {
    gameStateData->currentPhase = JamGamePhase::Production;
    gameStateData->productionRound = 1;
    OnPhaseChanged.Invoke(JamGamePhase::Production);
    OnRoundChanged.Invoke(1);
    // The clock numbers rounds straight through both phases: after 3 preparation rounds,
    // production round 1 is clock round 4.
    if (JamTimeManager* clock = JamTimeManager::Instance()) clock->SetRoundStartTime(preparationTotalRounds + 1);
    Log::Info("Entering Production Phase.");
}

void JamGameStateManager::AdvanceProductionRound() {
    if (gameStateData->productionRound < productionTotalRounds) {
        ++gameStateData->productionRound;
        OnRoundChanged.Invoke(gameStateData->productionRound);
        // Continues the same numbering: with 3 preparation rounds, production round 2 becomes
        // clock round 5.
        if (JamTimeManager* clock = JamTimeManager::Instance())
            clock->SetRoundStartTime(preparationTotalRounds + gameStateData->productionRound);
        Log::Info("Production round advanced to {0}", gameStateData->productionRound);
        return;
    }
    EnterWrapUpPhase();
}

void JamGameStateManager::EnterWrapUpPhase() {
    gameStateData->currentPhase = JamGamePhase::WrapUp;
    gameStateData->wrapUpRound = 1;
    OnPhaseChanged.Invoke(JamGamePhase::WrapUp);
    OnRoundChanged.Invoke(1);
    Log::Info("Entering Wrap-up Phase.");
    // The screen opens after both events, when the listeners have already been told of the new
    // phase. The clock is not touched on entering this phase.
    if (IJamWrapUpScreen* screen = IJamWrapUpScreen::Current())
        screen->ShowWrapUp();
    else
        Log::Error("JamWrapUpUIManager.Instance is null! Make sure the WrapUp UI is in the scene.");
    Log::Info("Entering Wrap-up Phase.");
}

bool JamGameStateManager::AdvanceWrapUpRound() {
    if (gameStateData->wrapUpRound < wrapUpTotalRounds) {
        ++gameStateData->wrapUpRound;
        OnRoundChanged.Invoke(gameStateData->wrapUpRound);
        Log::Info("Wrap-up round advanced to {0}", gameStateData->wrapUpRound);
        return true;
    }
    Log::Info("Game finished!");
    return false;
}

// Jumps straight to a phase and sets only that phase's counter. The clock, the recorded teammate
// count and the wrap-up screen are left alone, unlike in the normal advance.
void JamGameStateManager::ForceSetPhase(JamGamePhase newPhase, int round) {
    gameStateData->currentPhase = newPhase;
    // With a total of 5, round 9 becomes 5 and round 0 becomes 1. The outer max wins, so even a
    // total of 0 gives round 1.
    if (int* counter = CounterOf(newPhase)) *counter = std::max(1, std::min(round, TotalOf(newPhase)));
    OnPhaseChanged.Invoke(newPhase);
    OnRoundChanged.Invoke(GetCurrentRound());
    Log::Info("Force set phase to {0}, round {1}", ToString(newPhase), GetCurrentRound());
}

void JamGameStateManager::LoadSaveData(const JamGameStateData* data) {
    if (!data) {
        Log::Error("JamGameStateManager.LoadSaveData: data is null!");
        return;
    }
    // Works on a copy, so later rounds don't write into the caller's record. The initial teammate
    // count is not part of it; JamGameManager::Apply restores that afterwards and then announces
    // phase and round again.
    gameStateData = std::make_shared<JamGameStateData>(*data);
    OnPhaseChanged.Invoke(GetCurrentPhase());
    OnRoundChanged.Invoke(GetCurrentRound());
    Log::Info("JamGameStateManager loaded.");
}

}  // namespace Jam
