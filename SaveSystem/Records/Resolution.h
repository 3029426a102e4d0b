#pragma once
// A screen mode as the settings store it.

namespace SaveSystem {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

}  // namespace SaveSystem
