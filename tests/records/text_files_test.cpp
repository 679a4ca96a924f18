#include <gtest/gtest.h>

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

const char* kOpenError = "Error encountered while trying to open file, please retry.";

class TextFileTest : public ::testing::Test {
protected:
    std::string Put(const std::string& bytes) {
        const std::string path = m_dir.File("data.txt");
        WriteBytes(path, bytes);
        return path;
    }
    DelimiterKind Detect(const std::string& bytes) {
        m_dialogs.Clear();
        DetectDelimiter(Put(bytes), m_fs, m_dialogs);
        return m_fs.Delimiter;
    }
    ReadOutcome Import(const std::string& bytes, FileLayout layout, DelimiterKind d) {
        ClearDatabase(m_db);
        m_fs.LayoutCode = layout;
        m_fs.Delimiter = d;
        m_dialogs.Clear();
        return ImportTextFile(Put(bytes), m_db, m_fs, m_dialogs);
    }
    // A file of tests/records/data imported as File > Import does: the separator found first.
    ReadOutcome ImportFixture(const std::string& file, FileLayout layout) {
        const std::string path = std::string(QAVRO_TEST_DATA_DIR) + "/" + file;
        ClearDatabase(m_db);
        m_dialogs.Clear();
        m_fs.LayoutCode = layout;
        DetectDelimiter(path, m_fs, m_dialogs);
        return ImportTextFile(path, m_db, m_fs, m_dialogs);
    }
    void Columns(const std::vector<std::int16_t>& variables) {
        m_fs.ColumnVariable.fill(Unassigned);
        for (size_t i = 0; i < variables.size(); ++i)
            m_fs.ColumnVariable[i] = variables[i];
        m_fs.ColumnCount = static_cast<std::int16_t>(variables.size());
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (int k = 0; k < m_db.IndividualCount; ++k)
            ids.push_back(m_db.IndividualTable.IndId[k]);
        return ids;
    }
    void Row(int r, const std::string& id, const std::string& gender, float age, float h, float w,
             const std::string& dob, const std::string& dom) {
        auto& o = m_db.OccasionTable;
        o.OccId[r] = id;
        o.OccGender[r] = gender;
        o.OccAge[r] = age;
        o.OccHeight[r] = h;
        o.OccWeight[r] = w;
        o.OccBirthDate[r] = dob;
        o.OccMeasureDate[r] = dom;
    }
    std::string Export(FileLayout layout) {
        const std::string path = m_dir.File("out.txt");
        m_fs.LayoutCode = layout;
        EXPECT_TRUE(ExportTextFile(path, m_db, m_fs, m_dialogs));
        return ReadBytes(path);
    }

    TempDir m_dir;
    Database m_db;
    FileState m_fs;
    platform::ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(TextFileTest, DelimiterFromTheThirdLine) {
    struct Case {
        const char* name;
        std::string bytes;
        DelimiterKind want;
    };
    const std::vector<Case> cases = {
        {"tab beats blank", "a b\r\nc d\r\ne\tf g\r\nh i\r\n", DelimTab},
        {"comma loses to blank", "a,b\nc,d\ne,f g\n", DelimSpace},
        {"comma alone", "a,b\nc,d\ne,f\n", DelimComma},
        {"two lines: the second", "a b\nc\td\n", DelimTab},
        {"one line", "a,b", DelimComma},
        {"no separator", "a b\nc d\nefg\n", DelimNone},
        {"a separator at the end does not count", "a b\nc d\nefg \n", DelimNone},
        {"an empty third line", "a b\nc d\n\ne f\n", DelimNone},
        {"a leading separator counts", "x\ny\n\tz\n", DelimTab},
        {"empty file", "", DelimNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Detect(c.bytes), c.want) << c.name;
        EXPECT_EQ(m_fs.ReadFailed, 0) << c.name;
        EXPECT_TRUE(m_dialogs.Log().empty()) << c.name;
    }
    m_dialogs.Clear();
    DetectDelimiter(m_dir.File("missing.txt"), m_fs, m_dialogs);
    EXPECT_EQ(m_fs.ReadFailed, 1);
    EXPECT_EQ(m_fs.Delimiter, DelimNone);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{kOpenError});
}

TEST_F(TextFileTest, FixedLayoutsRead) {
    struct Case {
        FileLayout layout;
        float age, height, weight;
    };
    const std::vector<Case> cases = {
        {LayoutHtWt, 1.5f, 80.5f, 10.25f},
        {LayoutWtHt, 1.5f, 10.25f, 80.5f},
        {LayoutHt, 1.5f, 80.5f, -9.0f},
        {LayoutWt, 1.5f, -9.0f, 80.5f},
    };
    for (const auto& c : cases) {
        const ReadOutcome out = Import("A1   M 1.5  80.5 10.25\r\n", c.layout, DelimSpace);
        ASSERT_TRUE(out.Succeeded) << c.layout;
        EXPECT_TRUE(out.EnableSaveAs && !out.EnableClose);
        EXPECT_EQ(out.DatabaseName, m_dir.File("data.txt"));
        const auto& o = m_db.OccasionTable;
        EXPECT_EQ(o.OccId[0], "A1");
        EXPECT_EQ(o.OccGender[0], "M");
        EXPECT_EQ(o.OccAge[0], c.age) << c.layout;
        EXPECT_EQ(o.OccHeight[0], c.height) << c.layout;
        EXPECT_EQ(o.OccWeight[0], c.weight) << c.layout;
        EXPECT_EQ(o.OccBirthDate[0], "-9");
        EXPECT_EQ(o.OccMeasureDate[0], "-9");
        EXPECT_EQ(m_db.IndividualTable.IndGender[0], "M");
    }
}

TEST_F(TextFileTest, FixedLayoutGroupingAndEmptyFields) {
    // A header is read as data; empty lines are skipped; an empty comma field is "" or -9; a row whose ID
    // is "-9" joins the individual before it.
    const ReadOutcome out = Import("ID,GENDER,AGE,HEIGHT,WEIGHT\n\nA,,1.5,,10\r\nA,M,2,85,11\n-9,M,3,90,12\n"
                                   "B,F,1,70,8\n",
                                   LayoutHtWt, DelimComma);
    ASSERT_TRUE(out.Succeeded);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"ID", "A", "B"}));
    const auto& ind = m_db.IndividualTable;
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 3),
              (std::vector<int>{1, 3, 1}));
    const auto& o = m_db.OccasionTable;
    EXPECT_EQ(o.OccAge[0], -9.0f);
    EXPECT_EQ(o.OccGender[1], "");
    EXPECT_EQ(o.OccAge[1], 1.5f);
    EXPECT_EQ(o.OccHeight[1], -9.0f);
    EXPECT_EQ(o.OccWeight[1], 10.0f);
    EXPECT_EQ(o.OccId[3], "-9");
    EXPECT_EQ(ind.IndGender[1], "");
    EXPECT_EQ(ind.IndGender[2], "F");
}

TEST_F(TextFileTest, EmptyAndBrokenImports) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no line", "", "The file is empty!"},
        {"only empty lines", "\n\r\n", "The file is empty!"},
        {"the only ID is -9 and its rows hold nothing", "-9\n-9 -9 -9 -9 -9\n", "The file is empty!"},
        {"a number beyond single precision", "A M 1 80 10\nA M 2 4e38 11\n", kOpenError},
    };
    for (const auto& c : cases) {
        m_db.IndividualCount = 3;
        m_db.OccasionRowCount = 9;
        const ReadOutcome out = Import(c.bytes, LayoutHtWt, DelimSpace);
        EXPECT_FALSE(out.Succeeded) << c.name;
        EXPECT_EQ(m_fs.ReadFailed, 1) << c.name;
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(m_db.IndividualCount, 0) << c.name;
        EXPECT_EQ(m_db.OccasionRowCount, 0) << c.name;
        EXPECT_EQ(m_db.OccasionTable.OccId[0], "-9") << c.name;
    }
    // A file of one individual is a good file.
    EXPECT_TRUE(Import("ONLY F 3 95 14\n", LayoutHtWt, DelimSpace).Succeeded);
    EXPECT_EQ(m_fs.ReadFailed, 0);
}

TEST_F(TextFileTest, LabelledImportComputesMissingAges) {
    Columns({VarDom, VarId, VarHeight, VarDob, VarAge});
    const ReadOutcome out = Import("01/03/2011,K1,80.5,01/03/2010,\n"
                                   "01/09/2011,,85,-9,\n"
                                   "30/12/2009,K2,140,01/01/2000,\n"
                                   "01/01/2012,K2,150,,7.25\n"
                                   "-9,-9,152,,\n",
                                   LayoutLabelled, DelimComma);
    ASSERT_TRUE(out.Succeeded);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"K1", "K2"}));
    const auto& o = m_db.OccasionTable;
    const auto& ind = m_db.IndividualTable;
    EXPECT_EQ(ind.IndBirthDate[0], "01/03/2010");
    EXPECT_EQ(ind.IndBirthDate[1], "01/01/2000");
    EXPECT_EQ(ind.IndGender[0], "-9");
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 2),
              (std::vector<int>{2, 3}));
    // 365 days: 0.9993 years, shown as 1.00; 549 days: 1.5031 years.
    EXPECT_FLOAT_EQ(o.OccAge[0], 1.00f);
    EXPECT_FLOAT_EQ(o.OccAge[1], 1.50f);
    // The second row has no ID and no date of birth of its own: both come from the individual.
    EXPECT_EQ(o.OccId[1], "-9");
    EXPECT_EQ(o.OccBirthDate[1], "-9");
    // 3651 days: 9.9959 years, whose third decimal rounds it up to 10.00.
    EXPECT_FLOAT_EQ(o.OccAge[2], 10.00f);
    // A given age is never replaced; without a date of measurement nothing is computed.
    EXPECT_EQ(o.OccAge[3], 7.25f);
    EXPECT_EQ(o.OccAge[4], -9.0f);
    EXPECT_EQ(o.OccHeight[4], 152.0f);
    EXPECT_EQ(o.OccWeight[0], -9.0f);
    EXPECT_EQ(o.OccGender[0], "-9");
}

TEST_F(TextFileTest, LabelledImportFailures) {
    Columns({VarHeight, VarId});
    EXPECT_FALSE(Import("80, \n", LayoutLabelled, DelimComma).Succeeded);
    EXPECT_FALSE(Import("80,\n", LayoutLabelled, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"There is no ID. Please check your data."});
    EXPECT_EQ(m_fs.ReadFailed, 1);
    // A counted column without a variable.
    Columns({VarId, Unassigned});
    EXPECT_FALSE(Import("A,1\n", LayoutLabelled, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{kOpenError});
    EXPECT_EQ(m_db.IndividualCount, 0);
    // A single labelled column read with blanks.
    Columns({VarId});
    ASSERT_TRUE(Import("A\nB\n", LayoutLabelled, DelimSpace).Succeeded);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TextFileTest, ParseLabelledLineKeepsClearedValues) {
    ClearDatabase(m_db);
    m_fs.Delimiter = DelimTab;
    Columns({VarId, VarWeight, VarGender, VarDom});
    ASSERT_TRUE(ParseLabelledLine("X7\tabc\t\t1/1/2001", 4, m_db, m_fs));
    const auto& o = m_db.OccasionTable;
    EXPECT_EQ(o.OccId[4], "X7");
    EXPECT_EQ(o.OccWeight[4], -9.0f); // not a number
    EXPECT_EQ(o.OccGender[4], "-9");  // empty field
    EXPECT_EQ(o.OccMeasureDate[4], "1/1/2001");
    EXPECT_EQ(m_fs.LineFields[VarWeight], "abc");
}

namespace {

std::string Fixture(const std::string& name) {
    return std::string(QAVRO_TEST_DATA_DIR) + "/" + name;
}

struct SheetRow {
    std::string id, gender;
    float age, height, weight;
};

} // namespace

// Files as spreadsheet programs save them, imported in the first layout as File > Import does: the
// separator found first, then the import; each with what the user is told.
TEST_F(TextFileTest, SpreadsheetFilesImportAsTheyRead) {
    struct Case {
        const char* file;
        DelimiterKind delimiter;
        std::vector<SheetRow> rows;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"bom_comma.csv", DelimComma, {{"A1", "M", 1.5f, 80, 10}, {"A1", "M", 2.5f, 88, 12}, {"B2", "F", 1, 75, 9}}, {}},
        {"quoted_fields.csv",
         DelimComma,
         {{"A1", "M", 1.5f, 80, 10}, {"Smith, J", "F", 2, 85.5f, 11}, {"O\"Neil", "F", 3, 90, 13}},
         {}},
        {"blanks_after_commas.csv",
         DelimComma,
         {{"A1", "M", 1.5f, 80, 10}, {"A1", "M", 2.5f, 88, 12}, {"B2", "F", 1, 75, 9}},
         {}},
        {"empty_rows.csv", DelimComma, {{"A1", "M", 1.5f, 80, 10}, {"B2", "F", 1, 75, 9}}, {}},
        {"decimal_comma_tab.txt",
         DelimTab,
         {{"A1", "M", -9, -9, -9}, {"A1", "M", 2, 88, 12}, {"B2", "F", 1, -9, 9}},
         {"4 values are not numbers and were read as missing, the first on line 1: '1,5'."}},
        // Without a separator of its own kind the semicolon file is split at its decimal commas.
        {"decimal_comma_semicolon.csv",
         DelimComma,
         {{"A1;M;1", "5;80", -9, 3, -9}, {"A1;M;2", "5;88", -9, 9, -9}, {"B2;F;1", "0;75", -9, 8, -9}},
         {"3 values are not numbers and were read as missing, the first on line 1: '2;11'."}},
        // The header line is read as data.
        {"header_comma.csv",
         DelimComma,
         {{"ID", "GENDER", -9, -9, -9}, {"A1", "M", 1.5f, 80, 10}, {"B2", "F", 1, 75, 9}},
         {"3 values are not numbers and were read as missing, the first on line 1: 'AGE'."}},
    };
    for (const auto& c : cases) {
        const std::string path = Fixture(c.file);
        ClearDatabase(m_db);
        m_dialogs.Clear();
        m_fs.LayoutCode = LayoutHtWt;
        DetectDelimiter(path, m_fs, m_dialogs);
        ASSERT_EQ(m_fs.Delimiter, c.delimiter) << c.file;
        ASSERT_TRUE(ImportTextFile(path, m_db, m_fs, m_dialogs).Succeeded) << c.file;
        EXPECT_EQ(m_dialogs.Warnings(), c.warnings) << c.file;
        EXPECT_EQ(m_dialogs.Log().size(), c.warnings.size()) << c.file;
        ASSERT_EQ(m_db.OccasionRowCount, static_cast<int>(c.rows.size())) << c.file;
        const auto& o = m_db.OccasionTable;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const SheetRow& w = c.rows[r];
            EXPECT_EQ(o.OccId[r], w.id) << c.file << " row " << r;
            EXPECT_EQ(o.OccGender[r], w.gender) << c.file << " row " << r;
            EXPECT_EQ(o.OccAge[r], w.age) << c.file << " row " << r;
            EXPECT_EQ(o.OccHeight[r], w.height) << c.file << " row " << r;
            EXPECT_EQ(o.OccWeight[r], w.weight) << c.file << " row " << r;
        }
        EXPECT_EQ(m_db.IndividualTable.IndId[0], c.rows[0].id) << c.file;
    }
    // Named columns read quoted fields alike.
    Columns({VarId, VarGender, VarAge, VarHeight, VarWeight});
    m_dialogs.Clear();
    m_fs.LayoutCode = LayoutLabelled;
    DetectDelimiter(Fixture("quoted_fields.csv"), m_fs, m_dialogs);
    ASSERT_TRUE(ImportTextFile(Fixture("quoted_fields.csv"), m_db, m_fs, m_dialogs).Succeeded);
    EXPECT_TRUE(m_dialogs.Log().empty());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A1", "Smith, J", "O\"Neil"}));
    EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 85.5f);
    EXPECT_EQ(m_db.OccasionTable.OccAge[2], 3.0f);
}

TEST_F(TextFileTest, NotANumberIsToldOnceInEveryLayout) {
    // One field: the singular, in a labelled file, in the file's column order.
    Columns({VarId, VarWeight, VarAge});
    ASSERT_TRUE(Import("K1;10,5;2\nK1,11,3\n", LayoutLabelled, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(),
              std::vector<std::string>{"1 value is not a number and was read as missing, on line 1: '5;2'."});
    // Empty fields and "-9" are missing values the file gives, not numbers misread.
    ASSERT_TRUE(Import("K1,,-9,\n\nK2, , ,\nK2,M,1,80,10\n", LayoutHtWt, DelimComma).Succeeded);
    EXPECT_TRUE(m_dialogs.Log().empty());
    Columns({VarId, VarAge, VarHeight});
    ASSERT_TRUE(Import("K1\t-9\t\nK1\t\"\"\t1\n", LayoutLabelled, DelimTab).Succeeded);
    EXPECT_TRUE(m_dialogs.Log().empty());
    // The line counts every line of the file; a quoted field is named by its content.
    ASSERT_TRUE(Import("\n\nK1,M,1,80,10\n\nK1,M,\"a,b\",x,10\n", LayoutHtWt, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"2 values are not numbers and were read as missing, "
                                                             "the first on line 5: 'a,b'."});
    // A row beyond the capacity is not read, so its fields are not counted; rows of empty fields after the
    // last one read are no rows left out.
    std::string full;
    for (int k = 0; k < 201; ++k)
        full.append("P").append(std::to_string(k)).append(",M,1,80,10\n");
    ASSERT_TRUE(Import(full + "LAST,M,x,x,x\n", LayoutHtWt, DelimComma).Succeeded);
    EXPECT_EQ(m_db.IndividualCount, 201);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"Only 201 individuals with 201 occasions could be read, "
                                                             "as the database holds at most 201 individuals and "
                                                             "10001 occasions. The rest of the file was left out."});
    std::string rows;
    for (int r = 0; r < 10001; ++r)
        rows.append("P,M,1,80,10\n");
    ASSERT_TRUE(Import(rows + ",,,,\n\"\",,,,\n", LayoutHtWt, DelimComma).Succeeded);
    EXPECT_EQ(m_db.OccasionRowCount, 10001);
    EXPECT_TRUE(m_dialogs.Log().empty());
    // A failed import tells only why it failed.
    EXPECT_FALSE(Import("A,M,x,80,10\nA,M,1,4e38,10\n", LayoutHtWt, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{kOpenError});
}

TEST_F(TextFileTest, AFileWithNulBytesIsNotText) {
    const std::string notText =
        "The file holds NUL bytes, so it is not a text file of the kind QAVRO reads (plain text or UTF-8). "
        "Save it as plain text or UTF-8 and try again.";
    // UTF-16 text, and a NUL far below the lines that the separator is found from.
    std::string late = "A1,M,1,80,10\n";
    for (int i = 0; i < 500; ++i)
        late += "A1,M,2,88,12\n";
    late += std::string("B2,F,1,75,9\0\n", 13);
    const std::vector<std::string> files = {ReadBytes(Fixture("utf16.csv")), late};
    for (const std::string& bytes : files) {
        EXPECT_EQ(Detect(bytes), DelimNone);
        EXPECT_EQ(m_fs.ReadFailed, 1);
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{notText});
        // The import refuses it too, when called without the separator step.
        EXPECT_FALSE(Import(bytes, LayoutHtWt, DelimComma).Succeeded);
        EXPECT_EQ(m_fs.ReadFailed, 1);
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{notText});
        EXPECT_EQ(m_db.IndividualCount, 0);
    }
}

TEST_F(TextFileTest, SeparatorsOfSpreadsheetLines) {
    struct Case {
        const char* line;
        DelimiterKind want;
    };
    const std::vector<Case> cases = {
        {"A1, M, 1.5, 80", DelimComma},       // the blanks after a comma belong to it
        {"A1 ,M ,1.5", DelimComma},           // and those before it
        {"A1,M,1.5 80", DelimSpace},          // a blank between two fields still separates
        {"\"Smith, J\",M,1.5", DelimComma},   // what quotes hold separates nothing
        {"\"a b\"\t\"c,d\"", DelimTab},
        {"\"a\tb\",c", DelimComma},
        {"A1 \"x y\" 3", DelimSpace},         // quotes inside a blank-separated line are text
        {"\"open, M, 1", DelimComma},         // a quote that never closes is text
        {"\"Smith, J\" M", DelimSpace},
        {"\xEF\xBB\xBF" "A1 M", DelimSpace},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Detect(std::string(c.line) + "\r\n"), c.want) << c.line;
        EXPECT_TRUE(m_dialogs.Log().empty()) << c.line;
    }
}

TEST_F(TextFileTest, FixedLayoutExportWidths) {
    ClearDatabase(m_db);
    Row(0, "A1", "M", 1.5f, 80.5f, 10.25f, "-9", "-9");
    Row(1, "ABCDEFGHIJKLMN", "", -9.0f, 123.456f, -9.0f, "-9", "-9");
    m_db.OccasionRowCount = 2;
    struct Case {
        FileLayout layout;
        std::string want;
    };
    // The empty gender is written "-9": blanks would let the age take its place on import. An ID wider
    // than its column is written whole and followed by a blank.
    const std::vector<Case> cases = {
        {LayoutHtWt,
         "A1          M       1.50   80.50   10.25   \r\nABCDEFGHIJKLMN -9      -9.00  123.46  -9.00   \r\n"},
        {LayoutWtHt,
         "A1          M       1.50   10.25   80.50   \r\nABCDEFGHIJKLMN -9      -9.00  -9.00   123.46  \r\n"},
        {LayoutHt, "A1          M       1.50   80.50   \r\nABCDEFGHIJKLMN -9      -9.00  123.46  \r\n"},
        {LayoutWt, "A1          M       1.50   10.25   \r\nABCDEFGHIJKLMN -9      -9.00  -9.00   \r\n"},
        // The layout left by opening a system file, and an unknown one, write an empty file.
        {LayoutSystem, ""},
        {LayoutUnknown, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Export(c.layout), c.want) << c.layout;
    EXPECT_TRUE(m_dialogs.Log().empty());
}

TEST_F(TextFileTest, LabelledExportFollowsTheColumns) {
    ClearDatabase(m_db);
    Row(0, "K1", "F", 2.0f, 88.25f, 12.5f, "1/3/2009", "1/3/2011");
    Row(1, "K1", "F", -9.0f, -9.0f, -9.0f, "-9", "soon");
    m_db.OccasionRowCount = 2;
    // Columns 1 to 3 and 5 named: column 4 writes nothing, column 5 is written.
    m_fs.ColumnVariable = {VarDom, VarId, VarHeight, Unassigned, VarAge, Unassigned, Unassigned};
    m_fs.ColumnCount = 3;
    EXPECT_EQ(Export(LayoutLabelled), "01/03/2011  K1          88.25   2.00   \r\n"
                                      "-9          K1          -9.00   -9.00  \r\n");
}

TEST_F(TextFileTest, ExportThenImportGivesBackTheRows) {
    ClearDatabase(m_db);
    Row(0, "A", "M", 0.5f, 66.25f, 7.75f, "-9", "-9");
    Row(1, "A", "M", 1.0f, 75.5f, 9.5f, "-9", "-9");
    Row(2, "B", "F", 2.25f, 86.0f, 12.0f, "-9", "-9");
    m_db.OccasionRowCount = 3;
    const std::string bytes = Export(LayoutHtWt);
    ASSERT_TRUE(Import(bytes, LayoutHtWt, DelimSpace).Succeeded);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 75.5f);
    EXPECT_EQ(m_db.OccasionTable.OccWeight[2], 12.0f);
}

TEST_F(TextFileTest, ATabInsideAnIdIsExportedAsOneField) {
    ClearDatabase(m_db);
    Row(0, "A", "M", 1.0f, 80.0f, 10.0f, "-9", "-9");
    Row(1, "B", "F", 2.0f, 85.0f, 11.0f, "-9", "-9");
    Row(2, "C\tD", "M", 3.0f, 90.0f, 12.0f, "-9", "-9");
    m_db.OccasionRowCount = 3;
    const std::string bytes = Export(LayoutHtWt);
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    // The third line decides the separator: blanks, so every number is read.
    EXPECT_EQ(Detect(bytes), DelimSpace);
    ASSERT_TRUE(Import(bytes, LayoutHtWt, DelimSpace).Succeeded);
    EXPECT_EQ(m_db.OccasionTable.OccHeight[1], 85.0f);
    EXPECT_EQ(m_db.OccasionTable.OccWeight[0], 10.0f);
    // The tab inside is written "_", as any blank inside an ID is, so the ID stays one field.
    EXPECT_EQ(m_db.OccasionTable.OccId[2], "C_D");
    EXPECT_EQ(m_db.OccasionTable.OccHeight[2], 90.0f);
}

TEST_F(TextFileTest, ExportsWriteWideNumbersWholeAndEmptyTextsAsMissing) {
    ClearDatabase(m_db);
    Row(0, "W", "", -123.45f, 12345.678f, 1e7f, "", "1/2/2003");
    m_db.OccasionRowCount = 1;
    EXPECT_EQ(Export(LayoutHtWt), "W           -9      -123.45 12345.68 10000000.00 \r\n");
    m_fs.ColumnVariable = {VarId, VarGender, VarWeight, VarDob, VarDom, Unassigned, Unassigned};
    m_fs.ColumnCount = 5;
    const std::string labelled = Export(LayoutLabelled);
    EXPECT_EQ(labelled, "W           -9      10000000.00 -9          01/02/2003  \r\n");
    ASSERT_TRUE(Import(labelled, LayoutLabelled, DelimSpace).Succeeded);
    EXPECT_EQ(m_db.OccasionTable.OccWeight[0], 1e7f);
    EXPECT_EQ(m_db.OccasionTable.OccMeasureDate[0], "01/02/2003");
}

TEST_F(TextFileTest, ExportChecksOnlyWhatItWrites) {
    ClearDatabase(m_db);
    Row(0, "CHILD-2024-001", "F", 1.0f, 80.0f, std::numeric_limits<float>::infinity(), "-9", "-9");
    Row(1, " CHILD-2024-001", "F", 1.0f, 81.0f, 12.0f, "-9", "-9");
    m_db.OccasionRowCount = 2;
    const std::string path = m_dir.File("out.txt");
    // The weight cannot be written: refused, and the IDs are not asked about.
    m_fs.LayoutCode = LayoutWt;
    EXPECT_FALSE(ExportTextFile(path, m_db, m_fs, m_dialogs));
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"The weight Infinity of individual 'CHILD-2024-001' "
                                                             "cannot be written to the file, please check. The "
                                                             "file was not saved."});
    EXPECT_TRUE(m_dialogs.Questions().empty());
    // A layout without weights writes the file once the IDs are confirmed; Cancel writes nothing.
    m_dialogs.Clear();
    m_dialogs.ScriptAnswer(platform::Answer::Cancel);
    m_fs.LayoutCode = LayoutHt;
    EXPECT_FALSE(ExportTextFile(path, m_db, m_fs, m_dialogs));
    EXPECT_EQ(m_dialogs.Questions().size(), 1u);
    EXPECT_TRUE(m_dialogs.Warnings().empty());
    EXPECT_EQ(records_test::CountEntries(m_dir.Path()), 0);
    // A labelled layout without the ID column has no IDs to ask about.
    m_dialogs.Clear();
    m_fs.ColumnVariable = {VarAge, VarHeight, Unassigned, Unassigned, Unassigned, Unassigned, Unassigned};
    m_fs.ColumnCount = 2;
    m_fs.LayoutCode = LayoutLabelled;
    EXPECT_TRUE(ExportTextFile(path, m_db, m_fs, m_dialogs));
    EXPECT_TRUE(m_dialogs.Log().empty());
    EXPECT_EQ(ReadBytes(path), "1.00   80.00   \r\n1.00   81.00   \r\n");
}

// A file with a line of `length` characters as its second line, between two good ones.
class LongLineTest : public TextFileTest {
protected:
    std::string WithLine(size_t length, const std::string& end = "\r\n") {
        return "A M 1 80 10\r\n" + std::string(length, 'x') + end + "B F 2 85 11\r\n";
    }
    const std::string m_refused = "Line 2 of the file is longer than 65536 characters, check the data please.";
};

TEST_F(LongLineTest, TheReadersRefuseALineOverTheLimit) {
    // The limit itself is a line.
    for (const std::string& end : {std::string("\r\n"), std::string("\n")}) {
        EXPECT_EQ(Detect(WithLine(65536, end)), DelimSpace);
        EXPECT_EQ(m_fs.ReadFailed, 0);
        EXPECT_TRUE(Import(WithLine(65536, end), LayoutHtWt, DelimSpace).Succeeded);
        EXPECT_EQ(Ids(), (std::vector<std::string>{"A", std::string(65536, 'x'), "B"}));
    }
    // One more is refused by each reader with its message, and the read fails as any broken file does.
    EXPECT_EQ(Detect(WithLine(65537)), DelimNone);
    EXPECT_EQ(m_fs.ReadFailed, 1);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{m_refused});
    EXPECT_FALSE(Import(WithLine(65537), LayoutHtWt, DelimSpace).Succeeded);
    EXPECT_EQ(m_fs.ReadFailed, 1);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{m_refused});
    EXPECT_EQ(m_db.IndividualCount, 0);
    EXPECT_EQ(m_db.OccasionRowCount, 0);

    LabelSet labels;
    InitColumnLabels(labels);
    const std::string header = "ID GENDER AGE HEIGHT WEIGHT DOB DOM\r\n";
    for (const std::string& body : {WithLine(65537), WithLine(65537, ""), WithLine(3 << 20, "")}) {
        const std::string path = Put(header + body);
        ClearDatabase(m_db);
        m_dialogs.Clear();
        m_fs.Delimiter = DelimSpace;
        EXPECT_FALSE(ReadSystemFile(path, m_db, m_fs, labels, m_dialogs).Succeeded);
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{
                                            "Line 3 of the file is longer than 65536 characters, check the data please."});
    }
    // A file without any line end, as the first line.
    m_dialogs.Clear();
    EXPECT_FALSE(ReadSystemFile(Put(std::string(1 << 20, 'x')), m_db, m_fs, labels, m_dialogs).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(),
              std::vector<std::string>{"Line 1 of the file is longer than 65536 characters, check the data please."});
}

// Lines ended by a CR alone (older spreadsheet programs), by LF or by CR LF, mixed in one file, are rows.
TEST_F(TextFileTest, EveryLineEndEndsARow) {
    struct Case {
        const char* file;
        DelimiterKind delimiter;
        std::vector<SheetRow> rows;
    };
    const std::vector<Case> cases = {
        {"cr_line_endings.txt",
         DelimComma,
         {{"A1", "M", 1.5f, 80, 10}, {"A1", "M", 2.5f, 88, 12}, {"B2", "F", 3, 95, 14}}},
        {"mixed_line_endings.txt",
         DelimSpace,
         {{"A1", "M", 1.5f, 80, 10}, {"A1", "M", 2.5f, 88, 12}, {"B2", "F", 3, 95, 14}, {"B2", "F", 4, 101, 16}}},
    };
    for (const auto& c : cases) {
        for (const FileLayout layout : {LayoutHtWt, LayoutLabelled}) {
            Columns({VarId, VarGender, VarAge, VarHeight, VarWeight});
            ASSERT_TRUE(ImportFixture(c.file, layout).Succeeded) << c.file;
            ASSERT_EQ(m_fs.Delimiter, c.delimiter) << c.file;
            EXPECT_TRUE(m_dialogs.Log().empty()) << c.file << " " << layout;
            ASSERT_EQ(m_db.OccasionRowCount, static_cast<int>(c.rows.size())) << c.file << " " << layout;
            EXPECT_EQ(Ids(), (std::vector<std::string>{"A1", "B2"})) << c.file << " " << layout;
            EXPECT_EQ(m_db.IndividualTable.IndRowCount[1], static_cast<int>(c.rows.size()) - 2) << c.file;
            const auto& o = m_db.OccasionTable;
            for (size_t r = 0; r < c.rows.size(); ++r) {
                EXPECT_EQ(o.OccId[r], c.rows[r].id) << c.file << " row " << r;
                EXPECT_EQ(o.OccAge[r], c.rows[r].age) << c.file << " row " << r;
                EXPECT_EQ(o.OccWeight[r], c.rows[r].weight) << c.file << " row " << r;
            }
        }
    }
    // The messages count lines by every kind of end.
    ASSERT_TRUE(Import("A,M,1,80,10\rA,M,2,85,11\r\nA,M,x,88,12\r", LayoutHtWt, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(),
              std::vector<std::string>{"1 value is not a number and was read as missing, on line 3: 'x'."});
    // A CR alone inside a system file's or an import's first lines ends them too.
    EXPECT_EQ(Detect("a,b\rc,d\re\tf\r"), DelimTab);
}

// A layout with fewer columns than the file reads the first ones; the user is told, once, how many lines
// had more and which field was the first left out.
TEST_F(TextFileTest, FieldsBeyondTheLayoutAreTold) {
    const std::string many = "lines hold more fields than the file type reads; their further fields were left out, ";
    const std::string one = "1 line holds more fields than the file type reads; its further fields were left out, ";
    struct Case {
        const char* name;
        std::string bytes;
        FileLayout layout;
        DelimiterKind delimiter;
        std::vector<std::int16_t> columns;
        std::vector<std::string> warnings;
        float firstHeight;
    };
    const std::vector<Case> cases = {
        {"the weights of a file read without them",
         "A1 M 1.5 80 10\nA1 M 2.5 88 12\n", LayoutHt, DelimSpace, {}, {"2 " + many + "the first on line 1: '10'."}, 80},
        {"one line of several, after empty fields", "A,M,1,80\n\nA,M,2,85,,12,\n", LayoutHt, DelimComma, {},
         {one + "on line 3: '12'."}, 80},
        {"a labelled file", "K1\t80\t10\nK1\t81\n", LayoutLabelled, DelimTab, {VarId, VarHeight},
         {one + "on line 1: '10'."}, 80},
        {"beyond all seven columns", "K1,F,1,80,10,-9,-9,x\n", LayoutLabelled, DelimComma,
         {VarId, VarGender, VarAge, VarHeight, VarWeight, VarDob, VarDom}, {one + "on line 1: 'x'."}, 80},
        {"the weight column of the other order", "A M 1 10 80 extra\n", LayoutWtHt, DelimSpace, {},
         {one + "on line 1: 'extra'."}, 80},
        // Empty fields after the last column, as spreadsheets write them, and trailing blanks are no fields.
        {"empty fields after the columns", "A\tM\t1\t80\t10\t\t\nB,x\t\t\t\t\t \n", LayoutHtWt, DelimTab, {}, {}, 80},
        {"trailing blanks", "A M 1 80     \n", LayoutHt, DelimSpace, {}, {}, 80},
        {"an exact fit", "A,M,1,80,10\n", LayoutHtWt, DelimComma, {}, {}, 80},
        // After the numbers that are not numbers, in the order of the two checks.
        {"both messages", "A,M,x,80,10\n", LayoutHt, DelimComma, {},
         {"1 value is not a number and was read as missing, on line 1: 'x'.", one + "on line 1: '10'."}, 80},
    };
    for (const auto& c : cases) {
        if (!c.columns.empty())
            Columns(c.columns);
        ASSERT_TRUE(Import(c.bytes, c.layout, c.delimiter).Succeeded) << c.name;
        EXPECT_EQ(m_dialogs.Warnings(), c.warnings) << c.name;
        EXPECT_EQ(m_dialogs.Log().size(), c.warnings.size()) << c.name;
        EXPECT_EQ(m_db.OccasionTable.OccHeight[0], c.firstHeight) << c.name;
    }
    // A spreadsheet's file with a column of notes.
    ASSERT_TRUE(ImportFixture("more_fields_than_layout.csv", LayoutHtWt).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"2 " + many + "the first on line 1: 'first visit'."});
    EXPECT_EQ(m_db.OccasionRowCount, 4);
    EXPECT_EQ(m_db.OccasionTable.OccWeight[3], 16.0f);
    // A row beyond the tables is not read, so its fields are not counted.
    std::string full;
    for (int k = 0; k < 201; ++k)
        full.append("P").append(std::to_string(k)).append(",M,1,80,10\n");
    ASSERT_TRUE(Import(full + "LAST,M,1,80,10,more\n", LayoutHtWt, DelimComma).Succeeded);
    ASSERT_EQ(m_dialogs.Warnings().size(), 1u);
    EXPECT_EQ(m_dialogs.Warnings()[0].rfind("Only 201 individuals", 0), 0u);
    // A failed import tells only why it failed.
    EXPECT_FALSE(Import("A,M,1,80,10,more\nA,M,1,4e38\n", LayoutHt, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{kOpenError});
}
