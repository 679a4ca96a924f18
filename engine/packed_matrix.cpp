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

#include <cmath>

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

} // namespace

void CholPacked(const double* a, int n, int nn, double* u, std::int16_t& status, platform::Dialogs* dialogs) {
    if (NoData(n, nn, status, dialogs))
        return;
    status = 0;
    for (int j = 1; j <= n; ++j) {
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
                return;
            } else {
                u[col + j] = std::sqrt(w);
            }
        }
    }
}

void SymInvPacked(const double* a, int n, int nn, double* c, double* w, std::int16_t& status,
                  platform::Dialogs* dialogs) {
    if (NoData(n, nn, status, dialogs))
        return;
    CholPacked(a, n, nn, c, status, dialogs);
    if (status < 0)
        return;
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

void PackedMatVec(const double* c, int m, int /*nn*/, const double* s, std::int16_t& flag, double* b) {
    for (int i = 1; i <= m; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= m; ++j)
            sum += c[PackedIndex(i, j)] * s[PackedIndex(j, m + 1)];
        b[i] = sum;
    }
    flag = 1;
}

void UpdateMeanSSP(const float* x, int k, int /*nn*/, double weight, std::int16_t& count, double& sumWeight,
                   double* means, double* ssp) {
    if (count == 0) {
        for (int i = 1; i <= k; ++i)
            means[i] = x[i];
        sumWeight = weight;
        count = 1;
        return;
    }
    const double t = sumWeight + weight;
    // Columns run downwards so that every difference below still uses the mean before this case.
    for (int i = k; i >= 1; --i) {
        const double f = (x[i] - means[i]) * weight * sumWeight / t;
        const int col = i * (i - 1) / 2;
        for (int j = i; j >= 1; --j)
            ssp[col + j] += (x[j] - means[j]) * f;
        means[i] += f / sumWeight;
    }
    sumWeight = t;
    ++count;
}

void LinRegress(const float* X, int k, int N, double* b, float* residuals, std::int16_t& status) {
    if (k > LinRegressMaxColumns) {
        status = StatusNoData;
        return;
    }
    constexpr int maxPacked = PackedSize(LinRegressMaxColumns);
    double ssp[maxPacked + 1] = {};
    double inverse[maxPacked + 1] = {};
    double means[LinRegressMaxColumns + 1] = {};
    double work[LinRegressMaxColumns + 1] = {};
    float row[LinRegressMaxColumns + 1] = {};
    const int nn = PackedSize(k);
    std::int16_t count = 0;
    double sumWeight = 0.0;
    for (int c = 0; c < N; ++c) {
        for (int i = 1; i <= k; ++i)
            row[i] = X[c * k + i - 1];
        UpdateMeanSSP(row, k, nn, 1.0, count, sumWeight, means, ssp);
    }
    SymInvPacked(ssp, k, nn, inverse, work, status);
    if (status < 0)
        return;
    const double ckk = inverse[PackedIndex(k, k)];
    if (ckk > 0.0) {
        for (int i = 1; i < k; ++i)
            b[i] = -inverse[PackedIndex(i, k)] / ckk;
    } else {
        // The response was fitted exactly: its pivot is 0, and the leading block of the inverse is the
        // inverse of the predictors' block.
        std::int16_t flag = 0;
        PackedMatVec(inverse, k - 1, nn, ssp, flag, b);
    }
    double intercept = means[k];
    for (int i = 1; i < k; ++i)
        intercept -= means[i] * b[i];
    b[0] = intercept;
    for (int c = 0; c < N; ++c) {
        const float* x = X + c * k;
        float fitted = static_cast<float>(b[0]);
        for (int i = 1; i < k; ++i)
            fitted = static_cast<float>(fitted + x[i - 1] * b[i]);
        residuals[c] = x[k - 1] - fitted;
    }
}

} // namespace engine
