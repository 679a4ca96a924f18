// The raw-data window on the Qt grid, offscreen: showing a child of 50 occasions with every score, and one
// cell edit with its row's scores.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "engine/reference.h"
#include "norms/raw_data.h"
#include "norms/reset_workspace.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "records/forms/frm_data.h"

namespace {

const std::string kBin = std::string(QAVRO_BIN_DIR) + "/";

// A girl of 50 occasions, a quarter of a year apart, each at the median of the reference: no message.
void FillGirl(norms::Workspace& ws) {
    engine::ReferenceTables ref;
    ref.HeightReferenceFile = kBin + "bhtg.dat";
    ref.WeightReferenceFile = kBin + "bwtg.dat";
    platform::ScriptedDialogs quiet;
    engine::ReadReferenceFiles(ref, quiet);
    records::Database& db = ws.Database;
    records::ClearDatabase(db);
    db.IndividualTable.IndId[0] = "G1";
    db.IndividualTable.IndGender[0] = "F";
    db.IndividualTable.IndFirstRow[0] = 0;
    db.IndividualTable.IndRowCount[0] = 50;
    for (int e = 0; e < 50; ++e) {
        const float age = 0.25f + 0.25f * static_cast<float>(e);
        db.OccasionTable.OccId[e] = "G1";
        db.OccasionTable.OccAge[e] = age;
        db.OccasionTable.OccHeight[e] =
            engine::InvLMS(ref.HeightReference, engine::FindAgeRow(ref.HeightReference, age), 0.0f);
        db.OccasionTable.OccWeight[e] =
            engine::InvLMS(ref.WeightReference, engine::FindAgeRow(ref.WeightReference, age), 0.0f);
    }
    db.IndividualCount = 1;
    db.OccasionRowCount = 50;
    ws.ProgramFolder = kBin;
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
