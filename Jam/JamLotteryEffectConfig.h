/*
 * Describes the effect table as plain rows held in a vector, with one lookup by level name. Each
 * Fields method hands its members to a visitor under fixed keys, so renaming a key changes the
 * data format.
 */
#pragma once
// Lottery effects, each belonging to one lottery level by name.
#include <string>
#include <string_view>
#include <vector>

#include "Jam/JamAbilityType.h"
#include "Jam/LotteryEffectType.h"
#include "platform/core/Result.h"

namespace Jam {

class JamLotteryEffectConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/LotteryEffectConfig";

    struct EffectData {
        std::string levelName;
        std::string effectDesc;
        LotteryEffectType effectType = LotteryEffectType::AllTeammateEfficiencyChange;
        int value = 0;
        JamAbilityType targetAbility = JamAbilityType::Planning;  // for SpecificAttributeIncrease

        template <class V>
        void Fields(V& v) {
            v("levelName", levelName);
            v("effectDesc", effectDesc);
            v("effectType", effectType);
            v("value", value);
            v("targetAbility", targetAbility);
        }
    };

    // Several rows may share one levelName; that is how a level gets more than one effect.
    std::vector<EffectData> effects;

    // Every row of the level, in table order.
    std::vector<EffectData> GetEffectsByLevel(std::string_view levelName) const;

    static engine::Result<JamLotteryEffectConfig> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    // Passes the members by reference from a non-const method, so a visitor can fill them as well
    // as read them.
    template <class V>
    void Fields(V& v) {
        v("effects", effects);
    }
};

}  // namespace Jam
