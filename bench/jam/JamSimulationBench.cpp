// Whole headless jams per CPU-second on one core, for each scripted player.
// The balance tool plays thousands of jams per run, so this is what it costs.
//
//   bench_jam [seconds per strategy, default 1]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/Log.h"
#include "tools/jam_balance/JamSimulation.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    double budget = argc > 1 ? std::strtod(argv[1], nullptr) : 1.0;
    if (!(budget > 0)) budget = 1.0;
    engine::Log::SetConsoleEnabled(false);
    jam_balance::PlayJam(jam_balance::Strategy::Attentive, 4, 1);  // configuration tables are read here, once
    double slowest = 0;
    std::uint64_t seed = 1;
    for (int s = 0; s < static_cast<int>(jam_balance::Strategy::kCount); ++s) {
        const auto strategy = static_cast<jam_balance::Strategy>(s);
        const double start = CpuSeconds();
        int jams = 0;
        while (CpuSeconds() - start < budget) {
            for (int k = 0; k < 50; ++k, ++seed) jam_balance::PlayJam(strategy, 2 + static_cast<int>(seed % 8), seed);
            jams += 50;
        }
        const double perSecond = jams / (CpuSeconds() - start);
        slowest = slowest == 0 ? perSecond : std::min(slowest, perSecond);
        std::printf("%-16s %8.0f jams per CPU-second\n", std::string(jam_balance::NameOf(strategy)).c_str(), perSecond);
    }
    std::printf("slowest strategy: %.0f jams per CPU-second (goal: at least 10000)\n", slowest);
    return 0;
}
