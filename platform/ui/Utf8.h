#pragma once
// UTF-8 helpers. The game counts text lengths in UTF-16 code units, so the
// conversions here speak both units.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // Code points of a UTF-8 text; each malformed byte reads as U+FFFD.
    static std::u32string Decode(std::string_view text);
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(std::u32string_view cps);

    // UTF-16 code units a code point takes (2 outside the basic plane).
    static constexpr int Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }
    static int Utf16Length(std::string_view text);
    static int Utf16Length(std::u32string_view cps);
    // The longest start of `text` that takes at most `units` UTF-16 code units;
    // a character is never split.
    static std::string Utf16Prefix(std::string_view text, int units);

    // Calls fn(codePoint) for each code point in order.
    template <class F>
    static void ForEachCodePoint(std::string_view text, F&& fn) {
        std::size_t i = 0;
        while (i < text.size()) fn(Next(text, i));
    }
    // The code point at byte `i`, advancing `i` past it.
    static char32_t Next(std::string_view text, std::size_t& i);
};

}  // namespace engine
