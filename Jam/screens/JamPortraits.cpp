/*
 * Hashes a teammate's name into a portrait number and loads the sprite of that number.
 */
#include "Jam/screens/JamPortraits.h"

#include <cstdint>

#include "platform/io/Resources.h"

namespace Jam {

int JamPortraits::IndexFor(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a: stable across runs and platforms
    for (const unsigned char c : name) h = (h ^ c) * 16777619u;
    // The remainder is 0 to 11, so adding 1 gives 1 to 12.
    return static_cast<int>(h % kCount) + 1;
}

std::shared_ptr<const engine::Sprite> JamPortraits::For(const std::string& name) {
    return engine::Resources::LoadSprite("Images/Jam/Portraits/Portrait_" + std::to_string(IndexFor(name)));
}

}  // namespace Jam
