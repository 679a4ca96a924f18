// The raw-data window's four charts on the Qt graph control, offscreen: the redraw of all four after an age
// edit (the edit scores its row and every chart collects, ranges, draws and overlays its points again, and
// paints).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

#include "bench/qbench_support.h"
#include "norms/chart_windows.h"
#include "norms/forms/frm_graph.h"
#include "norms/raw_data.h"
#include "norms/reset_workspace.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/memory_graph.h"
#include "records/forms/frm_data.h"
#include "records/grid_routines.h"

namespace {

// A boy of 50 occasions, a third of a year apart, half an SD above and below the median of the reference.
void FillBoy(norms::Workspace& ws) {
    bench::FillChild(ws, "B1", "M", 0.3f, 0.3f, 0.5f, -0.5f);
    platform::DoubleRoutine xk("libxk.so", "XK", bench::ProgramFolder());
    norms::InitCentileDefaults(ws.Centiles, xk);
}

// Every measurement and score column marked through its header.
void MarkAll(norms::Workspace& ws, platform::Grid& grid) {
    for (std::int16_t col = 2; col <= 5; ++col) {
        ws.DataForm.PressedRow = 0;
        ws.DataForm.SavedRow = 1;
        ws.DataForm.SavedCol = col;
        records::SetGridCell(grid, 1, col);
        norms::GridDblClick(ws, grid);
    }
}

void BM_AgeEditRedrawsFourCharts(benchmark::State& state) {
    QMdiArea mdi;
    mdi.resize(1400, 900);
    mdi.show();
    norms::Workspace ws;
    FillBoy(ws);
    norms::ResetWorkspace(ws);
    InstallChartWindows(&mdi, ws);
    platform::ScriptedDialogs dialogs;
    frmData form(ws, dialogs);
    form.ShowIndividual(0);
    MarkAll(ws, form.Grid());
    for (std::int16_t col = 2; col <= 5; ++col) {
        records::SetGridCell(form.Grid(), 1, col);
        ws.DataForm.SavedRow = 1;
        ws.DataForm.SavedCol = col;
        form.cmdGraph_Click();
    }
    QApplication::processEvents();
    int drawn = 0;
    int i = 0;
    for (auto _ : state) {
        norms::StoreCellValue(ws, form.Grid(), dialogs, 20, 1, i++ % 2 ? "6.05" : "6.1");
        // The charts paint on the screen (the offscreen one) before the user sees them.
        QApplication::processEvents();
        ++drawn;
    }
    auto* chart = static_cast<frmGraph*>(ws.DataCharts.DataChartWindows[norms::PlotHeight]);
    if (!chart || chart->Graph()->Symbols().size() != 50 || !dialogs.Log().empty())
        state.SkipWithError("the charts did not draw the 50 points");
    benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_AgeEditRedrawsFourCharts)->Unit(benchmark::kMillisecond);

// The same four charts on the test control: what the chart routines cost without the drawing.
void BM_FourChartRoutinesWithoutTheScreen(benchmark::State& state) {
    norms::Workspace ws;
    FillBoy(ws);
    norms::ResetWorkspace(ws);
    platform::ScriptedDialogs dialogs;
    frmData form(ws, dialogs);
    form.ShowIndividual(0);
    MarkAll(ws, form.Grid());
    struct Window : norms::ChartWindow {
        Window(norms::Workspace& w, std::int16_t t, platform::Grid& g) : ws(w), tag(t), grid(g) {
            graph.AfterDraw = [this] { norms::ChartAfterDraw(ws, *this); };
        }
        norms::ChartClass Class() const override { return norms::ChartClass::Data; }
        std::int16_t Tag() const override { return tag; }
        platform::Graph& ChartGraph() override { return graph; }
        platform::Grid& SourceGrid() override { return grid; }
        void SetLegendText(const std::string&) override {}
        void Unload() override {}
        norms::Workspace& ws;
        std::int16_t tag;
        platform::Grid& grid;
        platform::MemoryGraph graph;
    };
    std::vector<std::unique_ptr<Window>> windows;
    for (std::int16_t k = 2; k <= 5; ++k) {
        windows.push_back(std::make_unique<Window>(ws, k, form.Grid()));
        ws.DataCharts.DataChartWindows[static_cast<std::size_t>(k)] = windows.back().get();
        ws.DataCharts.DataChartOpen[static_cast<std::size_t>(k)] = 1;
    }
    int i = 0;
    for (auto _ : state)
        norms::StoreCellValue(ws, form.Grid(), dialogs, 20, 1, i++ % 2 ? "6.05" : "6.1");
    if (windows[0]->graph.Symbols().size() != 50)
        state.SkipWithError("the charts did not draw the 50 points");
}
BENCHMARK(BM_FourChartRoutinesWithoutTheScreen)->Unit(benchmark::kMillisecond);

} // namespace
