#pragma once
// The built-in estimates of the random-coefficient models: the covariance matrix of the coefficients
// (packed, engine/packed.h, indexed from 1) and the level-1 parameters (indexed from 1: e11, e12, e22 for
// the whole-age model, the variance for the adolescent model). Each routine writes every element of the
// arrays the caller has sized and nothing else; element 0 is never touched. The bivariate tables hold
// weight's coefficients first, then height's.

namespace engine {

inline constexpr int FullOmegaSize = 21;   // 6 x 6 packed
inline constexpr int TeenOmegaSize = 6;    // 3 x 3 packed
inline constexpr int HWFullOmegaSize = 78; // 12 x 12 packed
inline constexpr int HWTeenOmegaSize = 21; // 6 x 6 packed
inline constexpr int FullLevel1Size = 3;
inline constexpr int TeenLevel1Size = 1;

// Univariate: omega[1..21], level1[1..3].
void ParamsHtBoyFull(double* omega, double* level1);
void ParamsWtBoyFull(double* omega, double* level1);
void ParamsHtGirlFull(double* omega, double* level1);
void ParamsWtGirlFull(double* omega, double* level1);

// Univariate: omega[1..6], level1[1].
void ParamsHtBoyTeen(double* omega, double* level1);
void ParamsWtBoyTeen(double* omega, double* level1);
void ParamsHtGirlTeen(double* omega, double* level1);
void ParamsWtGirlTeen(double* omega, double* level1);

// Bivariate: omega[1..78], level1Wt[1..3], level1Ht[1..3].
void ParamsHWBoyFull(double* omega, double* level1Wt, double* level1Ht);
void ParamsHWGirlFull(double* omega, double* level1Wt, double* level1Ht);

// Bivariate: omega[1..21], level1Wt[1], level1Ht[1].
void ParamsHWBoyTeen(double* omega, double* level1Wt, double* level1Ht);
void ParamsHWGirlTeen(double* omega, double* level1Wt, double* level1Ht);

} // namespace engine
