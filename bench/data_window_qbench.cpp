// The raw-data window on the Qt grid, offscreen: showing a child of 50 occasions with every score, and one
// cell edit with its row's scores.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/qbench_support.h"
#include "norms/raw_data.h"
#include "norms/reset_workspace.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "records/forms/frm_data.h"

namespace {

// A girl of 50 occasions, a quarter of a year apart, each at the median of the reference: no message.
void FillGirl(norms::Workspace& ws) {
    bench::FillChild(ws, "G1", "F", 0.25f, 0.25f, 0.0f, 0.0f);
    ws.Centiles.CentileCount = 9;
    for (int k = 1; k <= 9; ++k)
        ws.Centiles.CentileZ[static_cast<std::size_t>(k)] = static_cast<float>((k - 5) * 0.6667);
}

void BM_ShowIndividualOf50Occasions(benchmark::State& state) {
    norms::Workspace ws;
    FillGirl(ws);
    platform::ScriptedDialogs dialogs;
    // As File > Open does it: the workspace reset closes the window, a new one shows the child.
    for (auto _ : state) {
        norms::ResetWorkspace(ws);
        frmData again(ws, dialogs);
        again.ShowIndividual(0);
        benchmark::DoNotOptimize(ws.Current.CurrentOccasions[49][records::ColPWeight]);
    }
    if (!dialogs.Log().empty())
        state.SkipWithError("a message was shown");
}
BENCHMARK(BM_ShowIndividualOf50Occasions)->Unit(benchmark::kMillisecond);

void BM_ShowIndividualOnly(benchmark::State& state) {
    norms::Workspace ws;
    FillGirl(ws);
    platform::ScriptedDialogs dialogs;
    frmData form(ws, dialogs);
    for (auto _ : state) {
        form.ShowIndividual(0);
        benchmark::DoNotOptimize(ws.Current.CurrentOccasions[49][records::ColPWeight]);
    }
}
BENCHMARK(BM_ShowIndividualOnly)->Unit(benchmark::kMillisecond);

void BM_OneCellEdit(benchmark::State& state) {
    norms::Workspace ws;
    FillGirl(ws);
    platform::ScriptedDialogs dialogs;
    frmData form(ws, dialogs);
    form.ShowIndividual(0);
    const std::string heights[2] = {"120.5", "121"};
    int i = 0;
    for (auto _ : state) {
        // An age edit scores both measurements of its row.
        norms::StoreCellValue(ws, form.Grid(), dialogs, 30, 1, i % 2 ? "7.75" : "7.8");
        norms::StoreCellValue(ws, form.Grid(), dialogs, 31, 2, heights[i % 2]);
        ++i;
        benchmark::DoNotOptimize(ws.Current.CurrentOccasions[29][records::ColZWeight]);
    }
    state.counters["edits"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneCellEdit)->Unit(benchmark::kMicrosecond);

} // namespace
