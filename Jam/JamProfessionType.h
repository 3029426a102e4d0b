#pragma once
// A teammate's profession; value for value the same disciplines as JamAbilityType.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamProfessionType { Planning = 0, Art = 1, Programming = 2, Music = 3, Operation = 4 };

inline constexpr int kJamProfessionTypeCount = 5;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamProfessionType v) {
    switch (v) {
        case JamProfessionType::Planning:
            return "Planning";
        case JamProfessionType::Art:
            return "Art";
        case JamProfessionType::Programming:
            return "Programming";
        case JamProfessionType::Music:
            return "Music";
        case JamProfessionType::Operation:
            return "Operation";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamProfessionType(int v) {
    return v >= 0 && v < kJamProfessionTypeCount;
}

}  // namespace Jam
