#include "engine/packed_matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Fit {
    std::int16_t status = 99;
    std::array<double, 4> b{-7, -7, -7, -7};
    std::array<float, 4> residuals{-7, -7, -7, -7};
};

Fit Regress(const std::vector<float>& X, int k) {
    Fit f;
    const int N = static_cast<int>(X.size()) / k;
    engine::LinRegress(X.data(), k, N, f.b.data(), f.residuals.data(), f.status);
    return f;
}

// SD score on age and age squared, the age squared rounded to single precision as the drivers store it.
std::vector<float> Quadratic(const std::vector<float>& t, const std::vector<float>& z) {
    std::vector<float> X;
    for (size_t i = 0; i < t.size(); ++i) {
        X.push_back(t[i]);
        X.push_back(static_cast<float>(static_cast<double>(t[i]) * t[i]));
        X.push_back(z[i]);
    }
    return X;
}

// Least squares by the normal equations in long double.
std::array<long double, 3> NormalEquations(const std::vector<float>& X, int k) {
    const int N = static_cast<int>(X.size()) / k, p = k; // unknowns: intercept and k - 1 slopes
    long double a[3][4] = {};
    for (int c = 0; c < N; ++c) {
        long double row[3] = {1.0L, 0, 0};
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
            const long double f = a[r][col] / a[col][col];
            for (int j = col; j <= p; ++j)
                a[r][j] -= f * a[col][j];
        }
    std::array<long double, 3> b{};
    for (int i = 0; i < p; ++i)
        b[i] = a[i][p] / a[i][i];
    return b;
}

TEST(LinRegress, LineThroughTwoPointsIsAnExactFit) {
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
        const float t[] = {1.5f, 3.0f, 7.25f, 9.0f};
        for (float a : t) {
            X.push_back(a);
            if (k == 3)
                X.push_back(a * a);
            X.push_back(-1.25f);
        }
        const Fit f = Regress(X, k);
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
            EXPECT_NEAR(f.b[i], w, 1e-8 * (1 + std::fabs(w))) << i;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(f.residuals[i], 0.0f, 1e-5f);
    }
    // The first case by hand: z = 13/6 - 17/8 t + 11/24 t^2.
    const Fit f = Regress(Quadratic({1.0f, 2.0f, 4.0f}, {0.5f, -0.25f, 1.0f}), 3);
    EXPECT_NEAR(f.b[0], 13.0 / 6.0, 1e-12);
    EXPECT_NEAR(f.b[1], -17.0 / 8.0, 1e-12);
    EXPECT_NEAR(f.b[2], 11.0 / 24.0, 1e-12);
}

TEST(LinRegress, AgreesWithLeastSquaresOnRandomData) {
    std::mt19937 gen(5u);
    auto uniform = [&gen](double lo, double hi) {
        return lo + (hi - lo) * std::ldexp(double(gen() >> 8), -24);
    };
    for (int k : {2, 3}) {
        for (int N = k + 1; N <= 4; ++N) {
            for (int trial = 0; trial < 200; ++trial) {
                std::vector<float> t, z;
                float age = static_cast<float>(uniform(0.2, 4.0));
                for (int c = 0; c < N; ++c) {
                    t.push_back(age);
                    z.push_back(static_cast<float>(uniform(-3.0, 3.0)));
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
                    EXPECT_NEAR(f.residuals[c], X[c * k + k - 1] - fitted, 1e-5);
                }
            }
        }
    }
}

TEST(LinRegress, TooManyColumnsIsRefused) {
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
        const int k = 1 + trial % 4, N = trial / 4 % 5;
        const bool degenerate = trial % 5 == 0; // repeated ages, constant columns, exact fits
        std::vector<float> X(static_cast<size_t>(N) * k);
        for (auto& v : X)
            v = degenerate ? static_cast<float>(static_cast<int>(uniform(0, 2)))
                           : static_cast<float>(uniform(-5, 5));
        engine::RegressionDesign design;
        ASSERT_TRUE(engine::PrepareRegression(X.data(), k, N, design));
        for (int response = 0; response < 3; ++response) {
            for (int c = 0; c < N; ++c)
                X[c * k + k - 1] =
                    degenerate ? static_cast<float>(response) : static_cast<float>(uniform(-3, 3));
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
    EXPECT_FALSE(engine::PrepareRegression(X, 5, 2, design));
    EXPECT_FALSE(engine::PrepareRegression(X, 2, 5, design));
}

} // namespace
