/*
 * Computes the normal conditional mean and variance of a response from one to three earlier scores
 * in closed form, without a general matrix inversion. Each routine first rejects unusable
 * variances, converts covariances to correlations, solves for standardised weights, and rescales
 * these to the original units. The variance is varY times the ratio of two determinants: response
 * with predictors over predictors alone. Callers must clear the stop flag beforehand and test it
 * before using the outputs.
 */
#include "engine/cond_moments.h"

#include <cmath>

namespace engine {

namespace {

// A variance that is not above 0 (or not a number) would give a division by zero or the root of a
// negative number below; such a request stops instead.
bool Positive(double v) {
    return v > 0.0;
}

// Both variances must already be above 0; each routine checks this before its first call.
double Corr(double cov, double varA, double varB) {
    return cov / std::sqrt(varA * varB);
}

} // namespace

// With varY = 4, var1 = 1 and covY1 = 1 the correlation is 0.5, so the mean is 0.5 * 2 * x[0] =
// x[0] and the variance is 0.75 * 4 = 3.
void CondMoments1(const float* x, double varY, double var1, double covY1, std::int16_t& stopFlag,
                  double& mean, double& variance) {
    if (!Positive(varY) || !Positive(var1)) {
        stopFlag = 1;
        return;
    }
    const double rY1 = Corr(covY1, varY, var1);
    mean = rY1 * std::sqrt(varY / var1) * x[0];
    const double residual = 1.0 - rY1 * rY1;
    // Written as a negated comparison so that NaN stops as well. The mean has already been
    // assigned here, while the variance is left as the caller had it.
    if (!(residual > 0.0)) {
        stopFlag = 1;
        return;
    }
    variance = residual * varY;
}

// For unit variances with rY1 = 0.5, rY2 = 0.8 and r12 = 0.5, d is 0.75, the weights are about
// 0.133 and 0.733, and the variance is 0.26 / 0.75, about 0.347.
void CondMoments2(const float* x, double varY, double var2, double var1, double covY2, double covY1,
                  double cov12, std::int16_t& stopFlag, double& mean, double& variance) {
    if (!Positive(varY) || !Positive(var1) || !Positive(var2)) {
        stopFlag = 1;
        return;
    }
    const double rY1 = Corr(covY1, varY, var1);
    const double rY2 = Corr(covY2, varY, var2);
    const double r12 = Corr(cov12, var1, var2);
    const double d = 1.0 - r12 * r12;
    // d is 0 when the two predictors are perfectly correlated; their separate weights are then
    // undefined and the divisions below would fail.
    if (d == 0.0) {
        stopFlag = 1;
        return;
    }
    const double b1 = (rY1 - rY2 * r12) / d;
    const double b2 = (rY2 - rY1 * r12) / d;
    // The weights apply to standardised scores; each square root converts one from its predictor's
    // scale to the response's.
    mean = b1 * std::sqrt(varY / var1) * x[0] + b2 * std::sqrt(varY / var2) * x[1];
    const double dFull = 1.0 + 2.0 * r12 * rY1 * rY2 - rY1 * rY1 - rY2 * rY2 - r12 * r12;
    variance = varY * dFull / d;
    if (!(variance > 0.0))
        stopFlag = 1;
}

// If the third predictor is uncorrelated with everything else, b3 is 0 and the formulas reduce to
// those of CondMoments2, which is a handy check after a change.
void CondMoments3(const float* x, double varY, double var3, double var2, double var1, double covY3,
                  double covY2, double covY1, double cov23, double cov13, double cov12,
                  std::int16_t& stopFlag, double& mean, double& variance) {
    if (!Positive(varY) || !Positive(var1) || !Positive(var2) || !Positive(var3)) {
        stopFlag = 1;
        return;
    }
    const double rY1 = Corr(covY1, varY, var1);
    const double rY2 = Corr(covY2, varY, var2);
    const double rY3 = Corr(covY3, varY, var3);
    const double r12 = Corr(cov12, var1, var2);
    const double r13 = Corr(cov13, var1, var3);
    const double r23 = Corr(cov23, var2, var3);
    // Determinant of the predictors' 3 x 3 correlation matrix; 0 means that one predictor is a
    // linear combination of the others.
    const double d = 1.0 + 2.0 * r12 * r13 * r23 - r12 * r12 - r13 * r13 - r23 * r23;
    if (d == 0.0) {
        stopFlag = 1;
        return;
    }
    // Cofactors of the predictors' correlation matrix over its determinant.
    const double b1 = ((1.0 - r23 * r23) * rY1 + (r13 * r23 - r12) * rY2 + (r12 * r23 - r13) * rY3) / d;
    const double b2 = ((r13 * r23 - r12) * rY1 + (1.0 - r13 * r13) * rY2 + (r12 * r13 - r23) * rY3) / d;
    const double b3 = ((r12 * r23 - r13) * rY1 + (r12 * r13 - r23) * rY2 + (1.0 - r12 * r12) * rY3) / d;
    mean = b1 * std::sqrt(varY / var1) * x[0] + b2 * std::sqrt(varY / var2) * x[1] +
           b3 * std::sqrt(varY / var3) * x[2];
    // Determinant of the 4 x 4 correlation matrix of response and predictors, term by term: the pairs,
    // the triangles, the disjoint pairs of pairs and the four-cycles.
    const double pairs = rY1 * rY1 + rY2 * rY2 + rY3 * rY3 + r12 * r12 + r13 * r13 + r23 * r23;
    const double triangles = rY1 * r12 * rY2 + rY1 * r13 * rY3 + rY2 * r23 * rY3 + r12 * r23 * r13;
    const double disjoint = rY1 * rY1 * r23 * r23 + rY2 * rY2 * r13 * r13 + rY3 * rY3 * r12 * r12;
    const double cycles = rY1 * r12 * r23 * rY3 + rY1 * r13 * r23 * rY2 + rY2 * r12 * r13 * rY3;
    // Triangles and four-cycles count twice because each can be traversed in two directions; the
    // signs are those of the permutations. With all six correlations 0.5 this is 1 - 1.5 + 1 +
    // 0.1875 - 0.375 = 0.3125, and d is 0.5, so the variance is 0.625 * varY.
    const double dFull = 1.0 - pairs + 2.0 * triangles + disjoint - 2.0 * cycles;
    variance = varY * dFull / d;
    if (!(variance > 0.0))
        stopFlag = 1;
}

} // namespace engine
