#pragma once
// Where a teammate's card lies on the production board: nowhere, one of the five work areas, or resting.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamTeammateArea {
    None = 0,
    WorkPlanning = 1,
    WorkArt = 2,
    WorkProgramming = 3,
    WorkMusic = 4,
    WorkOperation = 5,
    Rest = 6
};

inline constexpr int kJamTeammateAreaCount = 7;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamTeammateArea v) {
    switch (v) {
        case JamTeammateArea::None:
            return "None";
        case JamTeammateArea::WorkPlanning:
            return "WorkPlanning";
        case JamTeammateArea::WorkArt:
            return "WorkArt";
        case JamTeammateArea::WorkProgramming:
            return "WorkProgramming";
        case JamTeammateArea::WorkMusic:
            return "WorkMusic";
        case JamTeammateArea::WorkOperation:
            return "WorkOperation";
        case JamTeammateArea::Rest:
            return "Rest";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamTeammateArea(int v) {
    return v >= 0 && v < kJamTeammateAreaCount;
}

}  // namespace Jam
