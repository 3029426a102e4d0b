#pragma once
// The draws shared by generated player profiles and teammates.
#include "Jam/JamAbilityArray.h"
#include "Jam/JamIntRange.h"

namespace Jam {

class JamAbilityGenerator {
public:
    // Splits `total` over the first `count` abilities (at most 5): each of the
    // first count - 1 takes a uniform share of what remains (capped at
    // `maximum`), the last takes the rest; repeated until the last is within
    // `maximum`. A total that cannot fit (more than count x maximum) is lowered
    // to fit, with a warning, since the repeat would never end.
    static JamAbilityArray Split(int total, int count, int maximum);

    // Uniform in [range.min, range.max]; range.min when the range is empty.
    static int DrawInclusive(const JamIntRange& range);
    static int DrawInclusive(int min, int max);
};

}  // namespace Jam
