#pragma once
// The conditional moments of a jointly normal response by the matrix formula, solved by Gauss-Jordan
// elimination with partial pivoting in long double: an independent check of the correlation-form routines.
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

} // namespace enginetest
