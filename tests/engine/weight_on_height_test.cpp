/*
 * Checks the conditional weight score that CondZWtHtFull and CondZWtHtTeen leave in NormZ[1].
 * RunWh copies slots into a norm request, calls one of the two routines and returns its result
 * with the stop flag. The expected score comes by a second route: TableOf loads the model
 * parameters, and ExpectedZc passes variances and covariances from the engine's own routines to a
 * general formula. The comparison therefore tests how the routines combine these quantities, not
 * the quantities themselves. Further tests work one case by hand, rearrange the same scores, and
 * send requests that give no score.
 */
#include "engine/long_norms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/covariance.h"
#include "engine/estimates.h"
#include "engine/matrix_formula_helper.h"

namespace {

using engine::MissingValue;
// Stands for an absent score in a slot and for an output without a value; it is compared exactly,
// without a tolerance.
constexpr float M = MissingValue;

// One occasion. Either score may be M, and two slots may share an age.
struct Slot {
    float age;
    float zHeight;
    float zWeight;
};

// stopRun starts at 7, which no test expects, so a 0 or 1 found afterwards must have been written
// by the routine.
struct Outcome {
    engine::NormResult result;
    std::int16_t stopRun = 7;
};

// Counts scores, not slots: {5, M, -0.3} and {6, 0.2, 0.1} give 1 + 2 = 3.
int Scores(const std::vector<Slot>& slots) {
    int p = 0;
    for (const auto& s : slots)
        p += (s.zHeight != M) + (s.zWeight != M);
    return p;
}

// A negative P means that the scores are counted from the slots; an explicit P lets a test claim a
// count that is wrong or out of range. The slots are copied without a bounds check, so they must
// fit NormSelection.
Outcome RunWh(bool teen, const std::vector<Slot>& slots, engine::Gender gender, int P = -1) {
    engine::NormRequest r;
    for (size_t i = 0; i < slots.size(); ++i) {
        r.NormSelection[i][engine::SelAge] = slots[i].age;
        r.NormSelection[i][engine::SelZHeight] = slots[i].zHeight;
        r.NormSelection[i][engine::SelZWeight] = slots[i].zWeight;
    }
    Outcome o;
    // Values set beforehand show what the routine touches: NormStatus must still be 42 afterwards,
    // while the 3s in NormZ[1] to NormZ[3] must be replaced.
    o.result.NormStatus = 42;
    o.result.NormZ = {3, 3, 3, 3};
    const int n = static_cast<int>(slots.size());
    if (P < 0)
        P = Scores(slots);
    if (teen)
        engine::CondZWtHtTeen(n, P, r.NormSelection, gender, o.result, o.stopRun);
    else
        engine::CondZWtHtFull(n, P, r.NormSelection, gender, o.result, o.stopRun);
    return o;
}

// Model parameters of one gender and age group; s stays 0 for the teen model, whose routines do
// not take it.
struct Bivariate {
    bool teen;
    std::int16_t c, s;
    double omega[79];
    double wt[4], ht[4];
};

Bivariate TableOf(bool teen, engine::Gender gender) {
    Bivariate m{teen, 0, 0, {}, {}, {}};
    const bool boy = gender == engine::GenderMale;
    if (teen) {
        m.c = boy ? 16 : 14;
        (boy ? engine::ParamsHWBoyTeen : engine::ParamsHWGirlTeen)(m.omega, m.wt, m.ht);
    } else {
        // Here c is the same for both genders and the 16 or 14 goes into s, whereas the teen model
        // carries that number in c.
        m.c = 10;
        m.s = boy ? 16 : 14;
        (boy ? engine::ParamsHWBoyFull : engine::ParamsHWGirlFull)(m.omega, m.wt, m.ht);
    }
    return m;
}

struct Score {
    bool weight;
    float age;
    float z;
};

// Zc by the matrix formula; the scores may come in any order, the response last.
double ExpectedZc(const Bivariate& m, const std::vector<Score>& y) {
    const int p = static_cast<int>(y.size());
    auto cov = [&](const Score& a, const Score& b) -> double {
        if (a.weight && b.weight)
            return m.teen ? engine::CovTeenBlock1(m.omega, a.age, b.age, m.c)
                          : engine::CovFullBlock1(m.omega, a.age, b.age, m.c, m.s);
        if (!a.weight && !b.weight)
            return m.teen ? engine::CovTeenBlock2(m.omega, a.age, b.age, m.c)
                          : engine::CovFullBlock2(m.omega, a.age, b.age, m.c, m.s);
        // The cross routines take the age of the weight first, so a mixed pair is sorted here
        // whichever way round it arrives.
        const Score& w = a.weight ? a : b;
        const Score& h = a.weight ? b : a;
        return m.teen ? engine::CovTeenCross(m.omega, w.age, h.age, m.c)
                      : engine::CovFullCross(m.omega, w.age, h.age, m.c, m.s);
    };
    // The diagonal has routines of its own, which take wt or ht besides omega; the covariance
    // routines are not given these.
    auto var = [&](const Score& a) -> double {
        if (m.teen)
            return a.weight ? engine::VarZTeenWt(m.omega, m.wt, m.c, a.age)
                            : engine::VarZTeenHt(m.omega, m.ht, m.c, a.age);
        return a.weight ? engine::VarZFullWt(m.omega, m.wt, m.c, m.s, a.age)
                        : engine::VarZFullHt(m.omega, m.ht, m.c, m.s, a.age);
    };
    return enginetest::ConditionalZ(
        p, [&](int i) { return var(y[i]); }, [&](int i, int j) { return cov(y[i], y[j]); },
        [&](int i) { return y[i].z; });
}

// The scores repeat the slots by hand, one entry for each value that is not M, so both lists must
// be changed together. The response is the weight of the last slot.
struct WhCase {
    const char* name;
    bool teen;
    engine::Gender gender;
    std::vector<Slot> slots;
    std::vector<Score> scores; // in any order, the response last
};

TEST(CondZWtHt, AgreesWithTheMatrixFormula) {
    const engine::Gender boy = engine::GenderMale, girl = engine::GenderFemale;
    const std::vector<WhCase> cases = {
        {"one slot, weight given its height",
         false,
         boy,
         {{8.0f, 0.4f, 1.1f}},
         {{false, 8.0f, 0.4f}, {true, 8.0f, 1.1f}}},
        {"sequential request",
         false,
         girl,
         {{5.0f, M, -0.3f}, {6.0f, 0.2f, 0.1f}},
         {{true, 5.0f, -0.3f}, {false, 6.0f, 0.2f}, {true, 6.0f, 0.1f}}},
        {"weight before height",
         false,
         boy,
         {{2.0f, M, 0.8f}, {3.0f, -0.5f, M}, {4.0f, M, 0.3f}},
         {{true, 2.0f, 0.8f}, {false, 3.0f, -0.5f}, {true, 4.0f, 0.3f}}},
        {"four scores",
         false,
         girl,
         {{0.5f, 1.0f, M}, {1.0f, M, 0.4f}, {1.5f, 0.7f, M}, {2.0f, M, 0.9f}},
         {{false, 0.5f, 1.0f}, {true, 1.0f, 0.4f}, {false, 1.5f, 0.7f}, {true, 2.0f, 0.9f}}},
        {"adolescent boy",
         true,
         boy,
         {{15.0f, 0.3f, 0.2f}, {17.0f, 0.6f, 0.9f}},
         {{false, 17.0f, 0.6f}, {true, 15.0f, 0.2f}, {false, 15.0f, 0.3f}, {true, 17.0f, 0.9f}}},
        {"adolescent girl",
         true,
         girl,
         {{12.5f, -1.0f, M}, {15.5f, M, -0.4f}},
         {{false, 12.5f, -1.0f}, {true, 15.5f, -0.4f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = RunWh(c.teen, c.slots, c.gender);
        EXPECT_EQ(o.stopRun, 0);
        EXPECT_NEAR(o.result.NormZ[1], ExpectedZc(TableOf(c.teen, c.gender), c.scores), 2e-6);
        EXPECT_EQ(o.result.NormZ[2], M);
        EXPECT_EQ(o.result.NormZ[3], M);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(o.result.NormP[i], M);
        EXPECT_EQ(o.result.NormStatus, 42);
    }
}

TEST(CondZWtHt, OneSlotUsesTheCrossCovarianceWithoutLevelOne) {
    // Weight given the height of the same occasion, worked by hand from the model's routines.
    const Bivariate m = TableOf(false, engine::GenderFemale);
    const float t = 9.0f, h = -0.7f, w = 0.5f;
    const double vH = engine::VarZFullHt(m.omega, m.ht, m.c, m.s, t);
    const double vW = engine::VarZFullWt(m.omega, m.wt, m.c, m.s, t);
    const double cWH = engine::CovFullCross(m.omega, t, t, m.c, m.s);
    // The usual conditional normal score: the mean of w given h is cWH / vH * h, and the variance
    // left is vW - cWH * cWH / vH.
    const double want = (w - cWH / vH * h) / std::sqrt(vW - cWH * cWH / vH);
    EXPECT_NEAR(RunWh(false, {{t, h, w}}, engine::GenderFemale).result.NormZ[1], want, 2e-6);
}

TEST(CondZWtHt, SlotArrangementDoesNotMatter) {
    // The same three scores each time, so P is 3 throughout while the number of slots is 2, 3 and
    // 3.
    const std::vector<std::vector<Slot>> arrangements = {
        {{7.0f, 0.3f, 0.1f}, {8.0f, M, 0.5f}},
        {{7.0f, 0.3f, M}, {7.0f, M, 0.1f}, {8.0f, M, 0.5f}},
        {{7.0f, M, 0.1f}, {7.0f, 0.3f, M}, {8.0f, M, 0.5f}},
    };
    for (bool teen : {false, true}) {
        const float first = RunWh(teen, arrangements[0], engine::GenderMale).result.NormZ[1];
        // Without this check, three missing results would pass as agreement.
        EXPECT_NE(first, M);
        for (const auto& a : arrangements)
            EXPECT_EQ(RunWh(teen, a, engine::GenderMale).result.NormZ[1], first);
    }
}

TEST(CondZWtHt, RequestsThatCannotBeNormed) {
    const std::vector<Slot> two = {{5.0f, 0.1f, M}, {6.0f, M, 0.2f}};
    // A gender other than 1 or 2 stops the Run.
    for (engine::Gender g : {engine::GenderNone, engine::Gender{3}}) {
        // The slots hold two scores, a valid count, so only the gender can be the cause.
        const Outcome o = RunWh(false, two, g);
        EXPECT_EQ(o.stopRun, 1);
        EXPECT_EQ(o.result.NormZ[1], M);
    }
    // A count of scores outside 2 to 4, or one the slots do not hold: Zc -9, the Run goes on.
    const std::vector<Slot> five = {{5.0f, 0.1f, 0.2f}, {6.0f, 0.1f, 0.2f}, {7.0f, M, 0.2f}};
    for (const auto& [slots, P] :
         std::vector<std::pair<std::vector<Slot>, int>>{{five, 5}, {{{5.0f, M, 0.2f}}, 1}, {two, 3}}) {
        // The first list really holds 2 + 2 + 1 = 5 scores, one too many; the second holds 1, one
        // too few; the third holds 2 while 3 are claimed.
        const Outcome o = RunWh(true, slots, engine::GenderFemale, P);
        EXPECT_EQ(o.stopRun, 0) << P;
        EXPECT_EQ(o.result.NormZ[1], M) << P;
    }
}

} // namespace
