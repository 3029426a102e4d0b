/*
 * Turns the authored shop table into typed purchases and looks them up by what they improve. The
 * loading calls go through JamConfigLoader, which runs Validate on the fresh record before handing
 * it on. Validate does more than check: it translates each item's target and attribute texts into
 * the enum fields that Find compares, so a table filled by hand needs Validate before Find.
 */
#include "Jam/JamEconomyConfig.h"

#include <fmt/format.h>

#include <set>

#include "Jam/JamConfigLoader.h"

namespace Jam {

engine::Result<JamEconomyConfig> JamEconomyConfig::Load(std::string_view path) {
    JamEconomyConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamEconomyConfig>::Fail(s.error());
    return engine::Result<JamEconomyConfig>::Ok(std::move(config));
}

// Callers share one read-only table, and the loader keeps a failed load as well, so repairing the
// file has no effect until the process restarts.
engine::Result<std::shared_ptr<const JamEconomyConfig>> JamEconomyConfig::Shared(std::string_view path) {
    return JamConfigLoader::LoadShared<JamEconomyConfig>(path);
}

// The ability counts only for disciplines: a search for the team's mood matches whatever ability
// is passed. Without Validate, items still carry the default Project, Ability and Planning.
std::optional<int> JamEconomyConfig::Find(ShopTarget who, ShopAttribute what, JamAbilityType ability) const {
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        const ShopItem& item = shopItems[i];
        if (item.who == who && item.what == what && (what != ShopAttribute::Ability || item.ability == ability))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

namespace {

// What each target can be given: the project only points in a discipline, the captain
// everything a person has plus the two upgrades, the team what its members have.
bool Offered(ShopTarget who, ShopAttribute what) {
    // No default case, so a compiler can warn when a new target is not handled; the return below
    // the switch covers values outside the enumeration.
    switch (who) {
        case ShopTarget::Project:
            return what == ShopAttribute::Ability;
        case ShopTarget::Player:
            return what != ShopAttribute::Mood;
        case ShopTarget::Team:
            return what == ShopAttribute::Ability || what == ShopAttribute::Mood || what == ShopAttribute::Efficiency;
    }
    return false;
}

}  // namespace

// Returns at the first problem, leaving later items untranslated. That does no harm in loading,
// since the loader drops a rejected record. A currency of 0 is accepted.
std::string JamEconomyConfig::Validate() {
    if (currencyPerRound < 0) return fmt::format("currencyPerRound: {} is negative", currencyPerRound);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        ShopItem& item = shopItems[i];
        if (item.id.empty()) return fmt::format("shopItems[{}].id: the id is empty", i);
        // insert reports false in `second` when the id is already in the set, so the index in the
        // message is that of the repeated row, not the first one.
        if (!ids.insert(item.id).second) return fmt::format("shopItems[{}].id: \"{}\" is listed twice", i, item.id);
        if (item.label.empty()) return fmt::format("shopItems[{}].label: the label is empty", i);
        if (item.target == "project")
            item.who = ShopTarget::Project;
        else if (item.target == "player")
            item.who = ShopTarget::Player;
        else if (item.target == "team")
            item.who = ShopTarget::Team;
        else
            return fmt::format("shopItems[{}].target: \"{}\" is not project, player or team", i, item.target);
        bool known = true;
        if (item.attribute == "mood")
            item.what = ShopAttribute::Mood;
        else if (item.attribute == "efficiency")
            item.what = ShopAttribute::Efficiency;
        else if (item.attribute == "operations")
            item.what = ShopAttribute::Operations;
        else if (item.attribute == "luck")
            item.what = ShopAttribute::Luck;
        else {
            known = false;
            // The text must equal a ToString name exactly, capitals included: "Art" matches at a =
            // 1 and sets ability to Art, while "art" stays unknown.
            for (int a = 0; a < kJamAbilityTypeCount; ++a)
                if (item.attribute == ToString(static_cast<JamAbilityType>(a))) {
                    item.what = ShopAttribute::Ability;
                    item.ability = static_cast<JamAbilityType>(a);
                    known = true;
                }
        }
        if (!known)
            return fmt::format(
                "shopItems[{}].attribute: \"{}\" is not a discipline (Planning, Art, Programming, Music, Operation), "
                "mood, efficiency, operations or luck",
                i, item.attribute);
        // Both texts are valid by now, but the pair may not be: "project" with "mood" fails with
        // "the project has no mood".
        if (!Offered(item.who, item.what))
            return fmt::format("shopItems[{}].attribute: the {} has no {}", i, item.target, item.attribute);
        if (item.price < 1) return fmt::format("shopItems[{}].price: {} is below 1", i, item.price);
        if (item.amount < 1) return fmt::format("shopItems[{}].amount: {} is below 1", i, item.amount);
    }
    // Needs its own check, because an empty list skips the loop above and would otherwise pass.
    if (shopItems.empty()) return "shopItems: the shop sells nothing";
    return {};
}

}  // namespace Jam
