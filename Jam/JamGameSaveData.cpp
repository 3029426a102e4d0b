/*
 * Derives a save record's checksum by serialising a copy of it and running CRC-32 over the text.
 */
#include "Jam/JamGameSaveData.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "platform/io/Json.h"

namespace Jam {
namespace {

// CRC-32 (IEEE): every single-bit flip and every burst up to 32 bits changes it.
std::uint32_t Crc32(std::string_view bytes) {
    // Built once, on the first call: entry i is what byte i becomes after eight shift steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

std::string JamGameSaveData::ComputeChecksum() const {
    // The sum is taken with its own field empty, so writing and checking hash the same text.
    JamGameSaveData blank = *this;
    blank.checksum.clear();
    return fmt::format("{:08X}", Crc32(engine::Json::Write(blank, false)));
}

}  // namespace Jam
