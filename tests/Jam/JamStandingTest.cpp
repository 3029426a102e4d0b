#include <gtest/gtest.h>

#include <set>

#include "Jam/JamStanding.h"
#include "platform/core/Random.h"
#include "platform/io/Json.h"

using namespace Jam;

namespace {

// A team of four on a planning game: pass 1970/2420, excellent 3170/3900.
JamProjectData Project() {
    JamProjectData p;
    p.selectedDirection.dimension = "2D";
    p.selectedDirection.genre = "剧情";
    p.selectedDirection.keyAbility = JamAbilityType::Planning;
    p.targetSinglePass = 1970;
    p.targetTotalPass = 2420;
    p.targetSingleExcellent = 3170;
    p.targetTotalExcellent = 3900;
    return p;
}

// A team at `level` in target units (0 pass line, 1 excellent line), the rest of its points in art.
JamProjectData At(double level) {
    JamProjectData p = Project();
    const int key = static_cast<int>(1970 + level * 1200);
    const int total = static_cast<int>(2420 + level * 1480);
    p.attributes = {key, total - key, 0, 0, 0};
    return p;
}

TEST(JamStanding, TheSameSeedGivesTheSameJamAndRivalsAreDistinctAndOrdered) {
    const auto a = JamStanding::Rivals(Project(), 7, 30);
    const auto b = JamStanding::Rivals(Project(), 7, 30);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GE(a.size(), 9u);
    EXPECT_LE(a.size(), 14u);
    std::set<int> names;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].attributes, b[i].attributes);
        EXPECT_EQ(a[i].score, JamStanding::Score(a[i].attributes, JamAbilityType::Planning));
        if (i > 0) {
            EXPECT_GE(a[i - 1].score, a[i].score) << "best first";
        }
        names.insert(a[i].nameIndex);
    }
    EXPECT_EQ(names.size(), a.size()) << "no title twice";
    int differing = 0;
    for (std::uint32_t seed = 1; seed < 20; ++seed)
        differing += JamStanding::Rivals(Project(), seed, 30)[0].score != a[0].score;
    EXPECT_GE(differing, 15);
}

TEST(JamStanding, PointsPastTheExcellentLineStillClimbTheTable) {
    // Over many jams: the pass line sits mid-table, the excellent line near the top, and only well
    // past it is first place usual. More points never rank worse.
    double passRank = 0, excellentRank = 0;
    int passFirst = 0, excellentFirst = 0, farFirst = 0;
    constexpr int kJams = 400;
    for (std::uint32_t seed = 1; seed <= kJams; ++seed) {
        int previous = 1000;
        for (double level = -0.5; level <= 2.0; level += 0.25) {
            const int rank = JamStanding::Evaluate(At(level), seed).rank;
            EXPECT_LE(rank, previous) << "seed " << seed << " level " << level;
            previous = rank;
        }
        const auto pass = JamStanding::Evaluate(At(0), seed);
        const auto excellent = JamStanding::Evaluate(At(1), seed);
        passRank += static_cast<double>(pass.rank) / pass.entries;
        excellentRank += static_cast<double>(excellent.rank) / excellent.entries;
        passFirst += pass.rank == 1;
        excellentFirst += excellent.rank == 1;
        farFirst += JamStanding::Evaluate(At(1.8), seed).rank == 1;
    }
    EXPECT_GT(passRank / kJams, 0.35);
    EXPECT_LT(passRank / kJams, 0.75);
    EXPECT_LT(excellentRank / kJams, 0.3);
    EXPECT_EQ(passFirst, 0) << "the favourite always beats the pass line";
    EXPECT_LT(excellentFirst, kJams / 10) << "reaching excellence is not yet first place";
    EXPECT_EQ(farFirst, kJams);
}

TEST(JamStanding, AwardsGoToTheBestEntryOfEachDiscipline) {
    JamProjectData p = At(0.5);
    const auto rivals = JamStanding::Rivals(p, 3);
    int bestMusic = 0;
    for (const auto& r : rivals) bestMusic = std::max(bestMusic, r.attributes[3]);
    p.attributes[3] = bestMusic;  // a tie goes to the team
    const auto result = JamStanding::Evaluate(p, 3);
    EXPECT_TRUE(result.WonAward(JamAbilityType::Music));
    EXPECT_FALSE(result.WonAward(JamAbilityType::Programming)) << "nothing made, no award";
    EXPECT_FALSE(result.WonAward(JamAbilityType::Planning)) << "the favourite's key discipline is past excellence";
    p.attributes[3] = bestMusic - 1;
    const auto lost = JamStanding::Evaluate(p, 3);
    EXPECT_FALSE(lost.WonAward(JamAbilityType::Music));
    const int winner = lost.awardWinner[3];
    ASSERT_GE(winner, 0);
    EXPECT_EQ(lost.rivals[static_cast<std::size_t>(winner)].attributes[3], bestMusic);
    p.attributes = {100000, 100000, 100000, 100000, 100000};
    EXPECT_EQ(JamStanding::Evaluate(p, 3).AwardCount(), 5);
}

TEST(JamStanding, AJamWithoutTargetsOrSeedStillStands) {
    JamProjectData blank;
    const auto r = JamStanding::Evaluate(blank, JamStanding::SeedOf(blank));
    EXPECT_EQ(r.rank, 1);
    EXPECT_EQ(r.AwardCount(), 0);
    // A seed is kept once given, and taking it does not move the shared generator.
    engine::Random::InitState(11);
    const std::string before = engine::Random::GetStateText();
    JamStanding::EnsureSeed(blank);
    ASSERT_TRUE(blank.standingSeed);
    EXPECT_EQ(engine::Random::GetStateText(), before);
    const int seed = *blank.standingSeed;
    JamStanding::EnsureSeed(blank);
    EXPECT_EQ(*blank.standingSeed, seed);
    EXPECT_EQ(JamStanding::SeedOf(blank), static_cast<std::uint32_t>(seed));
    // A project saved before there were seeds writes no such key, so its checksum is unchanged.
    EXPECT_EQ(engine::Json::Write(JamProjectData{}, false).find("standingSeed"), std::string::npos);
}

}  // namespace
