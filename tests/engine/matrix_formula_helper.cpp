/*
 * Computes the mean and variance of a normal response given its predictors, and from them a
 * conditional SD score. ConditionalZ builds the covariance matrix and hands all scores but the
 * last to MatrixFormula, which solves for the regression weights by elimination and sums them up.
 */
#include "engine/matrix_formula_helper.h"

#include <cmath>
#include <utility>

namespace enginetest {

Conditional MatrixFormula(const std::vector<std::vector<long double>>& cov,
                          const std::vector<long double>& x) {
    const int p = static_cast<int>(x.size());
    // Augmented [S | s | x].
    std::vector<std::vector<long double>> a(p, std::vector<long double>(p + 2));
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < p; ++j)
            a[i][j] = cov[i][j];
        a[i][p] = cov[i][p];
        a[i][p + 1] = x[i];
    }
    for (int col = 0; col < p; ++col) {
        int piv = col;
        for (int r = col + 1; r < p; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[piv][col]))
                piv = r;
        // The largest pivot limits rounding error. S must be nonsingular, since the pivot is a
        // divisor.
        std::swap(a[col], a[piv]);
        for (int r = 0; r < p; ++r) {
            if (r == col)
                continue;
            const long double f = a[r][col] / a[col][col];
            for (int j = col; j < p + 2; ++j)
                a[r][j] -= f * a[col][j];
        }
    }
    // S^-1 s and S^-1 x, element by element.
    long double mean = 0, quad = 0;
    for (int i = 0; i < p; ++i) {
        // Only the diagonal of S is left, so this division yields the weight of predictor i. With
        // S = 4, s = 2, x = 2 and response variance 3, beta is 0.5, the mean 1 and the variance 2.
        const long double beta = a[i][p] / a[i][i];
        mean += beta * x[i];
        quad += beta * cov[i][p];
    }
    return {mean, cov[p][p] - quad};
}

double ConditionalZ(int n, const std::function<long double(int)>& var,
                    const std::function<long double(int, int)>& cov,
                    const std::function<long double(int)>& z) {
    std::vector<std::vector<long double>> s(n, std::vector<long double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            s[i][j] = i == j ? var(i) : cov(i, j);
    std::vector<long double> x;
    for (int i = 0; i + 1 < n; ++i)
        x.push_back(z(i));
    const Conditional r = MatrixFormula(s, x);
    return static_cast<double>((z(n - 1) - r.mean) / std::sqrt(r.variance));
}

} // namespace enginetest
