#pragma once
// The individual shown in the raw-data window.
#include <array>
#include <cstdint>
#include <string>

namespace records {

enum OccasionColumn : int {
    ColAge = 0,
    ColHeight = 1,
    ColWeight = 2,
    ColZHeight = 3,
    ColZWeight = 4,
    ColPHeight = 5,
    ColPWeight = 6
};

inline constexpr int CurrentOccasionCapacity = 50;

using OccasionValues = std::array<std::array<float, 7>, CurrentOccasionCapacity>;

struct CurrentOccasionTable {
    CurrentOccasionTable();
    OccasionValues CurrentOccasions;                                 // -9 = missing
    std::array<std::string, CurrentOccasionCapacity> CurrentDates;   // "dd/mm/yyyy", "-9" = none
    std::array<std::string, CurrentOccasionCapacity> CurrentLabels;  // " 1" to " 50", never move
    std::int16_t CurrentOccasionCount = 0;

    // The empty state: labels " 1" to " 50", dates "-9", values -9, count 0.
    void Reset();
};

} // namespace records
