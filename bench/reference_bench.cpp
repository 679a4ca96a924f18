/*
 * Times scoring against the height reference: each iteration converts a million heights to SD
 * scores and then to percentiles. Reading the files happens once, before timing starts, and a
 * failed read skips the benchmark.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/reference.h"
#include "platform/dialogs.h"

namespace {

// SD score and percentile of a height at a million ages across the reference range.
void BM_LMSZScoreAndPercentile(benchmark::State& state) {
    engine::ReferenceTables t;
    t.HeightReferenceFile = std::string(QAVRO_BIN_DIR) + "/bhtb.dat";
    t.WeightReferenceFile = std::string(QAVRO_BIN_DIR) + "/bwtb.dat";
    platform::ScriptedDialogs d;
    if (!engine::ReadReferenceFiles(t, d)) {
        state.SkipWithError("reference files missing");
        return;
    }
    constexpr int kAges = 1000000;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kAges; ++i) {
            // Ages run from 0 to just under 23, and the heights rise with them from 50 to about
            // 176.5.
            const float age = 23.0f * static_cast<float>(i) / kAges;
            const float z = engine::LMSZScore(t.HeightReference, age, 50.0f + 5.5f * age);
            sum += engine::ZToPercentile(z);
        }
        // Using the sum keeps the compiler from discarding the loop as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAges);
}
BENCHMARK(BM_LMSZScoreAndPercentile)->Unit(benchmark::kMillisecond);

} // namespace
