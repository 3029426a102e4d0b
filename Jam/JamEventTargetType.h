#pragma once
// Whom or what a random jam event is aimed at.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamEventTargetType {
    RandomTeammate = 0,
    AllTeammates = 1,
    Player = 2,
    RandomAttribute = 3,
    SpecificAttribute = 4,
    None = 5
};

inline constexpr int kJamEventTargetTypeCount = 6;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamEventTargetType v) {
    switch (v) {
        case JamEventTargetType::RandomTeammate:
            return "RandomTeammate";
        case JamEventTargetType::AllTeammates:
            return "AllTeammates";
        case JamEventTargetType::Player:
            return "Player";
        case JamEventTargetType::RandomAttribute:
            return "RandomAttribute";
        case JamEventTargetType::SpecificAttribute:
            return "SpecificAttribute";
        case JamEventTargetType::None:
            return "None";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamEventTargetType(int v) {
    return v >= 0 && v < kJamEventTargetTypeCount;
}

}  // namespace Jam
