#pragma once
// The four lottery outcomes, best first: 大吉, 小吉, 小凶, 大凶.
// Stored and saved as the integer value; texts show the identifier.
#include <string>

namespace Jam {

enum class LuckResult { DaJi = 0, XiaoJi = 1, XiaoXiong = 2, DaXiong = 3 };

inline constexpr int kLuckResultCount = 4;

// The identifier; a value outside the enumeration reads as its number.
inline std::string ToString(LuckResult v) {
    switch (v) {
        case LuckResult::DaJi:
            return "DaJi";
        case LuckResult::XiaoJi:
            return "XiaoJi";
        case LuckResult::XiaoXiong:
            return "XiaoXiong";
        case LuckResult::DaXiong:
            return "DaXiong";
    }
    return std::to_string(static_cast<int>(v));
}

// Whether the integer names a value of the enumeration (files are checked with it).
inline constexpr bool IsValidLuckResult(int v) {
    return v >= 0 && v < kLuckResultCount;
}

}  // namespace Jam
