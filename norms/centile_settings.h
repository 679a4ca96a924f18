#pragma once
// Which centile lines the charts draw: equal spacing in SD units or an unequal list of percentiles, and the
// active set derived from either. Arrays keep element 0 unused, as the dialog's rows count from 1.
#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class DoubleRoutine;
}

namespace norms {

struct CentileSettings {
    std::int16_t CentEqualMode = 1;
    std::int16_t CentEqualCount = 9;
    double CentSpacing = 0.6667;
    std::int16_t CentListCount = 7;
    std::vector<float> CentListP = std::vector<float>(8, 0.0f); // 1..CentListCount
    std::vector<float> CentListZ = std::vector<float>(8, 0.0f);
    std::int16_t CentListScale = 1;
    std::array<float, 31> CentGridP{}; // 1..30, -99 = empty row
    std::array<float, 31> CentGridZ{};
    std::int16_t CentileCount = 9;
    std::vector<float> CentileZ = std::vector<float>(10, 0.0f); // 1..CentileCount
    std::vector<float> CentileP = std::vector<float>(10, 0.0f);
    std::vector<float> CentileLegend = std::vector<float>(10, 0.0f);
};

// Sets every member to its start-up value; the nine percentiles come from xk's XK. False when XK cannot be
// bound (xk.Error() tells why); the settings are then incomplete.
bool InitCentileDefaults(CentileSettings& settings, platform::DoubleRoutine& xk);

// Rebuilds the unequal list from the dialog's edit table (CentGridP, CentGridZ), closing gaps.
void ApplyCentileTable(CentileSettings& settings);

// Sorts elements 1..upper bound highest first; element 0 is not touched.
void SortDescending(std::vector<float>& a);

} // namespace norms
