/*
 * Checks a small least-squares routine and its two faster forms. LinRegress is compared with
 * solutions by hand and with normal equations solved in long double. FitPrepared, which reuses
 * work that PrepareRegression did on the predictors, must then match LinRegress bit for bit, and
 * FitPreparedCoefficients must match FitPrepared called in turn. Data is laid out case by case, k
 * values each with the response last, and k also equals the number of unknowns, because the
 * intercept has no column.
 */
#include "engine/packed_matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The start values are ones no test expects as a result, so an entry that was left alone can be
// recognised. The arrays hold four entries, which limits both k and the number of cases to 4.
struct Fit {
    std::int16_t status = 99;
    std::array<double, 4> b{-7, -7, -7, -7};
    std::array<float, 4> residuals{-7, -7, -7, -7};
};

Fit Regress(const std::vector<float>& X, int k) {
    Fit f;
    // The number of cases follows from the length, so X must hold whole rows of k values.
    const int N = static_cast<int>(X.size()) / k;
    engine::LinRegress(X.data(), k, N, f.b.data(), f.residuals.data(), f.status);
    return f;
}

// SD score on age and age squared, the age squared rounded to single precision as the drivers store it.
std::vector<float> Quadratic(const std::vector<float>& t, const std::vector<float>& z) {
    std::vector<float> X;
    for (size_t i = 0; i < t.size(); ++i) {
        X.push_back(t[i]);
        // The product is formed in double and rounded once. The checks must use this stored
        // column, not the exact square, to agree with the fit.
        X.push_back(static_cast<float>(static_cast<double>(t[i]) * t[i]));
        X.push_back(z[i]);
    }
    return X;
}

// Least squares by the normal equations in long double.
std::array<long double, 3> NormalEquations(const std::vector<float>& X, int k) {
    // Works for k up to 3. The predictors must not be collinear, because the elimination divides
    // by the diagonal without exchanging rows.
    const int N = static_cast<int>(X.size()) / k, p = k; // unknowns: intercept and k - 1 slopes
    long double a[3][4] = {};
    for (int c = 0; c < N; ++c) {
        long double row[3] = {1.0L, 0, 0};
        // Entry 0 is the constant 1 of the intercept; predictor i - 1 of the case goes to entry i.
        for (int i = 1; i < k; ++i)
            row[i] = X[c * k + i - 1];
        const long double y = X[c * k + k - 1];
        for (int i = 0; i < p; ++i) {
            for (int j = 0; j < p; ++j)
                a[i][j] += row[i] * row[j];
            a[i][p] += row[i] * y;
        }
    }
    for (int col = 0; col < p; ++col)
        for (int r = 0; r < p; ++r) {
            if (r == col)
                continue;
            // Taken before the inner loop, which overwrites a[r][col] in its first step.
            const long double f = a[r][col] / a[col][col];
            for (int j = col; j <= p; ++j)
                a[r][j] -= f * a[col][j];
        }
    std::array<long double, 3> b{};
    // Elimination has cleared each column above and below the diagonal, so one division per
    // unknown is left and no back substitution.
    for (int i = 0; i < p; ++i)
        b[i] = a[i][p] / a[i][i];
    return b;
}

TEST(LinRegress, LineThroughTwoPointsIsAnExactFit) {
    // Two cases and two unknowns leave nothing over, which status 1 reports. The slope is -0.5 /
    // 1.5 = -0.333 and the intercept 0.3 + 5 * 0.333 = 1.967.
    const Fit f = Regress({5.0f, 0.3f, 6.5f, -0.2f}, 2);
    EXPECT_EQ(f.status, 1);
    const double slope = (static_cast<double>(-0.2f) - 0.3f) / 1.5;
    EXPECT_NEAR(f.b[1], slope, 1e-14);
    EXPECT_NEAR(f.b[0], 0.3f - 5.0 * slope, 1e-13);
    EXPECT_NEAR(f.residuals[0], 0.0f, 1e-6f);
    EXPECT_NEAR(f.residuals[1], 0.0f, 1e-6f);
}

TEST(LinRegress, ConstantResponse) {
    for (int k : {2, 3}) {
        std::vector<float> X;
        // These ages, their squares and -1.25 are exact in single precision, so the checks below
        // can ask for equality instead of a tolerance.
        const float t[] = {1.5f, 3.0f, 7.25f, 9.0f};
        for (float a : t) {
            X.push_back(a);
            if (k == 3)
                X.push_back(a * a);
            X.push_back(-1.25f);
        }
        const Fit f = Regress(X, k);
        // Four cases are more than the unknowns, yet the constant fits them perfectly, so the
        // status is positive here as well.
        EXPECT_GE(f.status, 1) << k;
        EXPECT_EQ(f.b[0], -1.25) << k;
        for (int i = 1; i < k; ++i)
            EXPECT_EQ(f.b[i], 0.0) << k;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(f.residuals[c], 0.0f);
    }
}

TEST(LinRegress, ParabolaThroughThreePointsIsAnExactFit) {
    struct Case {
        std::vector<float> t, z;
    };
    const std::vector<Case> cases = {
        {{1.0f, 2.0f, 4.0f}, {0.5f, -0.25f, 1.0f}},
        {{10.3f, 11.1f, 12.7f}, {-1.2f, -0.8f, -1.1f}},
        {{0.25f, 3.5f, 17.9f}, {2.0f, 1.1f, 0.4f}},
    };
    for (const auto& c : cases) {
        const std::vector<float> X = Quadratic(c.t, c.z);
        const Fit f = Regress(X, 3);
        EXPECT_EQ(f.status, 1);
        // Three cases, three unknowns: the solution goes through every point (with the stored age squared).
        const auto want = NormalEquations(X, 3);
        for (int i = 0; i < 3; ++i) {
            const double w = static_cast<double>(want[i]);
            // The tolerance grows with the coefficient, since the ages close together in the
            // second case give large ones.
            EXPECT_NEAR(f.b[i], w, 1e-8 * (1 + std::fabs(w))) << i;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(f.residuals[i], 0.0f, 1e-5f);
    }
    // The first case by hand: z = 13/6 - 17/8 t + 11/24 t^2.
    const Fit f = Regress(Quadratic({1.0f, 2.0f, 4.0f}, {0.5f, -0.25f, 1.0f}), 3);
    // Check at t = 2: 52/24 - 102/24 + 44/24 = -6/24 = -0.25. The squares 1, 4 and 16 are exact,
    // which allows the tighter tolerance.
    EXPECT_NEAR(f.b[0], 13.0 / 6.0, 1e-12);
    EXPECT_NEAR(f.b[1], -17.0 / 8.0, 1e-12);
    EXPECT_NEAR(f.b[2], 11.0 / 24.0, 1e-12);
}

TEST(LinRegress, AgreesWithLeastSquaresOnRandomData) {
    std::mt19937 gen(5u);
    auto uniform = [&gen](double lo, double hi) {
        // Takes 24 random bits and scales them to [0, 1). The standard fixes the output of mt19937
        // but not that of its distributions, so this gives the same data with each library.
        return lo + (hi - lo) * std::ldexp(double(gen() >> 8), -24);
    };
    for (int k : {2, 3}) {
        // More cases than unknowns, so random responses leave residuals and the status is 0: three
        // or four cases for a line, four for a parabola.
        for (int N = k + 1; N <= 4; ++N) {
            for (int trial = 0; trial < 200; ++trial) {
                std::vector<float> t, z;
                float age = static_cast<float>(uniform(0.2, 4.0));
                for (int c = 0; c < N; ++c) {
                    t.push_back(age);
                    z.push_back(static_cast<float>(uniform(-3.0, 3.0)));
                    // Steps of at least 0.2 keep the ages distinct, which NormalEquations needs.
                    age = static_cast<float>(age + uniform(0.2, 4.0));
                }
                std::vector<float> X;
                if (k == 3) {
                    X = Quadratic(t, z);
                } else {
                    for (int c = 0; c < N; ++c) {
                        X.push_back(t[c]);
                        X.push_back(z[c]);
                    }
                }
                const Fit f = Regress(X, k);
                ASSERT_EQ(f.status, 0) << k << " " << N << " " << trial;
                const auto want = NormalEquations(X, k);
                for (int i = 0; i < k; ++i) {
                    const double w = static_cast<double>(want[i]);
                    EXPECT_NEAR(f.b[i], w, 1e-7 * (1 + std::fabs(w))) << "k=" << k << " N=" << N << " b" << i;
                }
                for (int c = 0; c < N; ++c) {
                    double fitted = f.b[0];
                    for (int i = 1; i < k; ++i)
                        fitted += X[c * k + i - 1] * f.b[i];
                    // The sign matters: a residual is the response minus the fitted value.
                    EXPECT_NEAR(f.residuals[c], X[c * k + k - 1] - fitted, 1e-5);
                }
            }
        }
    }
}

TEST(LinRegress, TooManyColumnsIsRefused) {
    // Four cases of five columns, one column more than is accepted. The -7 below shows that the
    // coefficients were not written.
    std::vector<float> X(5 * 4, 1.0f);
    const Fit f = Regress(X, 5);
    EXPECT_EQ(f.status, -1);
    EXPECT_EQ(f.b[0], -7.0);
}

} // namespace

namespace {

// The driver's shortcut: the ages' part of the work done once must give LinRegress's bits exactly.
TEST(FitPrepared, BitForBitLinRegress) {
    std::mt19937 gen(17u);
    auto uniform = [&gen](double lo, double hi) {
        return lo + (hi - lo) * std::ldexp(double(gen() >> 8), -24);
    };
    for (int trial = 0; trial < 4000; ++trial) {
        // k runs from 1 to 4 and N from 0 to 4. All twenty pairs come round every 20 trials,
        // including those with fewer cases than unknowns.
        const int k = 1 + trial % 4, N = trial / 4 % 5;
        const bool degenerate = trial % 5 == 0; // repeated ages, constant columns, exact fits
        std::vector<float> X(static_cast<size_t>(N) * k);
        for (auto& v : X)
            v = degenerate ? static_cast<float>(static_cast<int>(uniform(0, 2)))
                           : static_cast<float>(uniform(-5, 5));
        engine::RegressionDesign design;
        ASSERT_TRUE(engine::PrepareRegression(X.data(), k, N, design));
        // One design serves three responses. Only the last column of X changes after
        // PrepareRegression, so the design must not depend on it.
        for (int response = 0; response < 3; ++response) {
            for (int c = 0; c < N; ++c)
                X[c * k + k - 1] =
                    degenerate ? static_cast<float>(response) : static_cast<float>(uniform(-3, 3));
            // Both start from the same fill values, so the byte comparison also covers entries a
            // fit leaves alone. It tells 0 from -0 too, which == would not.
            Fit a, b;
            engine::LinRegress(X.data(), k, N, a.b.data(), a.residuals.data(), a.status);
            engine::FitPrepared(design, X.data(), b.b.data(), b.residuals.data(), b.status);
            ASSERT_EQ(a.status, b.status) << trial;
            EXPECT_EQ(std::memcmp(a.b.data(), b.b.data(), sizeof a.b), 0) << trial;
            EXPECT_EQ(std::memcmp(a.residuals.data(), b.residuals.data(), sizeof a.residuals), 0) << trial;
        }
    }
    engine::RegressionDesign design;
    const float X[10] = {};
    // The limits are four columns and four cases; each call exceeds one of them, and both read
    // within the ten zeros.
    EXPECT_FALSE(engine::PrepareRegression(X, 5, 2, design));
    EXPECT_FALSE(engine::PrepareRegression(X, 2, 5, design));
}

// The fits side by side must give what FitPrepared gives one after the other with one b array: the same
// coefficient bits, the value kept over a refused fit, and the last fit's status. The responses include
// near-collinear designs whose Cholesky steps find zero and negative pivots, and counts that leave a
// partial last block.
TEST(FitPreparedCoefficients, BitForBitFitPreparedInTurn) {
    std::mt19937 gen(29u);
    auto uniform = [&gen](double lo, double hi) {
        return lo + (hi - lo) * std::ldexp(double(gen() >> 8), -24);
    };
    int refusedFits = 0, exactFits = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const int k = 1 + trial % 4, N = trial / 4 % 5;
        // Each kind lasts 20 trials, a full round of the k and N pairs, before the next begins.
        const int kind = trial / 20 % 4; // 0 plain, 1 repeated values, 2 ages a hair apart, 3 wide responses
        const int count = std::array<int, 6>{1, 7, 8, 9, 17, 1000}[static_cast<size_t>(trial % 6)];
        std::vector<float> X(static_cast<size_t>(N) * k);
        // The step lies between 0.1 and 0.00001. Ages that close make age and age squared almost
        // proportional, which brings on the bad pivots.
        const double base = uniform(0.5, 18.0), step = std::pow(10.0, -uniform(1.0, 5.0));
        for (int c = 0; c < N; ++c) {
            const float t = kind == 1   ? static_cast<float>(static_cast<int>(uniform(0, 2)))
                            : kind == 2 ? static_cast<float>(base + step * static_cast<int>(uniform(0, 7)))
                                        : static_cast<float>(uniform(-5, 20));
            if (k > 1)
                X[static_cast<size_t>(c * k)] = t;
            if (k > 2)
                X[static_cast<size_t>(c * k + 1)] = static_cast<float>(static_cast<double>(t) * t);
            if (k > 3)
                X[static_cast<size_t>(c * k + 2)] = static_cast<float>(uniform(-2, 2));
        }
        engine::RegressionDesign design;
        ASSERT_TRUE(engine::PrepareRegression(X.data(), k, N, design));
        // Responses lie fit after fit, N values each, without the predictors.
        std::vector<float> responses(static_cast<size_t>(count) * N);
        for (auto& y : responses)
            y = kind == 1   ? static_cast<float>(static_cast<int>(uniform(0, 3)))
                : kind == 3 ? static_cast<float>(uniform(-1e6, 1e6))
                            : static_cast<float>(uniform(-3, 3));
        for (int coefficient = 0; coefficient < k; ++coefficient) {
            // The value a fit reports if it is refused before one has succeeded. If the first two
            // fits are refused, both of their entries must equal it.
            const double carried = uniform(-1, 1);
            std::vector<double> values(static_cast<size_t>(count), -99.0);
            std::int16_t status = 77;
            engine::FitPreparedCoefficients(design, responses.data(), N, count, coefficient, carried,
                                            values.data(), status);
            // Declared outside the loop over the fits on purpose: a refused fit then leaves the
            // previous coefficient in b, the behaviour the side-by-side form has to reproduce.
            std::array<double, 4> b{};
            b[static_cast<size_t>(coefficient)] = carried;
            std::array<float, 4> residuals{};
            std::int16_t expectedStatus = 77;
            for (int i = 0; i < count; ++i) {
                // FitPrepared takes its responses from the last column of X, so each fit's values
                // are copied there first.
                for (int c = 0; c < N; ++c)
                    X[static_cast<size_t>(c * k + k - 1)] = responses[static_cast<size_t>(i * N + c)];
                engine::FitPrepared(design, X.data(), b.data(), residuals.data(), expectedStatus);
                refusedFits += expectedStatus < 0;
                exactFits += expectedStatus > 0;
                const double want = b[static_cast<size_t>(coefficient)];
                ASSERT_EQ(std::memcmp(&values[static_cast<size_t>(i)], &want, sizeof want), 0)
                    << "trial " << trial << " fit " << i << " coefficient " << coefficient << ": "
                    << values[static_cast<size_t>(i)] << " against " << want;
            }
            ASSERT_EQ(status, expectedStatus) << "trial " << trial;
        }
    }
    // The cases that matter were met.
    EXPECT_GT(refusedFits, 0);
    EXPECT_GT(exactFits, 0);

    // A coefficient the design does not have, or no responses, leaves everything as it was.
    engine::RegressionDesign design;
    const float X[4] = {1, 2, 3, 4};
    ASSERT_TRUE(engine::PrepareRegression(X, 2, 2, design));
    double value = 5;
    std::int16_t status = 3;
    // With k = 2 the coefficients are 0 and 1, so 2 does not exist. The next call asks for a valid
    // one but passes a count of 0.
    engine::FitPreparedCoefficients(design, X, 2, 1, 2, 0.0, &value, status);
    engine::FitPreparedCoefficients(design, X, 2, 0, 1, 0.0, &value, status);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(status, 3);
}

} // namespace
