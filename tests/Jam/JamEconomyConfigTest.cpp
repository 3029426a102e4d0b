// The shop's rows: each names whom it improves and what, and a row the game could not sell is
// refused with the key that is wrong (content_check turns the key into the file's line).
#include <gtest/gtest.h>

#include <string>

#include "Jam/JamEconomyConfig.h"

namespace {

using Jam::JamEconomyConfig;

// Fills in a whole row so that a case spells out only the fields it is about; label and amount are
// the same in each.
JamEconomyConfig::ShopItem Row(const char* id, const char* target, const char* attribute, int price = 10) {
    JamEconomyConfig::ShopItem item;
    item.id = id;
    item.label = "标签";
    item.target = target;
    item.attribute = attribute;
    item.price = price;
    item.amount = 1;
    return item;
}

// Find answers with a row's position in shopItems. Rows 0 and 3 both improve Music and differ only
// in target, so the lookup has to match both; Art is in no row and gives nullopt.
TEST(JamEconomyConfig, EachRowReadsWhomAndWhatItImproves) {
    JamEconomyConfig c;
    c.shopItems = {Row("a", "project", "Music"), Row("b", "team", "mood"), Row("c", "player", "luck"),
                   Row("d", "player", "Music")};
    ASSERT_EQ(c.Validate(), "");
    EXPECT_EQ(c.Find(Jam::ShopTarget::Project, Jam::ShopAttribute::Ability, Jam::JamAbilityType::Music), 0);
    EXPECT_EQ(c.Find(Jam::ShopTarget::Team, Jam::ShopAttribute::Mood), 1);
    EXPECT_EQ(c.Find(Jam::ShopTarget::Player, Jam::ShopAttribute::Luck), 2);
    EXPECT_EQ(c.Find(Jam::ShopTarget::Player, Jam::ShopAttribute::Ability, Jam::JamAbilityType::Music), 3);
    EXPECT_EQ(c.Find(Jam::ShopTarget::Project, Jam::ShopAttribute::Ability, Jam::JamAbilityType::Art), std::nullopt);
}

// The row under test always stands second, behind a valid one, so the expected keys carry index 1
// and the repeated id "a" has something to clash with.
TEST(JamEconomyConfig, ARowTheShopCannotSellNamesItsKey) {
    struct Case {
        JamEconomyConfig::ShopItem row;
        const char* error;
    };
    const Case cases[] = {
        {Row("x", "boss", "Art"), "shopItems[1].target"},
        {Row("x", "team", "Dancing"), "shopItems[1].attribute"},
        {Row("x", "project", "mood"), "shopItems[1].attribute: the project has no mood"},
        {Row("x", "team", "luck"), "shopItems[1].attribute: the team has no luck"},
        {Row("a", "team", "Art"), "shopItems[1].id: \"a\" is listed twice"},
        {Row("x", "team", "Art", 0), "shopItems[1].price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        JamEconomyConfig config;
        config.shopItems = {Row("a", "project", "Art"), c.row};
        // Matches only at the start of the message, so a case may give just the key, as
        // "shopItems[1].price" does, and leave the wording after it open.
        EXPECT_EQ(config.Validate().rfind(c.error, 0), 0u) << config.Validate();
    }
    EXPECT_NE(JamEconomyConfig{}.Validate(), "") << "a shop with nothing to sell";
}

}  // namespace
