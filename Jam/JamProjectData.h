#pragma once
// The team's entry: attributes per discipline, direction, engine, targets and
// the shop currency. Saved field by field in this order.
#include <optional>

#include "Jam/JamAbilityArray.h"
#include "Jam/JamAbilityType.h"
#include "Jam/JamEngineType.h"
#include "Jam/JamGameDirection.h"

namespace Jam {

struct JamProjectData {
    JamAbilityArray attributes{};
    JamGameDirection selectedDirection;
    JamEngineType selectedEngine = JamEngineType::Unity;
    int targetSinglePass = 0;
    int targetTotalPass = 0;
    int targetSingleExcellent = 0;
    int targetTotalExcellent = 0;
    bool wrapUpBoostActive = false;
    float wrapUpEfficiencyMultiplier = 1.0f;
    int currency = 0;
    int totalAttributeValue = 0;  // cached; only UpdateTotalAttribute refreshes it
    // Draws the jam's other entries (JamStanding); set when production begins. Absent in older
    // files, and then not written, so their checksums still hold.
    std::optional<int> standingSeed;

    int operator[](JamAbilityType a) const { return GetAbilityValue(attributes, a); }
    int GetAttribute(JamAbilityType a) const { return GetAbilityValue(attributes, a); }
    void SetAttribute(JamAbilityType a, int value) { SetAbilityValue(attributes, a, value); }

    // SetAttribute does not call this, so call it after changing attributes and before relying on
    // the cached sum.
    void UpdateTotalAttribute() { totalAttributeValue = SumAbilities(attributes); }

    template <class V>
    void Fields(V& v) {
        v("attributes", attributes);
        v("selectedDirection", selectedDirection);
        v("selectedEngine", selectedEngine);
        v("targetSinglePass", targetSinglePass);
        v("targetTotalPass", targetTotalPass);
        v("targetSingleExcellent", targetSingleExcellent);
        v("targetTotalExcellent", targetTotalExcellent);
        v("wrapUpBoostActive", wrapUpBoostActive);
        v("wrapUpEfficiencyMultiplier", wrapUpEfficiencyMultiplier);
        v("currency", currency);
        v("totalAttributeValue", totalAttributeValue);
        v("standingSeed", standingSeed);
    }
};

}  // namespace Jam
