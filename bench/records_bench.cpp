// Reading and writing a full database: 201 individuals and 10001 occasion rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dialogs.h"
#include "records/fields.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;

namespace {

// An individual's rows lie side by side, IndRowCount of them from IndFirstRow, and row runs on
// across individuals: 152 * 50 + 49 * 49 = 10001, with individual 152 starting at row 7600. Each
// occasion repeats the id, gender and birth date of its individual. Both tables end up full, which
// the read benchmark checks against the capacities.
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
        ind.IndFirstRow[k] = static_cast<std::int16_t>(row);
        ind.IndRowCount[k] = static_cast<std::int16_t>(rows);
        for (int e = 0; e < rows; ++e, ++row) {
            occ.OccId[row] = id;
            occ.OccGender[row] = gender;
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

// Owns a new directory for one benchmark's files. mkdtemp replaces the six X in pattern in place,
// so path is taken from pattern only after the call has succeeded. Declared ahead of the timing
// loop, the folder outlives every pass, and the destructor removes it with whatever was written in
// it.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qavro-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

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

// Times the making of the text in memory, with no folder and no dialogs. DoNotOptimize keeps the
// compiler from dropping a result that nothing reads.
void BM_SystemFileText(benchmark::State& state) {
    const Database db = FullDatabase();
    LabelSet labels;
    InitColumnLabels(labels);
    for (auto _ : state)
        benchmark::DoNotOptimize(SystemFileText(db, labels));
    state.SetItemsProcessed(state.iterations() * db.OccasionRowCount);
}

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
        // Clearing is part of the timed pass: the counts checked below must come from this read
        // and not from the pass before. The delimiter is set anew as well, since the reader is
        // handed fs.
        ClearDatabase(db);
        fs.Delimiter = DelimSpace;
        const ReadOutcome out = ReadSystemFile(path, db, fs, labels, dialogs);
        if (!out.Succeeded || db.OccasionRowCount != OccasionCapacity ||
            db.IndividualCount != IndividualCapacity)
            state.SkipWithError("the full database did not read back");
    }
    state.SetItemsProcessed(state.iterations() * OccasionCapacity);
}

void BM_ScratchMerge(benchmark::State& state) {
    Folder folder;
    const std::string path = ScratchPath(folder.path);
    Database db = FullDatabase();
    CurrentOccasionTable current;
    current.CurrentOccasionCount = 0;
    FileState fs;
    fs.Delimiter = DelimSpace;
    platform::ScriptedDialogs dialogs;
    // Each pass writes db and reads the file back into the same db, so it works on the tables as
    // the previous read left them; they are filled by FullDatabase only once.
    for (auto _ : state) {
        // The shown individual (0) is written as one empty row, so keep its rows in the tables.
        db.CurrentIndividual = 1;
        WriteMergeFile(path, db, current, dialogs);
        if (!ReadMergeFile(path, db, fs, dialogs))
            state.SkipWithError("the scratch file did not read back");
    }
}

// Detects the separator and imports the file as File > Import does; false when it did not read `rows` rows
// in `separator`.
bool ImportAsTheMenuDoes(const std::string& path, Database& db, FileState& fs, platform::ScriptedDialogs& dialogs,
                         DelimiterKind separator, int rows) {
    ClearDatabase(db);
    dialogs.Clear();
    DetectDelimiter(path, fs, dialogs);
    // The chain stops at the first failure: with a separator other than the expected one nothing
    // is imported, and the row count and log are looked at only after the import. An import that
    // succeeds but leaves an entry in the dialog log counts as failed, which is why the log is
    // cleared first.
    return fs.Delimiter == separator && ImportTextFile(path, db, fs, dialogs).Succeeded &&
           db.OccasionRowCount == rows && dialogs.Log().empty();
}

void BM_ImportTextFile(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.path + "/full.txt";
    FileState fs;
    // The layout is set before the export because the same fs serves export and import; only the
    // separator is detected anew in each pass.
    fs.LayoutCode = LayoutHtWt;
    platform::ScriptedDialogs dialogs;
    ExportTextFile(path, FullDatabase(), fs, dialogs);
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    Database db;
    for (auto _ : state) {
        if (!ImportAsTheMenuDoes(path, db, fs, dialogs, DelimSpace, OccasionCapacity))
            state.SkipWithError("the export did not import");
    }
    state.SetItemsProcessed(state.iterations() * OccasionCapacity);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// A file of lines of the greatest length a reader takes, mostly blanks: data lines whose fields stand
// apart in long runs of blanks (or are followed by them), with lines of blanks alone between them. The
// first three are data lines, so that the separator is found as in any file. Its time per byte is to be
// compared with BM_ImportTextFile's.
std::string LongBlankLines(DelimiterKind separator, int lines, int& dataLines) {
    const std::string fields[5] = {"", "M", "1.5", "80", "10"};
    std::string out;
    dataLines = 0;
    for (int i = 0; i < lines; ++i) {
        std::string line;
        if (i < 3 || i % 2 == 1) {
            std::string id = "C";
            id += std::to_string(dataLines++);
            // Length of the line without its runs: the id plus each other field with its
            // separator, for C0 2 + 2 + 4 + 3 + 3 = 14. Four runs, each an eighth of the rest,
            // fill about half the line; the other half follows the last field.
            size_t used = id.size();
            for (int f = 1; f < 5; ++f)
                used += fields[f].size() + 1;
            // Blank files: the runs of blanks are the separators; comma files: blanks after each comma.
            const size_t run = separator == DelimTab ? 0 : (MaxLineLength - used) / 8;
            line = id;
            for (int f = 1; f < 5; ++f) {
                if (separator == DelimComma)
                    line += ',';
                else if (separator == DelimTab)
                    line += '\t';
                else
                    line += ' ';
                line.append(run, ' ');
                line += fields[f];
            }
        }
        // Pads and never cuts, as fields and runs together stay below the limit; a line without
        // data becomes blanks alone. The line end comes on top of MaxLineLength.
        line.resize(MaxLineLength, ' ');
        out += line;
        out += "\r\n";
    }
    return out;
}

void BM_ImportLongBlankLines(benchmark::State& state) {
    const auto separator = static_cast<DelimiterKind>(state.range(0));
    Folder folder;
    const std::string path = folder.path + "/long.txt";
    int dataLines = 0;
    const std::string text = LongBlankLines(separator, static_cast<int>(state.range(1)), dataLines);
    {
        // Binary mode keeps the carriage returns and line feeds as they are. fclose belongs to the
        // test because buffered bytes may reach the file only then, and the imports below open it
        // by its path.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    FileState fs;
    fs.LayoutCode = LayoutHtWt;
    platform::ScriptedDialogs dialogs;
    Database db;
    for (auto _ : state) {
        // Weight is the last field of a line, so the 10 in the last data row shows that the reader
        // got past all the runs of blanks. Rows count from 0, hence dataLines - 1.
        if (!ImportAsTheMenuDoes(path, db, fs, dialogs, separator, dataLines) ||
            db.OccasionTable.OccWeight[dataLines - 1] != 10.0f)
            state.SkipWithError("the long lines did not import");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_SystemFileText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSystemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSystemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScratchMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTextFile)->Unit(benchmark::kMillisecond);
// Blank, tab and comma files of 16 lines of the greatest length, 1 MB.
BENCHMARK(BM_ImportLongBlankLines)
    ->ArgNames({"separator", "lines"})
    ->Args({DelimSpace, 16})
    ->Args({DelimTab, 16})
    ->Args({DelimComma, 16})
    ->Unit(benchmark::kMillisecond);
