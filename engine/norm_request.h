#pragma once
// What a norm dialog hands to the engine, what the engine hands back, and the two flags of a Run.
#include <array>
#include <cstdint>
#include <string>

#include "engine/types.h"

namespace engine {

// Columns of a selection slot, numbered as the occasion table's columns (ColAge .. ColZWeight there).
inline constexpr int SelAge = 0;
inline constexpr int SelHeight = 1;
inline constexpr int SelWeight = 2;
inline constexpr int SelZHeight = 3;
inline constexpr int SelZWeight = 4;

inline constexpr int NormSlots = 4;
inline constexpr int NormSlotColumns = 5;

using NormSelectionTable = std::array<std::array<float, NormSlotColumns>, NormSlots>;

// The kind of the request is the workspace's ActiveNormKind; for heights and weights it is also the
// selection column of the SD scores to be normed.
struct NormRequest {
    NormRequest() { Clear(); }
    // Every value -9, every label "", count 0.
    void Clear() {
        for (auto& slot : NormSelection)
            slot.fill(MissingValue);
        NormSelectionLabels.fill(std::string());
        NormSelectionCount = 0;
    }

    NormSelectionTable NormSelection; // slots in time order, the response last; -9 missing
    std::array<std::string, NormSlots> NormSelectionLabels; // " 1" to " 50"
    std::int16_t NormSelectionCount = 0;
};

// Elements 1 to 3: Zc, Zv, Za and their percentiles; element 0 is not used; -9 = not computed.
struct NormResult {
    std::array<float, 4> NormZ{MissingValue, MissingValue, MissingValue, MissingValue};
    std::array<float, 4> NormP{MissingValue, MissingValue, MissingValue, MissingValue};
    // 0 or above usable (the nullity of the last regression); below 0 failed, no result row.
    std::int16_t NormStatus = 0;
};

struct NormFlags {
    std::int16_t StopRun = 0;         // 1: stop the remaining computations of the current Run
    std::int16_t AdolescentModel = 0; // 1: the computation after the check uses the adolescent model
};

} // namespace engine
