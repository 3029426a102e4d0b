/*
 * Checks the local clock and the date type it returns. A provider handed to LocalTime stands in
 * for the real clock until it is replaced, and DateTime values are formatted, compared, written as
 * ISO text and parsed back. The provider outlives the test that sets it, so the clock test has to
 * put the real clock back itself.
 */
#include <gtest/gtest.h>

#include "platform/io/LocalTime.h"

using namespace engine;

namespace {

TEST(LocalTimeTest, ProviderFixesNowUntilReset) {
    LocalTime::SetProvider([] { return DateTime{2025, 3, 4, 5, 6, 7}; });
    EXPECT_EQ(LocalTime::Now(), (DateTime{2025, 3, 4, 5, 6, 7}));
    LocalTime::SetProvider({});
    const DateTime now = LocalTime::Now();
    EXPECT_TRUE(now.IsValid());
    EXPECT_GT(now, (DateTime{2020, 1, 1}));
}

TEST(DateTimeTest, FormatsAndOrders) {
    const DateTime t{2024, 2, 9, 7, 5, 3};
    EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm"), "2024-02-09 07:05");
    EXPECT_EQ(t.Format("MM/dd HH:mm"), "02/09 07:05");
    EXPECT_EQ(t.Format("HH:mm:ss (yyyy)"), "07:05:03 (2024)");
    EXPECT_EQ(DateTime::MinValue().Format("yyyy-MM-dd HH:mm:ss"), "0001-01-01 00:00:00");
    EXPECT_LT(DateTime::MinValue(), t);
    EXPECT_LT(t, (DateTime{2024, 2, 9, 7, 5, 4}));
    EXPECT_LT((DateTime{2023, 12, 31, 23, 59, 59}), t);
}

TEST(DateTimeTest, IsoTextRoundTripsAndRejectsImpossibleDates) {
    const DateTime t{2024, 2, 29, 23, 59, 59};
    EXPECT_EQ(t.ToIsoString(), "2024-02-29T23:59:59");
    EXPECT_EQ(DateTime::FromIsoString("2024-02-29T23:59:59"), t);
    // Reading takes a space in place of the T, although writing gives the T.
    EXPECT_EQ(DateTime::FromIsoString("2024-02-29 23:59:59"), t);
    EXPECT_EQ(DateTime::FromIsoString(DateTime::MinValue().ToIsoString()), DateTime::MinValue());
    // Dates are checked against the calendar: 2023 has no 29 February and April stops at day 30. A
    // missing time, a trailing Z or a sign among the digits is refused too.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01T24:00:00",
                            "0000-01-01T00:00:00", "2024-01-01", "2024-01-01T00:00:00Z", "2024-01-01T0a:00:00",
                            "+024-01-01T00:00:00", ""})
        EXPECT_FALSE(DateTime::FromIsoString(bad)) << bad;
}

}  // namespace
