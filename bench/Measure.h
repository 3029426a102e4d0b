#pragma once
// What the whole-program benchmarks read of themselves: a clock in seconds and the resident memory.
// Header-only: the bare window links nothing but SDL.
#include <cstdio>
#include <ctime>

namespace bench {

// CLOCK_MONOTONIC for wall time, CLOCK_PROCESS_CPUTIME_ID for CPU.
inline double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The process's resident memory in KiB, -1 when /proc cannot tell.
inline long RssKb() {
    long kb = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
        std::fclose(f);
    }
    return kb;
}

}  // namespace bench
