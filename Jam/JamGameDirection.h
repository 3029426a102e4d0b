#pragma once
// The project's direction, a value copied wherever it goes: dimension ("2D" or
// "3D", which decides the engine bonus), genre, key discipline and card icon.
#include <string>

#include "Jam/JamAbilityType.h"
#include "Jam/JamImage.h"

namespace Jam {

struct JamGameDirection {
    std::string dimension;
    std::string genre;
    JamAbilityType keyAbility = JamAbilityType::Planning;
    JamImage icon;

    // "2D/剧情（Planning）"
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v("dimension", dimension);
        v("genre", genre);
        v("keyAbility", keyAbility);
        v("icon", icon);
    }
};

}  // namespace Jam
