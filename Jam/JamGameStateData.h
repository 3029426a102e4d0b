#pragma once
// Phase and round counters of the jam. Each phase's round is 1-based once the
// phase has been entered. remainingOperations is saved but stays 0: the live
// count belongs to the production board.
#include "Jam/JamGamePhase.h"

namespace Jam {

struct JamGameStateData {
    JamGamePhase currentPhase = JamGamePhase::Preparation;
    int preparationRound = 0;
    int productionRound = 0;
    int wrapUpRound = 0;
    int remainingOperations = 0;

    template <class V>
    void Fields(V& v) {
        v("currentPhase", currentPhase);
        v("preparationRound", preparationRound);
        v("productionRound", productionRound);
        v("wrapUpRound", wrapUpRound);
        v("remainingOperations", remainingOperations);
    }
};

}  // namespace Jam
