#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tools/jam_balance/JamBalance.h"

using namespace jam_balance;

namespace {

bool IsTrick(Strategy s) {
    return s != Strategy::Attentive && s != Strategy::Random && s != Strategy::Expert;
}

// The shipped tables against the bands the jam is tuned to, on fixed seeds:
// an attentive player passes about half the jams and excels in about one in
// ten at every team size; random play almost never passes; no one-button
// route (the team dismissed, the shop, one action over and over) does better
// than playing attentively; planning ahead with the previews pays.
TEST(JamBalance, TheShippedTablesKeepTheBands) {
    engine::Log::SetConsoleEnabled(false);  // tens of thousands of jams; their lines would only slow the test
    std::vector<Strategy> all;
    for (int s = 0; s < static_cast<int>(Strategy::kCount); ++s) all.push_back(static_cast<Strategy>(s));
    const std::vector<Cell> cells = RunBalance(all, 300, 1);
    engine::Log::SetConsoleEnabled(true);
    SCOPED_TRACE(FormatTable(cells));

    for (int size = 2; size <= 9; ++size) {
        const Cell* c = Find(cells, Strategy::Attentive, size);
        ASSERT_NE(c, nullptr) << "no attentive jam reached a team of " << size;
        ASSERT_GE(c->jams, 100) << size;
        EXPECT_GE(c->PassRate(), 45.0) << "team of " << size;
        EXPECT_LE(c->PassRate(), 55.0) << "team of " << size;
        EXPECT_GE(c->ExcellentRate(), 5.0) << "team of " << size;
        EXPECT_LE(c->ExcellentRate(), 15.0) << "team of " << size;
    }
    const Cell attentive = Merged(cells, Strategy::Attentive);
    EXPECT_LE(Merged(cells, Strategy::Random).PassRate(), 5.0);
    for (Strategy s : all) {
        if (!IsTrick(s)) continue;
        EXPECT_LE(Merged(cells, s).PassRate(), attentive.PassRate()) << NameOf(s);
        EXPECT_LE(Merged(cells, s).ExcellentRate(), attentive.ExcellentRate()) << NameOf(s);
    }
    const Cell expert = Merged(cells, Strategy::Expert);
    EXPECT_GE(expert.ExcellentRate(), attentive.ExcellentRate() + 15.0);
    // Points past the excellent line still count: foresight wins the jam more often.
    EXPECT_GT(expert.rankBands[0], 2 * attentive.rankBands[0]);
    int counted = 0;
    for (int band : expert.rankBands) counted += band;
    EXPECT_EQ(counted, expert.jams) << "every jam falls in one standing band";
}

TEST(JamBalance, AJamDependsOnlyOnItsSeed) {
    const JamOutcome a = PlayJam(Strategy::Attentive, 4, 99);
    const JamOutcome b = PlayJam(Strategy::Attentive, 4, 99);
    EXPECT_EQ(a.totalAttribute, b.totalAttribute);
    EXPECT_EQ(a.keyAttribute, b.keyAttribute);
    EXPECT_EQ(a.purchases, b.purchases);
    EXPECT_NE(a.totalAttribute, PlayJam(Strategy::Attentive, 4, 100).totalAttribute);
}

// Saving up pays: every shop item is within reach of a player who keeps the round pay.
TEST(JamBalance, EveryShopItemCanBeSavedFor) {
    const JamOutcome o = PlayJam(Strategy::Careless, 3, 5);
    EXPECT_GE(o.currencyEarned, 150) << "a whole jam's pay";
}

// The solo route really plays alone: its team is gone after the first round.
TEST(JamBalance, TheSoloRouteDismissesTheWholeTeam) {
    const JamOutcome o = PlayJam(Strategy::Solo, 9, 7);
    EXPECT_GE(o.teamSize, 3);
    EXPECT_EQ(o.finalTeamSize, 0);
}

}  // namespace
