/*
 * Turns pixels into PNG bytes in memory, with zlib doing the compression and the checksums. Encode
 * writes the signature, then IHDR, one IDAT holding the whole image, and IEND, all framed by the
 * same chunk helper. ShrinkArgb is a separate step that can run first: it averages square blocks
 * of ARGB pixels and returns the RGBA layout that Encode takes, along with the new size.
 */
#include "platform/io/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Appends v with the most significant byte first, the order PNG uses for its integers: 258 becomes
// 0, 0, 1, 2.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts after the four
    // length bytes.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Encode(std::span<const std::uint8_t> rgba, int width, int height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    Chunk(out, "IHDR", header);

    // Each row starts with its filter type (0: none).
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto first = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        raw.insert(raw.end(), first, first + static_cast<std::ptrdiff_t>(row));
    }
    // compressBound gives the worst-case size; compress2 then overwrites packedSize with the real
    // one, and the buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    packed.resize(packedSize);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> PngWriter::ShrinkArgb(std::span<const std::uint32_t> argb, int width, int height,
                                                int maxWidth, int* outWidth, int* outHeight) {
    *outWidth = *outHeight = 0;
    if (width <= 0 || height <= 0 || argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    // Division rounded up, so the result is not wider than the limit: 1000 pixels at a maxWidth of
    // 300 give (1000 + 299) / 300 = 4 and a width of 250. A narrow enough image gets factor 1, and
    // a maxWidth below 1 counts as 1.
    const int factor = std::max(1, (width + std::max(1, maxWidth) - 1) / std::max(1, maxWidth));
    // The remainder is dropped, so pixels past the last full block on the right or bottom do not
    // enter the result.
    const int w = std::max(1, width / factor), h = std::max(1, height / factor);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::array<std::uint32_t, 4> sum{};  // r, g, b, a
            int count = 0;
            // The size tests matter when a side is shorter than factor: a height of 3 with factor
            // 4 still gives one row, averaged over 3 source rows, and count holds the pixels
            // really added.
            for (int dy = 0; dy < factor && y * factor + dy < height; ++dy) {
                for (int dx = 0; dx < factor && x * factor + dx < width; ++dx) {
                    const std::uint32_t p =
                        argb[static_cast<std::size_t>(y * factor + dy) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x * factor + dx)];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                    sum[3] += (p >> 24) & 0xFF;
                    ++count;
                }
            }
            std::uint8_t* o =
                &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(sum[static_cast<std::size_t>(c)] / static_cast<std::uint32_t>(count));
            o[3] = 255;  // a window's frame is opaque whatever its alpha byte holds
        }
    }
    *outWidth = w;
    *outHeight = h;
    return out;
}

}  // namespace engine
