/*
 * Picks a teammate row whose name is not in use, finds avatars by name and loads the table behind
 * both. Validation names the first row without a name but lets an empty table pass, so the picker
 * deals with that case itself.
 */
#include "Jam/JamTeammateConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Jam {

std::optional<JamTeammateConfig::TeammateInfo> JamTeammateConfig::GetRandomUnusedTeammate(
    const std::vector<std::string>& usedNames) const {
    if (availableTeammates.empty()) {
        engine::Log::Error("TeammateConfig: no available teammates defined!");
        return std::nullopt;
    }
    // Holds pointers to avoid copying rows; they stay valid because the table does not change
    // before the chosen row is copied out.
    std::vector<const TeammateInfo*> pool;
    for (const TeammateInfo& t : availableTeammates)
        if (std::find(usedNames.begin(), usedNames.end(), t.name) == usedNames.end()) pool.push_back(&t);
    if (pool.empty()) {
        engine::Log::Warning("No unused names left, reusing random existing name.");
        // Refilling from the whole table, known to be non-empty here, guarantees that the draw
        // below has at least one row to choose from.
        for (const TeammateInfo& t : availableTeammates) pool.push_back(&t);
    }
    return *pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

JamImage JamTeammateConfig::GetAvatarByName(std::string_view name) const {
    for (const TeammateInfo& t : availableTeammates)
        if (t.name == name) return t.avatar;
    return {};
}

engine::Result<JamTeammateConfig> JamTeammateConfig::Load(std::string_view path) {
    JamTeammateConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamTeammateConfig>::Fail(s.error());
    return engine::Result<JamTeammateConfig>::Ok(std::move(config));
}

std::string JamTeammateConfig::Validate() const {
    for (std::size_t i = 0; i < availableTeammates.size(); ++i)
        if (availableTeammates[i].name.empty()) return fmt::format("availableTeammates[{}].name: the name is empty", i);
    return {};
}

}  // namespace Jam
