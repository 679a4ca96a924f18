#include "engine/simulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Every simulation starts from the seed with an empty cache, so the deviates it uses are always the first
// ones of one fixed stream, whatever the model or the number of occasions. The stream is drawn once, by
// NormalDeviate itself, as far as the longest simulation of a norm needs, together with the generator's
// state after each number of pairs a norm's simulation uses, so that the generator is left exactly where
// drawing would leave it.
class DeviateStream {
public:
    // 1000 replicates of the whole-age model at 4 occasions: 6 + 2 x 4 deviates each.
    static constexpr int Size = 14000;

    static const DeviateStream& Get() {
        static const DeviateStream stream;
        return stream;
    }

    const double* Values() const { return m_values.data(); }

    // The generator as `count` deviates from the seed leave it (count at most Size).
    void LeaveAfter(long count, platform::Uniform& uniform) const {
        const long pairs = (count + 1) / 2;
        for (const Snapshot& s : m_snapshots)
            if (s.pairs == pairs) {
                uniform = s.state;
                return;
            }
        uniform.Reseed(SimSeed);
        uniform.Discard(m_uniformsAfter[static_cast<size_t>(pairs)]);
    }

private:
    struct Snapshot {
        long pairs;
        platform::Uniform state;
    };

    DeviateStream() : m_values(Size), m_uniformsAfter(Size / 2 + 1) {
        // The states after the simulations of the norms: R = 1000, 1 to 4 occasions, both models.
        std::vector<long> wanted;
        for (int n = 1; n <= 4; ++n) {
            wanted.push_back(SimReplicates * (FullCoefficients + 2 * n) / 2);
            wanted.push_back((SimReplicates * (TeenCoefficients + n) + 1) / 2);
        }
        platform::Uniform uniform;
        uniform.Reseed(SimSeed);
        DeviateCache cache;
        for (int k = 0; k < Size; ++k) {
            m_values[static_cast<size_t>(k)] = NormalDeviate(uniform, cache);
            if (k % 2 == 1) {
                const long pairs = (k + 1) / 2;
                m_uniformsAfter[static_cast<size_t>(pairs)] = uniform.Draws();
                for (long w : wanted)
                    if (w == pairs)
                        m_snapshots.push_back({pairs, uniform});
            }
        }
    }

    std::vector<double> m_values;
    std::vector<unsigned long long> m_uniformsAfter; // uniforms drawn for the first p pairs
    std::vector<Snapshot> m_snapshots;
};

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
    template <class Deviates> float Start(const float* f, const double* b, Deviates& deviates) const {
        const double m1 = deviates.Next();
        const double m2 = deviates.Next();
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
    template <class Deviates> float Start(const float*, const double* b, Deviates& deviates) const {
        const double e = Sd * deviates.Next();
        return static_cast<float>(e + b[1]);
    }
};

// The deviates of a simulation: from the stream while it lasts, else drawn as they come.
struct StreamDeviates {
    const double* next;
    double Next() { return *next++; }
};
struct DrawnDeviates {
    platform::Uniform& uniform;
    DeviateCache cache;
    double Next() { return NormalDeviate(uniform, cache); }
};

template <class Model, class Deviates>
void Replicates(const Model& model, const double* U, const float* basis, int n, int R, float* trajectories,
                Deviates& deviates) {
    constexpr int Q = Model::Q;
    double u[Q + 1];
    double b[Q + 1];
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= Q; ++j)
            u[j] = deviates.Next();
        // b = U'u has covariance U'U = Omega.
        for (int k = 1; k <= Q; ++k) {
            b[k] = 0.0;
            for (int j = 1; j <= k; ++j)
                b[k] += U[PackedIndex(j, k)] * u[j];
        }
        float* row = trajectories + static_cast<long>(i - 1) * n;
        for (int k = 1; k <= n; ++k) {
            const float* f = basis + k * (Q + 1); // f[1..Q] at age k
            float z = model.Start(f, b, deviates);
            for (int j = 2; j <= Q; ++j)
                z = static_cast<float>(z + f[j] * b[j]);
            row[k - 1] = z;
        }
    }
}

template <class Model>
void Simulate(const double* omega, const double* level1, const float* ages, float* trajectories, int n, int q,
              int l, int R, std::int16_t& status, std::int16_t c, std::int16_t s,
              platform::Uniform& uniform) {
    constexpr int Q = Model::Q;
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
    if (R < 1)
        return;

    // The basis depends on the age alone.
    const int occasions = std::max(n, 0);
    std::vector<float> basis(static_cast<size_t>(occasions + 1) * (Q + 1));
    for (int k = 1; k <= occasions; ++k)
        Model::Basis(ages[k], &basis[static_cast<size_t>(k) * (Q + 1)], c, s);
    const float* f = basis.data();

    const long used = static_cast<long>(R) * (Q + Model::L * occasions);
    if (used <= DeviateStream::Size) {
        const DeviateStream& stream = DeviateStream::Get();
        StreamDeviates deviates{stream.Values()};
        Replicates(model, U, f, n, R, trajectories, deviates);
        stream.LeaveAfter(used, uniform);
    } else {
        DrawnDeviates deviates{uniform, {}};
        Replicates(model, U, f, n, R, trajectories, deviates);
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
