// Memory that runs out inside a file reader or writer: every allocation of the call fails in turn, once.
// The call must end with its own message, never let std::bad_alloc end the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

namespace {

// The allocation that fails next: 0 = none. Counted down by every operator new of this test program.
long g_failIn = 0;
// True once the counted allocation has thrown. It stays false when the call under test needed
// fewer allocations than the countdown, and that tells the loop it has covered them.
bool g_failed = false;

// Throws on the allocation that brings the countdown to 0. With g_failIn at 3, two requests are
// served and the third throws. The counter then rests at 0, which means off, so later requests,
// such as those for the error message, succeed.
void* Allocate(std::size_t size) {
    if (g_failIn > 0 && --g_failIn == 0) {
        g_failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Replacing the global operators also catches allocations inside std::string and std::vector, with
// no change to the code under test.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The memory comes from malloc, so these forms of delete must hand it to free. The sized forms
// have no use for the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace records;

namespace {

// Compared word for word with the recorded warnings: the first for failed reads, the second for
// failed writes.
const char* kOpenError = "Error encountered while trying to open file, please retry.";
const char* kCloseError = "Error occurred trying to close file, please retry.";

// Runs `call` with its n-th allocation failing, for n = 1, 2, ... until a run needs no failure; `prepare`
// runs before each with every allocation granted, `check` looks at each outcome. Returns the number of runs.
int EveryAllocationFails(const std::function<void()>& prepare,
                         const std::function<bool(platform::ScriptedDialogs&)>& call,
                         const std::function<void(bool ok, bool failed, const platform::ScriptedDialogs&)>& check) {
    for (long n = 1;; ++n) {
        platform::ScriptedDialogs dialogs;
        // Scripted before the countdown starts, so that storing the answer is not counted as an
        // allocation of the call.
        dialogs.ScriptAnswer(platform::Answer::Ok);
        prepare();
        bool ok = false;
        g_failed = false;
        // Armed last, after prepare() and the dialogs, so that the count starts with the call
        // itself.
        g_failIn = n;
        try {
            ok = call(dialogs);
        } catch (const std::bad_alloc&) {
            // A genuine shortage could arrive with the countdown still running, and building the
            // failure message allocates.
            g_failIn = 0;
            ADD_FAILURE() << "std::bad_alloc escaped at allocation " << n;
            return static_cast<int>(n);
        }
        // Must be off before check(), whose vectors and strings allocate too.
        g_failIn = 0;
        check(ok, g_failed, dialogs);
        // A call with 5 allocations fails in runs 1 to 5, passes in run 6 and returns 6. A failed
        // expectation also ends the loop, or the same complaint would repeat for each later n.
        if (!g_failed || ::testing::Test::HasFailure())
            return static_cast<int>(n);
    }
}

// Three individuals with one row each. The first two IDs agree in their first 24 characters, and
// both are too long for the inline buffer of the common std::string implementations, so copying
// them allocates.
Database Sample() {
    Database db;
    ClearDatabase(db);
    const std::string ids[] = {"A-LONGER-THAN-ITS-COLUMN", "A-LONGER-THAN-ITS-COLUMN-2", "B"};
    for (int r = 0; r < 3; ++r) {
        db.OccasionTable.OccId[r] = ids[r];
        db.OccasionTable.OccGender[r] = std::string(1, 'F');
        db.OccasionTable.OccAge[r] = 1.5f + static_cast<float>(r);
        db.OccasionTable.OccMeasureDate[r] = std::string("01/02/2003");
        db.IndividualTable.IndId[r] = ids[r];
        db.IndividualTable.IndFirstRow[r] = static_cast<std::int16_t>(r);
        db.IndividualTable.IndRowCount[r] = 1;
    }
    db.IndividualCount = 3;
    db.OccasionRowCount = 3;
    return db;
}

} // namespace

TEST(AllocationFailure, ReadersTellTheUserAndKeepTheirRules) {
    records_test::TempDir dir;
    LabelSet labels;
    InitColumnLabels(labels);
    const Database db = Sample();
    // The three input files are written with the countdown off. The reads below depend on them,
    // hence ASSERT.
    platform::ScriptedDialogs quiet;
    const std::string system = dir.File("data.qav"), scratch = dir.File("pppsss"), text = dir.File("data.txt");
    ASSERT_TRUE(WriteSystemFile(system, db, labels, quiet));
    ASSERT_TRUE(WriteMergeFile(scratch, db, CurrentOccasionTable(), quiet));
    FileState fs;
    fs.LayoutCode = LayoutHtWt;
    ASSERT_TRUE(ExportTextFile(text, db, fs, quiet));

    const auto failedRead = [](bool ok, bool failed, const platform::ScriptedDialogs& d) {
        if (!failed) {
            EXPECT_TRUE(ok);
            return;
        }
        EXPECT_FALSE(ok);
        // Comparing the whole list demands exactly one warning: neither silence nor a second
        // message passes.
        EXPECT_EQ(d.Warnings(), std::vector<std::string>{kOpenError});
    };
    Database into;
    int runs = EveryAllocationFails(
        [&] { ClearDatabase(into); },
        [&](platform::ScriptedDialogs& d) {
            FileState s;
            s.Delimiter = DelimSpace;
            const bool ok = ReadSystemFile(system, into, s, labels, d).Succeeded;
            // A failed read leaves the empty database and the flag.
            EXPECT_EQ(s.ReadFailed, ok ? 0 : 1);
            // When the injected failure caused this, the countdown is already back at 0, so the
            // checks here may allocate.
            if (!ok) {
                EXPECT_EQ(into.OccasionRowCount, 0);
            }
            return ok;
        },
        failedRead);
    // Guards against an empty test: if no allocation were ever hit, the loop would stop after one
    // run and everything else would pass.
    EXPECT_GT(runs, 3);

    // The full sample is copied back before each run, so a merge that went through partly cannot
    // hide behind the previous run.
    runs = EveryAllocationFails(
        [&] { into = db; },
        [&](platform::ScriptedDialogs& d) {
            const bool ok = ReadMergeFile(scratch, into, d);
            // A failed merge leaves the database as it was.
            if (!ok) {
                EXPECT_EQ(into.OccasionTable.OccId[1], db.OccasionTable.OccId[1]);
            }
            return ok;
        },
        failedRead);
    EXPECT_GT(runs, 3);

    runs = EveryAllocationFails(
        [&] { ClearDatabase(into); },
        [&](platform::ScriptedDialogs& d) {
            FileState s;
            s.LayoutCode = LayoutHtWt;
            // Detection and import form one counted run, so the failure can hit either. Detection
            // reports it through ReadFailed, and stopping there keeps the import from running on a
            // failed state.
            DetectDelimiter(text, s, d);
            if (s.ReadFailed == 1)
                return false;
            return ImportTextFile(text, into, s, d).Succeeded;
        },
        failedRead);
    EXPECT_GT(runs, 3);
}

TEST(AllocationFailure, WritersTellTheUserAndKeepTheOldFile) {
    records_test::TempDir dir;
    LabelSet labels;
    InitColumnLabels(labels);
    const Database db = Sample();
    const std::string path = dir.File("out");
    // One signature for the three writers lets the same checks run on each of them.
    const std::vector<std::function<bool(platform::Dialogs&)>> writers = {
        [&](platform::Dialogs& d) { return WriteSystemFile(path, db, labels, d); },
        [&](platform::Dialogs& d) { return WriteMergeFile(path, db, CurrentOccasionTable(), d); },
        [&](platform::Dialogs& d) {
            FileState fs;
            fs.LayoutCode = LayoutHtWt;
            return ExportTextFile(path, db, fs, d);
        },
    };
    for (const auto& write : writers) {
        // "old" is put back before each run. The last run of a writer replaces it, so the next
        // writer would otherwise start from a new file.
        const int runs = EveryAllocationFails(
            [&] { records_test::WriteBytes(path, "old"); },
            [&](platform::ScriptedDialogs& d) { return write(d); },
            [&](bool ok, bool failed, const platform::ScriptedDialogs& d) {
                if (!failed) {
                    EXPECT_TRUE(ok);
                    return;
                }
                EXPECT_FALSE(ok);
                // The question about the IDs may have been asked before the memory ran out.
                EXPECT_EQ(d.Warnings(), std::vector<std::string>{kCloseError});
                EXPECT_EQ(records_test::ReadBytes(path), "old");
                // The old file is the one entry; a temporary file left behind would make it 2.
                EXPECT_EQ(records_test::CountEntries(dir.Path()), 1);
            });
        EXPECT_GT(runs, 3);
    }
}
