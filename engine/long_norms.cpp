#include "engine/long_norms.h"

#include <cmath>

#include "engine/bases.h"
#include "engine/cond_moments.h"
#include "engine/covariance.h"
#include "engine/estimates.h"
#include "engine/packed_matrix.h"
#include "engine/simulation.h"
#include "platform/dialogs.h"
#include "platform/vector_state.h"

namespace engine {

namespace {

constexpr int MaxOccasions = NormSlots;

void ClearResult(NormResult& result) {
    for (int i = 1; i <= 3; ++i) {
        result.NormZ[static_cast<size_t>(i)] = MissingValue;
        result.NormP[static_cast<size_t>(i)] = MissingValue;
    }
}

bool KnownGender(Gender gender) {
    return gender == GenderMale || gender == GenderFemale;
}

// The conditional mean and variance of score n given scores 1..n-1 (n from 2 to 4), from variances
// v[1..n] and covariances cov[j][k], j > k. Variances and covariances go from the latest back.
void Moments(int n, const float* x, const double* v, const double (*cov)[MaxOccasions + 1],
             std::int16_t& stopRun, double& mean, double& variance) {
    switch (n) {
    case 2:
        CondMoments1(x, v[2], v[1], cov[2][1], stopRun, mean, variance);
        break;
    case 3:
        CondMoments2(x, v[3], v[2], v[1], cov[3][2], cov[3][1], cov[2][1], stopRun, mean, variance);
        break;
    default:
        CondMoments3(x, v[4], v[3], v[2], v[1], cov[4][3], cov[4][2], cov[4][1], cov[3][2], cov[3][1],
                     cov[2][1], stopRun, mean, variance);
        break;
    }
}

// One univariate estimate table with its routines.
struct Univariate {
    bool teen = false;
    std::int16_t c = 0;
    std::int16_t s = 0;
    double omega[FullOmegaSize + 1] = {};
    double level1[FullLevel1Size + 1] = {};

    double Var(float t) const {
        return teen ? VarZTeen(omega, level1, c, t) : VarZFull(omega, level1, c, s, t);
    }
    double Cov(float t1, float t2) const {
        return teen ? CovTeen(omega, t1, t2, c) : CovFull(omega, t1, t2, c, s);
    }
    void Simulate(const float* t, float* trajectories, int n, std::int16_t& status,
                  platform::Uniform& uniform) const {
        if (teen)
            SimulateTeen(omega, level1, t, trajectories, n, TeenCoefficients, 1, NormReplicates, status, c,
                         uniform);
        else
            SimulateFull(omega, level1, t, trajectories, n, FullCoefficients, 2, NormReplicates, status, c, s,
                         uniform);
    }
};

Univariate UnivariateTable(bool teen, Gender gender, NormKind kind) {
    Univariate m;
    m.teen = teen;
    const bool boy = gender == GenderMale, height = kind == NormKindHeight;
    if (teen) {
        m.c = boy ? BoyKnot : GirlKnot;
        auto params = boy ? (height ? ParamsHtBoyTeen : ParamsWtBoyTeen)
                          : (height ? ParamsHtGirlTeen : ParamsWtGirlTeen);
        params(m.omega, m.level1);
    } else {
        m.c = FullCentre;
        m.s = boy ? BoyKnot : GirlKnot;
        auto params = boy ? (height ? ParamsHtBoyFull : ParamsWtBoyFull)
                          : (height ? ParamsHtGirlFull : ParamsWtGirlFull);
        params(m.omega, m.level1);
    }
    return m;
}

// The mean and the standard deviation (divisor R - 1) of one coefficient over the simulated trajectories,
// and the child's own coefficient. Returns false when the standard deviation is exactly 0.
// X holds n cases of k columns, the ages in the first k - 1; the response is each trajectory in turn, then
// z. The ages are the same in every regression, so their part of the work is done once, and the
// trajectories' regressions are fitted side by side (bit for bit LinRegress, one regression after another).
bool StandardisedCoefficient(float* X, int k, int n, int coefficient, const float* trajectories,
                             const float* z, std::int16_t& status, float& score) {
    RegressionDesign design;
    PrepareRegression(X, k, n, design);
    double values[NormReplicates];
    FitPreparedCoefficients(design, trajectories, n, NormReplicates, coefficient, 0.0, values, status);
    double sum = 0.0, sumSquares = 0.0;
    for (int i = 0; i < NormReplicates; ++i) {
        sum += values[i];
        sumSquares += values[i] * values[i];
    }
    // Equal coefficients can leave a variance a rounding below 0; its spread is 0, not a NaN score.
    const double var = (sumSquares - sum * sum / NormReplicates) / (NormReplicates - 1);
    const double sd = var > 0.0 ? std::sqrt(var) : 0.0;
    if (sd == 0.0)
        return false;
    // The child's fit starts from the b the last trajectory's fit left.
    double b[LinRegressMaxColumns] = {};
    b[coefficient] = values[NormReplicates - 1];
    float residuals[MaxOccasions] = {};
    for (int c = 0; c < n; ++c)
        X[c * k + k - 1] = z[c + 1];
    FitPrepared(design, X, b, residuals, status);
    score = static_cast<float>((b[coefficient] - sum / NormReplicates) / sd);
    return true;
}

void LongNorms(bool teen, int n, NormKind kind, const NormSelectionTable& selection, Gender gender,
               NormResult& result, std::int16_t& stopRun, platform::Uniform& uniform,
               platform::Dialogs& dialogs) {
    platform::ClearUpperVectorState();
    std::int16_t& status = result.NormStatus;
    status = 0;
    stopRun = 0;
    ClearResult(result);
    if (!KnownGender(gender) || (kind != NormKindHeight && kind != NormKindWeight) || n < 2 ||
        n > MaxOccasions) {
        stopRun = 1;
        return;
    }
    const Univariate model = UnivariateTable(teen, gender, kind);

    float t[MaxOccasions + 1] = {};
    float z[MaxOccasions + 1] = {};
    for (int k = 1; k <= n; ++k) {
        t[k] = selection[static_cast<size_t>(k - 1)][SelAge];
        z[k] = selection[static_cast<size_t>(k - 1)][static_cast<size_t>(kind)];
    }
    float trajectories[NormReplicates * MaxOccasions] = {};
    model.Simulate(t, trajectories, n, status, uniform);

    // Zc does not depend on the simulation.
    double v[MaxOccasions + 1] = {};
    double cov[MaxOccasions + 1][MaxOccasions + 1] = {};
    for (int k = n; k >= 1; --k)
        v[k] = model.Var(t[k]);
    for (int j = n; j >= 2; --j)
        for (int k = j - 1; k >= 1; --k)
            cov[j][k] = model.Cov(t[j], t[k]);
    double mean = 0.0, variance = 0.0;
    Moments(n, &z[1], v, cov, stopRun, mean, variance);
    if (stopRun == 1)
        return;
    result.NormZ[1] = static_cast<float>((z[n] - mean) / std::sqrt(variance));

    // Zv: slope of SD score on age; Za: coefficient of age squared. Ages are used as they are.
    float line[MaxOccasions * 2] = {};
    float parabola[MaxOccasions * 3] = {};
    for (int k = 0; k < n; ++k) {
        line[k * 2] = t[k + 1];
        parabola[k * 3] = t[k + 1];
        parabola[k * 3 + 1] = static_cast<float>(static_cast<double>(t[k + 1]) * t[k + 1]);
    }
    if (!StandardisedCoefficient(line, 2, n, 1, trajectories, z, status, result.NormZ[2]) ||
        (n >= 3 && !StandardisedCoefficient(parabola, 3, n, 2, trajectories, z, status, result.NormZ[3]))) {
        dialogs.Warn("Predictors may be linearly dependent.");
        stopRun = 1;
    }
}

// The bivariate estimate table of weight and height together, weight's coefficients first.
struct Bivariate {
    bool teen = false;
    std::int16_t c = 0;
    std::int16_t s = 0;
    double omega[HWFullOmegaSize + 1] = {};
    double level1Wt[FullLevel1Size + 1] = {};
    double level1Ht[FullLevel1Size + 1] = {};

    double Var(bool weight, float t) const {
        if (teen)
            return weight ? VarZTeenWt(omega, level1Wt, c, t) : VarZTeenHt(omega, level1Ht, c, t);
        return weight ? VarZFullWt(omega, level1Wt, c, s, t) : VarZFullHt(omega, level1Ht, c, s, t);
    }
    // The first score has the higher index: with heights first, a mixed pair is (weight, height).
    double Cov(bool weight1, float t1, bool weight2, float t2) const {
        if (weight1 && weight2)
            return teen ? CovTeenBlock1(omega, t1, t2, c) : CovFullBlock1(omega, t1, t2, c, s);
        if (!weight1 && !weight2)
            return teen ? CovTeenBlock2(omega, t1, t2, c) : CovFullBlock2(omega, t1, t2, c, s);
        const float tW = weight1 ? t1 : t2, tH = weight1 ? t2 : t1;
        return teen ? CovTeenCross(omega, tW, tH, c) : CovFullCross(omega, tW, tH, c, s);
    }
};

void CondZWtHt(bool teen, int n, int P, const NormSelectionTable& selection, Gender gender,
               NormResult& result, std::int16_t& stopRun) {
    platform::ClearUpperVectorState();
    stopRun = 0;
    ClearResult(result);
    if (!KnownGender(gender) || n < 1 || n > NormSlots) {
        stopRun = 1;
        return;
    }
    Bivariate model;
    model.teen = teen;
    const bool boy = gender == GenderMale;
    if (teen) {
        model.c = boy ? BoyKnot : GirlKnot;
        (boy ? ParamsHWBoyTeen : ParamsHWGirlTeen)(model.omega, model.level1Wt, model.level1Ht);
    } else {
        model.c = FullCentre;
        model.s = boy ? BoyKnot : GirlKnot;
        (boy ? ParamsHWBoyFull : ParamsHWGirlFull)(model.omega, model.level1Wt, model.level1Ht);
    }

    // Heights in slot order, then weights in slot order: the response, the last slot's weight, comes last.
    float y[2 * NormSlots + 1] = {};
    float a[2 * NormSlots + 1] = {};
    bool weight[2 * NormSlots + 1] = {};
    int count = 0;
    for (int column : {SelZHeight, SelZWeight})
        for (int i = 0; i < n; ++i) {
            const auto& slot = selection[static_cast<size_t>(i)];
            if (slot[static_cast<size_t>(column)] == MissingValue)
                continue;
            ++count;
            y[count] = slot[static_cast<size_t>(column)];
            a[count] = slot[SelAge];
            weight[count] = column == SelZWeight;
        }
    if (P < 2 || P > MaxOccasions || count != P)
        return;

    double v[MaxOccasions + 1] = {};
    double cov[MaxOccasions + 1][MaxOccasions + 1] = {};
    for (int k = P; k >= 1; --k)
        v[k] = model.Var(weight[k], a[k]);
    for (int j = P; j >= 2; --j)
        for (int k = j - 1; k >= 1; --k)
            cov[j][k] = model.Cov(weight[j], a[j], weight[k], a[k]);
    double mean = 0.0, variance = 0.0;
    Moments(P, &y[1], v, cov, stopRun, mean, variance);
    if (stopRun == 1)
        return;
    result.NormZ[1] = static_cast<float>((y[P] - mean) / std::sqrt(variance));
}

} // namespace

void LongNormsFull(int n, NormKind kind, const NormSelectionTable& selection, Gender gender,
                   NormResult& result, std::int16_t& stopRun, platform::Uniform& uniform,
                   platform::Dialogs& dialogs) {
    LongNorms(false, n, kind, selection, gender, result, stopRun, uniform, dialogs);
}

void LongNormsTeen(int n, NormKind kind, const NormSelectionTable& selection, Gender gender,
                   NormResult& result, std::int16_t& stopRun, platform::Uniform& uniform,
                   platform::Dialogs& dialogs) {
    LongNorms(true, n, kind, selection, gender, result, stopRun, uniform, dialogs);
}

void CondZWtHtFull(int n, int P, const NormSelectionTable& selection, Gender gender, NormResult& result,
                   std::int16_t& stopRun) {
    CondZWtHt(false, n, P, selection, gender, result, stopRun);
}

void CondZWtHtTeen(int n, int P, const NormSelectionTable& selection, Gender gender, NormResult& result,
                   std::int16_t& stopRun) {
    CondZWtHt(true, n, P, selection, gender, result, stopRun);
}

} // namespace engine
