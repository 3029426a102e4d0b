/*
 * Converts between abilities, work areas and professions by plain integer arithmetic, so the order
 * of these enumerations and of the name list must stay in step.
 */
#include "Jam/JamRules.h"

namespace Jam {

const std::array<std::string, kJamAbilityTypeCount>& JamRules::AbilityNames() {
    static const std::array<std::string, kJamAbilityTypeCount> names = {"策划", "美术", "程序", "音乐", "运营"};
    return names;
}

std::string JamRules::GetAbilityName(JamAbilityType ability) {
    return GetAbilityName(static_cast<int>(ability));
}

std::string JamRules::GetAbilityName(int ability) {
    if (!IsAbility(ability)) return {};
    return AbilityNames()[static_cast<std::size_t>(ability)];
}

bool JamRules::IsWorkArea(JamTeammateArea area) {
    const int v = static_cast<int>(area);
    return v >= static_cast<int>(JamTeammateArea::WorkPlanning) &&
           v <= static_cast<int>(JamTeammateArea::WorkOperation);
}

int JamRules::AreaToAbility(JamTeammateArea area) {
    // Work areas count from 1 and ability indices from 0: WorkMusic is 4 and gives 3, the index of
    // the music name, while Rest (6) fails the range test and gives -1.
    return IsWorkArea(area) ? static_cast<int>(area) - 1 : -1;
}

JamTeammateArea JamRules::AbilityToArea(JamAbilityType ability) {
    const int a = AbilityIndex(ability);
    return a < 0 ? JamTeammateArea::None : static_cast<JamTeammateArea>(a + 1);
}

int JamRules::ProfessionToAbility(JamProfessionType profession) {
    const int p = static_cast<int>(profession);
    return IsAbility(p) ? p : -1;
}

}  // namespace Jam
