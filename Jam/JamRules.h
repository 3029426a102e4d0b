#pragma once
// Vocabulary shared by every act-2 manager and screen: the Chinese discipline
// names and the rules that tie areas and professions to abilities.
#include <array>
#include <string>

#include "Jam/JamAbilityType.h"
#include "Jam/JamProfessionType.h"
#include "Jam/JamTeammateArea.h"

namespace Jam {

class JamRules {
public:
    // "策划", "美术", "程序", "音乐", "运营" in ability order; they double as profession names.
    static const std::array<std::string, kJamAbilityTypeCount>& AbilityNames();
    // The Chinese name of an ability; "" for a value outside the five.
    static std::string GetAbilityName(JamAbilityType ability);
    static std::string GetAbilityName(int ability);

    // WorkPlanning .. WorkOperation.
    static bool IsWorkArea(JamTeammateArea area);
    // The ability worked on in a work area; -1 for None, Rest and anything else.
    static int AreaToAbility(JamTeammateArea area);
    // The work area of an ability; None for a value outside the five.
    static JamTeammateArea AbilityToArea(JamAbilityType ability);
    // The ability of a profession; -1 outside the five.
    static int ProfessionToAbility(JamProfessionType profession);

    static bool IsAbility(int value) { return IsValidJamAbilityType(value); }
    // Index into an ability array, or -1.
    static int AbilityIndex(JamAbilityType ability) {
        const int v = static_cast<int>(ability);
        return IsAbility(v) ? v : -1;
    }
};

}  // namespace Jam
