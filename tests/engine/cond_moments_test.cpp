/*
 * Checks the conditional mean and variance of a response given one to three predictors against a
 * long double matrix calculation, hand-worked examples and properties that must hold whatever the
 * numbers. Random or literal covariance sets go through Call, which spreads the matrix over the
 * argument list of the routine for that predictor count. Results start at a marker value, so the
 * stop tests can tell an output that was written from one left alone. Fixed seeds make a failing
 * trial repeatable.
 */
#include "engine/cond_moments.h"

#include <gtest/gtest.h>

#include "engine/matrix_formula_helper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

// A covariance set of p predictors (indices 0..p-1, earliest first) and the response (index p).
struct CovSet {
    int p;
    std::array<std::array<double, 4>, 4> s{};
    std::array<float, 3> x{};
};

// The routines get these by reference. An output that is not written keeps 12345.0, which
// StopFlagCases looks for, and stop has to start at 0 because a routine does not clear it.
struct Moments {
    std::int16_t stop = 0;
    double mean = 12345.0;
    double variance = 12345.0;
};

Moments Call(const CovSet& c) {
    Moments m;
    const auto& s = c.s;
    const int y = c.p;
    // Variances and covariances are passed with the latest predictor first. Each covariance is
    // taken from one side of the diagonal only, so s must be symmetric. For a p outside 1 to 3
    // nothing is called and the initial values come back.
    switch (c.p) {
    case 1:
        engine::CondMoments1(c.x.data(), s[y][y], s[0][0], s[y][0], m.stop, m.mean, m.variance);
        break;
    case 2:
        engine::CondMoments2(c.x.data(), s[y][y], s[1][1], s[0][0], s[y][1], s[y][0], s[0][1], m.stop, m.mean,
                             m.variance);
        break;
    case 3:
        engine::CondMoments3(c.x.data(), s[y][y], s[2][2], s[1][1], s[0][0], s[y][2], s[y][1], s[y][0],
                             s[1][2], s[0][2], s[0][1], m.stop, m.mean, m.variance);
        break;
    }
    return m;
}

std::pair<long double, long double> MatrixFormula(const CovSet& c) {
    // Only the leading p + 1 rows and columns are copied, since CovSet has unused slots when p is
    // below 3. Widening to long double is exact, so both calculations start from the same inputs.
    std::vector<std::vector<long double>> cov(c.p + 1, std::vector<long double>(c.p + 1));
    for (int i = 0; i <= c.p; ++i)
        for (int j = 0; j <= c.p; ++j)
            cov[i][j] = c.s[i][j];
    const auto r = enginetest::MatrixFormula(cov, std::vector<long double>(c.x.begin(), c.x.begin() + c.p));
    return {r.mean, r.variance};
}

double Uniform01(std::mt19937& gen) {
    // Dropping 5 of the 32 bits leaves 27, so the result is a multiple of 2^-27 from 0 to 1 -
    // 2^-27, exact in a double. The mt19937 sequence is fixed by the standard, which
    // std::uniform_real_distribution's results are not.
    return std::ldexp(static_cast<double>(gen() >> 5), -27);
}

// S = A A' + d I with A of entries in [-1, 1): positive definite and of arbitrary scale per row.
CovSet RandomSet(std::mt19937& gen, int p) {
    CovSet c;
    c.p = p;
    double a[4][4];
    for (int i = 0; i <= p; ++i) {
        const double scale = 0.2 + 3.0 * Uniform01(gen);
        for (int j = 0; j <= p; ++j)
            a[i][j] = scale * (2.0 * Uniform01(gen) - 1.0);
    }
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= p; ++j) {
            // The 0.05 is d. It keeps the matrix away from singular even when rows of A are nearly
            // dependent, and the random tests rely on that when they expect stop to be 0.
            double sum = i == j ? 0.05 : 0.0;
            for (int k = 0; k <= p; ++k)
                sum += a[i][k] * a[j][k];
            c.s[i][j] = sum;
        }
    for (int i = 0; i < p; ++i)
        c.x[i] = static_cast<float>(6.0 * Uniform01(gen) - 3.0);
    return c;
}

// The same set with the predictors in the order perm (perm[new] = old).
CovSet Permuted(const CovSet& c, const std::array<int, 3>& perm) {
    CovSet r = c;
    // The response keeps index p because Call looks for it there. With perm {1, 2, 0} new
    // predictor 0 is old predictor 1. For p = 2 the third entry of perm is not read.
    auto old = [&](int i) { return i == c.p ? c.p : perm[i]; };
    for (int i = 0; i <= c.p; ++i)
        for (int j = 0; j <= c.p; ++j)
            r.s[i][j] = c.s[old(i)][old(j)];
    for (int i = 0; i < c.p; ++i)
        r.x[i] = c.x[perm[i]];
    return r;
}

void ExpectNear(double got, long double want, const char* what) {
    // The tolerance is absolute near zero and relative for large values: 1e-9 for a want of 0,
    // about 1e-7 for a want of 100.
    EXPECT_NEAR(got, static_cast<double>(want), 1e-9 * (1.0 + std::fabs(static_cast<double>(want)))) << what;
}

TEST(CondMoments, AgreeWithTheMatrixFormulaForRandomCovariances) {
    std::mt19937 gen(20261221u);
    for (int p = 1; p <= 3; ++p) {
        for (int trial = 0; trial < 500; ++trial) {
            const CovSet c = RandomSet(gen, p);
            const auto [mean, variance] = MatrixFormula(c);
            const Moments m = Call(c);
            SCOPED_TRACE(testing::Message() << "p=" << p << " trial " << trial);
            // Ends the test here, because after an unexpected stop the outputs may still be
            // markers and not worth comparing.
            ASSERT_EQ(m.stop, 0);
            ExpectNear(m.mean, mean, "mean");
            ExpectNear(m.variance, variance, "variance");
        }
    }
}

TEST(CondMoments, PredictorOrderDoesNotMatter) {
    const std::vector<std::array<int, 3>> orders2 = {{1, 0, 2}};
    const std::vector<std::array<int, 3>> orders3 = {{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::mt19937 gen(7u);
    for (int p = 2; p <= 3; ++p) {
        for (int trial = 0; trial < 50; ++trial) {
            const CovSet c = RandomSet(gen, p);
            const Moments base = Call(c);
            for (const auto& perm : p == 2 ? orders2 : orders3) {
                const Moments m = Call(Permuted(c, perm));
                EXPECT_EQ(m.stop, 0);
                // Tighter than ExpectNear, since both sides come from the same routine and should
                // differ by rounding alone.
                EXPECT_NEAR(m.mean, base.mean, 1e-11 * (1 + std::fabs(base.mean)));
                EXPECT_NEAR(m.variance, base.variance, 1e-11 * base.variance);
            }
        }
    }
}

TEST(CondMoments, UncorrelatedPredictorAddsNothing) {
    std::mt19937 gen(99u);
    for (int trial = 0; trial < 20; ++trial) {
        CovSet one = RandomSet(gen, 1);
        // Two predictors: the first as `one`'s predictor, the second uncorrelated with everything.
        CovSet two;
        // The response of `one` moves from index 1 to index 2. The covariances of predictor 1 are
        // not assigned and stay 0 from the initialiser of s; its x is non-zero, so any weight
        // given to it would shift the mean.
        two.p = 2;
        two.s[0][0] = one.s[0][0];
        two.s[2][2] = one.s[1][1];
        two.s[0][2] = two.s[2][0] = one.s[0][1];
        two.s[1][1] = 2.5;
        two.x = {one.x[0], 1.75f, 0.0f};
        const Moments a = Call(one), b = Call(two);
        EXPECT_NEAR(b.mean, a.mean, 1e-14 * (1 + std::fabs(a.mean)));
        EXPECT_NEAR(b.variance, a.variance, 1e-14 * a.variance);
    }
}

// A false flag demands that the output still holds its marker. A true varianceFormed demands a
// written value of 0 or less, while a true meanFormed only skips the check of the mean.
struct StopCase {
    const char* name;
    CovSet set;
    bool meanFormed;
    bool varianceFormed;
};

CovSet Set(int p, std::vector<std::vector<double>> s, std::array<float, 3> x) {
    CovSet c;
    c.p = p;
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= p; ++j)
            c.s[i][j] = s[i][j];
    c.x = x;
    return c;
}

TEST(CondMoments, StopFlagCases) {
    // In the case with three uncorrelated predictors the conditional variance is 1 - 0.64 - 0.64 -
    // 0 = -0.28, so a variance is formed and stop is raised as well.
    const std::vector<StopCase> cases = {
        {"one predictor, correlation 1", Set(1, {{1, 2}, {2, 4}}, {0.5f}), true, false},
        {"two predictors, correlation 1", Set(2, {{1, 1, 0.3}, {1, 1, 0.2}, {0.3, 0.2, 1}}, {0.5f, 0.5f}),
         false, false},
        {"three predictors, singular",
         Set(3, {{1, 1, 0, 0.3}, {1, 1, 0, 0.2}, {0, 0, 1, 0.1}, {0.3, 0.2, 0.1, 1}}, {0.5f, 0.5f, 0.5f}),
         false, false},
        {"two predictors, not positive definite",
         Set(2, {{1, 0.9, 0.9}, {0.9, 1, -0.9}, {0.9, -0.9, 1}}, {1, 1}), true, true},
        {"three predictors, not positive definite",
         Set(3, {{1, 0, 0, 0.8}, {0, 1, 0, 0.8}, {0, 0, 1, 0.0}, {0.8, 0.8, 0.0, 1}}, {1, 1, 1}), true, true},
        {"zero response variance", Set(2, {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {1, 1}), false, false},
        {"zero predictor variance", Set(1, {{0, 0}, {0, 1}}, {1}), false, false},
        {"negative predictor variance",
         Set(3, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}, {1, 1, 1}), false, false},
        {"not a number", Set(2, {{NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Moments m = Call(c.set);
        EXPECT_EQ(m.stop, 1);
        if (!c.meanFormed) {
            EXPECT_EQ(m.mean, 12345.0);
        }
        if (c.varianceFormed) {
            EXPECT_FALSE(std::isnan(m.variance));
            EXPECT_LE(m.variance, 0.0);
        } else {
            EXPECT_EQ(m.variance, 12345.0);
        }
    }
}

TEST(CondMoments, OnePredictorExamples) {
    // Uncorrelated: mean 0, variance varY.
    const Moments u = Call(Set(1, {{2, 0}, {0, 3}}, {1.5f}));
    EXPECT_EQ(u.stop, 0);
    EXPECT_EQ(u.mean, 0.0);
    EXPECT_EQ(u.variance, 3.0);
    // var1 = 4, varY = 1, cov 1: rho 0.5, mean 0.5 * 0.5 * 2 = 0.5, variance 0.75.
    const Moments h = Call(Set(1, {{4, 1}, {1, 1}}, {2.0f}));
    EXPECT_DOUBLE_EQ(h.mean, 0.5);
    EXPECT_DOUBLE_EQ(h.variance, 0.75);
    // Correlation 1: the mean is formed before the stop.
    const Moments one = Call(Set(1, {{1, 2}, {2, 4}}, {0.5f}));
    EXPECT_EQ(one.stop, 1);
    EXPECT_DOUBLE_EQ(one.mean, 1.0);
}

TEST(CondMoments, StopFlagIsNeverCleared) {
    std::int16_t stop = 1;
    double mean = 0, variance = 0;
    const float x[3] = {0.1f, 0.2f, 0.3f};
    // Each of these inputs is valid on its own; the first gives a variance of 1 - 0.25 = 0.75. As
    // variance starts at 0, the positive value at the end shows that a flag raised beforehand does
    // not suppress the calculation.
    engine::CondMoments1(x, 1, 1, 0.5, stop, mean, variance);
    engine::CondMoments2(x, 1, 1, 1, 0.5, 0.5, 0.2, stop, mean, variance);
    engine::CondMoments3(x, 1, 1, 1, 1, 0.5, 0.5, 0.5, 0.2, 0.2, 0.2, stop, mean, variance);
    EXPECT_EQ(stop, 1);
    EXPECT_GT(variance, 0.0);
}

} // namespace
