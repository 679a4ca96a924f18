// One longitudinal norm from request to scores: simulation, conditional moments and the 2001 or 4002
// regressions of the velocity and acceleration scores; and the Run of a sequential norm dialog over a child
// of 50 occasions.
#include <benchmark/benchmark.h>

#include "bench/sequential_run.h"
#include "engine/long_norms.h"
#include "platform/dialogs.h"
#include "platform/uniform.h"

namespace {

// Fills the first n slots from rows of age, height score and weight score. The slots after them
// stay as a new NormRequest sets them, so n must not exceed the rows passed in.
engine::NormSelectionTable Request(const float (*slots)[3], int n) {
    engine::NormRequest r;
    for (int i = 0; i < n; ++i) {
        r.NormSelection[static_cast<size_t>(i)][engine::SelAge] = slots[i][0];
        r.NormSelection[static_cast<size_t>(i)][engine::SelZHeight] = slots[i][1];
        r.NormSelection[static_cast<size_t>(i)][engine::SelZWeight] = slots[i][2];
    }
    return r.NormSelection;
}

// Short name for the missing-score mark, so that a table of slots stays readable.
constexpr float M = engine::MissingValue;
// Ages rise from row to row, and a run with fewer than four slots takes the first rows.
const float Childhood[4][3] = {
    {3.2f, 0.4f, 0.1f}, {5.1f, 0.7f, 0.3f}, {7.4f, 0.5f, 0.6f}, {9.0f, 1.1f, 0.2f}};
const float Adolescence[4][3] = {
    {14.0f, -0.5f, 0.2f}, {15.0f, -0.7f, 0.4f}, {16.2f, -1.0f, 0.1f}, {17.5f, -1.4f, 0.3f}};

// Times the height norm for n slots. The selection is built before the loop, so only the engine
// call is measured; result and the random source are carried from one iteration to the next.
void BM_LongNormsFull(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto selection = Request(Childhood, n);
    engine::NormResult result;
    std::int16_t stopRun = 0;
    platform::Uniform uniform;
    platform::ScriptedDialogs dialogs;
    for (auto _ : state) {
        engine::LongNormsFull(n, engine::NormKindHeight, selection, engine::GenderMale, result, stopRun,
                              uniform, dialogs);
        benchmark::DoNotOptimize(result.NormZ.data());
    }
    // A norm that stopped early would give a time that looks good but means nothing, so the run is
    // reported as an error instead.
    if (stopRun != 0)
        state.SkipWithError("the norm stopped");
}
// Each Arg is a slot count, so the three timings show how the cost grows with the number of
// occasions.
BENCHMARK(BM_LongNormsFull)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The same measurement for the weight norm at ages 14 to 17.5, with all four slots.
void BM_LongNormsTeen(benchmark::State& state) {
    const auto selection = Request(Adolescence, 4);
    engine::NormResult result;
    std::int16_t stopRun = 0;
    platform::Uniform uniform;
    platform::ScriptedDialogs dialogs;
    for (auto _ : state) {
        engine::LongNormsTeen(4, engine::NormKindWeight, selection, engine::GenderMale, result, stopRun,
                              uniform, dialogs);
        benchmark::DoNotOptimize(result.NormZ.data());
    }
    if (stopRun != 0)
        state.SkipWithError("the norm stopped");
}
BENCHMARK(BM_LongNormsTeen)->Unit(benchmark::kMicrosecond);

void BM_CondZWtHtFull(benchmark::State& state) {
    // Two heights and two weights: three predictors.
    const float slots[3][3] = {{5.0f, 0.3f, M}, {6.0f, M, 0.1f}, {7.0f, 0.6f, 0.4f}};
    // Ages 5 and 6 lack one score each and age 7 has both, which makes four scores over three
    // slots.
    const auto selection = Request(slots, 3);
    engine::NormResult result;
    std::int16_t stopRun = 0;
    for (auto _ : state) {
        engine::CondZWtHtFull(3, 4, selection, engine::GenderFemale, result, stopRun);
        benchmark::DoNotOptimize(result.NormZ.data());
    }
    // A score still marked missing also counts as a failure, even when the call did not ask to
    // stop.
    if (stopRun != 0 || result.NormZ[1] == M)
        state.SkipWithError("no score");
}
BENCHMARK(BM_CondZWtHtFull)->Unit(benchmark::kMicrosecond);

// What a sequential dialog's Run does (every height on the previous one or two): one window of w
// consecutive occasions after the other, each checked, normed and appended to the results table.
void BM_SequentialRun(benchmark::State& state) {
    bench::SequentialRun run(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!run.Run()) {
            state.SkipWithError("the Run did not norm every window");
            break;
        }
}
BENCHMARK(BM_SequentialRun)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
