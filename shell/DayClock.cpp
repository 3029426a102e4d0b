/*
 * Converts a minute count into day, hour and clock text, saturating at the int limits. With the
 * defaults, 150 minutes is 30 minutes into day 2, so Format gives "2Day  22:30".
 */
#include "shell/DayClock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace {

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

int DayClock::WholeMinutes(float minutes) {
    if (std::isnan(minutes)) return 0;
    // The bound is 2^31 because float cannot hold INT_MAX exactly; casting a float outside int's
    // range is undefined.
    if (minutes >= 2147483648.0f) return INT_MAX;
    if (minutes < -2147483648.0f) return INT_MIN;
    return static_cast<int>(minutes);
}

int DayClock::DayOf(float minutes) const {
    // Adding 1 in long long keeps a saturated INT_MAX from overflowing before the clamp.
    return ClampToInt(static_cast<long long>(WholeMinutes(minutes / static_cast<float>(minutesPerDay))) + 1);
}

int DayClock::TimeOfDay(float minutes) const {
    return WholeMinutes(minutes) % minutesPerDay;
}

int DayClock::HourOf(float minutes) const {
    return ClampToInt(static_cast<long long>(startHour) + TimeOfDay(minutes) / 60);
}

std::string DayClock::Format(float minutes) const {
    const int day = WholeMinutes(minutes) / minutesPerDay + 1;
    return fmt::format("{}Day  {}:{}", day, TwoDigits(HourOf(minutes)), TwoDigits(TimeOfDay(minutes) % 60));
}

std::string DayClock::Format24(float minutes) const {
    return TwoDigits(HourOf(minutes)) + ":" + TwoDigits(TimeOfDay(minutes) % 60);
}

std::string DayClock::TwoDigits(int v) {
    // Widened first, since the absolute value of INT_MIN does not fit an int.
    return fmt::format("{}{:02}", v < 0 ? "-" : "", std::llabs(static_cast<long long>(v)));
}
