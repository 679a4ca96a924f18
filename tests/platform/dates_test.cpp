/*
 * Checks the calendar helpers: parsing day-first text, counting days between dates, adding a
 * possibly fractional number of days, and writing a date back as text. Ages in years are tied to
 * dates through 365.25 days a year, so the rounding in AddDays decides whether an age survives the
 * trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/dates.h"

namespace {

TEST(ParseDate, DayFirstWithARealCalendarDate) {
    EXPECT_EQ(dates::ParseDate("1/2/2000"), (dates::Date{1, 2, 2000}));
    EXPECT_EQ(dates::ParseDate("29/02/2000"), (dates::Date{29, 2, 2000}));
    EXPECT_EQ(dates::ParseDate("31/12/1999"), (dates::Date{31, 12, 1999}));
    // Refused are days the month lacks, years without exactly four digits, other separators, a
    // trailing blank, and empty or overlong fields. 1900 was no leap year, as centuries need to
    // divide by 400.
    for (const char* no :
         {"29/02/1900", "29/2/2001", "31/04/2000", "0/1/2000", "1/13/2000", "1/2/00", "1/2/20000",
          "01-02-2000", "1/2/2000 ", "", "-9", "a/b/cccc", "123/1/2000", "1//2000"})
        EXPECT_FALSE(dates::IsDate(no)) << no;
}

TEST(DaysBetween, CountsCalendarDays) {
    EXPECT_EQ(dates::DaysBetween({1, 1, 2000}, {1, 1, 2001}), 366);
    EXPECT_EQ(dates::DaysBetween({1, 1, 2001}, {1, 1, 2002}), 365);
    EXPECT_EQ(dates::DaysBetween({1, 3, 1900}, {1, 3, 1901}), 365);
    // The result is negative when the second date is the earlier one: ten years with three leap
    // days make 3653, plus 165 days to 15 June.
    EXPECT_EQ(dates::DaysBetween({15, 6, 2010}, {1, 1, 2000}), -3818);
}

TEST(AddDays, RoundsAFractionToTheNearestDay) {
    // 365.25 rounds to 365, which in the leap year 2000 reaches 31 December; 365.5 rounds up to
    // 366 and crosses into 2001.
    EXPECT_EQ(dates::AddDays({1, 1, 2000}, 365.25), (dates::Date{31, 12, 2000}));
    EXPECT_EQ(dates::AddDays({1, 1, 2000}, 365.5), (dates::Date{1, 1, 2001}));
    EXPECT_EQ(dates::AddDays({1, 3, 2000}, -1), (dates::Date{29, 2, 2000}));
    EXPECT_EQ(dates::AddDays({28, 2, 2000}, 0.4), (dates::Date{28, 2, 2000}));
    // A two-decimal age turned into a date and back keeps its value.
    const dates::Date birth{17, 5, 2003};
    for (int hundredths = 0; hundredths < 2000; hundredths += 7) {
        const double age = hundredths / 100.0;
        const long days = dates::DaysBetween(birth, dates::AddDays(birth, age * 365.25));
        // Rounding to a whole day shifts the age by at most 0.5 / 365.25, about 0.0014 years, well
        // inside the 0.005 that would change the second decimal. For 0.07, 25.57 days become 26,
        // which is 0.0712 and rounds back to 7.
        EXPECT_EQ(static_cast<long>(std::floor(100 * (days / 365.25) + 0.5)), hundredths);
    }
}

TEST(FormatDate, DayMonthYearWithLeadingZeros) {
    EXPECT_EQ(dates::FormatDate({1, 2, 2000}), "01/02/2000");
    EXPECT_EQ(dates::FormatDate(*dates::ParseDate("9/11/1987")), "09/11/1987");
}

// The text is printf's "%02d/%02d/%04d" for every date, those of the calendar and any other.
TEST(FormatDate, SameTextAsPrintfForEveryField) {
    auto printf = [](int d, int m, int y) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
        return std::string(buf);
    };
    // Widths are minimums and a minus sign counts towards them: year -1 gives "-001", while 12345
    // is written in full.
    for (int y : {0, 1, 9, 10, 99, 100, 999, 1000, 1987, 2024, 9999, 10000, 12345, -1, -10, -2000})
        for (int m = -1; m <= 100; ++m)
            for (int d : {-5, -1, 0, 1, 9, 10, 31, 99, 100, 123})
                ASSERT_EQ(dates::FormatDate({d, m, y}), printf(d, m, y)) << d << " " << m << " " << y;
}

} // namespace
