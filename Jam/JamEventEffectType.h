#pragma once
// What a random jam event does to its target.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamEventEffectType {
    MoodChange = 0,
    EfficiencyChange = 1,
    ForceRest = 2,
    AttributeDecrease = 3,
    PlayerEfficiencyChange = 4,
    Nothing = 5
};

inline constexpr int kJamEventEffectTypeCount = 6;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamEventEffectType v) {
    switch (v) {
        case JamEventEffectType::MoodChange:
            return "MoodChange";
        case JamEventEffectType::EfficiencyChange:
            return "EfficiencyChange";
        case JamEventEffectType::ForceRest:
            return "ForceRest";
        case JamEventEffectType::AttributeDecrease:
            return "AttributeDecrease";
        case JamEventEffectType::PlayerEfficiencyChange:
            return "PlayerEfficiencyChange";
        case JamEventEffectType::Nothing:
            return "Nothing";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamEventEffectType(int v) {
    return v >= 0 && v < kJamEventEffectTypeCount;
}

}  // namespace Jam
