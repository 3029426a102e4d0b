/*
 * Holds the state of one teammate, which the team manager changes in place, and derives the
 * effective efficiency on demand. The base value and its two bonuses are stored apart, so a bonus
 * can be replaced or dropped without disturbing the base.
 */
#pragma once
// One teammate. A new record draws its display name from the built-in list
// (one draw of the shared generator); names may repeat within a team.
#include <algorithm>
#include <array>
#include <string>

#include "Jam/JamAbilityArray.h"
#include "Jam/JamAbilityType.h"
#include "Jam/JamProfessionType.h"
#include "Jam/JamTeammateArea.h"

namespace Jam {

struct JamTeammateData {
    std::string name;
    JamAbilityArray abilities{};
    int efficiency = 0;
    int mood = 0;
    bool isMultipotentialite = false;
    JamTeammateArea currentArea = JamTeammateArea::None;
    int consecutiveWorkCount = 0;
    int consecutiveRestCount = 0;
    // Bonus of the current work streak, set at round end and cleared when the manager moves the
    // teammate to another area.
    int tempEfficiencyBonus = 0;
    JamProfessionType profession = JamProfessionType::Planning;
    // Placement bonus, overwritten as a whole by UpdateAllTeammatesExtraBonus.
    int extraEfficiencyBonus = 0;

    JamTeammateData();

    static const std::array<std::string, 8>& BuiltInNames();

    int operator[](JamAbilityType a) const { return GetAbilityValue(abilities, a); }
    int GetAbility(JamAbilityType a) const { return GetAbilityValue(abilities, a); }
    void SetAbility(JamAbilityType a, int value) { SetAbilityValue(abilities, a, value); }

    int GetTotalEfficiency() const {
        // The wider type keeps extreme stored values from overflowing before the clamp. 7 + 2 + 1
        // reads as 9, and a base of -1 without bonuses reads as 0.
        const long long sum = static_cast<long long>(efficiency) + extraEfficiencyBonus + tempEfficiencyBonus;
        return static_cast<int>(std::clamp<long long>(sum, 0, 9));
    }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("abilities", abilities);
        v("efficiency", efficiency);
        v("mood", mood);
        v("isMultipotentialite", isMultipotentialite);
        v("currentArea", currentArea);
        v("consecutiveWorkCount", consecutiveWorkCount);
        v("consecutiveRestCount", consecutiveRestCount);
        v("tempEfficiencyBonus", tempEfficiencyBonus);
        v("profession", profession);
        v("extraEfficiencyBonus", extraEfficiencyBonus);
    }
};

}  // namespace Jam
