/*
 * Checks the two normal-distribution routines against known values and against each other: KX
 * turns a probability into a standard normal deviate and XK turns a deviate into a probability.
 * The fixture loads both from their built libraries, and its helpers Kx and Xk make one call each
 * and report a failed call with the library's error text. Accuracy in the tails matters as much as
 * near the middle, so the tolerances mostly scale with the expected value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/library.h"

namespace {

// Both routines are called through the built libraries, as the program binds them.
class NormalDeviate : public testing::Test {
protected:
    double Kx(double p) {
        // A start value no probability in these tests could give, so a routine that leaves its
        // output untouched is noticed. In Xk, -1 does the same.
        double z = 12345;
        EXPECT_TRUE(m_kx.Call(p, z)) << m_kx.Error();
        return z;
    }
    double Xk(double z) {
        double p = -1;
        EXPECT_TRUE(m_xk.Call(z, p)) << m_xk.Error();
        return p;
    }
    platform::DoubleRoutine m_kx{"libkx.so", "KX", QAVRO_BIN_DIR};
    platform::DoubleRoutine m_xk{"libxk.so", "XK", QAVRO_BIN_DIR};
};

TEST_F(NormalDeviate, KxAgreesWithPublishedQuantiles) {
    struct {
        double p;
        double z;
    } cases[] = {{0.975, 1.959963984540054},  {0.025, -1.959963984540054}, {0.5, 0.0},
                 {0.001, -3.090232306167813}, {0.075, -1.439531470938456}, {1e-10, -6.361340902404056},
                 {0.9, 1.2815515655446004},   {0.75, 0.6744897501960817}};
    // The tolerance is relative for deviates beyond 1 and absolute below it, as a relative one
    // would shrink to nothing at z = 0.
    for (const auto& c : cases)
        EXPECT_NEAR(Kx(c.p), c.z, 1e-12 * std::max(1.0, std::fabs(c.z))) << c.p;
    EXPECT_EQ(Kx(0.5), 0.0);
    EXPECT_NEAR(Kx(1e-300), -37.0471, 1e-3);
}

TEST_F(NormalDeviate, KxIsOddAboutOneHalf) {
    // For the powers of two, 1 - p is exact. For the others it is rounded, which is one reason for
    // a wider tolerance than above.
    for (double p : {0.001, 0.01, 0.075, 0.2, 0.3, 0.4999, 0.0625, 0x1p-20, 0x1p-40})
        EXPECT_NEAR(Kx(1 - p), -Kx(p), 1e-9 * std::max(1.0, std::fabs(Kx(p)))) << p;
}

TEST_F(NormalDeviate, KxIsContinuousAtItsRegionBoundaries) {
    // |q| = 0.425 (p = 0.075) belongs to the central region, r = 5 (p = e^-25) to the near tail.
    for (double p : {0.075, 0.925, std::exp(-25.0)}) {
        // nextafter gives the neighbouring double on each side, so the two calls straddle the
        // boundary as closely as the type allows. A jump between the formulas would show as a
        // difference.
        const double below = Kx(std::nextafter(p, 0.0));
        const double at = Kx(p);
        const double above = Kx(std::nextafter(p, 1.0));
        EXPECT_NEAR(below, above, 1e-9 * std::fabs(at)) << p;
        EXPECT_NEAR(Xk(at), p, 1e-12 * std::min(p, 1 - p)) << p;
    }
}

TEST_F(NormalDeviate, KxGivesZeroOutsideTheOpenInterval) {
    // The call itself still succeeds for these inputs. A result of 0 therefore does not tell a
    // caller whether p was 0.5 or out of range.
    for (double p : {0.0, 1.0, -0.5, 2.0, -1e-300})
        EXPECT_EQ(Kx(p), 0.0) << p;
}

TEST_F(NormalDeviate, XkIsTheNormalDistributionFunction) {
    struct {
        double z;
        double p;
    } cases[] = {{0.0, 0.5},
                 {1.959963984540054, 0.975},
                 {-1.959963984540054, 0.025},
                 {-3.090232306167813, 0.001},
                 {1.0, 0.8413447460685429},
                 {-6.361340902404056, 1e-10}};
    for (const auto& c : cases)
        EXPECT_NEAR(Xk(c.z), c.p, 1e-14 + 1e-12 * c.p) << c.z;
    // The far lower tail must stay a tiny positive number and not drop to 0, whereas at 40 the
    // result is so close to 1 that the nearest double is 1.
    EXPECT_GT(Xk(-37), 0.0);
    EXPECT_LT(Xk(-37), 1e-290);
    EXPECT_EQ(Xk(40), 1.0);
}

TEST_F(NormalDeviate, KxInvertsXkOverTheRange) {
    // The step triples p up to about 0.01 and then adds 0.0137, so the tail is covered across its
    // orders of magnitude and the middle evenly.
    for (double p = 1e-12; p < 1; p = p < 0.01 ? p * 3 : p + 0.0137)
        EXPECT_NEAR(Xk(Kx(p)), p, 1e-13 * std::max(p, 1e-3)) << p;
}

} // namespace
