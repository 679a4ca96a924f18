/*
 * Checks the covariances and variances computed from packed coefficient matrices at given ages,
 * for the whole-age and the teen models. Univariate loads a real parameter table, and Form works
 * out the expected quadratic form from basis values written by hand. For the bivariate functions
 * Synthetic joins two univariate tables, weight first and height second, around a cross block the
 * test sets itself. That shows which block each function reads and which age belongs to which
 * measure.
 */
#include "engine/covariance.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/bases.h"
#include "engine/estimates.h"
#include "engine/packed.h"

namespace {

using namespace engine;

// Both arrays are 1-based and element 0 is unused. omega is sized for the largest table, so any of
// the univariate ones fits. In the whole-age model level1[1..3] hold e11, e12 and e22.
struct Table {
    double omega[HWFullOmegaSize + 1];
    double level1[4];
};

Table Univariate(void (*params)(double*, double*)) {
    // Zeroed first, so elements that a smaller table does not fill are 0 and not indeterminate.
    Table t{};
    params(t.omega, t.level1);
    return t;
}

// x' A y over a packed n x n matrix, in long double, with basis values worked by hand.
long double Form(const double* omega, const std::vector<double>& x, const std::vector<double>& y,
                 int rowOffset, int colOffset) {
    // The sum runs over the full square, so PackedIndex is asked for (1, 2) as well as (2, 1) and
    // must return the same element for both. The + 1 turns vector positions into 1-based
    // coefficients.
    long double sum = 0;
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = 0; j < y.size(); ++j)
            sum += x[i] * static_cast<long double>(omega[PackedIndex(rowOffset + i + 1, colOffset + j + 1)]) *
                   y[j];
    return sum;
}

// Whole-age bases of exactly representable ages: 1, u, u^2, u^3, (1 - t)+^3, (t - s)+^3.
const std::vector<double> Phi0_5 = {1, -9.5, 90.25, -857.375, 0.125, 0};
// At age 12, u = 12 - 10 = 2, and both cubic tails are 0 because 12 lies above 1 and below the
// knot.
const std::vector<double> Phi12 = {1, 2, 4, 8, 0, 0};
const std::vector<double> Phi17Boy = {1, 7, 49, 343, 0, 1};
// The last value places the girls' knot at 14, as (16 - 14)^3 = 8. For the boys (17 - 16)^3 = 1
// places it at 16.
const std::vector<double> Phi16Girl = {1, 6, 36, 216, 0, 8};

TEST(CovFull, IsTheQuadraticFormOfTheBases) {
    struct Case {
        void (*params)(double*, double*);
        std::int16_t knot;
        float t1, t2;
        const std::vector<double>& f1;
        const std::vector<double>& f2;
    };
    // The ages fall below 1, between 1 and the knot, and above the knot, so each tail of the basis
    // is both zero and non-zero somewhere in the table.
    const Case cases[] = {
        {ParamsHtBoyFull, BoyKnot, 0.5f, 12.0f, Phi0_5, Phi12},
        {ParamsHtBoyFull, BoyKnot, 12.0f, 17.0f, Phi12, Phi17Boy},
        {ParamsWtBoyFull, BoyKnot, 0.5f, 17.0f, Phi0_5, Phi17Boy},
        {ParamsHtGirlFull, GirlKnot, 0.5f, 16.0f, Phi0_5, Phi16Girl},
        {ParamsWtGirlFull, GirlKnot, 16.0f, 16.0f, Phi16Girl, Phi16Girl},
    };
    for (const auto& k : cases) {
        const Table t = Univariate(k.params);
        const long double expected = Form(t.omega, k.f1, k.f2, 0, 0);
        const double tol = 1e-13 * (1 + std::abs(static_cast<double>(expected)));
        EXPECT_NEAR(CovFull(t.omega, k.t1, k.t2, FullCentre, k.knot), expected, tol) << k.t1 << "," << k.t2;
        // The matrix is symmetric, so swapping the ages must not change the covariance.
        EXPECT_NEAR(CovFull(t.omega, k.t2, k.t1, FullCentre, k.knot), expected, tol) << k.t2 << "," << k.t1;
    }
}

// Only a variance at one age carries the level-1 variance: e11 + 2 e12 u + e22 u^2, u = t - 10.
TEST(VarZFull, ExceedsCovarianceAtEqualAgesByTheLevel1Variance) {
    struct Case {
        void (*params)(double*, double*);
        std::int16_t knot;
    };
    for (const Case& k : {Case{ParamsHtBoyFull, BoyKnot}, Case{ParamsWtBoyFull, BoyKnot},
                          Case{ParamsHtGirlFull, GirlKnot}, Case{ParamsWtGirlFull, GirlKnot}}) {
        const Table t = Univariate(k.params);
        for (float age : {0.25f, 0.5f, 1.0f, 5.5f, 10.0f, 14.0f, 16.0f, 17.25f}) {
            const double u = age - 10.0;
            const double level1 = t.level1[1] + 2 * t.level1[2] * u + t.level1[3] * u * u;
            // The two terms can be much larger than their difference, which loses digits in the
            // subtraction; hence an absolute tolerance. The ages are multiples of a quarter, so u
            // is exact.
            EXPECT_NEAR(VarZFull(t.omega, t.level1, FullCentre, k.knot, age) -
                            CovFull(t.omega, age, age, FullCentre, k.knot),
                        level1, 1e-11)
                << age;
        }
    }
    // At age 10 the basis is [1, 0, 0, 0, 0, 0].
    const Table boys = Univariate(ParamsHtBoyFull);
    // With that basis only omega[1] and level1[1] contribute, and these are the two numbers added
    // here.
    EXPECT_DOUBLE_EQ(VarZFull(boys.omega, boys.level1, FullCentre, BoyKnot, 10.0f),
                     0.908898651599884 + 0.00715717347338796);
}

TEST(VarZTeen, ExceedsCovarianceAtEqualAgesByTheLevel1Variance) {
    struct Case {
        void (*params)(double*, double*);
        std::int16_t c;
    };
    for (const Case& k : {Case{ParamsHtBoyTeen, BoyKnot}, Case{ParamsWtBoyTeen, BoyKnot},
                          Case{ParamsHtGirlTeen, GirlKnot}, Case{ParamsWtGirlTeen, GirlKnot}}) {
        const Table t = Univariate(k.params);
        // The teen model has a single level-1 variance that does not depend on age, so the same
        // difference is expected at each age.
        for (float age : {11.75f, 13.0f, 14.0f, 16.0f, 17.5f})
            EXPECT_NEAR(VarZTeen(t.omega, t.level1, k.c, age) - CovTeen(t.omega, age, age, k.c), t.level1[1],
                        1e-13);
        // At the centre the basis is [1, 0, 0].
        EXPECT_DOUBLE_EQ(VarZTeen(t.omega, t.level1, k.c, static_cast<float>(k.c)), t.omega[1] + t.level1[1]);
        // psi(13) = [1, -3, 9], psi(17.5) = [1, 1.5, 2.25] for the boys' centre 16.
        if (k.c == BoyKnot) {
            const long double expected = Form(t.omega, {1, -3, 9}, {1, 1.5, 2.25}, 0, 0);
            EXPECT_NEAR(CovTeen(t.omega, 13.0f, 17.5f, k.c), expected, 1e-14);
        }
    }
}

// A bivariate matrix made of two univariate tables and a cross block of our choosing.
template <int N> struct Synthetic {
    // Zeroed, so a cross block that is not set gives a cross covariance of exactly 0.
    double omega[PackedSize(2 * N) + 1] = {};
    void SetWeight(const double* uni) { SetBlock(uni, 0); }
    void SetHeight(const double* uni) { SetBlock(uni, N); }
    // Copies one triangle of a univariate table into a diagonal block, shifting both indices by o.
    // With N = 6 the height element (2, 3) lands at (8, 9).
    void SetBlock(const double* uni, int o) {
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= j; ++i)
                omega[PackedIndex(o + i, o + j)] = uni[PackedIndex(i, j)];
    }
    // Weight coefficient w, height coefficient h.
    double& Cross(int w, int h) { return omega[PackedIndex(w, N + h)]; }
};

TEST(CovFullBlocks, ReadTheirOwnBlock) {
    const Table wt = Univariate(ParamsWtGirlFull);
    const Table ht = Univariate(ParamsHtGirlFull);
    Synthetic<6> bi;
    bi.SetWeight(wt.omega);
    bi.SetHeight(ht.omega);
    // Non-zero cross values make a block function that strays outside its own block give a
    // different result.
    for (int w = 1; w <= 6; ++w)
        for (int h = 1; h <= 6; ++h)
            bi.Cross(w, h) = 0.01 * (w + 2 * h);
    for (auto [t1, t2] : {std::pair{0.5f, 12.0f}, {3.3f, 15.1f}, {16.0f, 16.0f}}) {
        EXPECT_EQ(CovFullBlock1(bi.omega, t1, t2, FullCentre, GirlKnot),
                  CovFull(wt.omega, t1, t2, FullCentre, GirlKnot));
        EXPECT_EQ(CovFullBlock2(bi.omega, t1, t2, FullCentre, GirlKnot),
                  CovFull(ht.omega, t1, t2, FullCentre, GirlKnot));
        EXPECT_EQ(VarZFullWt(bi.omega, wt.level1, FullCentre, GirlKnot, t1),
                  VarZFull(wt.omega, wt.level1, FullCentre, GirlKnot, t1));
        EXPECT_EQ(VarZFullHt(bi.omega, ht.level1, FullCentre, GirlKnot, t2),
                  VarZFull(ht.omega, ht.level1, FullCentre, GirlKnot, t2));
    }
}

// With a single 1 in the cross block the cross covariance is phi_w(tW) * phi_h(tH), with no level-1 term
// even at equal ages.
TEST(CovFullCross, WeightCoefficientsByRowHeightByColumn) {
    struct Case {
        int w, h;
        float tW, tH;
        double expected;
    };
    // Take {2, 4} at weight age 12 and height age 0.5: the second weight basis value is 2 and the
    // fourth height value is -857.375. The two {6, 5} cases swap the ages and give 0 and 0.125, so
    // mixing up the ages would show.
    const Case cases[] = {
        {1, 1, 12.0f, 12.0f, 1},
        {2, 4, 12.0f, 0.5f, 2 * -857.375},
        {4, 2, 12.0f, 0.5f, 8 * -9.5},
        {5, 6, 0.5f, 17.0f, 0.125 * 1},
        {6, 5, 0.5f, 17.0f, 0},
        {6, 5, 17.0f, 0.5f, 0.125},
        {3, 3, 17.0f, 17.0f, 49.0 * 49.0},
    };
    for (const auto& k : cases) {
        Synthetic<6> bi;
        bi.Cross(k.w, k.h) = 1;
        EXPECT_EQ(CovFullCross(bi.omega, k.tW, k.tH, FullCentre, BoyKnot), k.expected) << k.w << "," << k.h;
        EXPECT_EQ(CovFullBlock1(bi.omega, k.tW, k.tH, FullCentre, BoyKnot), 0);
        EXPECT_EQ(CovFullBlock2(bi.omega, k.tW, k.tH, FullCentre, BoyKnot), 0);
    }
    double omega[HWFullOmegaSize + 1], level1Wt[4], level1Ht[4];
    ParamsHWBoyFull(omega, level1Wt, level1Ht);
    // In the real table weight at 8 with height at 15 differs from weight at 15 with height at 8,
    // so the order of the age arguments matters to callers.
    const double ab = CovFullCross(omega, 8.0f, 15.0f, FullCentre, BoyKnot);
    const double ba = CovFullCross(omega, 15.0f, 8.0f, FullCentre, BoyKnot);
    EXPECT_GT(std::abs(ab - ba), 1e-4 * std::abs(ab));
}

TEST(CovTeenBlocks, ReadTheirOwnBlockAndTheCrossBlock) {
    const Table wt = Univariate(ParamsWtBoyTeen);
    const Table ht = Univariate(ParamsHtBoyTeen);
    Synthetic<3> bi;
    bi.SetWeight(wt.omega);
    bi.SetHeight(ht.omega);
    for (auto [t1, t2] : {std::pair{13.8f, 16.5f}, {17.0f, 14.2f}}) {
        EXPECT_EQ(CovTeenBlock1(bi.omega, t1, t2, BoyKnot), CovTeen(wt.omega, t1, t2, BoyKnot));
        EXPECT_EQ(CovTeenBlock2(bi.omega, t1, t2, BoyKnot), CovTeen(ht.omega, t1, t2, BoyKnot));
        EXPECT_EQ(VarZTeenWt(bi.omega, wt.level1, BoyKnot, t1), VarZTeen(wt.omega, wt.level1, BoyKnot, t1));
        EXPECT_EQ(VarZTeenHt(bi.omega, ht.level1, BoyKnot, t2), VarZTeen(ht.omega, ht.level1, BoyKnot, t2));
        EXPECT_EQ(CovTeenCross(bi.omega, t1, t2, BoyKnot), 0);
    }
    // psi(13) = [1, -3, 9], psi(17.5) = [1, 1.5, 2.25].
    struct Case {
        int w, h;
        double expected;
    };
    // Coefficients {2, 3} give -3 * 2.25 = -6.75. With row and column mixed up the result would be
    // 9 * 1.5 = 13.5, the value of the {3, 2} case.
    for (const Case& k : {Case{1, 1, 1}, Case{2, 3, -3 * 2.25}, Case{3, 2, 9 * 1.5}, Case{2, 2, -3 * 1.5}}) {
        Synthetic<3> cross;
        cross.Cross(k.w, k.h) = 1;
        EXPECT_EQ(CovTeenCross(cross.omega, 13.0f, 17.5f, BoyKnot), k.expected) << k.w << "," << k.h;
    }
}

} // namespace
