/*
 * Loads the direction table, refuses rows with an unknown dimension or ability, and hands out rows
 * at random or by display name.
 */
#include "Jam/JamDirectionConfig.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamDrawDistinct.h"
#include "platform/core/Log.h"

namespace Jam {

std::vector<JamDirectionConfig::DirectionData> JamDirectionConfig::GetRandomDirections(int count) const {
    if (directions.empty()) {
        engine::Log::Error("DirectionConfig: no directions defined!");
        return {};
    }
    // The rows are copies, so they stay valid after the table is gone. A zero or negative count
    // gives an empty list.
    return DrawDistinct(directions, count);
}

// The pointer leads into `directions`, so it dangles once that vector is changed or destroyed.
const JamDirectionConfig::DirectionData* JamDirectionConfig::GetDirectionByDisplayName(std::string_view name) const {
    for (const DirectionData& d : directions)
        if (d.displayName == name) return &d;
    return nullptr;
}

engine::Result<JamDirectionConfig> JamDirectionConfig::Load(std::string_view path) {
    JamDirectionConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamDirectionConfig>::Fail(s.error());
    return engine::Result<JamDirectionConfig>::Ok(std::move(config));
}

// Stops at the first bad row. An empty table passes here, so GetRandomDirections has to cope with
// one.
std::string JamDirectionConfig::Validate() const {
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const DirectionData& d = directions[i];
        if (d.dimension != "2D" && d.dimension != "3D")
            return fmt::format("directions[{}].dimension: \"{}\" is neither \"2D\" nor \"3D\"", i, d.dimension);
        if (!IsValidJamAbilityType(static_cast<int>(d.keyAbility)))
            return fmt::format("directions[{}].keyAbility: {} is not an ability (0..4)", i,
                               static_cast<int>(d.keyAbility));
    }
    return {};
}

}  // namespace Jam
