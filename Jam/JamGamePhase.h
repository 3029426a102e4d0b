#pragma once
// The three phases of the jam, in the order they are played.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamGamePhase { Preparation = 0, Production = 1, WrapUp = 2 };

inline constexpr int kJamGamePhaseCount = 3;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamGamePhase v) {
    switch (v) {
        case JamGamePhase::Preparation:
            return "Preparation";
        case JamGamePhase::Production:
            return "Production";
        case JamGamePhase::WrapUp:
            return "WrapUp";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamGamePhase(int v) {
    return v >= 0 && v < kJamGamePhaseCount;
}

}  // namespace Jam
