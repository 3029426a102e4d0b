#pragma once
// Five integers indexed by JamAbilityType: a person's abilities or the project's
// attributes. Reads outside the five give 0 and writes there are ignored, so a
// stray value from a file or a screen cannot reach past the array.
#include <array>

#include "Jam/JamAbilityType.h"

namespace Jam {

using JamAbilityArray = std::array<int, kJamAbilityTypeCount>;

inline int GetAbilityValue(const JamAbilityArray& values, JamAbilityType ability) {
    const int i = static_cast<int>(ability);
    return IsValidJamAbilityType(i) ? values[static_cast<std::size_t>(i)] : 0;
}

inline bool SetAbilityValue(JamAbilityArray& values, JamAbilityType ability, int value) {
    const int i = static_cast<int>(ability);
    if (!IsValidJamAbilityType(i)) return false;
    values[static_cast<std::size_t>(i)] = value;
    return true;
}

inline int SumAbilities(const JamAbilityArray& values) {
    long long sum = 0;
    for (int v : values) sum += v;
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(sum);
}

}  // namespace Jam
