// The engine's sequential Run (as engine_bench times it alone) in a process where Qt has just painted: the
// painting leaves the upper halves of the vector registers in use, which makes plain SSE code several times
// slower on some processors unless the engine clears them on entry. UpperInUse is the share of Runs that
// began with them in use, so a figure near engine_bench's own shows the engine unaffected by the paint.
#include <benchmark/benchmark.h>

#include "bench/qbench_support.h"
#include "bench/sequential_run.h"

namespace {

void BM_SequentialRunAfterPaint(benchmark::State& state) {
    bench::PaintedWindow painted;
    bench::SequentialRun run(static_cast<int>(state.range(0)));
    double inUse = 0;
    for (auto _ : state) {
        state.PauseTiming();
        inUse += painted.Paint() ? 1 : 0;
        state.ResumeTiming();
        if (!run.Run()) {
            state.SkipWithError("the Run did not norm every window");
            break;
        }
    }
    state.counters["UpperInUse"] = benchmark::Counter(inUse, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SequentialRunAfterPaint)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
