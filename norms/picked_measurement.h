#pragma once
// The measurement last clicked in the raw-data grid while a selection dialog is open.
#include <cstdint>
#include <string>

#include "engine/types.h"

namespace norms {

using PickType = std::int16_t;
inline constexpr PickType PickNone = 0;
inline constexpr PickType PickHeight = 2;
inline constexpr PickType PickWeight = 3;

struct PickedMeasurement {
    std::string PickWeightText; // without a trailing "*"; "" unless a weight
    float PickWeightZ = engine::MissingValue;
    std::string PickHeightText;
    float PickHeightZ = engine::MissingValue;
    std::string PickAgeText; // "##0.00#"
    std::string PickLabel;   // " 1" to " 50"
    PickType PickKind = PickNone;
};

} // namespace norms
