/*
 * Checks the conversions between numbers and text: pattern formatting, the shortest text that
 * reads back as the same single, and the parsing of typed numbers. Formatting is tested with a
 * fixed table and then with many generated values against a digit-by-digit reference, because
 * rounding must follow the exact binary value and not its decimal look.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, GivesTheDisplayedText) {
    const auto& c = GetParam();
    EXPECT_EQ(text::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// A 0 in the pattern forces a digit, while a # after the point shows one only when it is not a
// trailing zero: 12.5 gives "12.50" under "##0.00#", and 50 under "#0.##" loses its point as well.
// A negative value that rounds to zero drops its sign.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatTest,
    testing::Values(FormatCase{5, "##0.00", "5.00"}, FormatCase{123.456, "##0.00", "123.46"},
                    FormatCase{1234.5, "##0.00", "1234.50"}, FormatCase{-2.5, "##0.00", "-2.50"},
                    FormatCase{-0.001, "##0.00", "0.00"}, FormatCase{0.004999, "#0.00", "0.00"},
                    // exact binary halves round away from zero
                    FormatCase{0.125, "#0.00", "0.13"}, FormatCase{-0.125, "#0.00", "-0.13"},
                    FormatCase{9.995, "#0.00", "9.99"}, // 9.995 is stored just below the half
                    FormatCase{99.999, "##0.00", "100.00"}, FormatCase{12.5, "##0.00#", "12.50"},
                    FormatCase{12.3456, "##0.00#", "12.346"},
                    FormatCase{static_cast<float>(2.345), "##0.00#", "2.345"},
                    FormatCase{3.14159, "###0.0", "3.1"}, FormatCase{-40, "###0.0", "-40.0"},
                    FormatCase{0.05, "#0.0", "0.1"}, FormatCase{50, "#0.##", "50"},
                    FormatCase{2.5, "#0.##", "2.5"}, FormatCase{97.7251, "#0.##", "97.73"},
                    FormatCase{97.725, "#0.##", "97.72"}, FormatCase{0.0, "#0.##", "0"},
                    FormatCase{-1.28156, "#0.0000", "-1.2816"}, FormatCase{0.6667, "#0.0000", "0.6667"}));

// The exact binary value, halves away from zero, against glibc's exact expansion: values a table holds
// (singles), halves of every kind (k / 2^m), and doubles of every magnitude the files hold.
std::string ExpectedFixed(double v, int decimals, bool optionalLast) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.80f", std::fabs(v)); // exact: every double has at most 1074 places
    std::string s(buf);
    const size_t point = s.find('.');
    const size_t cut = point + 1 + static_cast<size_t>(decimals);
    // The first dropped digit settles the rounding, since 5 or more there means at least a half.
    // For 0.125 with two decimals it is the 5, so "0.12" becomes "0.13".
    const bool up = s[cut] >= '5';
    s.resize(cut);
    // Carries the increment leftwards past the point: a 9 turns into 0 and the carry goes on. When
    // the first digit was a 9 too, a 1 is put in front, so "99.99" becomes "100.00".
    for (size_t i = s.size(); up && i-- > 0;) {
        if (s[i] == '.')
            continue;
        if (s[i] != '9') {
            ++s[i];
            break;
        }
        s[i] = '0';
        if (i == 0)
            s.insert(s.begin(), '1');
    }
    if (optionalLast && s.back() == '0')
        s.pop_back();
    // The sign is decided after rounding, so -0.001 yields "0.00" and not "-0.00".
    if (v < 0 && s.find_first_of("123456789") != std::string::npos)
        s.insert(s.begin(), '-');
    return s;
}

TEST(Format, RoundsTheExactValueHalfAwayFromZero) {
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 gen(5u);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const double u = std::ldexp(static_cast<double>(gen()), -32);
        values.push_back(static_cast<float>((u - 0.3) * 300.0));          // ages, heights, weights
        values.push_back((u - 0.5) * std::pow(10.0, static_cast<int>(gen() % 12) - 4));
        // Odd multiples of 1/8 end in a 5 at the third place, exact ties for two decimals; odd
        // multiples of 1/16 are ties for three.
        values.push_back(static_cast<double>(static_cast<int>(gen() % 200001) - 100000) / 8.0); // halves
        values.push_back(static_cast<double>(static_cast<int>(gen() % 200001) - 100000) / 16.0);
        // One representable step to either side of the value just added, where rounding must no
        // longer treat a tie as a tie.
        values.push_back(std::nextafter(values.back(), gen() % 2 ? 1e9 : -1e9));
    }
    // 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a half; 1e-320 is
    // subnormal.
    for (double v : {0.125, 0.375, 2.5, 0.005, 1e15 + 0.5, 4503599627370495.5, 0.0, -0.0, 1e-320})
        values.push_back(v);
    for (double v : values) {
        // The hexadecimal form shows the exact double on failure, which a short decimal would
        // hide.
        ASSERT_EQ(text::Format(v, "#0.00"), ExpectedFixed(v, 2, false)) << std::hexfloat << v;
        ASSERT_EQ(text::Format(v, "##0.00#"), ExpectedFixed(v, 3, true)) << std::hexfloat << v;
    }
}

TEST(ShortestSingle, ReadsBackAsTheSameSingle) {
    struct {
        float v;
        const char* expected;
    } cases[] = {{13.7f, "13.7"},   {0.1f, "0.1"},      {100.0f, "100"}, {0.0f, "0"},    {-0.0f, "0"},
                 {-2.25f, "-2.25"}, {1e-5f, "0.00001"}, {23.0f, "23"},   {10.2f, "10.2"}};
    for (const auto& c : cases) {
        // Small values are written out without an exponent, and negative zero loses its sign; the
        // read-back check still holds because -0.0 equals 0.0.
        const std::string s = text::ShortestSingle(c.v);
        EXPECT_EQ(s, c.expected);
        EXPECT_EQ(static_cast<float>(std::stod(s)), c.v);
    }
}

TEST(IsNumber, AcceptsDecimalsOnly) {
    for (const char* yes : {"0", "12", "-3.5", "+4", " 7.25 ", ".5", "5.", "1e3", "2.5E-2", "-0"})
        EXPECT_TRUE(text::IsNumber(yes)) << yes;
    // Hexadecimal, "inf" and "nan" are refused although the C library's strtod accepts them, and
    // so is a number too large for a double.
    for (const char* no :
         {"", " ", "abc", "1.2.3", "1e", "e5", "--1", "0x10", "1,5", "inf", "nan", "1e999", "12a", "-", "."})
        EXPECT_FALSE(text::IsNumber(no)) << no;
}

TEST(ParseSingle, RefusesValuesBeyondSinglePrecision) {
    EXPECT_FLOAT_EQ(*text::ParseSingle("170.5"), 170.5f);
    // The largest single is about 3.4e38, so 1e39 is refused here but passes as a double below.
    EXPECT_FALSE(text::ParseSingle("1e39").has_value());
    EXPECT_TRUE(text::ParseSingle("3e38").has_value());
    EXPECT_TRUE(text::ParseNumber("1e39").has_value());
    // Underflow is no error: a value too small for a double is read as zero, unlike overflow.
    EXPECT_EQ(*text::ParseNumber("1e-400"), 0.0);
}

} // namespace
