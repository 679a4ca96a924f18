#include "engine/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bases.h"
#include "engine/covariance.h"
#include "engine/estimates.h"
#include "engine/packed.h"
#include "platform/uniform.h"

namespace {

using namespace engine;

TEST(NormalDeviate, PairFromTwoUniformsSecondFirst) {
    platform::Uniform uniform;
    platform::Uniform replay;
    uniform.Reseed(SimSeed);
    replay.Reseed(SimSeed);
    DeviateCache cache;
    for (int pair = 0; pair < 50; ++pair) {
        // The polar method by hand on the same stream, rejecting points outside the unit circle.
        double x1, x2, w;
        do {
            x1 = 2.0 * replay.NextSingle() - 1;
            x2 = 2.0 * replay.NextSingle() - 1;
            w = x1 * x1 + x2 * x2;
        } while (w >= 1 || w == 0);
        const double f = std::sqrt(-2 * std::log(w) / w);
        ASSERT_EQ(NormalDeviate(uniform, cache), x2 * f) << pair;
        EXPECT_EQ(cache.Flag, 1);
        ASSERT_EQ(NormalDeviate(uniform, cache), x1 * f) << pair;
        EXPECT_EQ(cache.Flag, 0);
    }
    // Both streams used up the same number of uniforms.
    EXPECT_EQ(uniform.NextSingle(), replay.NextSingle());

    DeviateCache full{1, 3.5};
    platform::Uniform untouched = uniform;
    EXPECT_EQ(NormalDeviate(uniform, full), 3.5);
    EXPECT_EQ(full.Flag, 0);
    EXPECT_EQ(uniform.NextSingle(), untouched.NextSingle());
}

struct Model {
    bool teen;
    void (*params)(double*, double*);
    std::int16_t c; // the adolescent centre, or the whole-age knot
};

struct Trajectories {
    std::vector<float> z;
    std::int16_t status = 99;
};

Trajectories Simulate(const Model& m, const std::vector<float>& ages, int R, platform::Uniform& uniform,
                      float fill = 0.0f) {
    double omega[22], level1[4];
    m.params(omega, level1);
    std::vector<float> t(ages.size() + 1, 0.0f);
    std::copy(ages.begin(), ages.end(), t.begin() + 1);
    const int n = static_cast<int>(ages.size());
    Trajectories run;
    run.z.assign(static_cast<size_t>(R) * n, fill);
    if (m.teen)
        SimulateTeen(omega, level1, t.data(), run.z.data(), n, 3, 1, R, run.status, m.c, uniform);
    else
        SimulateFull(omega, level1, t.data(), run.z.data(), n, 6, 2, R, run.status, FullCentre, m.c, uniform);
    return run;
}

TEST(Simulation, SameRequestSameTrajectoriesBitForBit) {
    for (const Model& m : {Model{false, ParamsWtGirlFull, GirlKnot}, Model{true, ParamsHtBoyTeen, BoyKnot}}) {
        const std::vector<float> ages =
            m.teen ? std::vector<float>{13.9f, 15.2f, 17.0f} : std::vector<float>{0.7f, 4.1f, 9.3f, 15.6f};
        platform::Uniform uniform;
        const Trajectories first = Simulate(m, ages, SimReplicates, uniform);
        // Whatever the generator did in between, the next simulation starts from the same seed.
        for (int i = 0; i < 777; ++i)
            uniform.NextSingle();
        platform::Uniform other;
        const Trajectories second = Simulate(m, ages, SimReplicates, other);
        EXPECT_EQ(first.status, 0);
        ASSERT_EQ(first.z.size(), second.z.size());
        EXPECT_EQ(std::memcmp(first.z.data(), second.z.data(), first.z.size() * sizeof(float)), 0);
        const Trajectories third = Simulate(m, ages, SimReplicates, uniform);
        EXPECT_EQ(std::memcmp(first.z.data(), third.z.data(), first.z.size() * sizeof(float)), 0);
    }
}

// Each replicate uses up a number of deviates that depends on the number of occasions.
TEST(Simulation, FirstReplicateIsSharedByLongerRequests) {
    for (const Model& m : {Model{false, ParamsHtBoyFull, BoyKnot}, Model{true, ParamsWtGirlTeen, GirlKnot}}) {
        const std::vector<float> three =
            m.teen ? std::vector<float>{12.0f, 13.0f, 14.5f} : std::vector<float>{2.0f, 5.0f, 9.0f};
        std::vector<float> four = three;
        four.push_back(m.teen ? 15.5f : 12.0f);
        platform::Uniform uniform;
        const Trajectories a = Simulate(m, three, 3, uniform);
        const Trajectories b = Simulate(m, four, 3, uniform);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(a.z[k], b.z[k]) << k;
            EXPECT_NE(a.z[3 + k], b.z[4 + k]) << k;
        }
    }
}

// The first replicates worked from the deviate stream in the documented order: the coefficients' deviates,
// then per occasion the level-1 deviates (m1 before m2), with the factors known exactly (dyadic entries, so
// the Cholesky step reproduces them bit for bit). A swapped pair of draws keeps the moments but not these.
TEST(Simulation, FirstReplicatesFollowTheOrderOfDraws) {
    for (const bool teen : {false, true}) {
        SCOPED_TRACE(teen ? "adolescent" : "whole-age");
        const int q = teen ? 3 : 6;
        const double factor[7][7] = {{},
                                     {0, 1.0, 0.5, -0.25, 0.125, 0.5, 0.25},
                                     {0, 0, 0.5, 0.125, -0.0625, 0.25, -0.125},
                                     {0, 0, 0, 0.25, 0.03125, -0.125, 0.0625},
                                     {0, 0, 0, 0, 0.0625, 0.015625, 0.03125},
                                     {0, 0, 0, 0, 0, 0.75, -0.5},
                                     {0, 0, 0, 0, 0, 0, 0.125}};
        double omega[PackedSize(6) + 1] = {};
        for (int j = 1; j <= q; ++j)
            for (int i = 1; i <= j; ++i)
                for (int m = 1; m <= i; ++m)
                    omega[PackedIndex(i, j)] += factor[m][i] * factor[m][j];
        // Whole-age level 1 = U1'U1 with U1 = [0.5 0.25; 0 0.125]; adolescent: variance 0.0625, sd 0.25.
        const double level1[4] = {0, teen ? 0.0625 : 0.25, 0.125, 0.078125};
        const float ages[] = {0, 0.5f, 9.0f, teen ? 15.5f : 16.75f};
        const int n = 3, R = 3;
        std::vector<float> z(static_cast<size_t>(R) * n, 0.0f);
        platform::Uniform uniform;
        std::int16_t status = 99;
        if (teen)
            SimulateTeen(omega, level1, ages, z.data(), n, 3, 1, R, status, BoyKnot, uniform);
        else
            SimulateFull(omega, level1, ages, z.data(), n, 6, 2, R, status, FullCentre, BoyKnot, uniform);
        ASSERT_EQ(status, 0);

        platform::Uniform replay;
        replay.Reseed(SimSeed);
        DeviateCache cache;
        for (int i = 0; i < R; ++i) {
            double u[7], b[7] = {};
            for (int j = 1; j <= q; ++j)
                u[j] = NormalDeviate(replay, cache);
            for (int k = 1; k <= q; ++k)
                for (int j = 1; j <= k; ++j)
                    b[k] += factor[j][k] * u[j];
            for (int k = 1; k <= n; ++k) {
                float f[7];
                float expected;
                if (teen) {
                    QuadBasis(ages[k], f, BoyKnot);
                    expected = static_cast<float>(0.25 * NormalDeviate(replay, cache) + b[1]);
                } else {
                    SplineBasis(ages[k], f, FullCentre, BoyKnot);
                    const double m1 = NormalDeviate(replay, cache);
                    const double m2 = NormalDeviate(replay, cache);
                    expected = static_cast<float>(f[2] * (0.25 * m1 + 0.125 * m2) + (b[1] + 0.5 * m1));
                }
                for (int j = 2; j <= q; ++j)
                    expected = static_cast<float>(expected + f[j] * b[j]);
                EXPECT_EQ(z[static_cast<size_t>(i) * n + k - 1], expected)
                    << "replicate " << i << " age " << k;
            }
        }
    }
}

TEST(Simulation, RefusedFactorLeavesTrajectoriesAsTheyWere) {
    struct Case {
        std::string name;
        bool teen;
        int q, l;
        double omegaScale;  // 0: a zero coefficient matrix
        double level1Scale; // -1: a level-1 matrix that is not positive semi-definite
        std::int16_t status;
    };
    const Case cases[] = {
        {"zero whole-age omega", false, 6, 2, 0, 1, 6},
        {"zero adolescent omega", true, 3, 1, 0, 1, 3},
        {"negative whole-age level 1", false, 6, 2, 1, -1, -2},
        {"negative adolescent level 1", true, 3, 1, 1, -1, -2},
        {"wrong coefficient count", false, 3, 2, 1, 1, -1},
        {"wrong level-1 count", true, 3, 2, 1, 1, -1},
    };
    for (const auto& k : cases) {
        double omega[22], level1[4];
        (k.teen ? ParamsHtGirlTeen : ParamsHtGirlFull)(omega, level1);
        for (double& v : omega)
            v *= k.omegaScale;
        level1[1] *= k.level1Scale;
        const float ages[] = {0, 13.0f, 15.0f};
        std::vector<float> z(2 * 10, 7.0f);
        std::int16_t status = 99;
        platform::Uniform uniform;
        if (k.teen)
            SimulateTeen(omega, level1, ages, z.data(), 2, k.q, k.l, 10, status, GirlKnot, uniform);
        else
            SimulateFull(omega, level1, ages, z.data(), 2, k.q, k.l, 10, status, FullCentre, GirlKnot,
                         uniform);
        EXPECT_EQ(status, k.status) << k.name;
        EXPECT_EQ(z, std::vector<float>(20, 7.0f)) << k.name;
    }
}

// The sample moments of the simulated scores against the model's covariances. The mean is known to be 0,
// so with Sigma the model covariance the estimates and their standard errors are:
//   mean of z_a             SE sqrt(S_aa / R)
//   mean of z_a z_b         SE sqrt((S_ab^2 + S_aa S_bb) / R)
//   mean of (z_a - z_b)^2   SE sqrt(2 / R) (S_aa + S_bb - 2 S_ab), which shows the level-1 part directly.
// Every check allows 4.5 standard errors.
TEST(Simulation, MomentsAgreeWithTheModelCovariances) {
    struct Case {
        std::string name;
        Model model;
        std::vector<float> ages;
        int R;
    };
    const Case cases[] = {
        {"boys height", {false, ParamsHtBoyFull, BoyKnot}, {0.5f, 2.0f, 10.0f, 16.5f}, SimReplicates},
        {"girls weight", {false, ParamsWtGirlFull, GirlKnot}, {1.0f, 9.0f, 14.0f, 14.2f}, SimReplicates},
        {"boys weight, one age twice",
         {false, ParamsWtBoyFull, BoyKnot},
         {10.0f, 10.0f, 10.5f, 17.0f},
         40000},
        {"girls height", {false, ParamsHtGirlFull, GirlKnot}, {0.3f, 0.6f, 4.0f, 15.0f}, 40000},
        {"adolescent boys height",
         {true, ParamsHtBoyTeen, BoyKnot},
         {13.8f, 15.0f, 16.5f, 17.9f},
         SimReplicates},
        {"adolescent girls weight, one age twice",
         {true, ParamsWtGirlTeen, GirlKnot},
         {11.8f, 12.0f, 15.3f, 15.3f},
         40000},
    };
    constexpr double Bound = 4.5;
    for (const auto& k : cases) {
        platform::Uniform uniform;
        const Trajectories run = Simulate(k.model, k.ages, k.R, uniform);
        ASSERT_EQ(run.status, 0) << k.name;
        double omega[22], level1[4];
        k.model.params(omega, level1);
        const int n = static_cast<int>(k.ages.size());
        auto sigma = [&](int a, int b) {
            const float ta = k.ages[a], tb = k.ages[b];
            if (a == b)
                return k.model.teen ? VarZTeen(omega, level1, k.model.c, ta)
                                    : VarZFull(omega, level1, FullCentre, k.model.c, ta);
            return k.model.teen ? CovTeen(omega, ta, tb, k.model.c)
                                : CovFull(omega, ta, tb, FullCentre, k.model.c);
        };
        auto z = [&](int i, int a) { return static_cast<double>(run.z[static_cast<size_t>(i) * n + a]); };
        const double R = k.R;
        for (int a = 0; a < n; ++a) {
            double mean = 0;
            for (int i = 0; i < k.R; ++i)
                mean += z(i, a);
            EXPECT_NEAR(mean / R, 0.0, Bound * std::sqrt(sigma(a, a) / R)) << k.name << " mean " << a;
            for (int b = a; b < n; ++b) {
                double product = 0, difference = 0;
                for (int i = 0; i < k.R; ++i) {
                    product += z(i, a) * z(i, b);
                    difference += (z(i, a) - z(i, b)) * (z(i, a) - z(i, b));
                }
                const double sab = sigma(a, b), saa = sigma(a, a), sbb = sigma(b, b);
                EXPECT_NEAR(product / R, sab, Bound * std::sqrt((sab * sab + saa * sbb) / R))
                    << k.name << " covariance " << a << "," << b;
                if (b > a) {
                    const double sd = saa + sbb - 2 * sab;
                    EXPECT_NEAR(difference / R, sd, Bound * std::sqrt(2 / R) * sd)
                        << k.name << " difference " << a << "," << b;
                }
            }
        }
    }
}

// A norm's simulation reads the deviates drawn once and sets the generator where drawing them would leave
// it; a longer one (more than 14000 deviates) draws them. Both against NormalDeviate by hand: the
// trajectories of the shared replicates agree bit for bit, and the generator's next draws are those after
// R (q + l n) deviates from the seed.
TEST(Simulation, StoredDeviatesAgreeWithDrawingThem) {
    for (const Model& m : {Model{false, ParamsHtGirlFull, GirlKnot}, Model{true, ParamsWtBoyTeen, BoyKnot}}) {
        const int q = m.teen ? 3 : 6, l = m.teen ? 1 : 2;
        const std::vector<float> allAges = m.teen ? std::vector<float>{14.0f, 15.1f, 16.4f, 17.9f}
                                                  : std::vector<float>{0.4f, 3.3f, 8.8f, 15.9f};
        for (int n = 1; n <= 4; ++n) {
            const std::vector<float> ages(allAges.begin(), allAges.begin() + n);
            // The longest run the stream serves whole is 14000 deviates; R + 1 replicates exceed it.
            const int longest = 14000 / (q + l * n);
            platform::Uniform drawn;
            const Trajectories reference = Simulate(m, ages, longest + 1, drawn);
            for (int R : {1, 3, 999, SimReplicates, longest, longest + 1}) {
                SCOPED_TRACE(testing::Message()
                             << (m.teen ? "adolescent" : "whole-age") << " n " << n << " R " << R);
                platform::Uniform uniform;
                uniform.Reseed(12345);
                const Trajectories run = Simulate(m, ages, R, uniform);
                ASSERT_EQ(run.status, 0);
                ASSERT_EQ(std::memcmp(run.z.data(), reference.z.data(), run.z.size() * sizeof(float)), 0);
                platform::Uniform replay;
                replay.Reseed(SimSeed);
                DeviateCache cache;
                for (long d = 0; d < static_cast<long>(R) * (q + l * n); ++d)
                    NormalDeviate(replay, cache);
                EXPECT_EQ(uniform.Draws(), replay.Draws());
                for (int i = 0; i < 5; ++i)
                    ASSERT_EQ(uniform.NextSingle(), replay.NextSingle()) << i;
            }
        }
    }
}

} // namespace
