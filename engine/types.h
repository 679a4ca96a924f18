#pragma once
// Values every layer shares.
#include <cstdint>

namespace engine {

// An empty value in every numeric table; "-9" in ID, gender and date fields. Compared exactly.
inline constexpr float MissingValue = -9.0f;
// The empty-row code of the percentiles dialog's list.
inline constexpr float EmptyEntry = -99.0f;

// 0 none, 1 male, 2 female.
using Gender = std::int16_t;
inline constexpr Gender GenderNone = 0;
inline constexpr Gender GenderMale = 1;
inline constexpr Gender GenderFemale = 2;

// Which norm a dialog requests.
using NormKind = std::int16_t;
inline constexpr NormKind NormKindNone = 0;
inline constexpr NormKind NormKindHeight = 3;
inline constexpr NormKind NormKindWeight = 4;
inline constexpr NormKind NormKindWeightOnHeight = 7;

} // namespace engine
