/*
 * Checks, formats and shifts calendar dates by way of one count of days from 1970-01-01. ParseDate
 * lets through only real dates, and the other functions take the fields as given. DaysBetween
 * subtracts two counts; AddDays moves a count and turns it back into a date, so month lengths and
 * leap years are settled in the two conversions alone.
 */
#include "platform/dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace dates {

namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table unchecked, so it must be 1 to 12.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (Howard Hinnant's days_from_civil).
long DaysFromCivil(int y, int m, int d) {
    // The year is taken to start in March, so that the leap day falls at its end: January and
    // February belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to round down: year -1
    // gives era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365; otherwise the last days of a long run would
    // spill into the next year.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 0 to 9 are March to December; 10 and 11 are January and February, for which the year
    // below goes up by one again.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return Date{d, m, y};
}

// Stops after maxLen digits and leaves i on the next character, so in "123/" the caller finds '3'
// where it needs '/'. `out` is written even when too few digits were read.
bool ReadDigits(std::string_view s, size_t& i, int minLen, int maxLen, int& out) {
    int len = 0;
    int v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && len < maxLen) {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++len;
    }
    out = v;
    return len >= minLen;
}

} // namespace

std::optional<Date> ParseDate(std::string_view s) {
    size_t i = 0;
    Date d;
    if (!ReadDigits(s, i, 1, 2, d.day) || i >= s.size() || s[i] != '/')
        return std::nullopt;
    ++i;
    if (!ReadDigits(s, i, 1, 2, d.month) || i >= s.size() || s[i] != '/')
        return std::nullopt;
    ++i;
    if (!ReadDigits(s, i, 4, 4, d.year) || i != s.size())
        return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

long DaysBetween(const Date& from, const Date& to) {
    return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

Date AddDays(const Date& date, double days) {
    // Beyond a few thousand years there is no calendar date to show; keep the arithmetic defined.
    if (!std::isfinite(days))
        days = 0;
    // About 8200 years either way. Non-finite values are replaced first, because fmin would turn a
    // NaN into the upper limit.
    days = std::fmax(-3.0e6, std::fmin(3.0e6, days));
    const long whole = static_cast<long>(std::lround(days));
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + whole);
}

std::string FormatDate(const Date& date) {
    // dd/mm/yyyy by hand for the dates a calendar has (writing a database formats two per row); printf
    // for anything else, whose text is the same format's.
    if (date.day >= 0 && date.day <= 99 && date.month >= 0 && date.month <= 99 && date.year >= 0 &&
        date.year <= 9999) {
        // Exactly ten characters without a terminator, hence the explicit length on return.
        char buf[10];
        buf[0] = static_cast<char>('0' + date.day / 10);
        buf[1] = static_cast<char>('0' + date.day % 10);
        buf[2] = '/';
        buf[3] = static_cast<char>('0' + date.month / 10);
        buf[4] = static_cast<char>('0' + date.month % 10);
        buf[5] = '/';
        buf[6] = static_cast<char>('0' + date.year / 1000);
        buf[7] = static_cast<char>('0' + date.year / 100 % 10);
        buf[8] = static_cast<char>('0' + date.year / 10 % 10);
        buf[9] = static_cast<char>('0' + date.year % 10);
        return std::string(buf, sizeof buf);
    }
    // Three ints of at most 11 characters, two slashes and the terminator need 36.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day, date.month, date.year);
    return buf;
}

} // namespace dates

namespace dates {

Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900.
    return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

} // namespace dates
