// A Run of "Every height on previous two heights" over a boy of 50 occasions, as the dialog's Run button does
// it: the results window (a real grid, offscreen) is filled with its 48 rows. UpperInUse is the share of
// Runs that began with the upper halves of the vector registers in use (Qt's painting leaves them so): the
// engine clears them on entry, so the Run costs no more than engine_bench's SequentialRun/3 and its
// results grid.
#include <benchmark/benchmark.h>

#include <QMdiArea>

#include <cmath>
#include <string>

#include "bench/qbench_support.h"
#include "norms/forms/frm_norm_sequential.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/norm_windows.h"
#include "norms/result_table.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"

namespace {

// Ages 0.3 to 17 years a third of a year apart, smooth SD scores: the last windows take the adolescent model.
void ShowBoy(norms::Workspace& ws) {
    ws.Current.Reset();
    for (int k = 0; k < 50; ++k) {
        auto& o = ws.Current.CurrentOccasions[static_cast<std::size_t>(k)];
        o[records::ColAge] = 0.3f + 0.34f * static_cast<float>(k);
        o[records::ColHeight] = 60.0f + 6.0f * static_cast<float>(k);
        o[records::ColZHeight] = static_cast<float>(0.4 * std::sin(0.3 * k) + 0.05 * (k % 3));
    }
    ws.Current.CurrentOccasionCount = 50;
    ws.CurrentGender = engine::GenderMale;
}

void BM_RunEveryHeightOnPreviousTwo(benchmark::State& state) {
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    norms::Workspace ws;
    ShowBoy(ws);
    platform::ScriptedDialogs dialogs;
    norms::forms::NormWindows windows(&area, ws, dialogs);
    windows.OpenNormDialog(norms::NormHt2Window);
    frmNormSequential* dialog = windows.Sequential(norms::NormHt2Window);
    bench::PaintedWindow painted;
    double inUse = 0;
    for (auto _ : state) {
        // The Run button is clicked after Qt has painted.
        state.PauseTiming();
        inUse += painted.Paint() ? 1 : 0;
        state.ResumeTiming();
        dialog->cmdRun_Click();
        if (ws.HeightResults.ResultRowCount != 48) {
            state.SkipWithError("the Run did not norm every window");
            break;
        }
        // The next Run starts from an empty window again (Delete all).
        state.PauseTiming();
        windows.Results(norms::HeightResultsWindow)->cmdClear_Click();
        state.ResumeTiming();
    }
    if (!dialogs.Log().empty())
        state.SkipWithError("a message was shown");
    state.counters["UpperInUse"] = benchmark::Counter(inUse, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunEveryHeightOnPreviousTwo)->Unit(benchmark::kMillisecond);

} // namespace
