/*
 * Plays the seeded jams of a balance run and turns their outcomes into rates, percentiles and text
 * tables. RunBalance calls PlayJam for each strategy, wanted size and repetition and adds the
 * outcome to the cell of the team size that was reached. Cells keep raw counts and values, so
 * Merged can join those of one strategy and the rates and percentiles are worked out as late as
 * the formatting.
 */
#include "tools/jam_balance/JamBalance.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

namespace jam_balance {

// Takes the values by copy because sorting must not reorder the cell's own list. An empty list
// gives 0.
int Cell::Percentile(std::vector<int> values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ten values at 50 percent give index 10 * 50 / 100 = 5, the sixth smallest. At 100 percent
    // the index would be 10, past the end, so it is held to 9.
    const std::size_t i = std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100);
    return values[i];
}

int Cell::BandOf(int rank, int entries) {
    if (rank <= 1) return 0;
    if (rank <= 3) return 1;
    // The half is rounded up: with 9 entries (9 + 1) / 2 = 5, so ranks 4 and 5 are band 2 and rank
    // 6 is band 3. Ranks up to 3 have been dealt with above, however few the entries.
    return rank <= (entries + 1) / 2 ? 2 : 3;
}

void Cell::Add(const JamOutcome& o) {
    ++jams;
    pass += o.pass ? 1 : 0;
    excellent += o.excellent ? 1 : 0;
    keys.push_back(o.keyAttribute);
    totals.push_back(o.totalAttribute);
    // Replaced by the latest jam's row, not summed like the counts around it.
    targets = o.targets;
    ++rankBands[static_cast<std::size_t>(BandOf(o.rank, o.entries))];
    bool any = false;
    for (std::size_t a = 0; a < awards.size(); ++a) {
        awards[a] += o.awards[a] ? 1 : 0;
        any = any || o.awards[a];
    }
    // A jam that wins two awards counts in both disciplines but once here, so the award columns
    // can add up to more than this one.
    anyAward += any ? 1 : 0;
}

std::vector<Cell> RunBalance(const std::vector<Strategy>& strategies, int jamsPerSize, std::uint64_t seed) {
    std::vector<Cell> cells;
    for (Strategy s : strategies) {
        std::map<int, Cell> bySize;
        // The strategy is not part of the seed, so all strategies meet the same seeds for a wanted
        // size. The factor 1000003 keeps the seeds of two sizes apart while jamsPerSize stays
        // below it.
        for (int wanted = 2; wanted <= 9; ++wanted)
            for (int k = 0; k < jamsPerSize; ++k) {
                const JamOutcome o = PlayJam(
                    s, wanted, seed + static_cast<std::uint64_t>(wanted) * 1000003u + static_cast<std::uint64_t>(k));
                // Filed under the size reached, not the one wanted: a jam that wanted 9 and got 6
                // counts for 6. A cell can therefore hold more or fewer than jamsPerSize jams, and
                // a size nobody reached has no cell.
                Cell& c = bySize[o.teamSize];
                c.strategy = s;
                c.teamSize = o.teamSize;
                c.Add(o);
            }
        // The map is walked by ascending size, so the result is grouped by strategy in the order
        // given, small teams first.
        for (auto& [size, c] : bySize) cells.push_back(std::move(c));
    }
    return cells;
}

// The pointer leads into the given vector and is valid as long as that vector is not changed. Null
// means no jam of this strategy reached that size.
const Cell* Find(const std::vector<Cell>& cells, Strategy s, int teamSize) {
    for (const Cell& c : cells)
        if (c.strategy == s && c.teamSize == teamSize) return &c;
    return nullptr;
}

// Adds counts instead of averaging rates, so bigger cells weigh more: 5 of 10 and 30 of 30 passes
// make 35 of 40, or 87.5%, not 75%. Team size and targets keep their zeros, as they belong to a
// single size.
Cell Merged(const std::vector<Cell>& cells, Strategy s) {
    Cell m;
    m.strategy = s;
    for (const Cell& c : cells) {
        if (c.strategy != s) continue;
        m.jams += c.jams;
        m.pass += c.pass;
        m.excellent += c.excellent;
        for (std::size_t b = 0; b < m.rankBands.size(); ++b) m.rankBands[b] += c.rankBands[b];
        for (std::size_t a = 0; a < m.awards.size(); ++a) m.awards[a] += c.awards[a];
        m.anyAward += c.anyAward;
        m.keys.insert(m.keys.end(), c.keys.begin(), c.keys.end());
        m.totals.insert(m.totals.end(), c.totals.begin(), c.totals.end());
    }
    return m;
}

// Column widths of heading and rows must change together: three numbers of width 5 with two
// slashes fill 17, and the targets 4 + 5 + 4 + 5 with three slashes fill 21.
std::string FormatTable(const std::vector<Cell>& cells) {
    std::string out =
        fmt::format("{:<16} {:>4} {:>6} {:>6} {:>6}  {:>17}  {:>17}  {:>21}\n", "strategy", "team", "jams", "pass%",
                    "exc%", "key p10/p50/p90", "total p10/p50/p90", "targets sp/tp/se/te");
    for (const Cell& c : cells)
        out += fmt::format(
            "{:<16} {:>4} {:>6} {:>6.1f} {:>6.1f}  {:>5}/{:>5}/{:>5}  {:>5}/{:>5}/{:>5}  {:>4}/{:>5}/{:>4}/{:>5}\n",
            NameOf(c.strategy), c.teamSize, c.jams, c.PassRate(), c.ExcellentRate(), Cell::Percentile(c.keys, 10),
            Cell::Percentile(c.keys, 50), Cell::Percentile(c.keys, 90), Cell::Percentile(c.totals, 10),
            Cell::Percentile(c.totals, 50), Cell::Percentile(c.totals, 90), c.targets[0], c.targets[1], c.targets[2],
            c.targets[3]);
    return out;
}

std::string FormatStandings(const std::vector<Cell>& cells, const std::vector<Strategy>& strategies) {
    std::string out =
        fmt::format("{:<16} {:>6}  {:>6} {:>6} {:>6} {:>6}  {:>6} {:>6} {:>6} {:>6} {:>6} {:>6}\n", "strategy", "jams",
                    "1st%", "2-3%", "top½%", "low½%", "策划%", "美术%", "程序%", "音乐%", "运营%", "award%");
    // A strategy without cells still gets its line, with zeros, because Rate returns 0 when there
    // are no jams.
    for (Strategy s : strategies) {
        const Cell m = Merged(cells, s);
        out += fmt::format(
            "{:<16} {:>6}  {:>6.1f} {:>6.1f} {:>6.1f} {:>6.1f}  {:>6.1f} {:>6.1f} {:>6.1f} {:>6.1f} {:>6.1f} "
            "{:>6.1f}\n",
            NameOf(s), m.jams, m.Rate(m.rankBands[0]), m.Rate(m.rankBands[1]), m.Rate(m.rankBands[2]),
            m.Rate(m.rankBands[3]), m.Rate(m.awards[0]), m.Rate(m.awards[1]), m.Rate(m.awards[2]), m.Rate(m.awards[3]),
            m.Rate(m.awards[4]), m.Rate(m.anyAward));
    }
    return out;
}

}  // namespace jam_balance
