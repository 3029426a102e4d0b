/*
 * Checks calendar dates and converts them to and from text. Writing goes through a small pattern
 * formatter, while parsing accepts one fixed 19-character layout and returns a value only if
 * IsValid accepts it. No time zone is read, written or applied.
 */
#include "platform/io/DateTime.h"

#include <fmt/format.h>

namespace engine {

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string DateTime::ToIsoString() const {
    return Format("yyyy-MM-ddTHH:mm:ss");
}

std::optional<DateTime> DateTime::FromIsoString(std::string_view text) {
    // Positions of the separators in "YYYY-MM-DDTHH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // Takes digits only, so a sign or a space fails the parse. The length check above keeps every
    // index in range.
    const auto number = [&](std::size_t at, std::size_t digits, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DateTime t;
    if (!number(0, 4, t.year) || !number(5, 2, t.month) || !number(8, 2, t.day) || !number(11, 2, t.hour) ||
        !number(14, 2, t.minute) || !number(17, 2, t.second) || !t.IsValid())
        return std::nullopt;
    return t;
}

// At each position a matching token is replaced by its field, and any other character is copied as
// it is, like the T in the ISO pattern. Case matters: MM is the month, mm the minute.
std::string DateTime::Format(std::string_view pattern) const {
    struct Token {
        std::string_view text;
        int DateTime::*field;
        int width;
    };
    static constexpr Token kTokens[] = {{"yyyy", &DateTime::year, 4}, {"MM", &DateTime::month, 2},
                                        {"dd", &DateTime::day, 2},    {"HH", &DateTime::hour, 2},
                                        {"mm", &DateTime::minute, 2}, {"ss", &DateTime::second, 2}};
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Token& t : kTokens) {
            // Near the end substr returns a shorter piece, which simply fails to match.
            if (pattern.substr(i, t.text.size()) == t.text) {
                // Pads with zeros to at least the width: month 7 gives "07". A longer number is
                // not cut.
                out += fmt::format("{:0{}d}", this->*t.field, t.width);
                i += t.text.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

}  // namespace engine
