/*
 * Answers the current local time from one process-wide provider slot when it is filled, and
 * otherwise from the system clock.
 */
#include "platform/io/LocalTime.h"

#include <algorithm>
#include <ctime>

namespace engine {
namespace {

std::function<DateTime()>& Provider() {
    static std::function<DateTime()> provider;
    return provider;
}

}  // namespace

DateTime LocalTime::Now() {
    if (Provider()) return Provider()();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // tm counts years from 1900 and months from 0, hence the two additions below.
    localtime_r(&now, &tm);
    // A leap second (tm_sec 60) is not a valid DateTime.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

void LocalTime::SetProvider(std::function<DateTime()> provider) {
    Provider() = std::move(provider);
}

}  // namespace engine
