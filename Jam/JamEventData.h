#pragma once
// One random jam event of the catalogue: what the player reads, whom it hits,
// what it does and how likely it is relative to the others.
#include <string>

#include "Jam/JamAbilityType.h"
#include "Jam/JamEventEffectType.h"
#include "Jam/JamEventTargetType.h"
#include "Jam/JamIntRange.h"

namespace Jam {

struct JamEventData {
    std::string eventName;
    std::string description;
    std::string effectDescription;
    JamEventTargetType targetType = JamEventTargetType::RandomTeammate;
    JamEventEffectType effectType = JamEventEffectType::MoodChange;
    JamAbilityType specificAttribute = JamAbilityType::Planning;
    JamIntRange valueRange;  // both ends included
    int weight = 1;          // 0 or less: never drawn

    template <class V>
    void Fields(V& v) {
        v("eventName", eventName);
        v("description", description);
        v("effectDescription", effectDescription);
        v("targetType", targetType);
        v("effectType", effectType);
        v("specificAttribute", specificAttribute);
        v("valueRange", valueRange);
        v("weight", weight);
    }
};

}  // namespace Jam
