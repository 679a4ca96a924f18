/*
 * Evaluates the covariance between SD scores at two ages as a quadratic form: the basis vector at
 * each age on either side of a block of the packed coefficient matrix. One template, Moment, does
 * the work for both growth models, which plug in their size, basis and level-1 variance as a small
 * struct. The public functions only choose the model, the block offsets and whether a level-1
 * array is passed. Passing one switches Moment from a covariance to a variance at a single age.
 */
#include "engine/covariance.h"

#include "engine/bases.h"
#include "engine/packed.h"

namespace engine {

namespace {

// Whole-age plug-in for Moment: six coefficients, and a level-1 variance that changes with age.
struct FullModel {
    static constexpr int N = FullCoefficients;
    static void Basis(float t, float* f, std::int16_t c, std::int16_t s) { SplineBasis(t, f, c, s); }
    // e1 + u * e2 with u the basis's own single-precision t - c.
    static double Level1(const double* level1, const float* f) {
        // Reads u from the basis vector, so Basis must have filled f first. At t = 12 with centre
        // 10, u is 2 and the variance is e11 + 4 * e12 + 4 * e22.
        const double u = f[2];
        return level1[1] + 2.0 * level1[2] * u + level1[3] * (u * u);
    }
};

// Adolescent plug-in with the same interface: the knot argument is ignored, and the level-1
// variance is the same at all ages.
struct TeenModel {
    static constexpr int N = TeenCoefficients;
    static void Basis(float t, float* f, std::int16_t c, std::int16_t) { QuadBasis(t, f, c); }
    static double Level1(const double* level1, const float*) { return level1[1]; }
};

// The whole family: f(t1)' Omega(row block, column block) f(t2), with the blocks given by the offsets of
// their first coefficient (0 for weight or a univariate table, N for height). With level1 it is the
// variance at t1 of the block's own score: the symmetric form taken as diagonal plus twice the upper
// terms, plus the level-1 variance at t1.
template <class Model>
double Moment(const double* omega, int rowOffset, int colOffset, float t1, float t2, std::int16_t c,
              std::int16_t s, const double* level1 = nullptr) {
    // One element more than N, since the basis vectors are indexed from 1.
    constexpr int N = Model::N;
    float f1[N + 1];
    Model::Basis(t1, f1, c, s);
    // The variance branch uses only t1 and rowOffset; t2 and colOffset play no part in it.
    if (level1 != nullptr) {
        const int o = rowOffset;
        double diagonal = 0.0;
        double upper = 0.0;
        // Only pairs with j > i are visited, and they are doubled at the end: 15 products instead
        // of 30 for six coefficients.
        for (int i = 1; i <= N; ++i) {
            diagonal += f1[i] * omega[PackedIndex(o + i, o + i)] * f1[i];
            for (int j = i + 1; j <= N; ++j)
                upper += f1[i] * omega[PackedIndex(o + i, o + j)] * f1[j];
        }
        return diagonal + 2.0 * upper + Model::Level1(level1, f1);
    }
    float f2[N + 1];
    Model::Basis(t2, f2, c, s);
    // At two different ages the terms (i, j) and (j, i) differ, so the whole N x N block is
    // summed. Within a diagonal block this asks PackedIndex for positions on both sides of the
    // diagonal, so it relies on getting the same element for either order.
    double sum = 0.0;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            sum += f1[i] * omega[PackedIndex(rowOffset + i, colOffset + j)] * f2[j];
    return sum;
}

// Height's coefficients follow weight's, so its offset equals the number of weight coefficients:
// whole-age height starts at 6 + 1 = 7, adolescent height at 3 + 1 = 4.
constexpr int FullHeight = FullCoefficients;
constexpr int TeenHeight = TeenCoefficients;

} // namespace

double CovFull(const double* omega, float t1, float t2, std::int16_t c, std::int16_t s) {
    return Moment<FullModel>(omega, 0, 0, t1, t2, c, s);
}
// The same calculation as CovFull. PackedIndex takes no matrix size, so the leading block of a
// bivariate table is addressed exactly like a univariate table.
double CovFullBlock1(const double* omega, float t1, float t2, std::int16_t c, std::int16_t s) {
    return Moment<FullModel>(omega, 0, 0, t1, t2, c, s);
}
double CovFullBlock2(const double* omega, float t1, float t2, std::int16_t c, std::int16_t s) {
    return Moment<FullModel>(omega, FullHeight, FullHeight, t1, t2, c, s);
}
// The order of the ages matters: rows belong to weight and columns to height, and this block is
// not symmetric, so swapping tW and tH generally gives another value.
double CovFullCross(const double* omega, float tW, float tH, std::int16_t c, std::int16_t s) {
    return Moment<FullModel>(omega, 0, FullHeight, tW, tH, c, s);
}

// The adolescent functions pass 0 for the knot, which TeenModel::Basis ignores.
double CovTeen(const double* omega, float t1, float t2, std::int16_t c) {
    return Moment<TeenModel>(omega, 0, 0, t1, t2, c, 0);
}
double CovTeenBlock1(const double* omega, float t1, float t2, std::int16_t c) {
    return Moment<TeenModel>(omega, 0, 0, t1, t2, c, 0);
}
double CovTeenBlock2(const double* omega, float t1, float t2, std::int16_t c) {
    return Moment<TeenModel>(omega, TeenHeight, TeenHeight, t1, t2, c, 0);
}
double CovTeenCross(const double* omega, float tW, float tH, std::int16_t c) {
    return Moment<TeenModel>(omega, 0, TeenHeight, tW, tH, c, 0);
}

// The age is passed twice to fit Moment's signature; the level-1 array is what selects the
// variance branch.
double VarZFull(const double* omega, const double* level1, std::int16_t c, std::int16_t s, float t) {
    return Moment<FullModel>(omega, 0, 0, t, t, c, s, level1);
}
double VarZFullWt(const double* omega, const double* level1Wt, std::int16_t c, std::int16_t s, float t) {
    return Moment<FullModel>(omega, 0, 0, t, t, c, s, level1Wt);
}
// The offsets move only the position in omega. Height's level-1 array has its own elements 1 to 3,
// so it is passed without any offset.
double VarZFullHt(const double* omega, const double* level1Ht, std::int16_t c, std::int16_t s, float t) {
    return Moment<FullModel>(omega, FullHeight, FullHeight, t, t, c, s, level1Ht);
}
double VarZTeen(const double* omega, const double* level1, std::int16_t c, float t) {
    return Moment<TeenModel>(omega, 0, 0, t, t, c, 0, level1);
}
double VarZTeenWt(const double* omega, const double* level1Wt, std::int16_t c, float t) {
    return Moment<TeenModel>(omega, 0, 0, t, t, c, 0, level1Wt);
}
// Reads coefficients 4 to 6 of omega and adds the single value level1Ht[1].
double VarZTeenHt(const double* omega, const double* level1Ht, std::int16_t c, float t) {
    return Moment<TeenModel>(omega, TeenHeight, TeenHeight, t, t, c, 0, level1Ht);
}

} // namespace engine
