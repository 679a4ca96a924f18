#pragma once
// Covariances and variances of SD scores under the random-coefficient models, from a packed coefficient
// covariance matrix omega (indexed from 1) and, for variances, the level-1 parameters (indexed from 1:
// e11, e12, e22 whole-age; the variance adolescent). The bases are built inside with c = centre and
// s = knot. Only a variance at one age carries a level-1 term: residuals are independent between occasions
// and between weight and height, so a covariance never has one, not even at equal ages.
#include <cstdint>

namespace engine {

// Whole-age model. Block1 is the univariate table or the weight block of a bivariate one (coefficients
// 1 to 6), Block2 the height block (7 to 12). Cross: weight's score at tW with height's at tH.
double CovFull(const double* omega, float t1, float t2, std::int16_t c, std::int16_t s);
double CovFullBlock1(const double* omega, float t1, float t2, std::int16_t c, std::int16_t s);
double CovFullBlock2(const double* omega, float t1, float t2, std::int16_t c, std::int16_t s);
double CovFullCross(const double* omega, float tW, float tH, std::int16_t c, std::int16_t s);

// Adolescent model; blocks as above with 3 coefficients each.
double CovTeen(const double* omega, float t1, float t2, std::int16_t c);
double CovTeenBlock1(const double* omega, float t1, float t2, std::int16_t c);
double CovTeenBlock2(const double* omega, float t1, float t2, std::int16_t c);
double CovTeenCross(const double* omega, float tW, float tH, std::int16_t c);

// Variance of the SD score at age t: the level-2 part plus the level-1 variance at t.
double VarZFull(const double* omega, const double* level1, std::int16_t c, std::int16_t s, float t);
double VarZFullWt(const double* omega, const double* level1Wt, std::int16_t c, std::int16_t s, float t);
double VarZFullHt(const double* omega, const double* level1Ht, std::int16_t c, std::int16_t s, float t);
double VarZTeen(const double* omega, const double* level1, std::int16_t c, float t);
double VarZTeenWt(const double* omega, const double* level1Wt, std::int16_t c, float t);
double VarZTeenHt(const double* omega, const double* level1Ht, std::int16_t c, float t);

} // namespace engine
