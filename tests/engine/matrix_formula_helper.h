#pragma once
// The conditional moments of a jointly normal response by the matrix formula, solved by Gauss-Jordan
// elimination with partial pivoting in long double: an independent check of the correlation-form routines.
#include <functional>
#include <vector>

namespace enginetest {

struct Conditional {
    long double mean;
    long double variance;
};

// cov: the (p + 1) x (p + 1) covariance matrix of the predictors 0..p-1 and the response p; x: the
// predictors' values. mean = s' S^-1 x, variance = cov(p, p) - s' S^-1 s.
Conditional MatrixFormula(const std::vector<std::vector<long double>>& cov,
                          const std::vector<long double>& x);

// The conditional SD score of score n - 1 given scores 0..n-2: (z - mean) / sqrt(variance), with the
// covariance matrix built from var(i) and cov(i, j).
double ConditionalZ(int n, const std::function<long double(int)>& var,
                    const std::function<long double(int, int)>& cov,
                    const std::function<long double(int)>& z);

} // namespace enginetest
