/*
 * Loads the lottery table and checks it, passing a loader error on unchanged, and turns its base
 * weights into the weights for one upgrade level.
 */
#include "Jam/JamLotteryConfig.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"
#include "platform/core/Log.h"

namespace Jam {

std::array<int, JamLotteryConfig::kLevelCount> JamLotteryConfig::GetActualWeights(int upgradeLevel) const {
    std::array<int, kLevelCount> weights{};
    if (levels.size() != kLevelCount) {
        engine::Log::Error("LotteryConfig: levels count must be 4 (DaJi, XiaoJi, XiaoXiong, DaXiong)");
        return weights;
    }
    for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = levels[i].baseWeight;
    // Only the first level gains, so its share of the sum grows: base weight 10, bonus 5 and
    // upgradeLevel 3 give 25, while the other three keep their base.
    weights[0] += upgradeLevel * upgradeWeightBonus;
    return weights;
}

engine::Result<JamLotteryConfig> JamLotteryConfig::Load(std::string_view path) {
    JamLotteryConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamLotteryConfig>::Fail(s.error());
    return engine::Result<JamLotteryConfig>::Ok(std::move(config));
}

// Stops at the first problem and returns its text; an empty string means none was found. A weight
// of 0 is accepted.
std::string JamLotteryConfig::Validate() const {
    if (levels.size() != kLevelCount) return fmt::format("levels: {} rows, the lottery needs exactly 4", levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].baseWeight < 0)
            return fmt::format("levels[{}].baseWeight: {} is negative", i, levels[i].baseWeight);
    if (upgradeWeightBonus < 0) return fmt::format("upgradeWeightBonus: {} is negative", upgradeWeightBonus);
    return {};
}

}  // namespace Jam
