#include "Jam/JamStanding.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Random.h"

namespace Jam {
namespace {

// The rivals' own stream: the same seed gives the same jam on every machine, and the shared
// generator is left alone.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// How many other entries a jam has.
constexpr int kFewestRivals = 9;
constexpr int kRivalSpread = 6;  // 9 .. 14
// A rival's level in target units: 0 at the pass line, 1 at the excellent line. Most entries
// gather around the pass line; one favourite sits past excellence, so first place takes more
// than reaching it.
constexpr double kFieldMean = 0.05;
constexpr double kFieldSpread = 0.55;
constexpr double kFavouriteLow = 1.1, kFavouriteHigh = 1.7;
// The part of what lies outside the key discipline that a rival puts into its favourite one.
constexpr double kSpecialtyShare = 0.4;

double Between(int pass, int excellent, double level) {
    return std::max(0.0, static_cast<double>(pass) + level * static_cast<double>(excellent - pass));
}

std::uint32_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

std::uint64_t HashText(const std::string& text, std::uint64_t h = 1469598103934665603ull) {
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

}  // namespace

int JamStanding::Result::AwardCount() const {
    return static_cast<int>(std::count(awardWinner.begin(), awardWinner.end(), kTeam));
}

bool JamStanding::Result::WonAward(JamAbilityType a) const {
    const int i = static_cast<int>(a);
    return IsValidJamAbilityType(i) && awardWinner[static_cast<std::size_t>(i)] == kTeam;
}

int JamStanding::Score(const JamAbilityArray& attributes, JamAbilityType keyAbility) {
    const long long score = static_cast<long long>(SumAbilities(attributes)) + GetAbilityValue(attributes, keyAbility);
    return static_cast<int>(std::clamp<long long>(score, 0, 2147483647LL));
}

std::vector<JamStanding::Rival> JamStanding::Rivals(const JamProjectData& project, std::uint32_t seed, int nameCount) {
    SplitMix rng(seed);
    const int count = kFewestRivals + rng.Below(kRivalSpread);
    const JamAbilityType key = project.selectedDirection.keyAbility;
    const int keyIndex = IsValidJamAbilityType(static_cast<int>(key)) ? static_cast<int>(key) : 0;

    // Distinct titles: a shuffled list of the names, one per rival (cycling when there are fewer).
    std::vector<int> names(static_cast<std::size_t>(std::max(nameCount, 0)));
    std::iota(names.begin(), names.end(), 0);
    for (std::size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);

    std::vector<Rival> rivals;
    for (int r = 0; r < count; ++r) {
        double level;
        if (r == 0) {
            level = kFavouriteLow + rng.Unit() * (kFavouriteHigh - kFavouriteLow);
        } else {
            // Near normal: the sum of three uniform draws.
            const double spread = rng.Unit() + rng.Unit() + rng.Unit() - 1.5;
            level = kFieldMean + kFieldSpread * 2.0 * spread;
        }
        const double keyPoints = Between(project.targetSinglePass, project.targetSingleExcellent, level);
        const double total = std::max(keyPoints, Between(project.targetTotalPass, project.targetTotalExcellent, level));
        // What the key discipline leaves is shared by the other four, the rival's favourite taking most.
        const double rest = total - keyPoints;
        const int favourite = (keyIndex + 1 + rng.Below(kJamAbilityTypeCount - 1)) % kJamAbilityTypeCount;
        std::array<double, kJamAbilityTypeCount> weights{};
        double sum = 0;
        for (int a = 0; a < kJamAbilityTypeCount; ++a) {
            if (a == keyIndex || a == favourite) continue;
            weights[static_cast<std::size_t>(a)] = 0.5 + rng.Unit();
            sum += weights[static_cast<std::size_t>(a)];
        }
        Rival rival;
        for (int a = 0; a < kJamAbilityTypeCount; ++a) {
            double points = 0;
            if (a == keyIndex)
                points = keyPoints;
            else if (a == favourite)
                points = rest * kSpecialtyShare;
            else if (sum > 0)
                points = rest * (1.0 - kSpecialtyShare) * weights[static_cast<std::size_t>(a)] / sum;
            rival.attributes[static_cast<std::size_t>(a)] = static_cast<int>(std::lround(points));
        }
        rival.score = Score(rival.attributes, key);
        rival.nameIndex = names.empty() ? 0 : names[static_cast<std::size_t>(r) % names.size()];
        rivals.push_back(rival);
    }
    std::stable_sort(rivals.begin(), rivals.end(), [](const Rival& a, const Rival& b) { return a.score > b.score; });
    return rivals;
}

JamStanding::Result JamStanding::Evaluate(const JamProjectData& project, std::uint32_t seed, int nameCount) {
    Result result;
    result.rivals = Rivals(project, seed, nameCount);
    result.entries = static_cast<int>(result.rivals.size()) + 1;
    result.score = Score(project.attributes, project.selectedDirection.keyAbility);
    result.rank = 1;
    for (const Rival& r : result.rivals)
        if (r.score > result.score) ++result.rank;
    for (int a = 0; a < kJamAbilityTypeCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        int winner = kTeam;
        int best = project.attributes[i];
        for (std::size_t r = 0; r < result.rivals.size(); ++r)
            if (result.rivals[r].attributes[i] > best) {
                best = result.rivals[r].attributes[i];
                winner = static_cast<int>(r);
            }
        // An award for nothing is no award: a discipline nobody worked on goes to the best rival.
        if (winner == kTeam && project.attributes[i] <= 0 && !result.rivals.empty()) winner = 0;
        result.awardWinner[i] = winner;
    }
    return result;
}

std::uint32_t JamStanding::SeedOf(const JamProjectData& project) {
    if (project.standingSeed) return static_cast<std::uint32_t>(*project.standingSeed);
    const JamGameDirection& d = project.selectedDirection;
    std::uint64_t h = HashText(d.dimension + "/" + d.genre);
    h = (h ^ static_cast<std::uint64_t>(d.keyAbility)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(project.selectedEngine)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(project.targetTotalPass)) * 1099511628211ull;
    return Mix(h);
}

void JamStanding::EnsureSeed(JamProjectData& project) {
    if (project.standingSeed) return;
    project.standingSeed = static_cast<int>(Mix(HashText(engine::Random::GetStateText())) & 0x7FFFFFFFu);
}

}  // namespace Jam
