#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/merge_file.h"

using namespace records;
using records_test::ReadBytes;
using records_test::TempDir;
using records_test::WriteBytes;

namespace {

const char* kOpenError = "Error encountered while trying to open file, please retry.";

class MergeTest : public ::testing::Test {
protected:
    MergeTest() {
        ClearDatabase(m_db);
        m_fs.Delimiter = DelimSpace;
    }

    // Appends one individual at index IndividualCount and its rows at OccasionRowCount, with ID,
    // gender and birth date copied into each row. Two calls with two heights each give first rows
    // 0 and 2. Weight is not set here, and capacity is not checked, so callers have to stay below
    // it.
    void AddIndividual(const std::string& id, const std::string& gender, const std::string& dob,
                       const std::vector<float>& heights) {
        auto& ind = m_db.IndividualTable;
        auto& occ = m_db.OccasionTable;
        const int k = m_db.IndividualCount++;
        ind.IndId[k] = id;
        ind.IndGender[k] = gender;
        ind.IndBirthDate[k] = dob;
        // Has to be read before the loop below, which moves OccasionRowCount past this
        // individual's rows.
        ind.IndFirstRow[k] = m_db.OccasionRowCount;
        ind.IndRowCount[k] = static_cast<std::int16_t>(heights.size());
        for (float h : heights) {
            const int r = m_db.OccasionRowCount++;
            occ.OccId[r] = id;
            occ.OccGender[r] = gender;
            occ.OccBirthDate[r] = dob;
            occ.OccAge[r] = h / 100.0f;
            occ.OccHeight[r] = h;
            occ.OccMeasureDate[r] = "-9";
        }
    }

    void Show(int k, const std::vector<float>& heights) {
        m_db.CurrentIndividual = static_cast<std::int16_t>(k);
        m_current.Reset();
        for (size_t e = 0; e < heights.size(); ++e) {
            m_current.CurrentOccasions[e][ColAge] = heights[e] / 100.0f;
            m_current.CurrentOccasions[e][ColHeight] = heights[e];
        }
        m_current.CurrentOccasionCount = static_cast<std::int16_t>(heights.size());
        m_current.IndividualShown = true;
    }

    // Reads the file back into the database it was written from, so success replaces the tables
    // with what the file holds. A failed write returns before the read.
    bool Merge() {
        const std::string path = ScratchPath(m_dir.Path());
        if (!WriteMergeFile(path, m_db, m_current, m_dialogs))
            return false;
        return ReadMergeFile(path, m_db, m_fs, m_dialogs);
    }

    TempDir m_dir;
    Database m_db;
    FileState m_fs;
    CurrentOccasionTable m_current;
    platform::ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(MergeTest, LineFormat) {
    AddIndividual("A", "M", "1/2/2000", {80.25f});
    AddIndividual("B", "", "", {});
    m_db.OccasionTable.OccWeight[0] = 10.5f;
    m_db.OccasionTable.OccMeasureDate[0] = "";
    Show(1, {});
    // Dates are copied as stored, empty texts become "-9", and a shown individual without occasions still
    // gets one line of missing values. Every field ends in a tab; the last is the individual's number.
    EXPECT_EQ(MergeFileText(m_db, m_current), "A\tM\t0.80\t80.25\t10.50\t1/2/2000\t-9\t0\t\r\n"
                                              "B\t-9\t-9.00\t-9.00\t-9.00\t-9\t-9\t1\t\r\n");
}

// B grows from two rows to three, so C's first row moves from 4 to 5 and the total from 5 to 6.
TEST_F(MergeTest, TheShownIndividualGainsARow) {
    AddIndividual("A", "M", "01/01/2000", {50, 60});
    AddIndividual("B", "F", "02/02/2001", {70, 80});
    AddIndividual("C", "M", "03/03/2002", {90});
    // B's gender and date of birth changed in the window reach all of its rows.
    m_db.IndividualTable.IndGender[1] = "2";
    m_db.IndividualTable.IndBirthDate[1] = "04/04/2001";
    Show(1, {71, 81, 91});
    // Index 2 in the window is B's third row; B starts at row 2 of the database, so this date
    // comes back in row 4.
    m_current.CurrentDates[2] = "05/05/2005";
    ASSERT_TRUE(Merge());
    EXPECT_TRUE(m_dialogs.Log().empty());
    EXPECT_EQ(m_db.IndividualCount, 3);
    EXPECT_EQ(m_db.OccasionRowCount, 6);
    const auto& ind = m_db.IndividualTable;
    const auto& occ = m_db.OccasionTable;
    EXPECT_EQ(std::vector<int>(ind.IndFirstRow.begin(), ind.IndFirstRow.begin() + 3),
              (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 3),
              (std::vector<int>{2, 3, 1}));
    const std::vector<float> heights(occ.OccHeight.begin(), occ.OccHeight.begin() + 6);
    EXPECT_EQ(heights, (std::vector<float>{50, 60, 71, 81, 91, 90}));
    for (int r = 2; r < 5; ++r) {
        EXPECT_EQ(occ.OccGender[r], "2");
        EXPECT_EQ(occ.OccBirthDate[r], "04/04/2001");
    }
    EXPECT_EQ(occ.OccMeasureDate[4], "05/05/2005");
    EXPECT_EQ(occ.OccMeasureDate[3], "-9");
    EXPECT_EQ(ind.IndId[2], "C");
    EXPECT_EQ(ind.IndBirthDate[2], "03/03/2002");
}

// A shrinks from three rows to one, so B's first row moves from 3 to 1.
TEST_F(MergeTest, TheShownIndividualLosesRows) {
    AddIndividual("A", "M", "-9", {50, 60, 70});
    AddIndividual("B", "F", "-9", {80});
    Show(0, {55});
    ASSERT_TRUE(Merge());
    EXPECT_EQ(m_db.OccasionRowCount, 2);
    EXPECT_EQ(m_db.IndividualTable.IndFirstRow[1], 1);
    EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 80.0f);
}

TEST_F(MergeTest, BrokenScratchFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no line", "", "The file is empty!"},
        {"empty lines only", "\r\n\r\n", "The file is empty!"},
        {"fields separated by blanks", "A  M  1.00  80.00  10.00  -9  -9  0\r\n", kOpenError},
        {"a missing number", "A\tM\t1.00\t80.00\r\n", kOpenError},
        {"a number that is not one", "A\tM\t1.00\tM\t10.00\t-9\t-9\t0\t\r\n", kOpenError},
        {"a number beyond single precision", "A\tM\t1.00\t1e39\t10.00\t-9\t-9\t0\t\r\n", kOpenError},
        {"no individual's number", "A\tM\t1.00\t80.00\t10.00\t-9\t-9\t\r\n", kOpenError},
        {"an individual's number that is not one", "A\tM\t1.00\t80.00\t10.00\t-9\t-9\t1.5\t\r\n", kOpenError},
        {"a line longer than any the program writes",
         "A\tM\t1.00\t80.00\t10.00\t-9\t-9\t0\t\r\n" + std::string(70000, 'x') + "\r\n",
         "Line 2 of the file is longer than 65536 characters, check the data please."},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir.File("pppsss");
        WriteBytes(path, c.bytes);
        ClearDatabase(m_db);
        m_db.IndividualCount = m_db.OccasionRowCount = 0;
        AddIndividual("OLD", "M", "-9", {1, 2});
        AddIndividual("NEXT", "F", "01/02/2000", {3});
        m_dialogs.Clear();
        EXPECT_FALSE(ReadMergeFile(path, m_db, m_fs, m_dialogs)) << c.name;
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{c.message}) << c.name;
        // The database in memory is kept whole: nothing of the broken file got in.
        EXPECT_EQ(m_db.IndividualCount, 2) << c.name;
        EXPECT_EQ(m_db.OccasionRowCount, 3) << c.name;
        EXPECT_EQ(m_db.IndividualTable.IndId[0], "OLD") << c.name;
        EXPECT_EQ(m_db.IndividualTable.IndFirstRow[1], 2) << c.name;
        EXPECT_EQ(m_db.OccasionTable.OccId[0], "OLD") << c.name;
        EXPECT_EQ(m_db.OccasionTable.OccHeight[2], 3.0f) << c.name;
    }
    m_dialogs.Clear();
    EXPECT_FALSE(ReadMergeFile(m_dir.File("missing"), m_db, m_fs, m_dialogs));
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{kOpenError});
}

TEST_F(MergeTest, EmptyLinesAreSkipped) {
    const std::string path = m_dir.File("pppsss");
    WriteBytes(path, "\r\nA\tM\t1.00\t80.00\t10.00\t-9\t-9\t0\t\r\n\n\nB\tF\t2.00\t90.00\t12.00\t-9\t-9\t1\t\n\r\n");
    ASSERT_TRUE(ReadMergeFile(path, m_db, m_fs, m_dialogs));
    EXPECT_TRUE(m_dialogs.Log().empty());
    EXPECT_EQ(m_db.IndividualCount, 2);
    EXPECT_EQ(m_db.OccasionRowCount, 2);
    EXPECT_EQ(m_db.IndividualTable.IndId[1], "B");
    EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 90.0f);
}

TEST_F(MergeTest, NeighboursWithAlikeIdsStayApart) {
    // The same ID twice in a row (another individual between them was removed), and an empty ID beside
    // "-9": both are written "-9".
    AddIndividual("A", "M", "-9", {50, 51});
    AddIndividual("A", "F", "01/01/2001", {60});
    AddIndividual("", "M", "-9", {70});
    AddIndividual("-9", "F", "-9", {80, 81});
    Show(1, {60, 61});
    ASSERT_TRUE(Merge());
    EXPECT_TRUE(m_dialogs.Log().empty());
    ASSERT_EQ(m_db.IndividualCount, 4);
    EXPECT_EQ(m_db.OccasionRowCount, 7);
    const auto& ind = m_db.IndividualTable;
    EXPECT_EQ(std::vector<std::string>(ind.IndId.begin(), ind.IndId.begin() + 4),
              (std::vector<std::string>{"A", "A", "-9", "-9"}));
    EXPECT_EQ(std::vector<std::string>(ind.IndGender.begin(), ind.IndGender.begin() + 4),
              (std::vector<std::string>{"M", "F", "M", "F"}));
    EXPECT_EQ(std::vector<int>(ind.IndFirstRow.begin(), ind.IndFirstRow.begin() + 4), (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 4), (std::vector<int>{2, 2, 1, 2}));
    EXPECT_EQ(ind.IndBirthDate[1], "01/01/2001");
    EXPECT_EQ(m_db.OccasionTable.OccHeight[3], 61.0f);
}

TEST_F(MergeTest, EveryIdGenderAndDateSurvivesRepeatedMerges) {
    // Empty texts, blanks inside and around them, and texts that are no dates: with blanks as separators
    // the first of them made every later merge fail, dropping the shown child's edits each time.
    AddIndividual("", "", "", {50});
    AddIndividual("Anna Maria", "f emale", " 1/2/2000 ", {60, 61});
    AddIndividual("  ", "M", "12 Jan 2000", {70});
    AddIndividual("Zoë 李", " ", "-9", {80});
    m_db.OccasionTable.OccMeasureDate[1] = "3 / 4 / 2005 ";
    // Copied before the first merge, so each round is compared with the original texts and a drift
    // over several rounds would show.
    const Database before = m_db;
    for (int round = 0; round < 3; ++round) {
        // A third row joins Anna Maria's two, which puts the next individuals at rows 4 and 5. Its
        // height changes with the round (62, 63, 64), so a merge that kept the old row would be
        // noticed.
        Show(1, {60, 61, 62 + static_cast<float>(round)});
        // Set again in each round because the shown individual's rows come from the window's table
        // and not from the database.
        m_current.CurrentDates[0] = "3 / 4 / 2005 ";
        ASSERT_TRUE(Merge()) << round;
        EXPECT_TRUE(m_dialogs.Log().empty());
        ASSERT_EQ(m_db.IndividualCount, 4);
        const auto& ind = m_db.IndividualTable;
        EXPECT_EQ(ind.IndId[0], "-9");
        EXPECT_EQ(ind.IndGender[0], "-9");
        EXPECT_EQ(ind.IndBirthDate[0], "-9");
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(ind.IndId[k], before.IndividualTable.IndId[k]);
            EXPECT_EQ(ind.IndGender[k], before.IndividualTable.IndGender[k]);
            EXPECT_EQ(ind.IndBirthDate[k], before.IndividualTable.IndBirthDate[k]);
        }
        EXPECT_EQ(m_db.OccasionTable.OccMeasureDate[1], "3 / 4 / 2005 ");
        EXPECT_EQ(m_db.OccasionTable.OccHeight[3], 62 + static_cast<float>(round));
        EXPECT_EQ(m_db.OccasionTable.OccId[4], "  ");
        EXPECT_EQ(m_db.OccasionTable.OccHeight[5], 80.0f);
    }
}

TEST_F(MergeTest, AValueThatCannotBeWrittenStopsTheMerge) {
    AddIndividual("A", "M", "-9", {50});
    AddIndividual("B", "F", "-9", {60});
    Show(1, {60});
    m_current.CurrentOccasions[0][ColWeight] = std::numeric_limits<float>::quiet_NaN();
    const std::string path = ScratchPath(m_dir.Path());
    EXPECT_FALSE(WriteMergeFile(path, m_db, m_current, m_dialogs));
    EXPECT_EQ(m_dialogs.Warnings(),
              std::vector<std::string>{"The weight NaN of individual 'B' cannot be written "
                                       "to the file, please check. The file was not saved."});
    // Only this copy's scratch file, as it was made: nothing was written, no temporary file stays.
    EXPECT_EQ(records_test::CountEntries(m_dir.Path()), 1);
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(MergeTest, NoIndividualShownKeepsTheCurrentOnesRows) {
    // The window closed after an edit (the table still holds the edited rows), the workspace was reset
    // (the table is empty), or nothing was ever shown: B keeps its rows each time.
    for (const char* how : {"closed", "reset", "never shown"}) {
        ClearDatabase(m_db);
        m_db.IndividualCount = m_db.OccasionRowCount = 0;
        AddIndividual("A", "M", "01/01/2000", {50});
        AddIndividual("B", "F", "02/02/2001", {70, 80});
        AddIndividual("C", "M", "03/03/2002", {90});
        Show(1, {71});
        if (std::string(how) == "closed")
            m_current.IndividualShown = false;
        else if (std::string(how) == "reset")
            m_current.Reset();
        else
            m_current = CurrentOccasionTable{};
        ASSERT_TRUE(Merge()) << how;
        const auto& occ = m_db.OccasionTable;
        EXPECT_EQ(m_db.IndividualTable.IndRowCount[1], 2) << how;
        EXPECT_EQ(std::vector<float>(occ.OccHeight.begin(), occ.OccHeight.begin() + 4),
                  (std::vector<float>{50, 70, 80, 90}))
            << how;
    }
}

TEST_F(MergeTest, OccasionsBeyondTheShownFollowTheShownRows) {
    AddIndividual("A", "M", "01/01/2000", {50});
    AddIndividual("B", "F", "02/02/2001", {70, 80, 85});
    AddIndividual("C", "M", "03/03/2002", {90});
    // The window shows B's first two rows (as it shows the first 50 of a longer individual); one was edited.
    Show(1, {71, 80});
    // The values are age, height, weight and measure date. This has to follow Show, whose Reset
    // empties Unshown.
    m_current.Unshown.push_back({0.85f, 85, -9, "06/06/2006"});
    ASSERT_TRUE(Merge());
    const auto& occ = m_db.OccasionTable;
    EXPECT_EQ(m_db.IndividualTable.IndRowCount[1], 3);
    EXPECT_EQ(m_db.IndividualTable.IndFirstRow[2], 4);
    EXPECT_EQ(std::vector<float>(occ.OccHeight.begin(), occ.OccHeight.begin() + 5),
              (std::vector<float>{50, 71, 80, 85, 90}));
    EXPECT_EQ(occ.OccMeasureDate[3], "06/06/2006");
    // Even with every shown row deleted the later ones stay, without a line of missing values before them.
    Show(1, {});
    m_current.Unshown.push_back({0.85f, 85, -9, "06/06/2006"});
    ASSERT_TRUE(Merge());
    EXPECT_EQ(m_db.IndividualTable.IndRowCount[1], 1);
    EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 85.0f);
}

// A scratch file whose lines end in a CR alone reads back as the one with CR LF.
TEST_F(MergeTest, ALoneCarriageReturnEndsALine) {
    AddIndividual("A", "M", "-9", {50, 51});
    AddIndividual("B", "F", "01/02/2003", {60});
    AddIndividual("C", "M", "-9", {70});
    Show(1, {60, 62});
    const std::string path = ScratchPath(m_dir.Path());
    ASSERT_TRUE(WriteMergeFile(path, m_db, m_current, m_dialogs));
    std::string bytes = ReadBytes(path);
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 1))
        bytes.erase(at + 1, 1);
    ASSERT_EQ(bytes.find('\n'), std::string::npos);
    WriteBytes(path, bytes);
    ASSERT_TRUE(ReadMergeFile(path, m_db, m_fs, m_dialogs));
    EXPECT_TRUE(m_dialogs.Log().empty());
    ASSERT_EQ(m_db.IndividualCount, 3);
    EXPECT_EQ(m_db.OccasionRowCount, 5);
    EXPECT_EQ(m_db.IndividualTable.IndRowCount[1], 2);
    EXPECT_EQ(m_db.IndividualTable.IndBirthDate[1], "01/02/2003");
    EXPECT_EQ(m_db.OccasionTable.OccHeight[3], 62.0f);
    EXPECT_EQ(m_db.OccasionTable.OccHeight[4], 70.0f);
}

namespace {

bool IsEmptyPrivateFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) == 0600 &&
           st.st_size == 0;
}

} // namespace

// Each process has a scratch file of its own, made at the first call and kept until it is removed or the
// process ends; a process made by fork makes its own and leaves its parent's alone.
TEST(ScratchPath, AFileOfThisProcesssOwn) {
    TempDir a, b;
    const std::string first = ScratchPath(a.Path());
    EXPECT_EQ(first.rfind(a.Path() + "/pppsss-", 0), 0u) << first;
    EXPECT_GT(first.size(), a.Path().size() + 8);
    EXPECT_TRUE(IsEmptyPrivateFile(first));
    // The same file at every call, also after a merge has replaced it.
    EXPECT_EQ(ScratchPath(a.Path()), first);
    platform::ScriptedDialogs dialogs;
    Database db;
    ClearDatabase(db);
    CurrentOccasionTable current;
    ASSERT_TRUE(WriteMergeFile(first, db, current, dialogs));
    EXPECT_EQ(ScratchPath(a.Path()), first);
    EXPECT_EQ(records_test::CountEntries(a.Path()), 1);

    // The file of the folder asked for before goes.
    const std::string other = ScratchPath(b.Path());
    EXPECT_EQ(other.rfind(b.Path() + "/pppsss-", 0), 0u) << other;
    EXPECT_EQ(records_test::CountEntries(a.Path()), 0);

    // A child process of its own.
    int status = 0;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string own = ScratchPath(b.Path());
        const bool apart = own != other && IsEmptyPrivateFile(own);
        RemoveScratchFile();
        ::_exit(apart && ::access(own.c_str(), F_OK) != 0 ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // One that ends without removing its file takes it with it all the same, and one that never made a
    // file of its own takes nothing.
    for (const bool merges : {true, false}) {
        const pid_t ending = ::fork();
        ASSERT_GE(ending, 0);
        if (ending == 0) {
            const bool made =
                !merges || (!ScratchPath(b.Path()).empty() && records_test::CountEntries(b.Path()) == 2);
            std::exit(made ? 0 : 1);
        }
        ASSERT_EQ(::waitpid(ending, &status, 0), ending);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(records_test::CountEntries(b.Path()), 1) << merges;
    }
    EXPECT_EQ(ScratchPath(b.Path()), other);
    EXPECT_TRUE(::access(other.c_str(), F_OK) == 0);
    EXPECT_EQ(records_test::CountEntries(b.Path()), 1);

    // Removed, it is made again at the next call.
    RemoveScratchFile();
    EXPECT_EQ(records_test::CountEntries(b.Path()), 0);
    EXPECT_TRUE(IsEmptyPrivateFile(ScratchPath(b.Path())));
    RemoveScratchFile();
    EXPECT_EQ(records_test::CountEntries(b.Path()), 0);

    // No folder, or one that cannot hold it: no path, and a merge to it fails with the write message.
    EXPECT_EQ(ScratchPath(""), "");
    EXPECT_EQ(ScratchPath(b.File("missing")), "");
    EXPECT_FALSE(WriteMergeFile(ScratchPath(b.File("missing")), db, current, dialogs));
    EXPECT_EQ(dialogs.Warnings(),
              std::vector<std::string>{"Error occurred trying to close file, please retry."});
    EXPECT_EQ(records_test::CountEntries(b.Path()), 0);
}
