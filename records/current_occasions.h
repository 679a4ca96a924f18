#pragma once
// The individual shown in the raw-data window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// " n": the label of occasion row n (from 1) in the raw-data grid and the results tables.
std::string OccasionLabel(int n);

using OccasionValues = std::array<std::array<float, 7>, CurrentOccasionCapacity>;

// An occasion of the shown individual beyond the 50 the window shows.
struct UnshownOccasion {
    float Age;
    float Height;
    float Weight;
    std::string MeasureDate;
};

struct CurrentOccasionTable {
    CurrentOccasionTable();
    OccasionValues CurrentOccasions;                                // -9 = missing
    std::array<std::string, CurrentOccasionCapacity> CurrentDates;  // "dd/mm/yyyy", "-9" = none
    std::array<std::string, CurrentOccasionCapacity> CurrentLabels; // " 1" to " 50", never move
    std::int16_t CurrentOccasionCount = 0;
    // True only from ShowIndividual until the next reset, removal or closing of the window. While it is
    // false nobody is shown, and a merge copies the current individual's database rows as they are.
    bool IndividualShown = false;
    // The shown individual's occasions beyond the 50th, in order; every merge writes them after the shown
    // rows, so that showing an individual never drops its later occasions.
    std::vector<UnshownOccasion> Unshown;

    // The empty state: labels " 1" to " 50", dates "-9", values -9, count 0, nobody shown,
    // nothing unshown.
    void Reset();
};

} // namespace records
