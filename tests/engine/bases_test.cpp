/*
 * Tests two sets of polynomial basis functions and the index of a packed triangular matrix.
 * Results are compared for exact equality, so the hand-worked ages are ones that single precision
 * holds exactly; other ages are compared with values recomputed in long double. The basis
 * functions count their elements from 1, which leaves element 0 of a buffer unused.
 */
#include "engine/bases.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/packed.h"

namespace {

using engine::BoyKnot;
using engine::FullCentre;
using engine::GirlKnot;

struct SplineCase {
    float t;
    std::int16_t knot;
    std::array<float, 6> phi; // hand-worked: 1, u, u^2, u^3, (1 - t)+^3, (t - s)+^3
};

TEST(SplineBasis, HandWorkedAges) {
    // At 0.5 years u is 0.5 - 10 = -9.5, its square 90.25 and its cube -857.375; the infant term
    // is 0.5 cubed = 0.125. At 18.5 years the girls' last term is (18.5 - 14) cubed = 91.125.
    const SplineCase cases[] = {
        {10.0f, BoyKnot, {1, 0, 0, 0, 0, 0}},
        {0.5f, BoyKnot, {1, -9.5f, 90.25f, -857.375f, 0.125f, 0}},
        {1.0f, BoyKnot, {1, -9, 81, -729, 0, 0}}, // infant term ends at 1 year
        {0.0f, GirlKnot, {1, -10, 100, -1000, 1, 0}},
        {16.0f, BoyKnot, {1, 6, 36, 216, 0, 0}}, // at the knot: still 0
        {17.0f, BoyKnot, {1, 7, 49, 343, 0, 1}},
        {14.0f, GirlKnot, {1, 4, 16, 64, 0, 0}},
        {16.0f, GirlKnot, {1, 6, 36, 216, 0, 8}},
        {18.5f, GirlKnot, {1, 8.5f, 72.25f, 614.125f, 0, 91.125f}},
    };
    for (const auto& k : cases) {
        // No case expects -1, so an element that the call leaves unwritten shows up as well.
        float phi[7] = {-1, -1, -1, -1, -1, -1, -1};
        engine::SplineBasis(k.t, phi, FullCentre, k.knot);
        EXPECT_EQ(phi[0], -1.0f) << "element 0 is not part of the basis";
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(phi[i], k.phi[i - 1]) << "t " << k.t << " knot " << k.knot << " phi" << i;
    }
}

// Ages that are not exact in single precision: the difference and the powers are each rounded once to
// single precision from the exact value.
TEST(SplineBasis, RoundsEachTermToSinglePrecision) {
    // 0.3 and 0.77 reach the infant term, 17.3 the term past the boys' knot; for 10.2 and 13.7
    // both are 0.
    for (float t : {0.3f, 0.77f, 10.2f, 13.7f, 17.3f}) {
        float phi[7];
        engine::SplineBasis(t, phi, FullCentre, BoyKnot);
        const long double u = static_cast<long double>(t) - 10;
        EXPECT_EQ(phi[2], static_cast<float>(u));
        // The powers are taken from the rounded difference, not from u.
        const long double uf = phi[2];
        EXPECT_EQ(phi[3], static_cast<float>(uf * uf));
        EXPECT_EQ(phi[4], static_cast<float>(uf * uf * uf));
        const float w = static_cast<float>(1.0L - t);
        EXPECT_EQ(phi[5], w > 0 ? static_cast<float>(static_cast<long double>(w) * w * w) : 0.0f);
        const float x = static_cast<float>(static_cast<long double>(t) - 16);
        EXPECT_EQ(phi[6], x > 0 ? static_cast<float>(static_cast<long double>(x) * x * x) : 0.0f);
    }
}

TEST(QuadBasis, HandWorkedAges) {
    struct Case {
        float t;
        std::int16_t c;
        std::array<float, 3> psi;
    };
    // Below c the terms are not cut to 0 as the spline's are: 13.75 - 16 = -2.25, squared 5.0625.
    const Case cases[] = {
        {16.0f, BoyKnot, {1, 0, 0}},
        {14.0f, GirlKnot, {1, 0, 0}},
        {17.0f, BoyKnot, {1, 1, 1}},
        {13.75f, BoyKnot, {1, -2.25f, 5.0625f}},
        {11.75f, GirlKnot, {1, -2.25f, 5.0625f}},
        {15.5f, GirlKnot, {1, 1.5f, 2.25f}},
    };
    for (const auto& k : cases) {
        float psi[4] = {-1, -1, -1, -1};
        engine::QuadBasis(k.t, psi, k.c);
        EXPECT_EQ(psi[0], -1.0f);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(psi[i], k.psi[i - 1]) << "t " << k.t << " psi" << i;
    }
    float psi[4];
    engine::QuadBasis(15.3f, psi, GirlKnot);
    const float v = static_cast<float>(static_cast<long double>(15.3f) - 14);
    EXPECT_EQ(psi[2], v);
    EXPECT_EQ(psi[3], static_cast<float>(static_cast<long double>(v) * v));
}

TEST(PackedIndex, UpperTriangleColumnByColumn) {
    struct Case {
        int i, j, index;
    };
    // Element (i, j) with i <= j lies at j(j - 1)/2 + i: (6, 12) gives 66 + 6 = 72. (3, 2) shares
    // the index of (2, 3).
    const Case cases[] = {{1, 1, 1},  {1, 2, 2},  {2, 2, 3},  {2, 3, 5},   {3, 2, 5},   {1, 6, 16},
                          {6, 6, 21}, {1, 7, 22}, {7, 7, 28}, {6, 12, 72}, {12, 12, 78}};
    for (const auto& k : cases)
        EXPECT_EQ(engine::PackedIndex(k.i, k.j), k.index) << k.i << "," << k.j;
    // Every element of a 12 x 12 upper triangle has its own index, and they fill 1..78.
    bool seen[79] = {};
    for (int j = 1; j <= 12; ++j)
        for (int i = 1; i <= j; ++i) {
            // The range is tested before p indexes seen, and ASSERT ends the test before a write
            // outside it. 78 different indices within 1 to 78 leave no gap.
            const int p = engine::PackedIndex(i, j);
            ASSERT_TRUE(p >= 1 && p <= 78 && !seen[p]) << i << "," << j;
            seen[p] = true;
        }
    EXPECT_EQ(engine::PackedSize(12), 78);
}

} // namespace
