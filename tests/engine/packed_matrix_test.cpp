/*
 * Tests the routines on symmetric matrices stored as a packed upper triangle, column by column
 * from element 1: the Cholesky factor, the inverse, a matrix-vector product and the running update
 * of means and sums of products. Small examples with known answers pin the status codes and the
 * handling of zero pivots, and seeded random matrices are checked through identities such as U'U =
 * A and A times its inverse = I. Pack turns a readable full matrix into the form that the routines
 * take.
 */
#include "engine/packed_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/packed.h"
#include "platform/dialogs.h"

namespace {

using engine::PackedIndex;
using engine::PackedSize;

// A packed matrix (element 0 unused) from a full row-major one.
std::vector<double> Pack(const std::vector<std::vector<double>>& full) {
    const int n = static_cast<int>(full.size());
    // One element more than the packed size, because indexing starts at 1. Only the upper triangle
    // is read: {{4, 2}, {2, 1}} becomes 0, 4, 2, 1.
    std::vector<double> p(PackedSize(n) + 1, 0.0);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i)
            p[PackedIndex(i, j)] = full[i - 1][j - 1];
    return p;
}

// Keeps the upper 27 bits of a draw and scales them by 2^-27, which gives an exact double in [0,
// 1). The standard distributions may differ between libraries; this gives the same matrices for a
// seed everywhere.
double Uniform01(std::mt19937& gen) {
    return std::ldexp(static_cast<double>(gen() >> 5), -27);
}

// B B' + 0.01 I with B uniform in [-1, 1).
std::vector<std::vector<double>> RandomPd(std::mt19937& gen, int n) {
    std::vector<std::vector<double>> b(n, std::vector<double>(n)), a(n, std::vector<double>(n));
    for (auto& row : b)
        for (auto& v : row)
            v = 2.0 * Uniform01(gen) - 1.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The 0.01 on the diagonal keeps the matrix positive definite even if B is singular,
            // so the tests can demand status 0.
            double s = i == j ? 0.01 : 0.0;
            for (int k = 0; k < n; ++k)
                s += b[i][k] * b[j][k];
            a[i][j] = s;
        }
    return a;
}

// Status 0 is a full factor, a positive status counts the zero pivots, and -2 reports a negative
// one. For {{4, 2}, {2, 1}}, u(1,1) = 2, u(1,2) = 2 / 2 = 1 and the second pivot is 1 - 1 = 0, so
// the status is 1. With 0.5 in the corner the pivot is 0.5 - 1 = -0.5, hence -2. A zero pivot
// gives a row of zeros and the factoring goes on.
TEST(CholPacked, WorkedExamples) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> a;
        std::int16_t status;
        std::vector<double> u; // packed, from element 1; empty when not checked
    };
    const std::vector<Case> cases = {
        {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, {1, 0, 1, 0, 0, 1}},
        {"rank one", {{4, 2}, {2, 1}}, 1, {2, 1, 0}},
        {"not positive semi-definite", {{4, 2}, {2, 0.5}}, -2, {}},
        {"diagonal", {{9, 0}, {0, 0.25}}, 0, {3, 0, 0.5}},
        {"zero matrix", {{0, 0}, {0, 0}}, 2, {0, 0, 0}},
        {"zero first pivot", {{0, 0, 0}, {0, 4, 2}, {0, 2, 5}}, 1, {0, 0, 2, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = Pack(c.a);
        const int n = static_cast<int>(c.a.size());
        // Filled with -1 so that an expected 0 must really have been written.
        std::vector<double> u(a.size(), -1.0);
        std::int16_t status = 99;
        engine::CholPacked(a.data(), n, PackedSize(n), u.data(), status);
        EXPECT_EQ(status, c.status);
        for (size_t i = 0; i < c.u.size(); ++i)
            EXPECT_DOUBLE_EQ(u[i + 1], c.u[i]) << "element " << i + 1;
    }
}

TEST(CholPacked, NotPositiveSemiDefiniteStopsAtOnce) {
    // The failing pivot is the second; the third column keeps what u held.
    const auto a = Pack({{4, 2, 1}, {2, 0.5, 1}, {1, 1, 3}});
    // The fill value marks what the routine did not touch. The second pivot is 0.5 - 1 * 1 = -0.5,
    // so elements 1 and 2 are written and the failing pivot itself, element 3, is not.
    std::vector<double> u(a.size(), -7.0);
    std::int16_t status = 0;
    engine::CholPacked(a.data(), 3, 6, u.data(), status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(u[1], 2.0);
    EXPECT_EQ(u[2], 1.0);
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(u[i], -7.0) << i;
}

TEST(CholPacked, FactorReproducesRandomMatrices) {
    std::mt19937 gen(11u);
    for (int n = 1; n <= 8; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            const auto full = RandomPd(gen, n);
            const auto a = Pack(full);
            std::vector<double> u(a.size());
            std::int16_t status = -5;
            engine::CholPacked(a.data(), n, PackedSize(n), u.data(), status);
            ASSERT_EQ(status, 0);
            for (int i = 1; i <= n; ++i)
                for (int j = i; j <= n; ++j) {
                    double s = 0.0; // (U'U)(i, j) = sum over m <= i of u(m, i) u(m, j)
                    for (int m = 1; m <= i; ++m)
                        s += u[PackedIndex(m, i)] * u[PackedIndex(m, j)];
                    // The tolerance is absolute for small elements and grows with the size of
                    // large ones.
                    EXPECT_NEAR(s, full[i - 1][j - 1], 1e-12 * (1 + std::fabs(full[i - 1][j - 1])));
                }
        }
    }
}

TEST(SymInvPacked, RandomMatricesTimesInverseGiveIdentity) {
    std::mt19937 gen(12u);
    for (int n = 1; n <= 8; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            const auto full = RandomPd(gen, n);
            const auto a = Pack(full);
            // The inverse is packed like the input; w is work space with room for indices 1 to n.
            std::vector<double> c(a.size()), w(n + 1);
            std::int16_t status = -5;
            engine::SymInvPacked(a.data(), n, PackedSize(n), c.data(), w.data(), status);
            ASSERT_EQ(status, 0);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    double s = 0.0;
                    // The sum runs over a whole column of the inverse, so PackedIndex is also
                    // called with m above j and must find the same element for both orders.
                    for (int m = 1; m <= n; ++m)
                        s += full[i - 1][m - 1] * c[PackedIndex(m, j)];
                    // Far wider than the factor's tolerance, since inverting magnifies rounding
                    // errors when an eigenvalue is small, and here one can lie near 0.01.
                    EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-8) << n << " " << i << " " << j;
                }
        }
    }
}

TEST(SymInvPacked, WorkedExamples) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> a;
        std::int16_t status;
        std::vector<double> c; // packed inverse from element 1
    };
    // The inverse of {{2, 1}, {1, 1}}, whose determinant is 1, is {{1, -1}, {-1, 2}}. A zero pivot
    // does not stop the inversion: its row and column become 0 and the rest is inverted, so a lone
    // 4 leaves 0.25.
    const std::vector<Case> cases = {
        {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, {1, 0, 1, 0, 0, 1}},
        {"two by two", {{2, 1}, {1, 1}}, 0, {1, -1, 2}},
        // The last pivot is 0: the leading block is the inverse of a(1,1), the last row and column 0.
        {"singular, last pivot zero", {{4, 2}, {2, 1}}, 1, {0.25, 0, 0}},
        {"singular, first pivot zero", {{0, 0}, {0, 4}}, 1, {0, 0, 0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = Pack(c.a);
        const int n = static_cast<int>(c.a.size());
        std::vector<double> inv(a.size(), -1.0), w(n + 1);
        std::int16_t status = 99;
        engine::SymInvPacked(a.data(), n, PackedSize(n), inv.data(), w.data(), status);
        EXPECT_EQ(status, c.status);
        for (size_t i = 0; i < c.c.size(); ++i)
            EXPECT_NEAR(inv[i + 1], c.c[i], 1e-15) << "element " << i + 1;
    }
    // A negative pivot, again 0.5 - 1: only the status is checked, not the contents of the
    // inverse.
    const auto bad = Pack({{4, 2}, {2, 0.5}});
    std::vector<double> inv(4), w(3);
    std::int16_t status = 0;
    engine::SymInvPacked(bad.data(), 2, 3, inv.data(), w.data(), status);
    EXPECT_EQ(status, -2);
}

TEST(PackedMatrices, OrderNotAboveZeroIsNoData) {
    double a[2] = {0, 1}, u[2] = {0, 0}, w[2] = {0, 0};
    for (int n : {0, -3}) {
        platform::ScriptedDialogs dialogs;
        std::int16_t status = 5;
        engine::CholPacked(a, n, 0, u, status, &dialogs);
        EXPECT_EQ(status, -1);
        // Reset, so that the -1 of the first call cannot pass for the answer of the second.
        status = 5;
        engine::SymInvPacked(a, n, 0, u, w, status, &dialogs);
        EXPECT_EQ(status, -1);
        // Both calls share one dialogs object, so each must have shown the message once.
        EXPECT_EQ(dialogs.Warnings(), std::vector<std::string>(2, "Not enough data to run the model."));
    }
    std::int16_t status = 5;
    engine::CholPacked(a, 0, 0, u, status); // no dialogs: status only
    EXPECT_EQ(status, -1);
}

TEST(PackedMatVec, ProductOfLeadingBlockWithLastColumn) {
    // c and s 3 x 3; b(i) = sum over j <= 2 of c(i, j) s(j, 3).
    const auto c = Pack({{1, 2, 9}, {2, 3, 9}, {9, 9, 9}});
    const auto s = Pack({{0, 0, 5}, {0, 0, 7}, {5, 7, 0}});
    double b[3] = {-1, -1, -1};
    std::int16_t flag = 0;
    // Order 2 is the leading block of c; 6 is the packed size of a 3 x 3 matrix, whose last column
    // in s is 5, 7. The results are 1 * 5 + 2 * 7 = 19 and 2 * 5 + 3 * 7 = 31, in b from element
    // 1.
    engine::PackedMatVec(c.data(), 2, 6, s.data(), flag, b);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(b[0], -1); // not written
    EXPECT_EQ(b[1], 1 * 5 + 2 * 7);
    EXPECT_EQ(b[2], 2 * 5 + 3 * 7);
}

TEST(UpdateMeanSSP, AgreesWithTwoPassWeightedSums) {
    std::mt19937 gen(13u);
    constexpr int k = 3, cases = 7;
    float x[cases][k + 1];
    double weight[cases];
    for (int c = 0; c < cases; ++c) {
        x[c][0] = 0.0f;
        for (int i = 1; i <= k; ++i)
            x[c][i] = static_cast<float>(10.0 * Uniform01(gen) - 5.0);
        // Weights lie in [0.5, 1.5), so their sum cannot be 0 when the means are divided by it.
        weight[c] = 0.5 + Uniform01(gen);
    }
    // The running totals must start at 0 and pass unchanged from one call to the next, because
    // each call adds a single case to them.
    double means[k + 1] = {}, ssp[PackedSize(k) + 1] = {}, sumWeight = 0.0;
    std::int16_t count = 0;
    for (int c = 0; c < cases; ++c)
        engine::UpdateMeanSSP(x[c], k, PackedSize(k), weight[c], count, sumWeight, means, ssp);
    // The reference takes two passes: the weighted means first, then the products of deviations
    // from those final means, which the running update never has until its last case.
    double W = 0.0, mean[k + 1] = {};
    for (int c = 0; c < cases; ++c) {
        W += weight[c];
        for (int i = 1; i <= k; ++i)
            mean[i] += weight[c] * x[c][i];
    }
    EXPECT_EQ(count, cases);
    EXPECT_NEAR(sumWeight, W, 1e-13);
    for (int i = 1; i <= k; ++i) {
        mean[i] /= W;
        EXPECT_NEAR(means[i], mean[i], 1e-13);
        for (int j = i; j <= k; ++j) {
            double s = 0.0;
            for (int c = 0; c < cases; ++c)
                s += weight[c] * (x[c][i] - mean[i]) * (x[c][j] - mean[j]);
            EXPECT_NEAR(ssp[PackedIndex(i, j)], s, 1e-11) << i << " " << j;
        }
    }
}

} // namespace
