// The raw-data window's four charts on the Qt graph control, offscreen: the redraw of all four after an age
// edit (the edit scores its row and every chart collects, ranges, draws and overlays its points again, and
// paints).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

#include "engine/reference.h"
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

const std::string kBin = std::string(QAVRO_BIN_DIR) + "/";

// A boy of 50 occasions, a third of a year apart, at the median of the reference.
void FillBoy(norms::Workspace& ws) {
    engine::ReferenceTables ref;
    ref.HeightReferenceFile = kBin + "bhtb.dat";
    ref.WeightReferenceFile = kBin + "bwtb.dat";
    platform::ScriptedDialogs quiet;
    engine::ReadReferenceFiles(ref, quiet);
    records::Database& db = ws.Database;
    records::ClearDatabase(db);
    db.IndividualTable.IndId[0] = "B1";
    db.IndividualTable.IndGender[0] = "M";
    db.IndividualTable.IndFirstRow[0] = 0;
    db.IndividualTable.IndRowCount[0] = 50;
    for (int e = 0; e < 50; ++e) {
        const float age = 0.3f * static_cast<float>(e + 1);
        db.OccasionTable.OccId[e] = "B1";
        db.OccasionTable.OccAge[e] = age;
        db.OccasionTable.OccHeight[e] =
            engine::InvLMS(ref.HeightReference, engine::FindAgeRow(ref.HeightReference, age), 0.5f);
        db.OccasionTable.OccWeight[e] =
            engine::InvLMS(ref.WeightReference, engine::FindAgeRow(ref.WeightReference, age), -0.5f);
    }
    db.IndividualCount = 1;
    db.OccasionRowCount = 50;
    ws.ProgramFolder = kBin;
    platform::DoubleRoutine xk("libxk.so", "XK", kBin);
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
