/*
 * Supplies the Qt benchmarks with a child of chosen SD scores, a window to paint and the entry
 * point that runs them. The QApplication is created before the benchmarks run, because the widgets
 * they build need it.
 */
#include "bench/qbench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "engine/reference.h"
#include "platform/dialogs.h"
#include "platform/vector_state.h"
#include "records/database.h"

namespace bench {

std::string ProgramFolder() {
    return std::string(QAVRO_BIN_DIR) + "/";
}

void FillChild(norms::Workspace& ws, const char* id, const char* gender, float firstAge, float step,
               float zHeight, float zWeight) {
    const std::string bin = ProgramFolder();
    // Any gender but "F" reads the boys' files: "M" gives bhtb.dat and bwtb.dat.
    const std::string sex = std::string(gender) == "F" ? "g" : "b";
    engine::ReferenceTables ref;
    ref.HeightReferenceFile = bin + "bht" + sex + ".dat";
    ref.WeightReferenceFile = bin + "bwt" + sex + ".dat";
    platform::ScriptedDialogs quiet;
    engine::ReadReferenceFiles(ref, quiet);
    records::Database& db = ws.Database;
    records::ClearDatabase(db);
    db.IndividualTable.IndId[0] = id;
    db.IndividualTable.IndGender[0] = gender;
    db.IndividualTable.IndFirstRow[0] = 0;
    db.IndividualTable.IndRowCount[0] = 50;
    for (int e = 0; e < 50; ++e) {
        // With firstAge and step both 0.25, the 50 ages run from 0.25 to 12.5.
        const float age = firstAge + step * static_cast<float>(e);
        db.OccasionTable.OccId[e] = id;
        db.OccasionTable.OccAge[e] = age;
        // The inverse LMS turns the SD score into a measurement at that age's reference row; a
        // score of 0 gives the median.
        db.OccasionTable.OccHeight[e] =
            engine::InvLMS(ref.HeightReference, engine::FindAgeRow(ref.HeightReference, age), zHeight);
        db.OccasionTable.OccWeight[e] =
            engine::InvLMS(ref.WeightReference, engine::FindAgeRow(ref.WeightReference, age), zWeight);
    }
    db.IndividualCount = 1;
    db.OccasionRowCount = 50;
    ws.ProgramFolder = bin;
}

PaintedWindow::PaintedWindow() {
    m_window.resize(800, 600);
    m_window.show();
}

bool PaintedWindow::Paint() {
    // Grabbing renders the window at once, without the event loop; the register state is read
    // straight afterwards, before other code can change it.
    benchmark::DoNotOptimize(m_window.grab());
    return platform::UpperVectorStateInUse();
}

} // namespace bench

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this comes first; a platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
