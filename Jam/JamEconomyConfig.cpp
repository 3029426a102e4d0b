/*
 * Loads the shop table and ties its rows, which may be authored in any order, to the fixed
 * purchase order of ItemIds. Validate does both jobs: it refuses unknown, repeated or missing
 * buttons and records where each purchase's row sits. Item depends on that record, so a table
 * filled by hand needs a successful Validate before its items are looked up.
 */
#include "Jam/JamEconomyConfig.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"

namespace Jam {

// The position in this list is the purchase index that Item takes, so moving an entry changes
// which purchase an index means.
const std::array<std::string_view, JamEconomyConfig::kItemCount>& JamEconomyConfig::ItemIds() {
    static const std::array<std::string_view, kItemCount> ids = {
        "buyPlanningAttrButton",     "buyArtAttrButton",           "buyProgrammingAttrButton",
        "buyMusicAttrButton",        "buyOperationAttrButton",     "buyPlayerPlanningButton",
        "buyPlayerArtButton",        "buyPlayerProgrammingButton", "buyPlayerMusicButton",
        "buyPlayerOperationButton",  "buyTeamPlanningButton",      "buyTeamArtButton",
        "buyTeamProgrammingButton",  "buyTeamMusicButton",         "buyTeamOperationButton",
        "buyTeamMoodButton",         "buyTeamEfficiencyButton",    "buyPlayerEfficiencyButton",
        "buyOperationUpgradeButton", "buyLuckUpgradeButton"};
    return ids;
}

engine::Result<JamEconomyConfig> JamEconomyConfig::Load(std::string_view path) {
    JamEconomyConfig config;
    if (engine::Status s = JamConfigLoader::Load(path, config); !s)
        return engine::Result<JamEconomyConfig>::Fail(s.error());
    return engine::Result<JamEconomyConfig>::Ok(std::move(config));
}

// The loader keeps the first result for a path, failures included, so a file changed afterwards is
// not read again by this route.
engine::Result<std::shared_ptr<const JamEconomyConfig>> JamEconomyConfig::Shared(std::string_view path) {
    return JamConfigLoader::LoadShared<JamEconomyConfig>(path);
}

std::string JamEconomyConfig::Validate() {
    if (currencyPerRound < 0) return fmt::format("currencyPerRound: {} is negative", currencyPerRound);
    std::array<int, kItemCount> found;
    // -1 marks a purchase with no row yet; 0 would not do, since it is a real row index.
    found.fill(-1);
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        const ShopItem& item = shopItems[i];
        int kind = -1;
        for (int k = 0; k < kItemCount; ++k)
            if (ItemIds()[static_cast<std::size_t>(k)] == item.id) kind = k;
        if (kind < 0) return fmt::format("shopItems[{}].id: \"{}\" is not a shop button", i, item.id);
        // Together with the missing-button check below, this makes the table hold exactly one row
        // per purchase.
        if (found[static_cast<std::size_t>(kind)] >= 0)
            return fmt::format("shopItems[{}].id: \"{}\" is listed twice", i, item.id);
        if (item.price < 1) return fmt::format("shopItems[{}].price: {} is below 1", i, item.price);
        if (item.amount < 1) return fmt::format("shopItems[{}].amount: {} is below 1", i, item.amount);
        if (item.label.empty()) return fmt::format("shopItems[{}].label: the label is empty", i);
        found[static_cast<std::size_t>(kind)] = static_cast<int>(i);
    }
    for (int k = 0; k < kItemCount; ++k)
        if (found[static_cast<std::size_t>(k)] < 0)
            return fmt::format("shopItems: \"{}\" is missing", ItemIds()[static_cast<std::size_t>(k)]);
    // Stored only after all checks pass, so a failed call leaves the earlier order alone. If
    // "buyArtAttrButton" is row 7 of the file, order_[1] becomes 7 and Item(1) returns that row.
    order_ = found;
    return {};
}

}  // namespace Jam
