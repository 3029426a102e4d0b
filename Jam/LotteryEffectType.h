#pragma once
// What a lottery result does.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class LotteryEffectType {
    AllTeammateEfficiencyChange = 0,
    RandomTeammateMoodChange = 1,
    RandomAttributeIncrease = 2,
    SpecificAttributeIncrease = 3,
    PlayerEfficiencyChange = 4
};

inline constexpr int kLotteryEffectTypeCount = 5;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(LotteryEffectType v) {
    switch (v) {
        case LotteryEffectType::AllTeammateEfficiencyChange:
            return "AllTeammateEfficiencyChange";
        case LotteryEffectType::RandomTeammateMoodChange:
            return "RandomTeammateMoodChange";
        case LotteryEffectType::RandomAttributeIncrease:
            return "RandomAttributeIncrease";
        case LotteryEffectType::SpecificAttributeIncrease:
            return "SpecificAttributeIncrease";
        case LotteryEffectType::PlayerEfficiencyChange:
            return "PlayerEfficiencyChange";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidLotteryEffectType(int v) {
    return v >= 0 && v < kLotteryEffectTypeCount;
}

}  // namespace Jam
