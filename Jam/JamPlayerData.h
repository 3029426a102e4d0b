#pragma once
// The player of act 2: profession, abilities, efficiency, management and the
// shop upgrades bought. Saved field by field in this order.
#include <algorithm>
#include <optional>
#include <string>

#include "Jam/JamAbilityArray.h"
#include "Jam/JamAbilityType.h"

namespace Jam {

struct JamPlayerData {
    std::string profession;  // Chinese profession name; "" until one is chosen
    JamAbilityArray abilities{};
    int efficiency = 0;
    int management = 0;
    int mood = 0;
    int doWorkCount = 0;
    int extraEfficiencyBonus = 0;
    int shopOperationUpgrade = 0;
    int shopLuckUpgrade = 0;
    // The production round in which the captain last relaxed; one relax a round. Absent until the first,
    // and then not written, so files saved before the rule keep their checksums.
    std::optional<int> relaxedInRound;

    int operator[](JamAbilityType a) const { return GetAbilityValue(abilities, a); }
    int GetAbility(JamAbilityType a) const { return GetAbilityValue(abilities, a); }
    void SetAbility(JamAbilityType a, int value) { SetAbilityValue(abilities, a, value); }

    // Summed wide so that no stored value can overflow before the clamp.
    int GetTotalEfficiency() const {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(efficiency) + extraEfficiencyBonus, 0, 9));
    }

    template <class V>
    void Fields(V& v) {
        v("profession", profession);
        v("abilities", abilities);
        v("efficiency", efficiency);
        v("management", management);
        v("mood", mood);
        v("doWorkCount", doWorkCount);
        v("extraEfficiencyBonus", extraEfficiencyBonus);
        v("shopOperationUpgrade", shopOperationUpgrade);
        v("shopLuckUpgrade", shopLuckUpgrade);
        v("relaxedInRound", relaxedInRound);
    }
};

}  // namespace Jam
