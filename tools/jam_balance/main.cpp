// jam_balance: plays seeded jams headless with scripted players and prints, per
// strategy and team size, the pass and excellence rates and the spread of the
// final attributes against the target row, then per strategy how often each
// standing band and each discipline's award was reached. Rerun it after changing
// content/Jam/Configs/TargetRequirements.json or EconomyConfig.json.
//
//   jam_balance [--jams N] [--seed S] [--suggest]
//
// --suggest also prints a target table that would put the attentive player at
// about 50% pass and 10% excellent for every team size.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "tools/jam_balance/JamBalance.h"

using namespace jam_balance;

namespace {

// The smallest k so that scaling the row's medians by k lets `rate` percent of the jams through.
std::pair<int, int> Thresholds(const Cell& c, double rate) {
    const int keyMedian = Cell::Percentile(c.keys, 50);
    const int totalMedian = Cell::Percentile(c.totals, 50);
    for (double k = 2.0; k > 0.05; k -= 0.005) {
        const int sp = static_cast<int>(keyMedian * k);
        const int tp = static_cast<int>(totalMedian * k);
        int through = 0;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            if (c.keys[i] >= sp && c.totals[i] >= tp) ++through;
        if (100.0 * through / static_cast<double>(c.keys.size()) >= rate) return {sp / 10 * 10, tp / 10 * 10};
    }
    return {0, 0};
}

}  // namespace

int main(int argc, char** argv) {
    int jams = 200;
    std::uint64_t seed = 1;
    bool suggest = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jams" && i + 1 < argc)
            jams = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--suggest")
            suggest = true;
        else {
            std::fprintf(stderr, "usage: jam_balance [--jams N] [--seed S] [--suggest]\n");
            return 2;
        }
    }
    if (jams < 1) {
        std::fprintf(stderr, "jam_balance: --jams needs a positive number\n");
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    std::vector<Strategy> all;
    for (int s = 0; s < static_cast<int>(Strategy::kCount); ++s) all.push_back(static_cast<Strategy>(s));
    const std::vector<Cell> cells = RunBalance(all, jams, seed);
    std::fputs(FormatTable(cells).c_str(), stdout);
    std::puts("");
    for (Strategy s : all) {
        const Cell m = Merged(cells, s);
        std::printf("%-16s all sizes: %6d jams, pass %5.1f%%, excellent %5.1f%%\n", std::string(NameOf(s)).c_str(),
                    m.jams, m.PassRate(), m.ExcellentRate());
    }
    std::puts("\nstanding among the jam's other entries, and awards per discipline (all sizes):");
    std::fputs(FormatStandings(cells, all).c_str(), stdout);
    if (suggest) {
        std::puts("\nsuggested target rows (attentive player):");
        for (int size = 2; size <= 9; ++size) {
            const Cell* c = Find(cells, Strategy::Attentive, size);
            if (!c || c->jams < 20) continue;
            const auto [sp, tp] = Thresholds(*c, 50);
            const auto [se, te] = Thresholds(*c, 10);
            std::printf(
                "    {\"singlePass\": %d, \"totalPass\": %d, \"singleExcellent\": %d, \"totalExcellent\": %d},  "
                "// team of %d\n",
                sp, tp, se, te, size);
        }
    }
    return 0;
}
