#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/MailTime.h"

using scenes::MailTime;

TEST(MailTimeTest, ReadsTheFormsWritersUse) {
    struct Case {
        const char* text;
        bool reads;
        int month, day, daysBack, hour, minute;
    };
    const Case cases[] = {
        {"12月24日 22:48", true, 12, 24, 0, 22, 48},
        {"2026年1月3日 08:05", true, 1, 3, 0, 8, 5},
        {"今天 21:47", true, 0, 0, 0, 21, 47},
        {"昨天 08:00", true, 0, 0, 1, 8, 0},
        {"22：48", true, 0, 0, 0, 22, 48},  // a full-width colon
        {"12月24日", true, 12, 24, 0, 0, 0},
        {"2月30日 10:00", false},
        {"24:00", false},
        {"下午三点", false},
        {"12月24日 22:48 左右", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto t = MailTime::Parse(c.text);
        ASSERT_EQ(t.has_value(), c.reads) << c.text;
        if (!t) continue;
        EXPECT_EQ(t->month, c.month) << c.text;
        EXPECT_EQ(t->day, c.day) << c.text;
        EXPECT_EQ(t->daysBack, c.daysBack) << c.text;
        EXPECT_EQ(t->hour * 60 + t->minute, c.hour * 60 + c.minute) << c.text;
    }
}

TEST(MailTimeTest, TheInboxPutsTheNewestOnTopWhateverTheFileOrder) {
    const std::vector<std::string> times = {
        "12月24日 22:48",  // 0
        "12月13日 23:49",  // 1
        "今天 21:47",      // 2: today is the latest date named, the 24th
        "看不懂",          // 3: below every other
        "昨天 23:59",      // 4: the 23rd
        "12月24日 22:48",  // 5: the same minute as 0, later in the file: on top of it
        "12月23日 10:03",  // 6
        "1月2日 09:00",    // 7: no year: the same year, so early in it
    };
    EXPECT_EQ(MailTime::NewestFirst(times), (std::vector<std::size_t>{5, 0, 2, 4, 6, 1, 7, 3}));
}
