#pragma once
// Holds the jam's phase and round counters, advances them when a screen ends
// a round, raises the phase and round notifications that drive every act-2
// screen, and computes the operation budget of the current round.
#include <memory>

#include "Jam/JamGamePhase.h"
#include "Jam/JamGameStateData.h"
#include "Jam/JamNotifications.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

class JamGameStateManager : public engine::Component, public engine::SingleInstance<JamGameStateManager> {
public:
    // Created when the manager is created, unless configured.
    std::shared_ptr<JamGameStateData> gameStateData;

    int preparationTotalRounds = 3;
    int productionTotalRounds = 21;
    int wrapUpTotalRounds = 3;

    JamPhaseChangedEvent OnPhaseChanged;
    JamRoundChangedEvent OnRoundChanged;

    // Team size when production began; saved with the jam and shown by the wrap-up.
    int GetInitialTeammateCount() const { return initialTeammateCount_; }
    void RestoreInitialTeammateCount(int count) { initialTeammateCount_ = count; }

    JamGamePhase GetCurrentPhase() const { return gameStateData->currentPhase; }
    // The counter of the current phase; 0 for a value outside the three phases.
    int GetCurrentRound() const;
    int GetTotalRoundsForCurrentPhase() const;
    int CalculateOperationsForCurrentRound() const;

    // Ends the current round. False only when the last wrap-up round is ended.
    bool TryAdvanceRound();
    // Jumps to a phase and round (clamped to the phase's rounds) without moving the clock.
    void ForceSetPhase(JamGamePhase newPhase, int round);

    std::shared_ptr<JamGameStateData> GetSaveData() const { return gameStateData; }
    // Null (a record missing from a save) is refused. Raises the phase and round as loaded.
    void LoadSaveData(const JamGameStateData* data);

    void Awake() override;
    void Start() override;

private:
    void AdvancePreparationRound();
    void AdvanceProductionRound();
    bool AdvanceWrapUpRound();
    void EnterProductionPhase();
    void EnterWrapUpPhase();
    int* CounterOf(JamGamePhase phase);
    int TotalOf(JamGamePhase phase) const;

    int initialTeammateCount_ = 0;
};

}  // namespace Jam
