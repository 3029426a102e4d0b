/*
 * Computes and checks the checksum that ties a save record to its contents. The record is written
 * as compact JSON with the checksum blanked, decoded from UTF-8 to UTF-16 units and folded into a
 * number below 1,000,000.
 */
#include "SaveSystem/Records/GameSaveData.h"

#include <fmt/format.h>

#include <cstdint>

#include "platform/io/Json.h"

namespace SaveSystem {
namespace {

// Next code point of UTF-8 text; a malformed sequence reads as U+FFFD and
// skips one byte, as the JSON writer would have replaced it.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07u, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The text ends inside the sequence: the check keeps the loop below from reading past the end.
    if (s.size() - i - 1 < static_cast<std::size_t>(extra)) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Refuses overlong forms (C0 80 would give 0, below the minimum 0x80), surrogates and values
    // beyond Unicode.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::string GameSaveData::ChecksumOf(std::string_view utf8Text) {
    std::int32_t h = 0;
    auto add = [&h](std::uint32_t unit) {
        // The remainder keeps h below 1,000,000, so h * 31 + unit fits in 32 bits. "AB" gives 65,
        // then 65 * 31 + 66 = 2081, written as 000821.
        h = static_cast<std::int32_t>((h * 31 + static_cast<std::int32_t>(unit)) % 1000000);
    };
    for (std::size_t i = 0; i < utf8Text.size();) {
        const char32_t cp = NextCodePoint(utf8Text, i);
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
            const char32_t v = cp - 0x10000;
            add(0xD800 + (v >> 10));
            add(0xDC00 + (v & 0x3FF));
        } else {
            add(cp);
        }
    }
    return fmt::format("{:06X}", h);
}

std::string GameSaveData::ComputeChecksum() const {
    // Works on a copy, since the stored checksum must not enter its own calculation.
    GameSaveData blank = *this;
    blank.checksum.clear();
    return ChecksumOf(engine::Json::Write(blank, false));
}

void GameSaveData::UpdateChecksum() {
    checksum = ComputeChecksum();
}

bool GameSaveData::ValidateIntegrity() const {
    return !checksum.empty() && checksum == ComputeChecksum();
}

}  // namespace SaveSystem
