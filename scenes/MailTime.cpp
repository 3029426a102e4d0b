/*
 * Reads the time field of a mail and orders mails by it, newest first. Parse looks at one text
 * alone, so it leaves a missing year at 0 and a relative day as a count. NewestFirst then settles
 * both against the whole list, because "today" is the latest date found there, and sorts by a
 * single minute number.
 */
#include "scenes/MailTime.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/io/CsvReader.h"

namespace scenes {

namespace {

// Reads decimal digits at the front of `s` (at most `maxDigits`), removing them.
std::optional<int> TakeNumber(std::string_view& s, std::size_t maxDigits) {
    // The digit limit keeps `value` far from overflow. Digits beyond it stay in `s`, where the
    // next expected word fails to match them.
    std::size_t n = 0;
    int value = 0;
    while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') value = value * 10 + (s[n++] - '0');
    if (n == 0) return std::nullopt;
    s.remove_prefix(n);
    return value;
}

// Leaves `s` untouched on a mismatch, so callers can try alternatives one after another.
bool Take(std::string_view& s, std::string_view word) {
    if (!s.starts_with(word)) return false;
    s.remove_prefix(word.size());
    return true;
}

// Days since a fixed day, for a date of a year (a year not written counts as
// `assumedYear`).
long long DayNumber(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // A day past the month's end runs on into the next month: 2月29日 in a year without one counts
    // as March 1.
    return sys_days{ymd}.time_since_epoch().count();
}

}  // namespace

std::optional<MailTime> MailTime::Parse(std::string_view text) {
    std::string_view s = engine::CsvReader::Trim(text);
    MailTime t;
    bool relative = true;  // a day is written (a date, 今天…)
    if (Take(s, "今天")) {
        t.daysBack = 0;
    } else if (Take(s, "昨天")) {
        t.daysBack = 1;
    } else if (Take(s, "前天")) {
        t.daysBack = 2;
    } else if (!s.empty() && s.front() >= '0' && s.front() <= '9' && s.find("月") != std::string_view::npos) {
        std::string_view rest = s;
        // Up to four digits, since this may be a year or a month; the "年" after it decides.
        const auto first = TakeNumber(rest, 4);
        if (!first) return std::nullopt;
        if (Take(rest, "年")) {
            t.year = *first;
            const auto month = TakeNumber(rest, 2);
            if (!month) return std::nullopt;
            t.month = *month;
        } else {
            t.month = *first;
        }
        if (!Take(rest, "月")) return std::nullopt;
        const auto day = TakeNumber(rest, 2);
        if (!day || !(Take(rest, "日") || Take(rest, "号"))) return std::nullopt;
        t.day = *day;
        if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return std::nullopt;
        if (t.year != 0 && (t.year < 1900 || t.year > 9999)) return std::nullopt;
        using namespace std::chrono;
        // Refuses days the month lacks, such as 4月31日. Without a written year it checks against
        // 2000, a leap year, so 2月29日 passes.
        if (!year_month_day{std::chrono::year{t.year ? t.year : 2000},
                            std::chrono::month{static_cast<unsigned>(t.month)},
                            std::chrono::day{static_cast<unsigned>(t.day)}}
                 .ok())
            return std::nullopt;
        s = rest;
    } else {
        relative = false;  // a bare time of day: today
    }
    s = engine::CsvReader::Trim(s);
    // A day alone is accepted and keeps 00:00, so it sorts below that day's later mails.
    if (s.empty()) return relative ? std::optional(t) : std::nullopt;  // a day without a time of day
    const auto hour = TakeNumber(s, 2);
    if (!hour || !(Take(s, ":") || Take(s, "："))) return std::nullopt;
    const auto minute = TakeNumber(s, 2);
    // Anything left after the minutes makes the whole text unreadable.
    if (!minute || !engine::CsvReader::Trim(s).empty() || *hour > 23 || *minute > 59) return std::nullopt;
    t.hour = *hour;
    t.minute = *minute;
    return t;
}

std::string MailTime::Expected() {
    return "应写成 12月24日 22:48、今天 21:47、昨天 08:00 或 22:48";
}

std::vector<std::size_t> MailTime::NewestFirst(const std::vector<std::string>& times) {
    std::vector<std::optional<MailTime>> parsed;
    parsed.reserve(times.size());
    for (const std::string& t : times) parsed.push_back(Parse(t));

    // The evening's year and day: the latest ones a mail names.
    int latestYear = 0;
    for (const auto& t : parsed)
        if (t && t->year) latestYear = std::max(latestYear, t->year);
    const int assumedYear = latestYear ? latestYear : 2000;  // a leap year, so 2月29日 reads
    long long today = std::numeric_limits<long long>::min();
    for (const auto& t : parsed)
        if (t && t->dated()) today = std::max(today, DayNumber(t->year ? t->year : assumedYear, t->month, t->day));
    // With no dated mail any base will do, since relative days are only compared with each other.
    if (today == std::numeric_limits<long long>::min()) today = 0;

    constexpr long long kUnreadable = std::numeric_limits<long long>::min();
    // The lowest possible value puts unreadable times below every readable one.
    std::vector<long long> minute(times.size(), kUnreadable);
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const auto& t = parsed[i];
        if (!t) continue;
        const long long dayNumber =
            t->dated() ? DayNumber(t->year ? t->year : assumedYear, t->month, t->day) : today - t->daysBack;
        // If the latest date is 12月24日, "昨天 08:00" becomes the 23rd at 08:00 and sorts below a
        // mail of "12月24日 22:48".
        minute[i] = (dayNumber * 24 + t->hour) * 60 + t->minute;
    }
    std::vector<std::size_t> order(times.size());
    // Starts from the reversed file order (2, 1, 0 for three mails). The stable sort keeps that
    // order among equal minutes, which puts the later entry on top; an unstable sort would not.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = times.size() - 1 - i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return minute[a] > minute[b]; });
    return order;
}

}  // namespace scenes
