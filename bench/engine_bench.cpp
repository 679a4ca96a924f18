// One longitudinal norm from request to scores: simulation, conditional moments and the 2001 or 4002
// regressions of the velocity and acceleration scores; and the Run of a sequential norm dialog over a child
// of 50 occasions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/long_norms.h"
#include "engine/occasion_checks.h"
#include "norms/run_step.h"
#include "platform/dialogs.h"
#include "platform/memory_grid.h"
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

// A boy measured 50 times from 0.3 to 17 years: the last windows go to the adolescent model.
struct Child {
    float age[50];
    float z[50];
    std::string label[50];
    // Ages run from 0.3 to 0.3 + 0.34 * 49 = 16.96. The scores are a slow wave of height 0.4 plus
    // a step of 0, 0.05 or 0.1, so neighbours differ but stay within -0.4 and 0.5. Labels run from
    // " 1" to " 50", which fit the buffer.
    Child() {
        for (int k = 0; k < 50; ++k) {
            char text[8];
            std::snprintf(text, sizeof text, " %d", k + 1);
            label[k] = text;
            age[k] = 0.3f + 0.34f * static_cast<float>(k);
            z[k] = static_cast<float>(0.4 * std::sin(0.3 * k) + 0.05 * (k % 3));
        }
    }
};

// What a sequential dialog's Run does (every height on the previous one or two): one window of w
// consecutive occasions after the other, each checked, normed and appended to the results table.
void BM_SequentialRun(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const Child child;
    engine::NormResult result;
    engine::NormFlags flags;
    norms::ResultTable table;
    platform::MemoryGrid grid(norms::ResultCapacity + 1, norms::ResultColumns + 1);
    platform::Uniform uniform;
    platform::ScriptedDialogs dialogs;
    for (auto _ : state) {
        // Each iteration starts with an empty table; otherwise rows would pile up and the count
        // below would be wrong.
        table.ResultRowCount = 0;
        engine::NormRequest request;
        // i is the last occasion of the window. With w = 3 the first window is i = 2, occasions 0
        // to 2, and the last is i = 49, occasions 47 to 49.
        for (int i = w - 1; i < 50; ++i) {
            for (int k = 0; k < w; ++k) {
                const int j = i - w + 1 + k;
                // Only age and height score are written; the weight score stays as the new request
                // set it.
                request.NormSelection[static_cast<size_t>(k)][engine::SelAge] = child.age[j];
                request.NormSelection[static_cast<size_t>(k)][engine::SelZHeight] = child.z[j];
                request.NormSelectionLabels[static_cast<size_t>(k)] = child.label[j];
            }
            request.NormSelectionCount = static_cast<std::int16_t>(w);
            std::int16_t fail = 0;
            // The check comes before the norm because both work with the same flags, which hold
            // the choice of the adolescent model.
            engine::CheckOccasions(request, engine::NormKindHeight, engine::GenderMale, flags.AdolescentModel,
                                   fail, dialogs);
            if (fail != 0)
                break;
            // result and flags outlive the window, so the status and the stop mark of the previous
            // one are cleared first.
            result.NormStatus = 0;
            flags.StopRun = 0;
            norms::RunLongNorm(request, engine::NormKindHeight, engine::GenderMale, result, flags, table,
                               grid, uniform, dialogs);
            if (flags.StopRun == 1)
                break;
        }
        // 50 occasions hold 51 - w windows: 49 for w = 2 and 48 for w = 3. Either break above
        // leaves only the window loop, so a Run cut short shows up here as too few rows.
        if (table.ResultRowCount != 51 - w) {
            state.SkipWithError("the Run did not norm every window");
            break;
        }
    }
}
// The Arg is the window width: each height on the previous one (2) or on the previous two (3).
BENCHMARK(BM_SequentialRun)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
