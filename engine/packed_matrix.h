#pragma once
// Symmetric matrices stored packed (engine/packed.h: arrays indexed from 1, element 0 unused), their
// Cholesky factor and inverse, and the small least-squares regressions of the velocity and acceleration
// norms. None of these allocates: the regressions run thousands of times per norm.
#include <cstdint>

#include "engine/packed.h"

namespace platform {
class Dialogs;
}

namespace engine {

// Status of a factorisation or inverse: -1 no data (order not above 0), -2 not positive semi-definite,
// 0 or above the number of zero pivots.
inline constexpr std::int16_t StatusNoData = -1;
inline constexpr std::int16_t StatusNotPsd = -2;

// Cholesky factor U (A = U'U, upper triangle packed like a) of the packed n x n matrix a, after AS 6.
// u must hold nn + 1 elements. An order not above 0 gives status -1 and the message "Not enough data to
// run the model." when dialogs is given; -2 returns at once with the rest of u as it was.
void CholPacked(const double* a, int n, int nn, double* u, std::int16_t& status,
                platform::Dialogs* dialogs = nullptr);

// Inverse of the packed matrix a into c, after AS 7; a generalised inverse when a is singular (the rows
// and columns of the zero pivots are 0). w is a work vector used at 1..n. Status as for CholPacked.
void SymInvPacked(const double* a, int n, int nn, double* c, double* w, std::int16_t& status,
                  platform::Dialogs* dialogs = nullptr);

// b(i) := sum over j = 1..m of c(i, j) * s(j, m + 1), i = 1..m, with c and s packed (m + 1) x (m + 1);
// b is used at 1..m. flag := 1.
void PackedMatVec(const double* c, int m, int nn, const double* s, std::int16_t& flag, double* b);

// Adds the case x[1..k] (element 0 unused) with the given weight to the running means(1..k) and the packed
// sums of squares and products, after AS 41.
void UpdateMeanSSP(const float* x, int k, int nn, double weight, std::int16_t& count, double& sumWeight,
                   double* means, double* ssp);

// The largest number of columns (predictors and response) LinRegress takes.
inline constexpr int LinRegressMaxColumns = 4;

// Least squares of column k of X on columns 1..k-1 with an intercept. X holds N cases row by row, k values
// each (X[(case - 1) * k + column - 1]); b(0) is the intercept, b(i) the coefficient of column i;
// residuals[case - 1]. Status is that of the Cholesky step: 0 an ordinary fit, 1 an exact fit of the
// response; below 0 leaves b and residuals as they were. More than LinRegressMaxColumns columns: -1.
void LinRegress(const float* X, int k, int N, double* b, float* residuals, std::int16_t& status);

// LinRegress for many responses at the same predictor values (the trajectories of a simulation at one
// child's ages): what the predictors alone decide is worked once. At most RegressionMaxCases cases.
inline constexpr int RegressionMaxCases = 4;

struct RegressionDesign {
    struct Case {
        double sumWeight = 0.0;                  // the sum of the weights before the case
        double t = 0.0;                          // and after it
        double d[LinRegressMaxColumns + 1] = {}; // each predictor minus its mean before the case
    };
    int k = 0;
    int N = 0;
    Case steps[RegressionMaxCases];
    double means[LinRegressMaxColumns + 1] = {};
    double ssp[PackedSize(LinRegressMaxColumns) + 1] = {};
    double factor[PackedSize(LinRegressMaxColumns) + 1] = {};
    std::int16_t status = 0; // of the predictors' columns of the factor
};

// Works the predictors, columns 1..k-1 of X (laid out as for LinRegress). False, with nothing prepared,
// when k is outside 1..LinRegressMaxColumns or N outside 0..RegressionMaxCases.
bool PrepareRegression(const float* X, int k, int N, RegressionDesign& design);

// Bit for bit what LinRegress (X, k, N, ...) gives, for an X whose predictor columns are those the design
// was prepared from; only its response column k may differ.
void FitPrepared(const RegressionDesign& design, const float* X, double* b, float* residuals,
                 std::int16_t& status);

// FitPrepared for many responses in turn, keeping only one coefficient: fit i takes its response column
// from responses[i * stride + case]. values[i] receives b(coefficient) as fit i leaves it (a refused fit
// leaves the previous value; before the first, carried). status is left as the last fit leaves it. Bit for
// bit the same as calling FitPrepared count times with one b array; the fits are worked side by side.
void FitPreparedCoefficients(const RegressionDesign& design, const float* responses, int stride, int count,
                             int coefficient, double carried, double* values, std::int16_t& status);

} // namespace engine
