// One simulation of the velocity and acceleration reference: 1000 trajectories at 2 to 4 ages.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/bases.h"
#include "engine/estimates.h"
#include "engine/simulation.h"
#include "platform/uniform.h"

namespace {

// The benchmark argument n is the number of ages per trajectory, and z holds one score per
// trajectory and age: 4000 floats for 1000 trajectories at 4 ages.
void BM_SimulateFull(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double omega[engine::FullOmegaSize + 1], level1[engine::FullLevel1Size + 1];
    engine::ParamsHtBoyFull(omega, level1);
    // Ages are read from element 1, so the leading 0 is only a filler; n = 2 uses 3.2 and 5.1.
    const float ages[] = {0, 3.2f, 5.1f, 7.4f, 9.0f};
    std::vector<float> z(static_cast<size_t>(engine::SimReplicates) * n);
    // One generator serves all iterations, so its construction is not timed.
    platform::Uniform uniform;
    std::int16_t status = 0;
    for (auto _ : state) {
        engine::SimulateFull(omega, level1, ages, z.data(), n, 6, 2, engine::SimReplicates, status,
                             engine::FullCentre, engine::BoyKnot, uniform);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_SimulateFull)->Arg(2)->Arg(4);

// The adolescent counterpart, fixed at 4 ages. GirlKnot (14) is passed as the centre, and the ages
// lie on both sides of it, from 2 years below to 1.5 above.
void BM_SimulateTeen(benchmark::State& state) {
    double omega[engine::TeenOmegaSize + 1], level1[engine::TeenLevel1Size + 1];
    engine::ParamsHtGirlTeen(omega, level1);
    const float ages[] = {0, 12.0f, 13.1f, 14.2f, 15.5f};
    std::vector<float> z(static_cast<size_t>(engine::SimReplicates) * 4);
    platform::Uniform uniform;
    std::int16_t status = 0;
    for (auto _ : state) {
        engine::SimulateTeen(omega, level1, ages, z.data(), 4, 3, 1, engine::SimReplicates, status,
                             engine::GirlKnot, uniform);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_SimulateTeen);

} // namespace
