#pragma once
// The five disciplines: a person's abilities and the project's attributes are indexed by them.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamAbilityType { Planning = 0, Art = 1, Programming = 2, Music = 3, Operation = 4 };

inline constexpr int kJamAbilityTypeCount = 5;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamAbilityType v) {
    switch (v) {
        case JamAbilityType::Planning:
            return "Planning";
        case JamAbilityType::Art:
            return "Art";
        case JamAbilityType::Programming:
            return "Programming";
        case JamAbilityType::Music:
            return "Music";
        case JamAbilityType::Operation:
            return "Operation";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamAbilityType(int v) {
    return v >= 0 && v < kJamAbilityTypeCount;
}

}  // namespace Jam
