#pragma once
// Lottery table: the four levels 大吉, 小吉, 小凶, 大凶 in that order, and the
// weight each shop luck upgrade adds to the first level.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace Jam {

class JamLotteryConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/LotteryConfig";
    static constexpr int kLevelCount = 4;

    struct LotteryLevel {
        std::string levelName;
        int baseWeight = 0;
        std::string description;
        std::string effectDesc;

        template <class V>
        void Fields(V& v) {
            v("levelName", levelName);
            v("baseWeight", baseWeight);
            v("description", description);
            v("effectDesc", effectDesc);
        }
    };

    std::vector<LotteryLevel> levels;
    int upgradeWeightBonus = 5;

    // The four weights with the upgrades' bonus on the first; four zeros (and
    // an error) unless the table has exactly four levels.
    std::array<int, kLevelCount> GetActualWeights(int upgradeLevel) const;

    static engine::Result<JamLotteryConfig> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("levels", levels);
        v("upgradeWeightBonus", upgradeWeightBonus);
    }
};

}  // namespace Jam
