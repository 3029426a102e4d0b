#pragma once
// A display mode: size in pixels and refresh rate in Hz.

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    bool operator==(const Resolution&) const = default;
};

}  // namespace engine
