/*
 * Converts between UTF-8 bytes and code points and measures text in UTF-16 units. Next is the
 * single decoder: Decode, the byte-text Utf16Length and Utf16Prefix all step through it, so they
 * agree on where characters end and how malformed bytes count. Append is its counterpart for
 * writing, and Encode calls it for each code point.
 */
#include "platform/ui/Utf8.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

// Requires i < text.size(), since the first byte is read unchecked. Every path advances i by at
// least one, which is what ends the callers' loops.
char32_t Utf8::Next(std::string_view text, std::size_t& i) {
    const auto c0 = static_cast<unsigned char>(text[i]);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte gives the length, its payload bits and the smallest value that needs that
    // length. E2 82 AC starts with cp = 2, becomes 0x82 after the second byte and 0x20AC after the
    // third.
    if ((c0 & 0xE0) == 0xC0) {
        len = 2, cp = c0 & 0x1F, minimum = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        len = 3, cp = c0 & 0x0F, minimum = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        len = 4, cp = c0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Checked before the loop reads ahead. A cut-off sequence skips just its lead byte, so the
    // bytes after it are decoded afresh.
    if (i + static_cast<std::size_t>(len) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if (!IsContinuation(c)) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Enough for any input, because a code point uses up at least one byte.
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t cp) { out.push_back(cp); });
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Substituting first keeps the output valid UTF-8: a lone surrogate is written as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // U+1F600 becomes F0 9F 98 80: the top three bits go in the lead byte, then six bits in
        // each following byte.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) Append(out, cp);
    return out;
}

int Utf8::Utf16Length(std::string_view text) {
    int n = 0;
    ForEachCodePoint(text, [&](char32_t cp) { n += Utf16Units(cp); });
    return n;
}

int Utf8::Utf16Length(std::u32string_view cps) {
    int n = 0;
    for (char32_t cp : cps) n += Utf16Units(cp);
    return n;
}

std::string Utf8::Utf16Prefix(std::string_view text, int units) {
    std::size_t i = 0;
    int used = 0;
    while (i < text.size()) {
        // Decodes on a trial index, so i stays at the end of the last character that fitted.
        std::size_t next = i;
        const char32_t cp = Next(text, next);
        // With units = 2, "a" followed by U+1F600 would need 1 + 2 = 3, so the result is "a". A
        // limit of zero or less gives an empty string.
        if (used + Utf16Units(cp) > units) break;
        used += Utf16Units(cp);
        i = next;
    }
    return std::string(text.substr(0, i));
}

}  // namespace engine
