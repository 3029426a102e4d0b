#pragma once
// The jam's economy as authored: the currency a production round pays and the
// shop's purchases, each one row of data (whom it improves, what, by how much
// and for what price), shown in the shop in the table's order.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Jam/JamAbilityType.h"
#include "platform/core/Result.h"

namespace Jam {

// Who a purchase improves.
enum class ShopTarget { Project, Player, Team };
// What it improves: a discipline (the project's attribute or a person's ability), mood,
// efficiency, or one of the captain's two lasting upgrades.
enum class ShopAttribute { Ability, Mood, Efficiency, Operations, Luck };

class JamEconomyConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/EconomyConfig";

    struct ShopItem {
        std::string id;         // names the purchase, e.g. "buyArtAttrButton"
        std::string label;      // what the button says before the amount, e.g. "作品美术"
        std::string target;     // "project", "player" or "team"
        std::string attribute;  // a discipline ("Planning" … "Operation"), "mood", "efficiency",
                                // "operations" (per round, from the next one) or "luck" (the incense's)
        int price = 0;
        int amount = 0;  // points, ability levels or upgrade steps

        // Read from `target` and `attribute` by Validate.
        ShopTarget who = ShopTarget::Project;
        ShopAttribute what = ShopAttribute::Ability;
        JamAbilityType ability = JamAbilityType::Planning;  // for ShopAttribute::Ability

        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("label", label);
            v("target", target);
            v("attribute", attribute);
            v("price", price);
            v("amount", amount);
        }
    };

    int currencyPerRound = 2;
    std::vector<ShopItem> shopItems;

    // The index of the first item that improves `what` of `who` (and `ability`, for a discipline).
    std::optional<int> Find(ShopTarget who, ShopAttribute what,
                            JamAbilityType ability = JamAbilityType::Planning) const;

    static engine::Result<JamEconomyConfig> Load(std::string_view path = kResourcePath);
    // Loaded once per process and content folder, then shared (the balance tool plays thousands of jams).
    static engine::Result<std::shared_ptr<const JamEconomyConfig>> Shared(std::string_view path = kResourcePath);
    // Also reads each item's target and attribute.
    std::string Validate();

    template <class V>
    void Fields(V& v) {
        v("currencyPerRound", currencyPerRound);
        v("shopItems", shopItems);
    }
};

}  // namespace Jam
