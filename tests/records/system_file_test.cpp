/*
 * Tests how the occasion rows of a database are saved as a fixed-width system file and read back
 * from it. Most tests fill the tables or write raw bytes to a temporary folder, run the writer or
 * reader, then compare exact bytes, table fields, failure flags and logged dialogs. The fixture
 * holds one database, file state, label set and scripted dialog object, which the steps of a test
 * share, so that a save followed by a read passes through the same objects. Reading splits lines
 * at blanks rather than at column positions, and much of what is checked about writing follows
 * from that: no field may be left empty or contain a blank. Failures are expected to leave either
 * an empty database or the old file untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;
using records_test::ReadBytes;
using records_test::TempDir;
using records_test::WriteBytes;

namespace {

// The column widths are 12, 8, 7, 8, 8, 12 and 12 characters, 67 in all. With CR LF the heading
// line takes 69 bytes, which is where the tests below start when they look at the first data row.
const std::string kHeader = "ID          GENDER  AGE    HEIGHT  WEIGHT  DOB         DOM         ";

// The members stand in the order of the file's columns, so an initialiser reads like a line of the
// file. A missing value is -9 in the numbers and "-9" in the texts.
struct Row {
    std::string id, gender;
    float age, height, weight;
    std::string dob, dom;
};

// Sets only the occasion table and its row count; the individuals are not built here, and the
// writer is expected to work without them. Clearing first keeps rows of an earlier, longer fill
// from staying behind. The row count is narrowed to 16 bits, so the list must stay short enough
// for that.
void Fill(Database& db, const std::vector<Row>& rows) {
    ClearDatabase(db);
    auto& o = db.OccasionTable;
    for (size_t r = 0; r < rows.size(); ++r) {
        o.OccId[r] = rows[r].id;
        o.OccGender[r] = rows[r].gender;
        o.OccAge[r] = rows[r].age;
        o.OccHeight[r] = rows[r].height;
        o.OccWeight[r] = rows[r].weight;
        o.OccBirthDate[r] = rows[r].dob;
        o.OccMeasureDate[r] = rows[r].dom;
    }
    db.OccasionRowCount = static_cast<std::int16_t>(rows.size());
}

// GoogleTest builds a new fixture for each test, so nothing carries over from one test to the
// next. Within a test the members keep their state, which is why loops clear the dialogs or the
// database between cases.
class SystemFileTest : public ::testing::Test {
protected:
    // The labels go into both the writer and the reader, so they have to be set before a test body
    // runs.
    SystemFileTest() { InitColumnLabels(m_labels); }

    // Reads `bytes` as a system file into a cleared database.
    ReadOutcome Read(const std::string& bytes) {
        const std::string path = m_dir.File("in.qav");
        WriteBytes(path, bytes);
        ClearDatabase(m_db);
        // The failure flag is put back to 0 and the dialogs are emptied, so that a 1 or a warning
        // found afterwards comes from this read and not from an earlier one.
        m_fs.Delimiter = DelimSpace;
        m_fs.ReadFailed = 0;
        m_dialogs.Clear();
        return ReadSystemFile(path, m_db, m_fs, m_labels, m_dialogs);
    }
    // Gives one entry per individual in table order, not one per distinct ID: an ID that comes
    // back after another one is listed twice.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (int k = 0; k < m_db.IndividualCount; ++k)
            ids.push_back(m_db.IndividualTable.IndId[k]);
        return ids;
    }

    TempDir m_dir;
    LabelSet m_labels;
    Database m_db;
    FileState m_fs;
    platform::ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(SystemFileTest, WritesFixedWidthLines) {
    // The rows cover padding, rounding and replacement: "1/2/2000" gains its zeros as
    // "01/02/2000", 123.456 becomes "123.46", and both "not a date" and an empty text become "-9".
    // The 14 characters of the second ID exceed the column of 12, so one blank follows and the
    // rest of that line moves right by three.
    Fill(m_db, {{"A1", "M", 1.5f, 80.25f, 10.5f, "1/2/2000", "15/03/2001"},
                {"ABCDEFGHIJKLMN", "", -9.0f, -9.0f, 123.456f, "not a date", ""},
                {"B", "FEMALEXYZ", 12.0f, 150.0f, 40.0f, "-9", "31/12/2010"},
                {"Zoë李", "Ж", 1.0f, 2.0f, 3.0f, "-9", "-9"}});
    // The last column is not padded in data rows, so these lines end right after the date, while
    // the heading keeps its trailing blanks.
    const std::string path = m_dir.File("out.qav");
    ASSERT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    // A text wider than its column is written whole, as a number is, and still ends in a blank.
    const std::string want = kHeader + "\r\n" +
                             "A1          M       1.50   80.25   10.50   01/02/2000  15/03/2001\r\n"
                             "ABCDEFGHIJKLMN -9      -9.00  -9.00   123.46  -9          -9\r\n"
                             "B           FEMALEXYZ 12.00  150.00  40.00   -9          31/12/2010\r\n"
                             // Columns count characters, not bytes.
                             "Zoë李        Ж       1.00   2.00    3.00    -9          -9\r\n";
    EXPECT_EQ(ReadBytes(path), want);
    EXPECT_TRUE(m_dialogs.Log().empty());
}

TEST_F(SystemFileTest, EmptyDatabaseIsTheHeaderAlone) {
    ClearDatabase(m_db);
    const std::string path = m_dir.File("empty.qav");
    ASSERT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    EXPECT_EQ(ReadBytes(path), kHeader + "\r\n");
    // Pins the width that the offset 69 in later tests is built on: 67 characters and the two
    // bytes of the line end.
    EXPECT_EQ(kHeader.size(), 67u);
}

TEST_F(SystemFileTest, RoundTripGivesBackTheTables) {
    Fill(m_db, {{"K1", "M", 0.25f, 60.5f, 6.25f, "01/01/2010", "01/04/2010"},
                {"K1", "M", 1.0f, 75.75f, -9.0f, "01/01/2010", "-9"},
                {"K2", "F", 2.5f, -9.0f, 12.34f, "-9", "02/07/2012"}});
    // The expected values are copied out first, because the same database is cleared and then
    // filled again by the read.
    Database written = m_db;
    const std::string path = m_dir.File("trip.qav");
    ASSERT_TRUE(WriteSystemFile(path, written, m_labels, m_dialogs));
    ClearDatabase(m_db);
    m_fs.Delimiter = DelimSpace;
    const ReadOutcome out = ReadSystemFile(path, m_db, m_fs, m_labels, m_dialogs);
    ASSERT_TRUE(out.Succeeded);
    EXPECT_EQ(out.DatabaseName, path);
    // After a successful read the outcome also tells the caller to enable saving under a name and
    // closing.
    EXPECT_TRUE(out.EnableSaveAs && out.EnableClose);
    EXPECT_EQ(m_fs.LayoutCode, LayoutSystem);
    EXPECT_EQ(m_db.OccasionRowCount, 3);
    ASSERT_EQ(m_db.IndividualCount, 2);
    const auto& a = written.OccasionTable;
    const auto& b = m_db.OccasionTable;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(b.OccId[r], a.OccId[r]);
        EXPECT_EQ(b.OccGender[r], a.OccGender[r]);
        // Exact comparison of floats works here because the values have at most two decimals,
        // which is what the file keeps. 12.34 has no exact binary form, but its text gives the
        // same nearest float again.
        EXPECT_EQ(b.OccAge[r], a.OccAge[r]);
        EXPECT_EQ(b.OccHeight[r], a.OccHeight[r]);
        EXPECT_EQ(b.OccWeight[r], a.OccWeight[r]);
        EXPECT_EQ(b.OccBirthDate[r], a.OccBirthDate[r]);
        EXPECT_EQ(b.OccMeasureDate[r], a.OccMeasureDate[r]);
    }
    const auto& ind = m_db.IndividualTable;
    EXPECT_EQ(ind.IndId[1], "K2");
    EXPECT_EQ(ind.IndGender[1], "F");
    EXPECT_EQ(ind.IndBirthDate[0], "01/01/2010");
    // K1 holds rows 0 and 1, so K2 starts at row 2. The individuals are derived from the rows
    // during the read, as the file has no separate list of them.
    EXPECT_EQ(ind.IndFirstRow[1], 2);
    EXPECT_EQ(ind.IndRowCount[0], 2);
    EXPECT_EQ(ind.IndRowCount[1], 1);
}

TEST_F(SystemFileTest, HeaderCheck) {
    struct Case {
        std::string header;
        bool accepted;
    };
    // Spacing is free, but the names, their order, their case and their number are not. The last
    // case is a data row where the heading should be, which must not be taken for one.
    const std::vector<Case> cases = {
        {kHeader, true},
        {"ID GENDER AGE HEIGHT WEIGHT DOB DOM", true},
        {"  ID   GENDER    AGE HEIGHT WEIGHT DOB    DOM     ", true},
        {"ID GENDER AGE WEIGHT HEIGHT DOB DOM", false},
        {"ID gender AGE HEIGHT WEIGHT DOB DOM", false},
        {"ID GENDER AGE HEIGHT WEIGHT DOB", false},
        {"", false},
        {"A1 M 1.50 80.00 10.00 -9 -9", false},
    };
    for (const auto& c : cases) {
        // The same valid row follows each heading, so only the heading can decide between success
        // and refusal.
        const ReadOutcome out = Read(c.header + "\r\nA1 M 1.50 80.00 10.00 -9 -9\r\n");
        EXPECT_EQ(out.Succeeded, c.accepted) << c.header;
        EXPECT_EQ(m_fs.ReadFailed, c.accepted ? 0 : 1) << c.header;
        const std::vector<std::string> want =
            c.accepted ? std::vector<std::string>{}
                       : std::vector<std::string>{"The file is not a system file, check the data please."};
        EXPECT_EQ(m_dialogs.Warnings(), want) << c.header;
    }
    // A file without any line has no header either.
    EXPECT_FALSE(Read("").Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(),
              std::vector<std::string>{"The file is not a system file, check the data please."});
}

TEST_F(SystemFileTest, EmptyFiles) {
    // No row, or rows without an ID that hold nothing either.
    for (const std::string& body : {std::string(""), std::string("\r\n\r\n\n"),
                                    std::string("-9 -9 -9.00 -9.00 -9.00 -9 -9\r\n-9\r\n-9  -9\r\n")}) {
        m_db.IndividualCount = 5;
        m_db.OccasionRowCount = 7;
        const ReadOutcome out = Read(kHeader + "\r\n" + body);
        EXPECT_FALSE(out.Succeeded);
        EXPECT_EQ(m_fs.ReadFailed, 1);
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"The file is empty!"});
        EXPECT_EQ(m_db.IndividualCount, 0);
        EXPECT_EQ(m_db.OccasionRowCount, 0);
        // The missing-value rows that were read must not stay in the tables: the result is the
        // cleared state, whose first ID is "-9".
        EXPECT_EQ(m_db.OccasionTable.OccId[0], "-9");
    }
}

TEST_F(SystemFileTest, RowsAndIndividuals) {
    // LF and CR LF ends, empty lines skipped, one ID in two runs read as two individuals, a line with only
    // an ID, and an ID with a blank split into two fields.
    const ReadOutcome out = Read(kHeader + "\n\nA M 1.00 80.00 10.00 01/01/2000 01/01/2001\r\n"
                                           "A M 2.00 90.00 12.00 01/01/2000 01/01/2002\n"
                                           "\r\n"
                                           "B F 3.00 95.00 14.00 -9 -9\r\n"
                                           "A M 4.00 100.00 16.00 01/01/2000 01/01/2004\r\n"
                                           "C\r\n"
                                           "D E M 5.00 110.00 -9 -9 extra fields\r\n");
    ASSERT_TRUE(out.Succeeded);
    // Grouping goes by neighbouring rows. A in rows 0 and 1 is one individual, and A in row 3,
    // after B, is another, so six rows give five individuals.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B", "A", "C", "D"}));
    EXPECT_EQ(m_db.OccasionRowCount, 6);
    const auto& ind = m_db.IndividualTable;
    EXPECT_EQ(std::vector<int>(ind.IndFirstRow.begin(), ind.IndFirstRow.begin() + 5),
              (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 5),
              (std::vector<int>{2, 1, 1, 1, 1}));
    const auto& o = m_db.OccasionTable;
    EXPECT_EQ(o.OccAge[1], 2.0f);
    EXPECT_EQ(o.OccMeasureDate[1], "01/01/2002");
    // Only an ID.
    EXPECT_EQ(o.OccGender[4], "");
    EXPECT_EQ(o.OccAge[4], -9.0f);
    EXPECT_EQ(o.OccHeight[4], -9.0f);
    EXPECT_EQ(o.OccWeight[4], -9.0f);
    EXPECT_EQ(o.OccBirthDate[4], "");
    EXPECT_EQ(o.OccMeasureDate[4], "");
    // "D E": the gender field holds "E", "M" is no number and every later field moves one on.
    EXPECT_EQ(o.OccGender[5], "E");
    EXPECT_EQ(o.OccAge[5], -9.0f);
    // The fields are D, E, M, 5.00, 110.00, -9, -9, so the height gets 5 and the weight 110. The
    // two words after the seventh field are ignored.
    EXPECT_EQ(o.OccHeight[5], 5.0f);
    EXPECT_EQ(o.OccWeight[5], 110.0f);
    EXPECT_EQ(o.OccBirthDate[5], "-9");
    EXPECT_EQ(o.OccMeasureDate[5], "-9");
}

// A number too large for a float fails the whole file, unlike a text such as "M" in a number
// field, which just reads as missing. The largest float is about 3.4e38, so 1e39 and -5e40 are
// both out of range.
TEST_F(SystemFileTest, BrokenFilesLeaveAnEmptyDatabase) {
    const std::string good = "A M 1.00 80.00 10.00 -9 -9\r\n";
    struct Case {
        std::string name, bytes;
    };
    const std::vector<Case> cases = {
        {"age beyond single precision", kHeader + "\r\n" + good + "B M 1e39 80 10 -9 -9\r\n"},
        {"height beyond single precision", kHeader + "\r\n" + good + "B M 1 -5e40 10 -9 -9\r\n"},
    };
    for (const auto& c : cases) {
        const ReadOutcome out = Read(c.bytes);
        EXPECT_FALSE(out.Succeeded) << c.name;
        EXPECT_EQ(m_fs.ReadFailed, 1) << c.name;
        EXPECT_EQ(m_dialogs.Warnings(),
                  std::vector<std::string>{"Error encountered while trying to open file, please retry."})
            << c.name;
        EXPECT_EQ(m_db.IndividualCount, 0) << c.name;
        EXPECT_EQ(m_db.OccasionRowCount, 0) << c.name;
        EXPECT_EQ(m_db.OccasionTable.OccId[0], "-9") << c.name;
        EXPECT_EQ(m_db.IndividualTable.IndId[0], "-9") << c.name;
    }
    // A missing file and a folder cannot be opened.
    for (const std::string& path : {m_dir.File("missing.qav"), m_dir.Path()}) {
        m_dialogs.Clear();
        m_fs.ReadFailed = 0;
        EXPECT_FALSE(ReadSystemFile(path, m_db, m_fs, m_labels, m_dialogs).Succeeded);
        EXPECT_EQ(m_fs.ReadFailed, 1);
        EXPECT_EQ(m_dialogs.Warnings(),
                  std::vector<std::string>{"Error encountered while trying to open file, please retry."});
    }
}

TEST_F(SystemFileTest, AnEmptyIdIsWrittenAsMissing) {
    // A tab-separated import with an empty first field gives an empty ID; written as nothing, the gender
    // would pass for the ID when the file is opened again.
    const std::string import = m_dir.File("in.txt");
    // The leading tab makes the first field empty, so the first row has no ID but does have a
    // gender. This import splits at each tab and can keep an empty field, which a file split at
    // blanks cannot.
    WriteBytes(import, "\tF\t2\t90\t13\r\nB\tM\t3\t95\t14\r\n");
    FileState fs;
    fs.LayoutCode = LayoutHtWt;
    fs.Delimiter = DelimTab;
    ASSERT_TRUE(ImportTextFile(import, m_db, fs, m_dialogs).Succeeded);
    ASSERT_EQ(m_db.OccasionTable.OccId[0], "");
    const std::string path = m_dir.File("saved.qav");
    ASSERT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    // The offset skips the heading line, and 43 is the width of the first five columns: 12 + 8 + 7
    // + 8 + 8.
    EXPECT_EQ(ReadBytes(path).substr(69, 43), "-9          F       2.00   90.00   13.00   ");
    ASSERT_TRUE(Read(ReadBytes(path)).Succeeded);
    const auto& o = m_db.OccasionTable;
    EXPECT_EQ(o.OccId[0], "-9");
    EXPECT_EQ(o.OccGender[0], "F");
    EXPECT_EQ(o.OccAge[0], 2.0f);
    EXPECT_EQ(o.OccHeight[0], 90.0f);
    EXPECT_EQ(o.OccWeight[0], 13.0f);
    // The empty ID does not come back as empty but as "-9", and it still forms an individual of
    // its own beside B.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"-9", "B"}));
}

// One individual without an ID whose data stand in its first row alone is a file with data, not an empty
// one: the tab import reads it, and the system file saved from it opens with the same row. Each of the
// row's values is, in turn, its only datum.
TEST_F(SystemFileTest, OneIndividualWithoutAnIdWhoseDataStandInItsFirstRow) {
    struct Case {
        std::string text;
        std::string gender;
        float age, height, weight;
        int rows;
    };
    // The last member is the expected row count. Rows with only missing values after the first
    // still count, so the third case gives 3 rows although just one of them holds data. The first
    // case also lacks a final line end.
    const std::vector<Case> cases = {
        {"-9\tF\t2\t90\t13", "F", 2, 90, 13, 1},
        {"-9\tF\t2\t90\t13\r\n", "F", 2, 90, 13, 1},
        {"-9\tF\t2\t90\t13\r\n-9\t-9\t-9\t-9\t-9\r\n-9\t-9\t-9\t-9\t-9\r\n", "F", 2, 90, 13, 3},
        {"-9\tm\t-9\t-9\t-9\n", "m", -9, -9, -9, 1},
        {"-9\t-9\t0.5\t-9\t-9\n", "-9", 0.5f, -9, -9, 1},
        {"-9\t-9\t-9\t61.5\t-9\n-9\t-9\t-9\t-9\t-9\n", "-9", -9, 61.5f, -9, 2},
        {"-9\t-9\t-9\t-9\t7.25\n", "-9", -9, -9, 7.25f, 1},
    };
    for (const Case& c : cases) {
        const std::string import = m_dir.File("one.txt");
        WriteBytes(import, c.text);
        FileState fs;
        fs.LayoutCode = LayoutHtWt;
        m_dialogs.Clear();
        // The delimiter is detected rather than set, so the sparse texts also have to be
        // recognised as tab-separated before the import can use it.
        DetectDelimiter(import, fs, m_dialogs);
        ASSERT_EQ(fs.Delimiter, DelimTab) << c.text;
        ClearDatabase(m_db);
        ASSERT_TRUE(ImportTextFile(import, m_db, fs, m_dialogs).Succeeded) << c.text;
        EXPECT_TRUE(m_dialogs.Log().empty()) << c.text;
        const std::string saved = m_dir.File("one.qav");
        // The save has to come before the loop below, whose second pass clears the database and
        // fills it from this file.
        ASSERT_TRUE(WriteSystemFile(saved, m_db, m_labels, m_dialogs)) << c.text;
        // The first pass checks the tables as the import left them, and the second checks them
        // after reading the saved file. Both must meet the same expectations.
        for (const char* road : {"import", "system file"}) {
            if (std::string(road) == "system file") {
                ASSERT_TRUE(Read(ReadBytes(saved)).Succeeded) << c.text;
            }
            EXPECT_TRUE(m_dialogs.Log().empty()) << road << " " << c.text;
            EXPECT_EQ(Ids(), std::vector<std::string>{"-9"}) << road << " " << c.text;
            EXPECT_EQ(m_db.OccasionRowCount, c.rows) << road << " " << c.text;
            EXPECT_EQ(m_db.IndividualTable.IndRowCount[0], c.rows) << road << " " << c.text;
            const auto& o = m_db.OccasionTable;
            EXPECT_EQ(o.OccGender[0], c.gender) << road << " " << c.text;
            EXPECT_EQ(o.OccAge[0], c.age) << road << " " << c.text;
            EXPECT_EQ(o.OccHeight[0], c.height) << road << " " << c.text;
            EXPECT_EQ(o.OccWeight[0], c.weight) << road << " " << c.text;
        }
    }
}

TEST_F(SystemFileTest, NumbersWiderThanTheirColumnAreWrittenWhole) {
    // "-123.45" has 7 characters and "12345.68" has 8, so each fills its column exactly and leaves
    // no room for the blank that parts it from the next field. Without an added blank the two
    // would run together and be read as one.
    Fill(m_db, {{"W", "M", -123.45f, 12345.678f, 1e7f, "-9", "-9"},
                {"W", "M", 99.99f, 99999.99f, 3e38f, "-9", "-9"}});
    const std::string path = m_dir.File("wide.qav");
    ASSERT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    const std::string bytes = ReadBytes(path);
    // Each field still ends in a blank; the columns after a wide one move on.
    EXPECT_NE(bytes.find("\r\nW           M       -123.45 12345.68 10000000.00 -9          -9\r\n"),
              std::string::npos)
        << bytes;
    ASSERT_TRUE(Read(bytes).Succeeded);
    const auto& o = m_db.OccasionTable;
    EXPECT_EQ(o.OccAge[0], -123.45f);
    // The third decimal is lost in writing: 12345.678 is saved as 12345.68, and that is what the
    // read returns.
    EXPECT_EQ(o.OccHeight[0], 12345.68f);
    EXPECT_EQ(o.OccWeight[0], 1e7f);
    EXPECT_EQ(o.OccAge[1], 99.99f);
    EXPECT_EQ(o.OccHeight[1], 99999.99f);
    // 3e38 is close to the largest float but within range, so its long run of digits reads back to
    // the same value instead of failing the file.
    EXPECT_EQ(o.OccWeight[1], 3e38f);
    EXPECT_EQ(o.OccBirthDate[1], "-9");
}

// A refused save must leave the existing file as it was. The message names the field, the value
// and the individual, so the user can find the cell.
TEST_F(SystemFileTest, AValueThatCannotBeReadBackRefusesTheSave) {
    const std::string path = m_dir.File("kept.qav");
    WriteBytes(path, "the old file\r\n");
    struct Case {
        float age, height, weight;
        std::string message;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {1, inf, 3, "The height Infinity of individual 'K2' cannot be written to the file, please check. The file was not saved."},
        {std::nanf(""), 2, 3, "The age NaN of individual 'K2' cannot be written to the file, please check. The file was not saved."},
        {1, 2, -inf, "The weight -Infinity of individual 'K2' cannot be written to the file, please check. The file was not saved."},
    };
    for (const auto& c : cases) {
        // K1 can be written and K2 cannot, so one bad value in a later row is enough to stop the
        // whole save.
        Fill(m_db, {{"K1", "F", 1, 80, 10, "-9", "-9"}, {"K2", "M", c.age, c.height, c.weight, "-9", "-9"}});
        m_dialogs.Clear();
        EXPECT_FALSE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadBytes(path), "the old file\r\n");
        // Only the old file may be in the folder, so a refused save leaves no partial or temporary
        // file behind.
        EXPECT_EQ(records_test::CountEntries(m_dir.Path()), 1);
    }
}

TEST_F(SystemFileTest, IdsThatTheFileMakesOneAreAskedAbout) {
    const std::string path = m_dir.File("ids.qav");
    WriteBytes(path, "the old file\r\n");
    // Blanks around an ID are trimmed when written, so "CHILD" and " CHILD " end up the same. They
    // are different IDs in the tables, and reading the file would merge them.
    Fill(m_db, {{"A", "M", 1, 80, 10, "-9", "-9"},
                {"CHILD", "F", 1, 80, 10, "-9", "-9"},
                {" CHILD ", "F", 1, 80, 10, "-9", "-9"},
                {"B", "F", 1, 80, 10, "-9", "-9"}});
    const std::string question = "The IDs 'CHILD' and ' CHILD ' are both written as 'CHILD' in this file, so "
                                 "they become one ID when it is read. Do you want to save anyway?";
    // Cancel writes nothing.
    m_dialogs.ScriptAnswer(platform::Answer::Cancel);
    EXPECT_FALSE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    EXPECT_EQ(m_dialogs.Questions(), std::vector<std::string>{question});
    EXPECT_TRUE(m_dialogs.Warnings().empty());
    EXPECT_EQ(ReadBytes(path), "the old file\r\n");
    EXPECT_EQ(records_test::CountEntries(m_dir.Path()), 1);
    // OK writes the trimmed IDs, once asked.
    m_dialogs.Clear();
    m_dialogs.ScriptAnswer(platform::Answer::Ok);
    EXPECT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    EXPECT_EQ(m_dialogs.Questions(), std::vector<std::string>{question});
    ASSERT_TRUE(Read(ReadBytes(path)).Succeeded);
    // The two rows now carry the same ID and are neighbours, so four rows come back as three
    // individuals.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "CHILD", "B"}));
    // No question for IDs that stay apart, however long, or for empty IDs, which all mean a missing one.
    for (const std::vector<Row>& rows :
         {std::vector<Row>{{"CHILD-2024-001", "F", 1, 80, 10, "-9", "-9"}, {"CHILD-2024-001", "F", 2, 85, 11, "-9", "-9"},
                           {"CHILD-2024-002", "M", 1, 80, 10, "-9", "-9"}},
          std::vector<Row>{{"", "F", 1, 80, 10, "-9", "-9"}, {"  ", "M", 1, 80, 10, "-9", "-9"},
                           {"-9", "M", 1, 80, 10, "-9", "-9"}, {"B", "M", 1, 80, 10, "-9", "-9"}}}) {
        Fill(m_db, rows);
        m_dialogs.Clear();
        EXPECT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
        EXPECT_TRUE(m_dialogs.Log().empty());
    }
}

TEST_F(SystemFileTest, TabsAndLineEndsInsideTextsAreWrittenAsOneField) {
    // At the ends they are trimmed; inside, as any blank, they are written "_".
    Fill(m_db, {{"A\tB", "M\r", 1, 80, 10, "-9", "-9"}, {"C\nD", "F", 2, 90, 12, "-9", "-9"}});
    // The text is built in memory here, without a file; the offset skips the heading line.
    const std::string text = SystemFileText(m_db, m_labels);
    EXPECT_EQ(text.substr(69), "A_B         M       1.00   80.00   10.00   -9          -9\r\n"
                               "C_D         F       2.00   90.00   12.00   -9          -9\r\n");
}

namespace {

// Every line end of `bytes` made `end`.
std::string WithLineEnds(std::string bytes, const std::string& end) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // At the last byte compare sees just the one character left, so it cannot match and does
        // not run past the end. A CR or LF standing alone is copied unchanged.
        if (bytes.compare(i, 2, "\r\n") == 0) {
            out += end;
            // Steps over the LF of the pair, as the loop itself moves past the CR alone.
            ++i;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

} // namespace

// A system file whose line ends another program changed reads as the one the program wrote.
TEST_F(SystemFileTest, LineEndsOfEveryKind) {
    Fill(m_db, {{"K1", "M", 0.25f, 60.5f, 6.25f, "01/01/2010", "01/04/2010"},
                {"K1", "M", 1.0f, 75.75f, -9.0f, "01/01/2010", "-9"},
                {"K2", "F", 2.5f, -9.0f, 12.34f, "-9", "02/07/2012"}});
    const std::string path = m_dir.File("written.qav");
    ASSERT_TRUE(WriteSystemFile(path, m_db, m_labels, m_dialogs));
    const std::string written = ReadBytes(path);
    for (const std::string end : {"\r", "\n"}) {
        // On failure the line end is shown as its character code, 13 or 10, because the character
        // itself would not be visible in the output.
        ASSERT_TRUE(Read(WithLineEnds(written, end)).Succeeded) << static_cast<int>(end[0]);
        EXPECT_TRUE(m_dialogs.Log().empty());
        EXPECT_EQ(Ids(), (std::vector<std::string>{"K1", "K2"}));
        ASSERT_EQ(m_db.OccasionRowCount, 3);
        EXPECT_EQ(m_db.IndividualTable.IndRowCount[0], 2);
        EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 75.75f);
        // The date is the last field of its line, so a line end that was not recognised would show
        // up here as part of the text or as joined rows.
        EXPECT_EQ(m_db.OccasionTable.OccMeasureDate[1], "-9");
        EXPECT_EQ(m_db.OccasionTable.OccWeight[2], 12.34f);
        EXPECT_EQ(m_db.OccasionTable.OccMeasureDate[2], "02/07/2012");
    }
}
