#pragma once
// The game engine the team builds its entry with; it decides the engine bonus.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class JamEngineType { Unity = 0, Unreal = 1, Godot = 2 };

inline constexpr int kJamEngineTypeCount = 3;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(JamEngineType v) {
    switch (v) {
        case JamEngineType::Unity:
            return "Unity";
        case JamEngineType::Unreal:
            return "Unreal";
        case JamEngineType::Godot:
            return "Godot";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidJamEngineType(int v) {
    return v >= 0 && v < kJamEngineTypeCount;
}

}  // namespace Jam
