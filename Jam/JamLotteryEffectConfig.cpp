/*
 * Loads the effect table, checks its enum fields and picks out the rows that belong to one level
 * name.
 */
#include "Jam/JamLotteryEffectConfig.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"

namespace Jam {

std::vector<JamLotteryEffectConfig::EffectData> JamLotteryEffectConfig::GetEffectsByLevel(
    std::string_view levelName) const {
    std::vector<EffectData> result;
    // The name must match exactly. Matching rows are copied, so changing the result leaves the
    // table alone, and an unknown name gives an empty vector.
    for (const EffectData& e : effects)
        if (e.levelName == levelName) result.push_back(e);
    return result;
}

engine::Result<JamLotteryEffectConfig> JamLotteryEffectConfig::Load(std::string_view path) {
    JamLotteryEffectConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamLotteryEffectConfig>::Fail(s.error());
    return engine::Result<JamLotteryEffectConfig>::Ok(std::move(config));
}

std::string JamLotteryEffectConfig::Validate() const {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const EffectData& e = effects[i];
        // An enum field can hold an integer that names no value, so both are tested as numbers.
        // The ability is tested for each row, whatever its effect type.
        if (!IsValidLotteryEffectType(static_cast<int>(e.effectType)))
            return fmt::format("effects[{}].effectType: {} is not a lottery effect (0..4)", i,
                               static_cast<int>(e.effectType));
        if (!IsValidJamAbilityType(static_cast<int>(e.targetAbility)))
            return fmt::format("effects[{}].targetAbility: {} is not an ability (0..4)", i,
                               static_cast<int>(e.targetAbility));
    }
    return {};
}

}  // namespace Jam
