#include "engine/centile_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/reference.h"

namespace {

using engine::CurveTable;
using engine::LmsAge;
using engine::LmsL;
using engine::LmsM;
using engine::LmsS;

// Row k of a table lies at age (k - 1) / perYear (row 0 one step below 0, row 1 at age 0), so every age is
// exact in single precision and the row that starts a sampled age is known in closed form.
void Fill(engine::LmsTable& t, int perYear, double l0, double dl) {
    for (int k = 0; k < t.Capacity(); ++k) {
        auto& r = t.rows[k];
        r[LmsAge] = static_cast<float>(k - 1) / static_cast<float>(perYear);
        r[LmsL] = static_cast<float>(l0 + dl * k);
        r[LmsM] = static_cast<float>(50.0 + 0.5 * k);
        r[LmsS] = static_cast<float>(0.04 + 0.0001 * k);
    }
}

engine::ReferenceTables Reference(int perYear = 8) {
    engine::ReferenceTables ref;
    Fill(ref.HeightReference, perYear, 0.5, 0.002); // L from 0.5 to about 1.07
    Fill(ref.WeightReference, perYear, 1.0, 0.0);   // L = 1: lines symmetric about M
    return ref;
}

// The nine default lines lie at -4/3 ... in steps of 2/3 SD; line 5 is the median.
std::vector<float> NineLines() {
    std::vector<float> z(10, 0.0f);
    for (int k = 1; k <= 9; ++k)
        z[k] = static_cast<float>((k - 5) * 0.6667);
    return z;
}

float SampledAge(int i) {
    return static_cast<float>(i / 180.0 * 23.0);
}

// The row that starts a sampled age of a table of perYear rows per year, by the closed form of Fill.
int StartRow(int i, const engine::LmsTable& t, int perYear) {
    if (i == 180)
        return t.Capacity() - 2; // 23 years and over: the last interval of the table
    return 1 + static_cast<int>(std::floor(static_cast<double>(SampledAge(i)) * perYear));
}

TEST(BuildCentileTables, NineLinesGiveTenRowsOf181PointsAtTheRecordsOwnAges) {
    const auto ref = Reference();
    const auto z = NineLines();
    CurveTable height, weight;
    ASSERT_TRUE(engine::BuildCentileTables(ref, 9, z, height, weight));
    for (const auto* pair : {&height, &weight}) {
        EXPECT_EQ(pair->CurveLastPoint, 180);
        EXPECT_EQ(pair->CurveLastCurve, 9);
        ASSERT_EQ(pair->CurvePoints.size(), 10u);
        for (const auto& row : pair->CurvePoints)
            EXPECT_EQ(row.size(), 181u);
    }
    for (const auto& [curves, table] :
         {std::pair{&height, &ref.HeightReference}, {&weight, &ref.WeightReference}}) {
        // Age 0 starts at the record at age 0 itself (row 1); 23 years lie in the table's last interval.
        EXPECT_EQ(curves->Point(0, 0), 0.0f);
        EXPECT_EQ(curves->Point(0, 180), table->Age(table->Capacity() - 2));
        for (int i = 0; i <= 180; ++i) {
            const auto& rec = table->rows[StartRow(i, *table, 8)];
            EXPECT_EQ(curves->Point(0, i), rec[LmsAge]) << "point " << i;
            // The median line is M of the sampled record, uninterpolated.
            EXPECT_EQ(curves->Point(5, i), rec[LmsM]) << "point " << i;
            for (int k = 1; k <= 9; ++k) {
                const double want = rec[LmsM] * std::pow(1.0 + rec[LmsL] * rec[LmsS] * z[k], 1.0 / rec[LmsL]);
                EXPECT_NEAR(curves->Point(k, i), want, 1e-4 * want) << "point " << i << " line " << k;
            }
        }
    }
}

TEST(BuildCentileTables, LinesAreSymmetricAboutTheMedianOnlyWhereLIsOne) {
    const auto ref = Reference();
    const auto z = NineLines();
    CurveTable height, weight;
    ASSERT_TRUE(engine::BuildCentileTables(ref, 9, z, height, weight));
    const int i = 90;
    EXPECT_NEAR(weight.Point(9, i) - weight.Point(5, i), weight.Point(5, i) - weight.Point(1, i), 1e-3);
    EXPECT_GT(
        std::fabs((height.Point(9, i) - height.Point(5, i)) - (height.Point(5, i) - height.Point(1, i))),
        0.01);
}

TEST(BuildCentileTables, PointsZeroAtARecordBelowAgeZero) {
    // Ages -0.1, -0.1 + 0.085, ...: age 0 lies in the interval of row 1, at -0.015.
    engine::ReferenceTables ref = Reference();
    for (int k = 0; k < ref.HeightReference.Capacity(); ++k)
        ref.HeightReference.rows[k][LmsAge] = static_cast<float>(-0.1 + 0.085 * k);
    CurveTable height, weight;
    ASSERT_TRUE(engine::BuildCentileTables(ref, 9, NineLines(), height, weight));
    EXPECT_EQ(height.Point(0, 0), static_cast<float>(-0.1 + 0.085));
    EXPECT_EQ(height.Point(5, 0), ref.HeightReference.rows[1][LmsM]);
}

TEST(BuildCentileTables, ALineWithoutAValueCarriesNoPoint) {
    // With L = 1 and S = 0.04 + 0.0001 k, 1 + L S z at z = -30 is at or below 0 at every record.
    const auto ref = Reference();
    std::vector<float> z = {0.0f, -30.0f, 0.0f};
    CurveTable height, weight;
    ASSERT_TRUE(engine::BuildCentileTables(ref, 2, z, height, weight));
    for (int i = 0; i <= 180; ++i) {
        EXPECT_TRUE(engine::IsNoPoint(weight.Point(1, i))) << "point " << i;
        EXPECT_FALSE(engine::IsNoPoint(weight.Point(0, i)));
        EXPECT_FALSE(engine::IsNoPoint(weight.Point(2, i)));
    }
}

TEST(BuildCentileTables, TakesTheNewNumberOfLinesAtEachBuild) {
    const auto ref = Reference();
    CurveTable height, weight;
    ASSERT_TRUE(engine::BuildCentileTables(ref, 9, NineLines(), height, weight));
    const std::vector<float> three = {0.0f, -2.0f, 0.0f, 2.0f};
    ASSERT_TRUE(engine::BuildCentileTables(ref, 3, three, height, weight));
    EXPECT_EQ(height.CurveLastCurve, 3);
    EXPECT_EQ(weight.CurvePoints.size(), 4u);
    EXPECT_EQ(weight.Point(2, 7), ref.WeightReference.rows[StartRow(7, ref.WeightReference, 8)][LmsM]);
}

TEST(BuildCentileTables, AnAgeWithoutAStartingRecordStopsThatTableOnly) {
    // 32 records a year: the height records end at 282/32 = 8.8 years, so no record starts the sampled
    // ages from 8.81 to just below 23; the weight table is built all the same.
    engine::ReferenceTables ref = Reference();
    Fill(ref.HeightReference, 32, 0.5, 0.002);
    CurveTable height, weight;
    EXPECT_FALSE(engine::BuildCentileTables(ref, 9, NineLines(), height, weight));
    EXPECT_EQ(height.CurveLastCurve, 9);
    for (int i = 0; i <= 180; ++i) {
        const bool covered = SampledAge(i) < 282.0f / 32.0f;
        for (int k = 0; k <= 9; ++k)
            EXPECT_EQ(engine::IsNoPoint(height.Point(k, i)), !covered) << "point " << i << " line " << k;
    }
    EXPECT_EQ(weight.Point(0, 180), ref.WeightReference.Age(292));
    EXPECT_FALSE(engine::IsNoPoint(weight.Point(9, 180)));
}

} // namespace
