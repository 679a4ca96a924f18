/*
 * Samples a range of ages evenly, looks up the reference record for each and turns every SD score
 * asked for into a measurement by the inverse LMS formula. BuildCentileTables does this for height
 * and then for weight. Each table is first sized and filled with NoPoint, so a build that stops
 * early leaves a table that can still be indexed in full.
 */
#include "engine/centile_curves.h"

#include <algorithm>

#include "platform/vector_state.h"

namespace engine {

namespace {

bool BuildCurves(const LmsTable& reference, std::int16_t centileCount, std::span<const float> centileZ,
                 CurveTable& curves) {
    // Lines beyond the settings' own array have no SD score to draw.
    const int lines =
        std::clamp<int>(centileCount, 0, std::max<int>(0, static_cast<int>(centileZ.size()) - 1));
    curves.Recreate(CentileCurveLastPoint, static_cast<std::int16_t>(lines));
    for (int i = 0; i <= CentileCurveLastPoint; ++i) {
        // Worked in double precision and rounded once: i = 90 gives 11.5 and i = 180 exactly 23.
        const float age = static_cast<float>(static_cast<double>(i) / CentileCurveLastPoint *
                                             static_cast<double>(CentileCurveTopAge));
        const std::int16_t r = FindAgeRow(reference, age);
        if (r < 0)
            return false;
        // The point lies at the record's own age: the curve passes through the records, uninterpolated.
        curves.Point(0, i) = reference.Age(r);
        for (int k = 1; k <= lines; ++k)
            curves.Point(k, i) = InvLMS(reference, r, centileZ[static_cast<std::size_t>(k)]);
    }
    return true;
}

} // namespace

void CurveTable::Recreate(std::int16_t lastPoint, std::int16_t lastCurve) {
    CurveLastPoint = lastPoint;
    CurveLastCurve = lastCurve;
    CurvePoints.assign(static_cast<std::size_t>(std::max(0, lastCurve + 1)),
                       std::vector<float>(static_cast<std::size_t>(std::max(0, lastPoint + 1)), NoPoint));
}

bool BuildCentileTables(const ReferenceTables& reference, std::int16_t centileCount,
                        std::span<const float> centileZ, CurveTable& heightCurves, CurveTable& weightCurves) {
    platform::ClearUpperVectorState();
    // Both results are held in variables because joining the calls with && would skip the weight
    // curves when height fails.
    const bool height = BuildCurves(reference.HeightReference, centileCount, centileZ, heightCurves);
    const bool weight = BuildCurves(reference.WeightReference, centileCount, centileZ, weightCurves);
    return height && weight;
}

} // namespace engine
