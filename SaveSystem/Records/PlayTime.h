#pragma once
// Play time split into whole hours, minutes within the hour and seconds within
// the minute. Negative or non-numeric totals (a damaged file) count as zero.
#include <cmath>
#include <cstdint>

namespace SaveSystem {

struct PlayTime {
    std::int64_t totalHours = 0;
    std::int64_t totalMinutes = 0;
    int minutes = 0;
    int seconds = 0;

    static PlayTime FromSeconds(double totalSeconds) {
        PlayTime p;
        // Capped so that the conversion to an integer stays defined.
        if (!(totalSeconds > 0)) return p;
        const double capped = totalSeconds < 4.6e18 ? totalSeconds : 4.6e18;
        const auto whole = static_cast<std::int64_t>(capped);
        p.totalMinutes = whole / 60;
        p.totalHours = whole / 3600;
        p.minutes = static_cast<int>(p.totalMinutes % 60);
        p.seconds = static_cast<int>(whole % 60);
        return p;
    }
};

}  // namespace SaveSystem
