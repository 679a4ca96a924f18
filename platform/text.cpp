#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace text {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts [sign] digits [. digits] [e|E [sign] digits], at least one digit in the mantissa.
bool IsDecimalSyntax(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < n && IsDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

// The decimal expansion of v >= 0 rounded to `decimals` places, halves away from zero. to_chars gives the
// exact binary value to 30 places past the cut: no double (of a magnitude we format) lies closer than that to
// a half without being one, so the digit after the cut decides.
std::string RoundHalfAway(double v, int decimals) {
    char buf[400];
    // Only a value exactly halfway between two results, one with exactly decimals + 1 binary places, needs
    // the longer expansion; any other is rounded the same by the shortest one, which rounds correctly.
    // v * 2^(decimals + 1) is exact; from 2^53 on every double is an even integer.
    const double scaled = decimals < 60 ? v * static_cast<double>(1ULL << (decimals + 1)) : INFINITY;
    bool half = false;
    if (scaled < 0x1p53) {
        const auto whole = static_cast<long long>(scaled);
        half = static_cast<double>(whole) == scaled && (whole & 1) == 1;
    }
    if (!half) {
        auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        if (error == std::errc())
            return std::string(buf, end);
    }
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals + 30);
    std::string s = ec == std::errc() ? std::string(buf, ptr) : std::string("0");
    if (s.find('.') == std::string::npos)
        s += '.';
    while (s.size() < s.find('.') + 2 + static_cast<size_t>(decimals))
        s += '0';
    const size_t point = s.find('.');
    const size_t cut = point + 1 + static_cast<size_t>(decimals);
    const bool up = s[cut] >= '5';
    s.resize(decimals == 0 ? point : cut);
    if (up) {
        size_t i = s.size();
        while (i > 0) {
            --i;
            if (s[i] == '.')
                continue;
            if (s[i] == '9') {
                s[i] = '0';
                if (i == 0)
                    s.insert(s.begin(), '1');
                continue;
            }
            ++s[i];
            break;
        }
    }
    return s;
}

// The power of ten of the first significant digit of a syntactically valid unsigned decimal (0 for "5").
long DecimalMagnitude(std::string_view s) {
    long exp = 0;
    const size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view ex = s.substr(e + 1);
        const bool neg = !ex.empty() && ex.front() == '-';
        if (!ex.empty() && (ex.front() == '-' || ex.front() == '+'))
            ex.remove_prefix(1);
        for (char c : ex)
            exp = exp < 100000 ? exp * 10 + (c - '0') : exp;
        if (neg)
            exp = -exp;
        s = s.substr(0, e);
    }
    const size_t point = s.find('.');
    const std::string_view intPart = s.substr(0, point);
    const size_t firstNonZero = intPart.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos)
        return static_cast<long>(intPart.size() - firstNonZero) - 1 + exp;
    if (point == std::string_view::npos)
        return -100000;
    const std::string_view frac = s.substr(point + 1);
    const size_t nz = frac.find_first_not_of('0');
    if (nz == std::string_view::npos)
        return -100000;
    return -static_cast<long>(nz) - 1 + exp;
}

} // namespace

std::string Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::optional<double> ParseNumber(std::string_view s) {
    const std::string t = Trim(s);
    if (t.empty() || t.size() > 400 || !IsDecimalSyntax(t))
        return std::nullopt;
    // from_chars does not take a leading "+".
    std::string_view body = t;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number we can hold.
        if (DecimalMagnitude(body) >= 0)
            return std::nullopt;
        v = 0;
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

bool IsNumber(std::string_view s) {
    return ParseNumber(s).has_value();
}

std::optional<float> ParseSingle(std::string_view s) {
    const auto v = ParseNumber(s);
    if (!v || std::fabs(*v) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    return static_cast<float>(*v);
}

std::string Format(double value, std::string_view pattern) {
    int minInt = 0;
    int minDec = 0;
    int optDec = 0;
    bool afterPoint = false;
    for (char c : pattern) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == '0') {
            (afterPoint ? minDec : minInt) += 1;
        } else if (c == '#' && afterPoint) {
            ++optDec;
        }
    }
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const int maxDec = minDec + optDec;
    const std::string digits = RoundHalfAway(std::fabs(value), maxDec);
    // Drop the optional decimals that are zero.
    const size_t point = std::min(digits.find('.'), digits.size());
    size_t keep = digits.size();
    if (maxDec > 0) {
        while (keep > point + 1 + static_cast<size_t>(minDec) && digits[keep - 1] == '0')
            --keep;
        if (keep == point + 1)
            keep = point;
    }
    // Leading zeros are shown only as far as the pattern's zeros ask ("#.00" gives ".50").
    size_t first = 0;
    while (point - first > static_cast<size_t>(minInt) && digits[first] == '0')
        ++first;
    const size_t pad = point - first < static_cast<size_t>(minInt) ? minInt - (point - first) : 0;
    bool isZero = true;
    for (size_t i = first; i < keep; ++i)
        if (IsDigit(digits[i]) && digits[i] != '0')
            isZero = false;
    std::string out;
    out.reserve(keep - first + pad + 1);
    if (value < 0 && !isZero)
        out += '-';
    out.append(pad, '0');
    out.append(digits, first, keep - first);
    if (out.empty())
        out.assign(1, '0');
    return out;
}

namespace {

template <typename T> std::string Shortest(T value) {
    char buf[512];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc())
        return std::string();
    std::string s(buf, ptr);
    if (s == "-0")
        s.assign(1, '0');
    return s;
}

} // namespace

std::string ShortestSingle(float value) {
    return Shortest(value);
}

std::string ShortestDouble(double value) {
    return Shortest(value);
}

} // namespace text
