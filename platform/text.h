#pragma once
// Number tests and formatting with the display patterns the program uses.
#include <optional>
#include <string>
#include <string_view>

namespace text {

// A decimal number: blanks around it, an optional sign, digits with at most one ".", an optional exponent.
// No hexadecimal, no thousands separators, no "inf" or "nan", and the value must be finite.
bool IsNumber(std::string_view s);

// The value of a text that IsNumber accepts.
std::optional<double> ParseNumber(std::string_view s);

// As ParseNumber, but also refused when the value is beyond single precision (|v| > FLT_MAX).
std::optional<float> ParseSingle(std::string_view s);

// Formats with a pattern of the form [#...][0...][.[0...][#...]]: the zeros give the least number of
// integer digits and decimals, the trailing "#"s the further decimals shown when not zero.
// "##0.00" and "#0.00" give two decimals, "##0.00#" two or three, "#0.##" up to two ("50", "2.5").
// Rounding is to nearest on the exact binary value; a result that rounds to zero has no minus sign.
std::string Format(double value, std::string_view pattern);

// Plain number formatting: the shortest decimal without exponent that reads back as the same
// single-precision value (13.7f gives "13.7", 1e-5f gives "0.00001", 0 gives "0").
std::string ShortestSingle(float value);

// The same for a double (the general number format of a double-precision value).
std::string ShortestDouble(double value);

std::string Trim(std::string_view s);

} // namespace text
