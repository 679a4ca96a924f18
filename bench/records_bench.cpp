// Reading and writing a full database: 201 individuals and 10001 occasion rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dialogs.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;

namespace {

// Fills every row of both tables: 152 individuals of 50 rows and 49 of 49 give 7600 + 2401 =
// 10001. Contents depend only on the indices, so each benchmark works on identical data.
Database FullDatabase() {
    Database db;
    auto& ind = db.IndividualTable;
    auto& occ = db.OccasionTable;
    int row = 0;
    for (int k = 0; k < IndividualCapacity; ++k) {
        // 49 or 50 rows each: 201 individuals fill all 10001 rows.
        const int rows = k < 152 ? 50 : 49;
        const std::string id = "CHILD" + std::to_string(k);
        const std::string gender = k % 2 ? "F" : "M";
        ind.IndId[k] = id;
        ind.IndGender[k] = gender;
        ind.IndBirthDate[k] = "01/06/2005";
        // Taken before the inner loop advances row, so this is the individual's own start:
        // individual 152 begins at row 7600. The largest value stays below 10001 and fits 16 bits.
        ind.IndFirstRow[k] = static_cast<std::int16_t>(row);
        ind.IndRowCount[k] = static_cast<std::int16_t>(rows);
        // e restarts for each individual while row runs on through the shared occasion table,
        // which keeps an individual's rows contiguous.
        for (int e = 0; e < rows; ++e, ++row) {
            occ.OccId[row] = id;
            occ.OccGender[row] = gender;
            // Quarter-year steps reach age 12.25, height 172.5 and weight 40.25 at e = 49. All
            // these values are exact in binary floating point.
            occ.OccAge[row] = 0.25f * static_cast<float>(e);
            occ.OccHeight[row] = 50.0f + 2.5f * static_cast<float>(e);
            occ.OccWeight[row] = 3.5f + 0.75f * static_cast<float>(e);
            occ.OccBirthDate[row] = "01/06/2005";
            occ.OccMeasureDate[row] = "15/09/2010";
        }
    }
    db.IndividualCount = IndividualCapacity;
    db.OccasionRowCount = static_cast<std::int16_t>(row);
    db.CurrentIndividual = 0;
    return db;
}

// Owns a temporary directory for the length of one benchmark: the constructor creates it and the
// destructor removes it with its contents.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qavro-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and pattern holds the real name only after the call succeeds.
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~Folder() {
        // The error_code overload reports a failed removal through ec instead of throwing out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Database, labels and folder are prepared before the loop, so only the writing is timed. Every
// iteration writes the same path, so from the second one on the file already exists.
void BM_WriteSystemFile(benchmark::State& state) {
    const Database db = FullDatabase();
    LabelSet labels;
    InitColumnLabels(labels);
    Folder folder;
    platform::ScriptedDialogs dialogs;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSystemFile(folder.path + "/full.qav", db, labels, dialogs));
    state.SetItemsProcessed(state.iterations() * db.OccasionRowCount);
}

// Takes neither a path nor dialogs, and counts rows as BM_WriteSystemFile does, so the two rates
// can be compared directly.
void BM_SystemFileText(benchmark::State& state) {
    const Database db = FullDatabase();
    LabelSet labels;
    InitColumnLabels(labels);
    for (auto _ : state)
        benchmark::DoNotOptimize(SystemFileText(db, labels));
    state.SetItemsProcessed(state.iterations() * db.OccasionRowCount);
}

// The file is written once, outside the timed loop. Clearing the database and resetting the
// delimiter are timed with each read; they stop one iteration's result from carrying into the
// next.
void BM_ReadSystemFile(benchmark::State& state) {
    LabelSet labels;
    InitColumnLabels(labels);
    Folder folder;
    const std::string path = folder.path + "/full.qav";
    platform::ScriptedDialogs dialogs;
    WriteSystemFile(path, FullDatabase(), labels, dialogs);
    Database db;
    FileState fs;
    for (auto _ : state) {
        ClearDatabase(db);
        fs.Delimiter = DelimSpace;
        const ReadOutcome out = ReadSystemFile(path, db, fs, labels, dialogs);
        // Success alone is not enough: both counts must be at capacity, otherwise a short read
        // would be reported as a fast one.
        if (!out.Succeeded || db.OccasionRowCount != OccasionCapacity ||
            db.IndividualCount != IndividualCapacity)
            state.SkipWithError("the full database did not read back");
    }
    state.SetItemsProcessed(state.iterations() * OccasionCapacity);
}

// Writes the tables out and reads them back into the same db, so each pass starts from what the
// previous one read. One iteration is a full round trip, and no item rate is set.
void BM_ScratchMerge(benchmark::State& state) {
    Folder folder;
    const std::string path = ScratchPath(folder.path);
    Database db = FullDatabase();
    CurrentOccasionTable current;
    current.CurrentOccasionCount = 0;
    FileState fs;
    fs.Delimiter = DelimSpace;
    platform::ScriptedDialogs dialogs;
    for (auto _ : state) {
        // The shown individual (0) is written as one empty row, so keep its rows in the tables.
        db.CurrentIndividual = 1;
        WriteMergeFile(path, db, current, dialogs);
        if (!ReadMergeFile(path, db, fs, dialogs))
            state.SkipWithError("the scratch file did not read back");
    }
}

// The layout code is set before the export because the same fs also drives the import. Delimiter
// detection is repeated before every import, so the reported time covers both.
void BM_ImportTextFile(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.path + "/full.txt";
    FileState fs;
    fs.LayoutCode = LayoutHtWt;
    platform::ScriptedDialogs dialogs;
    ExportTextFile(path, FullDatabase(), fs, dialogs);
    Database db;
    for (auto _ : state) {
        ClearDatabase(db);
        DetectDelimiter(path, fs, dialogs);
        if (!ImportTextFile(path, db, fs, dialogs).Succeeded)
            state.SkipWithError("the export did not import");
    }
    state.SetItemsProcessed(state.iterations() * OccasionCapacity);
}

} // namespace

BENCHMARK(BM_SystemFileText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSystemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSystemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScratchMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTextFile)->Unit(benchmark::kMillisecond);
