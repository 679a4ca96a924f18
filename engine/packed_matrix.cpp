// Packed symmetric matrices and the small regressions built on them.
//
// CholPacked   Cholesky factor A = U'U of a packed positive semi-definite matrix; a pivot within
//              eta * a(j, j) of zero is set to 0 and counted.
//              Healy, M.J.R. (1968) Algorithm AS 6, Triangular decomposition of a symmetric matrix.
//              Applied Statistics 17, 195-197.
// SymInvPacked Inverse from the factor, row by row upwards; zero pivots give zero rows and columns, so a
//              singular matrix gets a generalised inverse.
//              Healy, M.J.R. (1968) Algorithm AS 7, Inversion of a positive semi-definite symmetric
//              matrix. Applied Statistics 17, 198-199.
// UpdateMeanSSP Running means and sums of squares and products, one weighted case at a time.
//              Clarke, M.R.B. (1971) Algorithm AS 41, Updating the sample mean and dispersion matrix.
//              Applied Statistics 20, 206-209.
#include "engine/packed_matrix.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/packed.h"
#include "platform/dialogs.h"

namespace engine {

namespace {

// AS 6: tolerance of a zero pivot, relative to the diagonal element.
constexpr double CholeskyEta = 1.0e-8;

bool NoData(int n, int nn, std::int16_t& status, platform::Dialogs* dialogs) {
    if (n > 0 && nn >= PackedSize(n))
        return false;
    status = StatusNoData;
    if (dialogs)
        dialogs->Warn("Not enough data to run the model.");
    return true;
}

// The routines below take their order either as an int or, from the regressions, as a compile-time
// constant (std::integral_constant), so that the tiny loops unroll; the arithmetic is the same either way.

// Column j of the factor from columns 1..j-1; false when the matrix is not positive semi-definite.
inline bool CholeskyColumn(const double* a, int j, double* u, std::int16_t& status) {
    const int col = j * (j - 1) / 2;
    for (int i = 1; i <= j; ++i) {
        const int rowI = i * (i - 1) / 2;
        double w = a[col + i];
        for (int m = 1; m < i; ++m)
            w -= u[rowI + m] * u[col + m];
        if (i < j) {
            const double pivot = u[rowI + i];
            u[col + i] = pivot != 0.0 ? w / pivot : 0.0;
        } else if (std::fabs(w) <= std::fabs(CholeskyEta * a[col + j])) {
            u[col + j] = 0.0;
            ++status;
        } else if (w < 0.0) {
            status = StatusNotPsd;
            return false;
        } else {
            u[col + j] = std::sqrt(w);
        }
    }
    return true;
}

template <class Order> void Cholesky(const double* a, Order n, double* u, std::int16_t& status) {
    status = 0;
    for (int j = 1; j <= n; ++j)
        if (!CholeskyColumn(a, j, u, status))
            return;
}

// c holds the factor U on entry and the inverse of U'U on return.
template <class Order> void InvertFactor(Order n, double* c, double* w) {
    for (int r = n; r >= 1; --r) {
        const double pivot = c[PackedIndex(r, r)];
        if (pivot == 0.0) {
            for (int j = r; j <= n; ++j)
                c[PackedIndex(r, j)] = 0.0;
            continue;
        }
        for (int i = r; i <= n; ++i)
            w[i] = c[PackedIndex(r, i)];
        // Rows below r are final; within row r the columns right of j are, and element (i, j) with
        // i > j is read at (j, i), which lies in one of those.
        for (int j = n; j >= r; --j) {
            double x = j == r ? 1.0 / w[r] : 0.0;
            for (int i = r + 1; i <= n; ++i)
                x -= w[i] * c[PackedIndex(i, j)];
            c[PackedIndex(r, j)] = x / w[r];
        }
    }
}

template <class Order> void MatVec(const double* c, Order m, const double* s, double* b) {
    for (int i = 1; i <= m; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= m; ++j)
            sum += c[PackedIndex(i, j)] * s[PackedIndex(j, m + 1)];
        b[i] = sum;
    }
}

// Column i of one AS 41 step; d[j] = x(j) - means(j) with the means before this case. A column changes
// only its own mean and its own column of the SSP, so the columns of a case may be updated apart.
inline void UpdateColumn(const double* d, int i, double weight, double sumWeight, double t, double* means,
                         double* ssp) {
    const double f = d[i] * weight * sumWeight / t;
    const int col = i * (i - 1) / 2;
    for (int j = i; j >= 1; --j)
        ssp[col + j] += d[j] * f;
    means[i] += f / sumWeight;
}

template <class Order>
void Update(const float* x, Order k, double weight, std::int16_t& count, double& sumWeight, double* means,
            double* ssp) {
    if (count == 0) {
        for (int i = 1; i <= k; ++i)
            means[i] = x[i];
        sumWeight = weight;
        count = 1;
        return;
    }
    const double t = sumWeight + weight;
    double d[LinRegressMaxColumns + 1];
    for (int j = 1; j <= k; ++j)
        d[j] = x[j] - means[j];
    for (int i = k; i >= 1; --i)
        UpdateColumn(d, i, weight, sumWeight, t, means, ssp);
    sumWeight = t;
    ++count;
}

// From the sums of a regression and the factor of its SSP (with the factor's status) to the coefficients
// and the residuals.
template <class Order>
inline void Solve(const float* X, Order k, int N, const double* ssp, const double* means, double* c,
                  std::int16_t status, double* b, float* residuals) {
    if (status < 0)
        return;
    double work[LinRegressMaxColumns + 1];
    InvertFactor(k, c, work);
    const double ckk = c[PackedIndex(k, k)];
    if (ckk > 0.0) {
        for (int i = 1; i < k; ++i)
            b[i] = -c[PackedIndex(i, k)] / ckk;
    } else {
        // The response was fitted exactly: its pivot is 0, and the leading block of the inverse is the
        // inverse of the predictors' block.
        MatVec(c, k - 1, ssp, b);
    }
    double intercept = means[k];
    for (int i = 1; i < k; ++i)
        intercept -= means[i] * b[i];
    b[0] = intercept;
    for (int r = 0; r < N; ++r) {
        const float* x = X + r * k;
        float fitted = static_cast<float>(b[0]);
        for (int i = 1; i < k; ++i)
            fitted = static_cast<float>(fitted + x[i - 1] * b[i]);
        residuals[r] = x[k - 1] - fitted;
    }
}

template <class Order>
void Regress(const float* X, Order k, int N, double* b, float* residuals, std::int16_t& status) {
    double ssp[PackedSize(LinRegressMaxColumns) + 1] = {};
    double factor[PackedSize(LinRegressMaxColumns) + 1];
    double means[LinRegressMaxColumns + 1] = {};
    float row[LinRegressMaxColumns + 1];
    std::int16_t count = 0;
    double sumWeight = 0.0;
    for (int r = 0; r < N; ++r) {
        for (int i = 1; i <= k; ++i)
            row[i] = X[r * k + i - 1];
        Update(row, k, 1.0, count, sumWeight, means, ssp);
    }
    Cholesky(ssp, k, factor, status);
    Solve(X, k, N, ssp, means, factor, status, b, residuals);
}

// The same regression in two steps: what the predictors alone decide, once; then per response only what
// the response changes: its mean, its column of the SSP and the last column of the factor.
template <class Order> void Prepare(const float* X, Order k, int N, RegressionDesign& design) {
    design = RegressionDesign();
    design.k = k;
    design.N = N;
    double sumWeight = 1.0;
    for (int r = 0; r < N; ++r) {
        const float* x = X + r * k - 1; // x[1..k]
        if (r == 0) {
            for (int i = 1; i < k; ++i)
                design.means[i] = x[i];
            continue;
        }
        RegressionDesign::Case& step = design.steps[r];
        step.sumWeight = sumWeight;
        step.t = sumWeight + 1.0;
        for (int j = 1; j < k; ++j)
            step.d[j] = x[j] - design.means[j];
        for (int i = k - 1; i >= 1; --i)
            UpdateColumn(step.d, i, 1.0, step.sumWeight, step.t, design.means, design.ssp);
        sumWeight = step.t;
    }
    design.status = 0;
    for (int j = 1; j < k; ++j)
        if (!CholeskyColumn(design.ssp, j, design.factor, design.status))
            break;
}

template <class Order>
void Fit(const RegressionDesign& design, const float* X, Order k, double* b, float* residuals,
         std::int16_t& status) {
    const int N = design.N;
    double ssp[PackedSize(LinRegressMaxColumns) + 1];
    double factor[PackedSize(LinRegressMaxColumns) + 1];
    double means[LinRegressMaxColumns + 1];
    for (int i = 0; i <= PackedSize(k); ++i) {
        ssp[i] = design.ssp[i];
        factor[i] = design.factor[i];
    }
    for (int i = 0; i <= k; ++i)
        means[i] = design.means[i];
    for (int r = 0; r < N; ++r) {
        const float y = X[r * k + k - 1];
        if (r == 0) {
            means[k] = y;
            continue;
        }
        const RegressionDesign::Case& step = design.steps[r];
        double d[LinRegressMaxColumns + 1];
        for (int j = 1; j < k; ++j)
            d[j] = step.d[j];
        d[k] = y - means[k];
        UpdateColumn(d, k, 1.0, step.sumWeight, step.t, means, ssp);
    }
    status = design.status;
    if (status < 0 || !CholeskyColumn(ssp, k, factor, status))
        return;
    Solve(X, k, N, ssp, means, factor, status, b, residuals);
}

// Fit for a block of responses side by side: each step of Fit, in Fit's order, over every lane of the block
// before the next step, so that the lanes' divisions and square roots overlap. A lane takes the result of
// exactly the operations Fit performs; where Fit branches on a lane's value, both ways are worked and the
// lane keeps the one Fit would take. The predictors' part (the design) is the same for every lane.
constexpr int Lanes = 8;

template <class Order>
void FitBlock(const RegressionDesign& design, const float* responses, int stride, Order k, int coefficient,
              double* value, bool* fitted, std::int16_t* laneStatus) {
    constexpr int MaxPacked = PackedSize(LinRegressMaxColumns) + 1;
    const int N = design.N;
    const int col = k * (k - 1) / 2; // column k of a packed matrix starts after col
    using Lane = double[Lanes];
    Lane ssp[LinRegressMaxColumns + 1]; // column k of the SSP, rows 1..k
    Lane meanK = {};
    Lane c[MaxPacked] = {}; // column k of the factor, then the inverse (rows read from the design)
    std::int16_t status[Lanes];
    bool refused[Lanes];

    for (int j = 1; j <= k; ++j)
        for (int l = 0; l < Lanes; ++l)
            ssp[j][l] = design.ssp[col + j];
    for (int r = 0; r < N; ++r) {
        const float* y = responses + r;
        if (r == 0) {
            for (int l = 0; l < Lanes; ++l)
                meanK[l] = y[l * stride];
            continue;
        }
        const RegressionDesign::Case& step = design.steps[r];
        // UpdateColumn(d, k, 1.0, step.sumWeight, step.t, means, ssp)
        for (int l = 0; l < Lanes; ++l) {
            const double dk = y[l * stride] - meanK[l];
            const double f = dk * 1.0 * step.sumWeight / step.t;
            ssp[k][l] += dk * f;
            for (int j = k - 1; j >= 1; --j)
                ssp[j][l] += step.d[j] * f;
            meanK[l] += f / step.sumWeight;
        }
    }

    // CholeskyColumn(ssp, k, factor, status) on the design's factor of the predictors. Only column k
    // depends on the lane; a branch on the design's own numbers is taken once for the block.
    const double* u = design.factor;
    for (int l = 0; l < Lanes; ++l) {
        status[l] = design.status;
        refused[l] = design.status < 0;
    }
    if (design.status >= 0) {
        for (int i = 1; i < k; ++i) {
            const int rowI = i * (i - 1) / 2;
            double w[Lanes];
            for (int l = 0; l < Lanes; ++l) {
                double x = ssp[i][l];
                for (int m = 1; m < i; ++m)
                    x -= u[rowI + m] * c[col + m][l];
                w[l] = x;
            }
            const double pivot = u[rowI + i];
            for (int l = 0; l < Lanes; ++l)
                c[col + i][l] = pivot != 0.0 ? w[l] / pivot : 0.0;
        }
        for (int l = 0; l < Lanes; ++l) {
            double w = ssp[k][l];
            for (int m = 1; m < k; ++m)
                w -= c[col + m][l] * c[col + m][l];
            const bool zero = std::fabs(w) <= std::fabs(CholeskyEta * ssp[k][l]);
            const bool negative = !zero && w < 0.0;
            c[col + k][l] = zero ? 0.0 : std::sqrt(negative ? 0.0 : w);
            status[l] = static_cast<std::int16_t>(negative ? StatusNotPsd : status[l] + (zero ? 1 : 0));
            refused[l] = negative;
        }

        // InvertFactor(k, c, work): row k first, whose pivot is the lane's; the rows above have the design's.
        for (int l = 0; l < Lanes; ++l) {
            const double w = c[col + k][l];
            const double x = 1.0 / w;
            c[col + k][l] = w == 0.0 ? 0.0 : x / w;
        }
        for (int r = k - 1; r >= 1; --r) {
            const double pivot = u[PackedIndex(r, r)];
            if (pivot == 0.0) {
                for (int j = r; j <= k; ++j)
                    for (int l = 0; l < Lanes; ++l)
                        c[PackedIndex(r, j)][l] = 0.0;
                continue;
            }
            Lane w[LinRegressMaxColumns + 1];
            for (int i = r + 1; i <= k; ++i)
                for (int l = 0; l < Lanes; ++l)
                    w[i][l] = i < k ? u[PackedIndex(r, i)] : c[PackedIndex(r, i)][l];
            const double first = 1.0 / pivot;
            for (int j = k; j >= r; --j) {
                for (int l = 0; l < Lanes; ++l) {
                    double x = j == r ? first : 0.0;
                    for (int i = r + 1; i <= k; ++i)
                        x -= w[i][l] * c[PackedIndex(i, j)][l];
                    c[PackedIndex(r, j)][l] = x / pivot;
                }
            }
        }

        // The coefficients, as Solve gives them: by the inverse's last column, or, when the response was
        // fitted exactly, by MatVec(c, k - 1, ssp, b).
        double b[LinRegressMaxColumns + 1][Lanes];
        for (int i = 1; i < k; ++i)
            for (int l = 0; l < Lanes; ++l) {
                const double ckk = c[col + k][l];
                double sum = 0.0;
                for (int j = 1; j < k; ++j)
                    sum += c[PackedIndex(i, j)][l] * ssp[j][l];
                b[i][l] = ckk > 0.0 ? -c[PackedIndex(i, k)][l] / ckk : sum;
            }
        if (coefficient == 0) {
            for (int l = 0; l < Lanes; ++l) {
                double intercept = meanK[l];
                for (int i = 1; i < k; ++i)
                    intercept -= design.means[i] * b[i][l];
                b[0][l] = intercept;
            }
        }
        for (int l = 0; l < Lanes; ++l)
            value[l] = b[coefficient][l];
    }
    for (int l = 0; l < Lanes; ++l) {
        fitted[l] = !refused[l];
        laneStatus[l] = status[l];
    }
}

template <class Order>
void FitMany(const RegressionDesign& design, const float* responses, int stride, int count, Order k,
             int coefficient, double carried, double* values, std::int16_t& status) {
    double value[Lanes];
    bool fitted[Lanes];
    std::int16_t laneStatus[Lanes];
    float tail[Lanes * RegressionMaxCases];
    for (int first = 0; first < count; first += Lanes) {
        const int lanes = std::min(Lanes, count - first);
        const float* block = responses + static_cast<long>(first) * stride;
        int blockStride = stride;
        if (lanes < Lanes) {
            // The last block is padded with copies of its last response.
            for (int l = 0; l < Lanes; ++l)
                for (int r = 0; r < design.N; ++r)
                    tail[l * design.N + r] = block[std::min(l, lanes - 1) * stride + r];
            block = tail;
            blockStride = design.N;
        }
        FitBlock(design, block, blockStride, k, coefficient, value, fitted, laneStatus);
        for (int l = 0; l < lanes; ++l) {
            if (fitted[l])
                carried = value[l];
            values[first + l] = carried;
            status = laneStatus[l];
        }
    }
}

template <int K> using Fixed = std::integral_constant<int, K>;

// Calls f with the number of columns as a compile-time constant; false when k is out of range.
template <class F> bool WithColumns(int k, F&& f) {
    switch (k) {
    case 1:
        f(Fixed<1>{});
        return true;
    case 2:
        f(Fixed<2>{});
        return true;
    case 3:
        f(Fixed<3>{});
        return true;
    case 4:
        f(Fixed<4>{});
        return true;
    default:
        return false;
    }
}

} // namespace

void CholPacked(const double* a, int n, int nn, double* u, std::int16_t& status, platform::Dialogs* dialogs) {
    if (NoData(n, nn, status, dialogs))
        return;
    Cholesky(a, n, u, status);
}

void SymInvPacked(const double* a, int n, int nn, double* c, double* w, std::int16_t& status,
                  platform::Dialogs* dialogs) {
    if (NoData(n, nn, status, dialogs))
        return;
    Cholesky(a, n, c, status);
    if (status >= 0)
        InvertFactor(n, c, w);
}

void PackedMatVec(const double* c, int m, int /*nn*/, const double* s, std::int16_t& flag, double* b) {
    MatVec(c, m, s, b);
    flag = 1;
}

void UpdateMeanSSP(const float* x, int k, int /*nn*/, double weight, std::int16_t& count, double& sumWeight,
                   double* means, double* ssp) {
    Update(x, k, weight, count, sumWeight, means, ssp);
}

void LinRegress(const float* X, int k, int N, double* b, float* residuals, std::int16_t& status) {
    if (!WithColumns(k, [&](auto K) { Regress(X, K, N, b, residuals, status); }))
        status = StatusNoData;
}

bool PrepareRegression(const float* X, int k, int N, RegressionDesign& design) {
    if (N < 0 || N > RegressionMaxCases)
        return false;
    return WithColumns(k, [&](auto K) { Prepare(X, K, N, design); });
}

void FitPrepared(const RegressionDesign& design, const float* X, double* b, float* residuals,
                 std::int16_t& status) {
    WithColumns(design.k, [&](auto K) { Fit(design, X, K, b, residuals, status); });
}

void FitPreparedCoefficients(const RegressionDesign& design, const float* responses, int stride, int count,
                             int coefficient, double carried, double* values, std::int16_t& status) {
    if (coefficient < 0 || coefficient >= design.k)
        return;
    WithColumns(design.k, [&](auto K) {
        FitMany(design, responses, stride, count, K, coefficient, carried, values, status);
    });
}

} // namespace engine
