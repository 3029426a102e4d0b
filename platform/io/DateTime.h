#pragma once
// A local date and time to the second, without a time zone.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The check reads the defaulted comparison's own 0 as a null pointer.
    auto operator<=>(const DateTime&) const = default;  // NOLINT(modernize-use-nullptr)

    // 0001-01-01 00:00:00, the earliest representable time.
    static DateTime MinValue() { return DateTime{}; }
    static int DaysInMonth(int year, int month);

    // Year 1..9999 and every field within its calendar range.
    bool IsValid() const;

    // "YYYY-MM-DDTHH:MM:SS".
    std::string ToIsoString() const;
    // The form above (a space in place of the 'T' is accepted too); none for
    // anything else, including impossible dates.
    static std::optional<DateTime> FromIsoString(std::string_view text);

    // yyyy, MM, dd, HH, mm and ss are replaced by the zero-padded fields; every
    // other character is copied ("yyyy-MM-dd HH:mm", "MM/dd HH:mm").
    std::string Format(std::string_view pattern) const;
};

}  // namespace engine
