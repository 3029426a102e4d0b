#pragma once
// Many seeded jams per strategy and team size, summed up into the figures the
// balance is tuned by: pass and excellence rates and the spread of the final
// key and total attributes against the target row of that team size.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/jam_balance/JamSimulation.h"

namespace jam_balance {

struct Cell {
    Strategy strategy = Strategy::Random;
    int teamSize = 0;  // as reached in preparation
    int jams = 0;
    int pass = 0;
    int excellent = 0;
    std::vector<int> keys, totals;
    std::array<int, 4> targets{};
    // Standing bands: first place, second or third, the rest of the top half, the lower half.
    std::array<int, 4> rankBands{};
    std::array<int, 5> awards{};  // jams that won each discipline's award
    int anyAward = 0;

    double PassRate() const { return jams ? 100.0 * pass / jams : 0; }
    double ExcellentRate() const { return jams ? 100.0 * excellent / jams : 0; }
    double Rate(int count) const { return jams ? 100.0 * count / jams : 0; }
    void Add(const JamOutcome& o);
    static int BandOf(int rank, int entries);
    // The value below which `percent` of the jams ended.
    static int Percentile(std::vector<int> values, int percent);
};

// `jamsPerSize` jams for every strategy and every wanted team size 2..9; jam k
// of a (strategy, size) pair plays seed `seed` + k, so every pair sees the same seeds.
std::vector<Cell> RunBalance(const std::vector<Strategy>& strategies, int jamsPerSize, std::uint64_t seed);

// The cells of one strategy, or all of them merged into one per team size.
const Cell* Find(const std::vector<Cell>& cells, Strategy s, int teamSize);
Cell Merged(const std::vector<Cell>& cells, Strategy s);

std::string FormatTable(const std::vector<Cell>& cells);
// Per strategy, all team sizes merged: how often each standing band and each award was reached.
std::string FormatStandings(const std::vector<Cell>& cells, const std::vector<Strategy>& strategies);

}  // namespace jam_balance
