/*
 * Finds an image's width and height from its leading bytes without decoding any pixels. PNG has
 * them at fixed offsets, while JPEG needs a walk from segment to segment. Be32 and Be16 read
 * big-endian numbers without a bounds check, so callers compare sizes first.
 */
#include "platform/io/ImageSize.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           std::uint32_t{b[at + 3]};
}

std::uint32_t Be16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 8 | std::uint32_t{b[at + 1]};
}

std::optional<ImageSize> Png(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t kIhdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 24 bytes cover the 8-byte signature, the 8-byte chunk length and type, and 4 bytes each for
    // width and height.
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()) ||
        !std::equal(std::begin(kIhdr), std::end(kIhdr), b.begin() + 8))
        return std::nullopt;
    const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
    constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (w == 0 || h == 0 || w > kMax || h > kMax) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the marker segments up to the first start-of-frame.
std::optional<ImageSize> Jpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return std::nullopt;
        const std::uint8_t marker = b[at++];
        // These markers stand alone, so reading a length after them would misplace the walk.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // image data before any frame
        if (at + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = Be16(b, at);
        // The length includes its own two bytes, so a value below 2 is malformed, and 0 would
        // leave `at` where it is.
        if (length < 2 || at + length > b.size()) return std::nullopt;
        // C4, C8 and CC lie within the frame range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two length bytes, one precision byte, then two each for height and width, with
            // height first.
            if (length < 7) return std::nullopt;
            const std::uint32_t h = Be16(b, at + 3), w = Be16(b, at + 5);
            if (w == 0 || h == 0) return std::nullopt;
            return ImageSize{static_cast<int>(w), static_cast<int>(h)};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ImageSize::FromBytes(std::span<const std::uint8_t> bytes) {
    if (auto png = Png(bytes)) return png;
    return Jpeg(bytes);
}

}  // namespace engine
