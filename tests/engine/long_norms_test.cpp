/*
 * Tests the two longitudinal norm drivers, whole-age and adolescent, against results worked out by
 * other means. RunLong runs a driver on a new random generator with sentinel values in the
 * outcome, so a field the driver does not write shows up. TableOf picks the model parameters that
 * ExpectedZc feeds to the matrix formula for Zc, and Trajectories repeats the simulation so that
 * Standardised can score slopes and curvatures for Zv and Za. Those two comparisons need both
 * generators to start in the same state. Further tests cover repeatability, refused arguments and
 * ages that leave no spread.
 */
#include "engine/long_norms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/bases.h"
#include "engine/covariance.h"
#include "engine/estimates.h"
#include "engine/matrix_formula_helper.h"
#include "engine/simulation.h"
#include "platform/dialogs.h"
#include "platform/uniform.h"

namespace {

using engine::MissingValue;
constexpr float M = MissingValue;
const std::string DependentMsg = "Predictors may be linearly dependent.";

struct Occasion {
    float age;
    float z;
};

engine::NormSelectionTable Selection(const std::vector<Occasion>& occ, engine::NormKind kind) {
    engine::NormRequest r;
    for (size_t i = 0; i < occ.size(); ++i) {
        r.NormSelection[i][engine::SelAge] = occ[i].age;
        // The SD score goes into the column of its measurement; a kind the norm refuses gets the height's.
        r.NormSelection[i][kind == engine::NormKindWeight ? engine::SelZWeight : engine::SelZHeight] = occ[i].z;
    }
    return r.NormSelection;
}

// What one driver call leaves behind. stopRun starts at 7, a value no test expects, so the 0 or 1
// checked later must have come from the driver.
struct Outcome {
    engine::NormResult result;
    std::int16_t stopRun = 7;
    std::vector<std::string> warnings;
};

Outcome RunLong(bool teen, const std::vector<Occasion>& occ, engine::NormKind kind, engine::Gender gender) {
    Outcome o;
    // Sentinels: the tests expect status 0 or 1 and NormP entries 1 to 3 to become M, while entry
    // 0 has to keep its 5 to show that the driver leaves it alone.
    o.result.NormStatus = 42;
    o.result.NormP = {5, 5, 5, 5};
    // A new generator for each call gives every run the same starting state, which
    // RepeatedRunsAreIdentical and the comparison with Trajectories both need.
    platform::Uniform uniform;
    platform::ScriptedDialogs dialogs;
    const int n = static_cast<int>(occ.size());
    if (teen)
        engine::LongNormsTeen(n, kind, Selection(occ, kind), gender, o.result, o.stopRun, uniform, dialogs);
    else
        engine::LongNormsFull(n, kind, Selection(occ, kind), gender, o.result, o.stopRun, uniform, dialogs);
    o.warnings = dialogs.Warnings();
    return o;
}

// Zc by the matrix formula, from the model's own variance and covariance routines.
double ExpectedZc(const std::vector<Occasion>& occ, const std::function<double(float)>& var,
                  const std::function<double(float, float)>& cov) {
    // The last occasion is the response and the ones before it are the predictors, so with three
    // occasions the score at the third age is judged given the first two.
    return enginetest::ConditionalZ(
        static_cast<int>(occ.size()), [&](int i) { return var(occ[i].age); },
        [&](int i, int j) { return cov(occ[i].age, occ[j].age); }, [&](int i) { return occ[i].z; });
}

struct Model {
    bool teen;
    engine::Gender gender;
    engine::NormKind kind;
    std::int16_t c, s;
    double omega[22];
    double level1[4];
};

Model TableOf(bool teen, engine::Gender gender, engine::NormKind kind) {
    Model m{teen, gender, kind, 0, 0, {}, {}};
    const bool boy = gender == engine::GenderMale, ht = kind == engine::NormKindHeight;
    if (teen) {
        // s stays 0 here, since the adolescent routines called in this file take no such argument;
        // the whole-age ones take both c and s.
        m.c = boy ? 16 : 14;
        (boy ? (ht ? engine::ParamsHtBoyTeen : engine::ParamsWtBoyTeen)
             : (ht ? engine::ParamsHtGirlTeen : engine::ParamsWtGirlTeen))(m.omega, m.level1);
    } else {
        m.c = 10;
        m.s = boy ? 16 : 14;
        (boy ? (ht ? engine::ParamsHtBoyFull : engine::ParamsWtBoyFull)
             : (ht ? engine::ParamsHtGirlFull : engine::ParamsWtGirlFull))(m.omega, m.level1);
    }
    return m;
}

double ExpectedZc(const Model& m, const std::vector<Occasion>& occ) {
    if (m.teen)
        return ExpectedZc(
            occ, [&](float t) { return engine::VarZTeen(m.omega, m.level1, m.c, t); },
            [&](float a, float b) { return engine::CovTeen(m.omega, a, b, m.c); });
    return ExpectedZc(
        occ, [&](float t) { return engine::VarZFull(m.omega, m.level1, m.c, m.s, t); },
        [&](float a, float b) { return engine::CovFull(m.omega, a, b, m.c, m.s); });
}

// The simulated trajectories at the request's ages, drawn as the driver draws them.
std::vector<float> Trajectories(const Model& m, const std::vector<Occasion>& occ) {
    const int n = static_cast<int>(occ.size());
    // The ages start at element 1, and element 0 stays 0. traj holds one row of n scores per
    // replicate: with n = 3, replicate 2 starts at element 6, the layout Standardised steps
    // through.
    std::vector<float> ages(n + 1), traj(static_cast<size_t>(engine::SimReplicates) * n, 0.0f);
    for (int k = 0; k < n; ++k)
        ages[k + 1] = occ[k].age;
    platform::Uniform uniform;
    std::int16_t status = 0;
    if (m.teen)
        engine::SimulateTeen(m.omega, m.level1, ages.data(), traj.data(), n, 3, 1, 1000, status, m.c,
                             uniform);
    else
        engine::SimulateFull(m.omega, m.level1, ages.data(), traj.data(), n, 6, 2, 1000, status, m.c, m.s,
                             uniform);
    return traj;
}

// (child's value - mean) / sd of a statistic of the trajectories, sd with divisor 999.
double Standardised(const std::vector<float>& traj, int n, const std::function<double(const float*)>& stat,
                    double child) {
    long double sum = 0, sumSq = 0;
    for (int i = 0; i < engine::SimReplicates; ++i) {
        const long double v = stat(&traj[static_cast<size_t>(i) * n]);
        sum += v;
        sumSq += v * v;
    }
    // The divisors 1000 and 999 are fixed numbers while the loop runs to SimReplicates, so a
    // change of that constant needs a change here. sumSq - sum * mean is the sum of squared
    // deviations; long double limits the digits lost in the subtraction.
    const long double mean = sum / 1000, sd = std::sqrt((sumSq - sum * mean) / 999);
    return static_cast<double>((child - mean) / sd);
}

struct LongCase {
    const char* name;
    bool teen;
    engine::Gender gender;
    engine::NormKind kind;
    std::vector<Occasion> occ;
    std::int16_t status;
};

const std::vector<LongCase>& Cases() {
    const engine::Gender boy = engine::GenderMale, girl = engine::GenderFemale;
    const engine::NormKind ht = engine::NormKindHeight, wt = engine::NormKindWeight;
    // Each pairing of sex and kind appears with both models. Status 0 is expected just for the
    // requests with four occasions; two or three give 1.
    static const std::vector<LongCase> cases = {
        {"boy height, two", false, boy, ht, {{3.0f, 0.4f}, {4.5f, 1.1f}}, 1},
        {"girl weight, two", false, girl, wt, {{0.5f, -1.2f}, {1.25f, -0.6f}}, 1},
        {"boy weight, three", false, boy, wt, {{6.0f, 0.2f}, {7.0f, -0.3f}, {9.5f, 0.1f}}, 1},
        {"girl height, three", false, girl, ht, {{11.0f, 1.3f}, {12.0f, 1.0f}, {13.5f, 1.6f}}, 1},
        {"boy height, four", false, boy, ht, {{2.0f, 0.0f}, {4.0f, 0.5f}, {7.0f, 0.9f}, {17.5f, 1.2f}}, 0},
        {"girl weight, four", false, girl, wt, {{0.3f, 2.0f}, {0.9f, 1.4f}, {3.0f, 1.0f}, {8.0f, 0.6f}}, 0},
        {"boy adolescent height", true, boy, ht, {{14.0f, -0.5f}, {15.2f, -0.9f}, {16.8f, -1.6f}}, 1},
        {"boy adolescent weight",
         true,
         boy,
         wt,
         {{13.8f, 0.7f}, {15.0f, 0.9f}, {16.0f, 0.8f}, {18.2f, 1.5f}},
         0},
        {"girl adolescent height", true, girl, ht, {{11.8f, 0.3f}, {15.9f, -0.2f}}, 1},
        {"girl adolescent weight",
         true,
         girl,
         wt,
         {{12.0f, -1.0f}, {13.0f, -0.4f}, {14.0f, 0.2f}, {16.0f, 0.3f}},
         0},
    };
    return cases;
}

TEST(LongNorms, ScoresStatusAndAgreementWithIndependentComputations) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.occ.size());
        const Outcome o = RunLong(c.teen, c.occ, c.kind, c.gender);
        EXPECT_EQ(o.stopRun, 0);
        EXPECT_TRUE(o.warnings.empty());
        EXPECT_EQ(o.result.NormStatus, c.status);
        // The driver blanks the percentiles; they are derived from the scores in a later step.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(o.result.NormP[i], M);
        EXPECT_EQ(o.result.NormP[0], 5.0f);

        const Model m = TableOf(c.teen, c.gender, c.kind);
        EXPECT_NEAR(o.result.NormZ[1], ExpectedZc(m, c.occ), 2e-6);

        // Zv: the least-squares slope over the ages, in closed form.
        const auto traj = Trajectories(m, c.occ);
        // For the first case, ages 3 and 4.5 with scores 0.4 and 1.1 give sxy = 0.525 and sxx =
        // 1.125, a slope of 0.4667 per year. The ages must not all be equal, or sxx is 0.
        auto slope = [&](const float* z) {
            double mt = 0, mz = 0;
            for (int k = 0; k < n; ++k) {
                mt += c.occ[k].age;
                mz += z[k];
            }
            mt /= n;
            mz /= n;
            double sxy = 0, sxx = 0;
            for (int k = 0; k < n; ++k) {
                sxy += (c.occ[k].age - mt) * (z[k] - mz);
                sxx += (c.occ[k].age - mt) * (c.occ[k].age - mt);
            }
            return sxy / sxx;
        };
        std::vector<float> child;
        for (const auto& e : c.occ)
            child.push_back(e.z);
        EXPECT_NEAR(o.result.NormZ[2], Standardised(traj, n, slope, slope(child.data())), 2e-6);

        if (n == 2) {
            EXPECT_EQ(o.result.NormZ[3], M);
            // Two points: the slope is the difference quotient.
            auto quotient = [&](const float* z) {
                // For the same case 0.7 / 1.5 gives 0.4667 again, so this also checks the test's
                // own closed form. The casts keep the subtractions in double.
                return (static_cast<double>(z[1]) - z[0]) /
                       (static_cast<double>(c.occ[1].age) - c.occ[0].age);
            };
            EXPECT_NEAR(o.result.NormZ[2], Standardised(traj, n, quotient, quotient(child.data())), 2e-6);
        } else if (n == 3) {
            // Three points: the coefficient of age squared is the second divided difference.
            auto curvature = [&](const float* z) {
                // With ages 11, 12 and 13.5 and scores 1.3, 1.0 and 1.6 the two slopes are -0.3
                // and 0.4, and their difference over 2.5 years gives 0.28.
                const double t1 = c.occ[0].age, t2 = c.occ[1].age, t3 = c.occ[2].age;
                return ((z[2] - z[1]) / (t3 - t2) - (z[1] - z[0]) / (t2 - t1)) / (t3 - t1);
            };
            EXPECT_NEAR(o.result.NormZ[3], Standardised(traj, n, curvature, curvature(child.data())), 2e-6);
        } else {
            // A parabola does not in general pass through four points, so the divided difference
            // does not apply; the test settles for a finite value.
            EXPECT_NE(o.result.NormZ[3], M);
            EXPECT_TRUE(std::isfinite(o.result.NormZ[3]));
        }
    }
}

TEST(LongNorms, RepeatedRunsAreIdentical) {
    for (const auto& c : Cases()) {
        const Outcome a = RunLong(c.teen, c.occ, c.kind, c.gender);
        const Outcome b = RunLong(c.teen, c.occ, c.kind, c.gender);
        // memcmp demands the same bits, which is stricter than == in telling 0 from -0, and it
        // would accept two NaNs with equal bits.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(std::memcmp(&a.result.NormZ[i], &b.result.NormZ[i], sizeof(float)), 0)
                << c.name << " " << i;
    }
}

TEST(LongNorms, AdolescentModelUsesItsOwnCentre) {
    // The same ages by the whole-age model give another Zc: the adolescent driver is not the whole-age one.
    const std::vector<Occasion> occ = {{14.0f, -0.5f}, {16.8f, -1.6f}};
    const Outcome teen = RunLong(true, occ, engine::NormKindHeight, engine::GenderMale);
    const Outcome full = RunLong(false, occ, engine::NormKindHeight, engine::GenderMale);
    Model girlCentre = TableOf(true, engine::GenderMale, engine::NormKindHeight);
    // Boy parameters with the girls' value 14 in place of 16: the driver has to land within 1e-5
    // of the right model and more than 1e-3 from this one, a hundredfold margin.
    girlCentre.c = 14;
    EXPECT_NEAR(teen.result.NormZ[1],
                ExpectedZc(TableOf(true, engine::GenderMale, engine::NormKindHeight), occ), 1e-5);
    EXPECT_GT(std::fabs(teen.result.NormZ[1] - ExpectedZc(girlCentre, occ)), 1e-3);
    EXPECT_GT(std::fabs(teen.result.NormZ[1] - full.result.NormZ[1]), 1e-3);
}

TEST(LongNorms, OutOfRangeArgumentsStopTheRunAndComputeNothing) {
    struct Bad {
        const char* name;
        engine::Gender gender;
        engine::NormKind kind;
        std::vector<Occasion> occ;
    };
    const std::vector<Occasion> two = {{3.0f, 0.4f}, {4.5f, 1.1f}};
    const std::vector<Bad> cases = {
        {"no gender", engine::GenderNone, engine::NormKindHeight, two},
        {"gender 3", 3, engine::NormKindWeight, two},
        {"kind 7", engine::GenderMale, engine::NormKindWeightOnHeight, two},
        {"kind 0", engine::GenderFemale, engine::NormKindNone, two},
        {"one occasion", engine::GenderMale, engine::NormKindHeight, {{3.0f, 0.4f}}},
    };
    for (const auto& c : cases)
        for (bool teen : {false, true}) {
            // Both drivers must refuse alike: stopRun goes from 7 to 1 without a warning, and the
            // three scores come back as M.
            const Outcome o = RunLong(teen, c.occ, c.kind, c.gender);
            EXPECT_EQ(o.stopRun, 1) << c.name;
            EXPECT_TRUE(o.warnings.empty()) << c.name;
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(o.result.NormZ[i], M) << c.name;
        }
}

TEST(LongNorms, ZeroSimulatedSpreadReportsLinearDependence) {
    // Equal ages make every simulated slope 0; Zc is still computed and kept.
    const std::vector<Occasion> same = {{5.0f, 0.2f}, {5.0f, 0.6f}};
    // stopRun 1 comes with a warning here, which sets this stop apart from a refused argument. Zc
    // needs no simulated spread, so it is present despite the stop.
    const Outcome a = RunLong(false, same, engine::NormKindHeight, engine::GenderMale);
    EXPECT_EQ(a.stopRun, 1);
    EXPECT_EQ(a.warnings, std::vector<std::string>{DependentMsg});
    EXPECT_NEAR(a.result.NormZ[1], ExpectedZc(TableOf(false, 1, 3), same), 1e-5);
    EXPECT_EQ(a.result.NormZ[2], M);
    // Two distinct ages among three: the slope varies, the curvature cannot; Zv is kept.
    const std::vector<Occasion> two = {{5.0f, 0.2f}, {5.0f, 0.6f}, {6.0f, 0.1f}};
    // A line can still be fitted through ages 5 and 6, but a parabola needs a third distinct age,
    // so Za alone is M.
    const Outcome b = RunLong(false, two, engine::NormKindWeight, engine::GenderFemale);
    EXPECT_EQ(b.stopRun, 1);
    EXPECT_EQ(b.warnings, std::vector<std::string>{DependentMsg});
    EXPECT_NE(b.result.NormZ[1], M);
    EXPECT_NE(b.result.NormZ[2], M);
    EXPECT_EQ(b.result.NormZ[3], M);
}

} // namespace
