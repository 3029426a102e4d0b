#pragma once
// The jam's economy as authored: the currency a production round pays and the
// shop's twenty purchases (price and amount). The purchase kinds are fixed;
// the table names each one by its button.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace Jam {

class JamEconomyConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/EconomyConfig";
    static constexpr int kItemCount = 20;
    // The buttons in purchase order: five project attributes, five player
    // abilities, five team abilities, team mood, team efficiency, player
    // efficiency, the operation upgrade and the luck upgrade.
    static const std::array<std::string_view, kItemCount>& ItemIds();

    struct ShopItem {
        std::string id;     // the button, e.g. "buyArtAttrButton"
        std::string label;  // what the button says before the amount, e.g. "作品美术"
        int price = 0;
        int amount = 0;  // points, ability levels or upgrade steps

        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("label", label);
            v("price", price);
            v("amount", amount);
        }
    };

    int currencyPerRound = 2;
    std::vector<ShopItem> shopItems;

    // The item of purchase `index` (ItemIds order); Validate has made sure each exists once.
    const ShopItem& Item(int index) const {
        return shopItems[static_cast<std::size_t>(order_[static_cast<std::size_t>(index)])];
    }

    static engine::Result<JamEconomyConfig> Load(std::string_view path = kResourcePath);
    // Loaded once per process and content folder, then shared (the balance tool plays thousands of jams).
    static engine::Result<std::shared_ptr<const JamEconomyConfig>> Shared(std::string_view path = kResourcePath);
    // Also fills the purchase order.
    std::string Validate();

    template <class V>
    void Fields(V& v) {
        v("currencyPerRound", currencyPerRound);
        v("shopItems", shopItems);
    }

private:
    std::array<int, kItemCount> order_{};
};

}  // namespace Jam
