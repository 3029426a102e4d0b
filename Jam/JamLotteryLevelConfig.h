#pragma once
// Lottery levels with a bonus per row (only the first row's bonus counts).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace Jam {

class JamLotteryLevelConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/LotteryLevelConfig";

    struct LevelData {
        std::string levelName;
        int baseWeight = 0;
        int upgradeWeightBonus = 0;

        template <class V>
        void Fields(V& v) {
            v("levelName", levelName);
            v("baseWeight", baseWeight);
            v("upgradeWeightBonus", upgradeWeightBonus);
        }
    };

    std::vector<LevelData> levels;

    // One weight per row; the first gets luckUpgrade x the first row's bonus.
    std::vector<int> GetActualWeights(int luckUpgrade) const;
    // Index of the first row of that name, or -1.
    int GetLevelIndex(std::string_view levelName) const;

    static engine::Result<JamLotteryLevelConfig> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("levels", levels);
    }
};

}  // namespace Jam
