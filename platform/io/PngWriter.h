#pragma once
// Encodes pixels as a PNG file's bytes (8-bit RGBA, no interlace).
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PngWriter {
public:
    // `rgba` holds width * height pixels, 4 bytes each (R, G, B, A), rows top to bottom.
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height);
    // Scales ARGB8888 pixels (as the window reads them) down by whole-pixel box averaging
    // to at most `maxWidth` wide, keeping the aspect, and returns RGBA bytes.
    static std::vector<std::uint8_t> ShrinkArgb(std::span<const std::uint32_t> argb, int width, int height,
                                                int maxWidth, int* outWidth, int* outHeight);
};

}  // namespace engine
