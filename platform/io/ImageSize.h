#pragma once
// Pixel size of a PNG or JPEG image, read from its header.
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;

    // None for anything that is not a well-formed PNG (IHDR) or JPEG (SOF) header.
    static std::optional<ImageSize> FromBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
