#pragma once
// Mean and variance of the response's SD score given one, two or three predictors' SD scores, for jointly
// normal scores of mean 0: mean = s' S^-1 x and variance = varY - s' S^-1 s, worked in correlation form.
// x[0] is the earliest predictor. Variances and covariances of two and three predictors are passed from
// the latest predictor back to the earliest. The stop flag is set to 1 when the predictors carry no usable
// information (and for a variance given that is not above 0), never set to 0; mean and variance then mean
// nothing.
#include <cstdint>

namespace engine {

void CondMoments1(const float* x, double varY, double var1, double covY1, std::int16_t& stopFlag,
                  double& mean, double& variance);

void CondMoments2(const float* x, double varY, double var2, double var1, double covY2, double covY1,
                  double cov12, std::int16_t& stopFlag, double& mean, double& variance);

void CondMoments3(const float* x, double varY, double var3, double var2, double var1, double covY3,
                  double covY2, double covY1, double cov23, double cov13, double cov12,
                  std::int16_t& stopFlag, double& mean, double& variance);

} // namespace engine
