#pragma once
// When a mail arrived, read from its time field as the inbox shows it, so the
// inbox can put the newest on top whatever order the writer kept the file in.
//
//   "12月24日 22:48", "2026年12月24日 22:48", "今天 21:47", "昨天 08:00", "22:48" (today)
//
// "今天" is the evening's day: the latest date any mail names (a mail file
// holds what reached the player's inbox by tonight).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes {

struct MailTime {
    int year = 0;   // 0: not written
    int month = 0;  // 0 with day 0: a day counted back from today
    int day = 0;
    int daysBack = 0;  // 今天 0, 昨天 1, 前天 2
    int hour = 0;
    int minute = 0;

    bool dated() const { return month != 0; }

    // Nothing when the text is none of the forms above.
    static std::optional<MailTime> Parse(std::string_view text);
    // What a writer reads when a time cannot be sorted.
    static std::string Expected();

    // The order the inbox lists mails in, newest first, as indices into `times`
    // (each mail's time field). Mails of the same minute keep the later entry of
    // the file on top; a time that cannot be read sorts below every other.
    static std::vector<std::size_t> NewestFirst(const std::vector<std::string>& times);
};

}  // namespace scenes
