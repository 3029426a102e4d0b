/*
 * Splits a point total at random over the first few abilities and draws whole numbers with both
 * ends included. The split is built on the inclusive draw, so one ability can receive its full
 * cap.
 */
#include "Jam/JamAbilityGenerator.h"

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Jam {

JamAbilityArray JamAbilityGenerator::Split(int total, int count, int maximum) {
    JamAbilityArray values{};
    count = std::clamp(count, 0, kJamAbilityTypeCount);
    if (count == 0) return values;
    // Widened so the product cannot overflow. For count 5 and maximum 9 the capacity is 45, so a
    // total of 60 becomes 45.
    const long long capacity = static_cast<long long>(count) * std::max(maximum, 0);
    if (total > capacity) {
        engine::Log::Warning("Ability total {0} cannot be split over {1} abilities of at most {2}; using {3}.", total,
                             count, maximum, capacity);
        total = static_cast<int>(capacity);
    }
    // Total 10, count 3, maximum 4: draws 1 and 3 leave 6, so all three are redrawn; 4 and 3 leave
    // 3, which is kept.
    do {
        int remaining = total;
        for (int i = 0; i < count - 1; ++i) {
            const int v = DrawInclusive(0, std::min(remaining, maximum));
            values[static_cast<std::size_t>(i)] = v;
            remaining -= v;
        }
        values[static_cast<std::size_t>(count - 1)] = remaining;
    } while (values[static_cast<std::size_t>(count - 1)] > maximum);
    return values;
}

int JamAbilityGenerator::DrawInclusive(const JamIntRange& range) {
    return DrawInclusive(range.min, range.max);
}

int JamAbilityGenerator::DrawInclusive(int min, int max) {
    // Range's upper end is exclusive; INT_MAX itself is given up rather than overflow.
    return engine::Random::Range(min, max == INT_MAX ? max : max + 1);
}

}  // namespace Jam
