#include "engine/simulation.h"

#include <cmath>

#include "engine/bases.h"
#include "engine/packed.h"
#include "engine/packed_matrix.h"
#include "platform/uniform.h"

namespace engine {

double NormalDeviate(platform::Uniform& uniform, DeviateCache& cache) {
    if (cache.Flag == 1) {
        cache.Flag = 0;
        return cache.Value;
    }
    double x1 = 0.0;
    double x2 = 0.0;
    double w = 0.0;
    do {
        const float r1 = uniform.NextSingle();
        const float r2 = uniform.NextSingle();
        x1 = 2.0 * r1 - 1.0;
        x2 = 2.0 * r2 - 1.0;
        w = x2 * x2 + x1 * x1;
    } while (w >= 1.0 || w == 0.0);
    const double f = std::sqrt(-2.0 * std::log(w) / w);
    cache.Value = x1 * f;
    cache.Flag = 1;
    return x2 * f;
}

namespace {

// Level 1 of the whole-age model, e(t) = e1 + u e2: a correlated pair per occasion, drawn through the
// Cholesky factor of its 2 x 2 covariance.
struct FullModel {
    static constexpr int Q = FullCoefficients;
    static constexpr int L = 2;
    double U1[PackedSize(L) + 1];

    bool Prepare(const double* level1, std::int16_t& status) {
        CholPacked(level1, L, PackedSize(L), U1, status);
        return status == 0;
    }
    static void Basis(float t, float* f, std::int16_t c, std::int16_t s) { SplineBasis(t, f, c, s); }
    float Start(const float* f, const double* b, platform::Uniform& uniform, DeviateCache& cache) const {
        const double m1 = NormalDeviate(uniform, cache);
        const double m2 = NormalDeviate(uniform, cache);
        const double e1 = U1[1] * m1;
        const double e2 = U1[2] * m1 + U1[3] * m2;
        return static_cast<float>(f[2] * e2 + (b[1] + e1));
    }
};

// Level 1 of the adolescent model: one variance, one deviate per occasion.
struct TeenModel {
    static constexpr int Q = TeenCoefficients;
    static constexpr int L = 1;
    double Sd = 0.0;

    // A negative variance has no square root; it is refused as a factorisation would refuse it.
    bool Prepare(const double* level1, std::int16_t& status) {
        if (level1[1] < 0.0) {
            status = StatusNotPsd;
            return false;
        }
        Sd = std::sqrt(level1[1]);
        return true;
    }
    static void Basis(float t, float* f, std::int16_t c, std::int16_t) { QuadBasis(t, f, c); }
    float Start(const float*, const double* b, platform::Uniform& uniform, DeviateCache& cache) const {
        const double e = Sd * NormalDeviate(uniform, cache);
        return static_cast<float>(e + b[1]);
    }
};

template <class Model>
void Simulate(const double* omega, const double* level1, const float* ages, float* trajectories, int n, int q,
              int l, int R, std::int16_t& status, std::int16_t c, std::int16_t s,
              platform::Uniform& uniform) {
    constexpr int Q = Model::Q;
    DeviateCache cache;
    uniform.Reseed(SimSeed);
    status = 0;
    if (q != Q || l != Model::L) {
        status = StatusNoData;
        return;
    }
    double U[PackedSize(Q) + 1];
    CholPacked(omega, Q, PackedSize(Q), U, status);
    if (status != 0)
        return;
    Model model;
    if (!model.Prepare(level1, status))
        return;

    double u[Q + 1];
    double b[Q + 1];
    float f[Q + 1];
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= Q; ++j)
            u[j] = NormalDeviate(uniform, cache);
        // b = U'u has covariance U'U = Omega.
        for (int k = 1; k <= Q; ++k) {
            b[k] = 0.0;
            for (int j = 1; j <= k; ++j)
                b[k] += U[PackedIndex(j, k)] * u[j];
        }
        float* row = trajectories + static_cast<long>(i - 1) * n;
        for (int k = 1; k <= n; ++k) {
            Model::Basis(ages[k], f, c, s);
            float z = model.Start(f, b, uniform, cache);
            for (int j = 2; j <= Q; ++j)
                z = static_cast<float>(z + f[j] * b[j]);
            row[k - 1] = z;
        }
    }
}

} // namespace

void SimulateFull(const double* omega, const double* level1, const float* ages, float* trajectories, int n,
                  int q, int l, int R, std::int16_t& status, std::int16_t c, std::int16_t s,
                  platform::Uniform& uniform) {
    Simulate<FullModel>(omega, level1, ages, trajectories, n, q, l, R, status, c, s, uniform);
}

void SimulateTeen(const double* omega, const double* level1, const float* ages, float* trajectories, int n,
                  int q, int l, int R, std::int16_t& status, std::int16_t c, platform::Uniform& uniform) {
    Simulate<TeenModel>(omega, level1, ages, trajectories, n, q, l, R, status, c, 0, uniform);
}

} // namespace engine
