#pragma once
// Teammates' portraits: a drawn face for each teammate, the same one for the
// same name every time (names are all a teammate has to be told apart by).
#include <memory>
#include <string>

#include "platform/io/Sprite.h"

namespace Jam {

class JamPortraits {
public:
    static constexpr int kCount = 12;  // Images/Jam/Portraits/Portrait_1 .. _12
    // 1 .. kCount, from the name alone.
    static int IndexFor(const std::string& name);
    // Null (and one warning from the loader) when the picture is missing.
    static std::shared_ptr<const engine::Sprite> For(const std::string& name);
};

}  // namespace Jam
