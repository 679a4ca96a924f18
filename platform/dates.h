#pragma once
// Calendar dates written day first, as the program's files and grids show them.
#include <optional>
#include <string>
#include <string_view>

namespace dates {

struct Date {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// d/m/yyyy or dd/mm/yyyy (day and month one or two digits, year four digits) naming a real calendar date.
std::optional<Date> ParseDate(std::string_view s);
inline bool IsDate(std::string_view s) {
    return ParseDate(s).has_value();
}

// Days from `from` to `to` (negative when `to` lies earlier).
long DaysBetween(const Date& from, const Date& to);

// `date` plus a number of days. A fraction of a day is rounded to the nearest whole day, halves away from
// zero, so that an age turned into a date and back gives the same two-decimal age.
Date AddDays(const Date& date, double days);

// Today by the computer's local calendar.
Date Today();

// "dd/mm/yyyy".
std::string FormatDate(const Date& date);

} // namespace dates
