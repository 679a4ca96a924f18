#pragma once
// Simulated SD-score trajectories of children who follow a growth model exactly: the reference
// distribution of the velocity and acceleration norms. Every simulation reseeds the generator and empties
// the deviate cache, so the same request always draws the same numbers.
#include <cstdint>

namespace platform {
class Uniform;
}

namespace engine {

inline constexpr int SimReplicates = 1000;
inline constexpr int SimSeed = -4;

// The second deviate of the last pair, kept for the next call.
struct DeviateCache {
    std::int16_t Flag = 0; // 1: Value holds an unused deviate
    double Value = 0.0;
};

// A standard normal deviate by the polar method: the first of a pair comes from the second uniform, the
// cached one from the first.
double NormalDeviate(platform::Uniform& uniform, DeviateCache& cache);

// Draws R trajectories at ages[1..n] into trajectories, replicate i and occasion k at
// trajectories[(i - 1) * n + k - 1] (single precision). omega and level1 are packed and indexed from 1.
// q and l are the model's numbers of coefficients and level-1 terms (6 and 2 whole-age, 3 and 1
// adolescent); other values give status -1. status is that of the last Cholesky step; when it is not 0 the
// trajectories are left as they were.
void SimulateFull(const double* omega, const double* level1, const float* ages, float* trajectories, int n,
                  int q, int l, int R, std::int16_t& status, std::int16_t c, std::int16_t s,
                  platform::Uniform& uniform);
void SimulateTeen(const double* omega, const double* level1, const float* ages, float* trajectories, int n,
                  int q, int l, int R, std::int16_t& status, std::int16_t c, platform::Uniform& uniform);

} // namespace engine
