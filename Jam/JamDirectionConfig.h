#pragma once
// The direction table that the preparation screen offers directions from.
#include <string>
#include <string_view>
#include <vector>

#include "Jam/JamAbilityType.h"
#include "Jam/JamImage.h"
#include "platform/core/Result.h"

namespace Jam {

class JamDirectionConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/DirectionConfig";

    struct DirectionData {
        std::string displayName;  // "2D/剧情"
        std::string dimension;    // "2D" or "3D"
        std::string genre;
        JamAbilityType keyAbility = JamAbilityType::Planning;
        JamImage icon;
        std::string description;  // what the player reads on the direction's card

        template <class V>
        void Fields(V& v) {
            v("displayName", displayName);
            v("dimension", dimension);
            v("genre", genre);
            v("keyAbility", keyAbility);
            v("icon", icon);
            v("description", description);
        }
    };

    std::vector<DirectionData> directions;

    // `count` different rows in random order (all of them, shuffled, when the table is shorter).
    std::vector<DirectionData> GetRandomDirections(int count) const;
    // The first row of that display name, or null.
    const DirectionData* GetDirectionByDisplayName(std::string_view name) const;

    static engine::Result<JamDirectionConfig> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("directions", directions);
    }
};

}  // namespace Jam
