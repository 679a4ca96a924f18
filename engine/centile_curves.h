#pragma once
// The centile curves of a chart: for 181 sampled ages from 0 to 23 years, the measurement at the SD score of
// each active centile line, taken from the reference record that starts the age's interval.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/reference.h"

namespace engine {

// Row 0 holds the x value (age) of each point, row k the y value of curve k. A point without a value
// (the inverse LMS formula has none there, or the build stopped before it) is NoPoint.
struct CurveTable {
    std::vector<std::vector<float>> CurvePoints;
    std::int16_t CurveLastPoint = -1;
    std::int16_t CurveLastCurve = -1;

    // Discards the old contents: rows 0 to lastCurve by points 0 to lastPoint, every point NoPoint.
    void Recreate(std::int16_t lastPoint, std::int16_t lastCurve);
    float& Point(int curve, int point) {
        return CurvePoints[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)];
    }
    float Point(int curve, int point) const {
        return CurvePoints[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)];
    }
};

inline constexpr std::int16_t CentileCurveLastPoint = 180;
inline constexpr float CentileCurveTopAge = 23.0f;

// Rebuilds heightCurves from the height reference, then weightCurves from the weight reference, with one
// curve per active centile line: centileZ[k] for k = 1 to centileCount (element 0 unused). Each table is
// built on its own; a sampled age that no reference record starts stops that table's build there (its
// remaining points stay NoPoint) and makes the result false.
bool BuildCentileTables(const ReferenceTables& reference, std::int16_t centileCount,
                        std::span<const float> centileZ, CurveTable& heightCurves, CurveTable& weightCurves);

} // namespace engine
