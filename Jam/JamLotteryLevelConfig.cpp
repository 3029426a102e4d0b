/*
 * Loads the level table, checks it, and answers two questions about it: the weights after luck
 * upgrades and the position of a named level.
 */
#include "Jam/JamLotteryLevelConfig.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"

namespace Jam {

std::vector<int> JamLotteryLevelConfig::GetActualWeights(int luckUpgrade) const {
    std::vector<int> weights;
    for (const LevelData& level : levels) weights.push_back(level.baseWeight);
    // The guard also covers levels[0], as there is one weight per level. Base 10, bonus 4 and
    // luckUpgrade 2 give 18.
    if (!weights.empty()) weights[0] += luckUpgrade * levels[0].upgradeWeightBonus;
    return weights;
}

int JamLotteryLevelConfig::GetLevelIndex(std::string_view levelName) const {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].levelName == levelName) return static_cast<int>(i);
    return -1;
}

engine::Result<JamLotteryLevelConfig> JamLotteryLevelConfig::Load(std::string_view path) {
    JamLotteryLevelConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamLotteryLevelConfig>::Fail(s.error());
    return engine::Result<JamLotteryLevelConfig>::Ok(std::move(config));
}

std::string JamLotteryLevelConfig::Validate() const {
    // An empty table is refused first; after that the first negative base weight is reported with
    // its row index.
    if (levels.empty()) return "levels: the table is empty";
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].baseWeight < 0)
            return fmt::format("levels[{}].baseWeight: {} is negative", i, levels[i].baseWeight);
    return {};
}

}  // namespace Jam
