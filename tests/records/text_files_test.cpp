#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>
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

// Expected for more than a missing file: a number that does not fit a float and a counted column
// without a variable end with the same message.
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

namespace {

// What the import says of a file whose separator it does not take.
enum class Refusal { None, BlanksOrCommas, BlanksOrTabs, AnySeparator, Semicolons };

std::string RefusalMessage(Refusal r, const std::string& path) {
    switch (r) {
    case Refusal::BlanksOrCommas:
        return "The first lines of the file " + path +
               " read as well with blanks or commas between their fields, so QAVRO cannot tell which separate them "
               "and did not import it. Save it with tabs between its fields, then import it again.";
    // Where a tab could separate them too, tabs are no way out.
    case Refusal::BlanksOrTabs:
    case Refusal::AnySeparator:
        return "The first lines of the file " + path + " read as well with " +
               (r == Refusal::BlanksOrTabs ? "blanks or tabs" : "blanks, tabs or commas") +
               " between their fields, so QAVRO cannot tell which separate them and did not import it. Save it "
               "with commas between its fields and no blank or tab inside them, then import it again.";
    case Refusal::Semicolons:
        return "The file " + path +
               " has semicolons between its fields, which QAVRO does not read, so it was not imported. Save it with "
               "commas or tabs between the fields and a point as the decimal mark (1.5, not 1,5), then import it "
               "again.";
    case Refusal::None:
        break;
    }
    return std::string();
}

} // namespace

// One rule tells the separator from the first lines that are not blank, in the layout they are read in:
// the one that splits them into the most of the layout's fields, then the one under which the fields hold
// what their columns ask for.
TEST_F(TextFileTest, TheSeparatorIsToldFromTheFirstLinesInTheLayout) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::int16_t> labelled; // the columns of a labelled layout; none: "ID, Gender, Age, Ht, Wt"
        DelimiterKind want;
        Refusal refused = Refusal::None;
    };
    const std::vector<Case> cases = {
        // A comma file whose IDs hold blanks, wherever the line with the blank stands.
        {"blank inside an ID, second line", "A1,M,1.5,80,10\nAnna B,F,2.5,88,12.5\n", {}, DelimComma},
        {"blank inside an ID, third line", "A1,M,1.5,80,10\nA1,M,2,85,11\nAnna B,F,2.5,88,12.5\n", {}, DelimComma},
        {"blanks inside every ID", "Anna B,F,2.5,88,12.5\nAnna B C,F,3,90,13\n", {}, DelimComma},
        // More pieces at blanks than the layout has fields count as its fields: the numbers decide.
        {"blanks make as many fields", "Anna Maria Beth Carla Dora Eve,F,2.5,88,12.5\n", {}, DelimComma},
        // A blank-separated file whose IDs or genders hold commas, as the export writes it.
        {"comma inside an ID, third line", "A           80.00   \nB           81.00   \nC,          82.00   \n",
         {VarId, VarHeight}, DelimSpace},
        {"comma inside an ID, first line", "C,          82.00   \nA           80.00   \n", {VarId, VarHeight},
         DelimSpace},
        {"commas inside IDs and genders", "x,y         M,      1.50   80.00   10.00   \n", {}, DelimSpace},
        // Every line as well at blanks as at commas: said, not guessed.
        {"every ID ends in a comma", "C,          82.00   \nE,          83.00   \n", {VarId, VarHeight}, DelimNone,
         Refusal::BlanksOrCommas},
        {"an ID and a gender, blanks after the comma", "A1, M\nB2, F\n", {VarId, VarGender}, DelimNone,
         Refusal::BlanksOrCommas},
        {"a blank before a tab", "A1 B\tM\nC2 D\tF\n", {VarId, VarGender}, DelimNone, Refusal::BlanksOrTabs},
        {"a blank, a tab and a comma", "a b\tc,d\n", {VarId, VarGender}, DelimNone, Refusal::AnySeparator},
        // Blank lines are passed over, as the import passes over them.
        {"an empty line among the first three", "A1,M,1.5,80,10\nA1,M,2.5,88,12\n\nB2,F,3,95,14\n", {}, DelimComma},
        {"empty and blank lines first", "\r\n\r\n   \r\n\nA1,M,1.5,80,10\n", {}, DelimComma},
        // One odd line does not outweigh the others.
        {"a line of one field", "A1 M 1 80 10\nA1 M 2 88 12\nA1\n", {}, DelimSpace},
        {"a line short of fields", "A1\tM\t1\t80\t10\nA1\tM\t2\nB2\tF\t1\t75\t9\n", {}, DelimTab},
        {"a tab file with blanks inside fields", "Anna B C D E\tF\t2.5\t88\t12.5\n", {}, DelimTab},
        {"decimal commas between tabs", "A1\tM\t1,5\t80,2\t10,5\nA1\tM\t2\t88\t12\n", {}, DelimTab},
        {"only the fourth line has a tab", "a b\nc d\ne f\ng\th\n", {}, DelimSpace},
        {"dates decide", "S07, 14/02/2011, 20/03/2013\n", {VarId, VarDob, VarDom}, DelimComma},
        {"blanks cut a text in quotes", "\"Anna B\",F\n\"C D\",M\n", {VarId, VarGender}, DelimComma},
        // Semicolons: refused, whatever decimal mark, in a layout of any width.
        {"semicolons and decimal commas", "A1;M;1,5;80,2;10,1\n", {}, DelimNone, Refusal::Semicolons},
        {"semicolons and points", "A1;M;1.5;80;10\nB2;F;2;85;11\n", {}, DelimNone, Refusal::Semicolons},
        {"semicolons, a layout of fewer columns", "A1;M;1,5;80,2;10,1\n", {VarId, VarGender, VarAge, VarHeight},
         DelimNone, Refusal::Semicolons},
        {"semicolons, blanks after them", "A1; M; 1,5; 80,2; 10,1\n", {}, DelimNone, Refusal::Semicolons},
        {"semicolons inside a comma file's IDs", "A;B;C;D;E,M,1.5,80,10\n", {}, DelimComma},
        {"no separator", "abc\ndef\n", {}, DelimNone},
        {"trailing blanks separate nothing", "abc   \ndef \n", {}, DelimNone},
        {"empty file", "", {}, DelimNone},
        {"only blank lines", "\n  \n\n", {}, DelimNone},
        // A single labelled column needs no separator (the import reads it at blanks).
        {"one column", "A,B C\n", {VarId}, DelimNone},
    };
    for (const auto& c : cases) {
        m_fs.LayoutCode = LayoutHtWt;
        if (!c.labelled.empty()) {
            Columns(c.labelled);
            m_fs.LayoutCode = LayoutLabelled;
        }
        EXPECT_EQ(Detect(c.bytes), c.want) << c.name;
        const bool refused = c.refused != Refusal::None;
        EXPECT_EQ(m_fs.ReadFailed, refused ? 1 : 0) << c.name;
        EXPECT_EQ(m_dialogs.Warnings(), refused ? std::vector<std::string>{RefusalMessage(c.refused, m_dir.File("data.txt"))}
                                                : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(m_dialogs.Log().size(), refused ? 1u : 0u) << c.name;
    }
    m_fs.LayoutCode = LayoutHtWt;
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
    // The same line is read under each layout, so only the meaning of the fourth and fifth fields
    // changes. With LayoutWtHt the 80.5 is the weight and 10.25 the height. The layouts with one
    // measurement take the fourth field, ignore the fifth, and leave the other measurement at -9.
    const std::vector<Case> cases = {
        {LayoutHtWt, 1.5f, 80.5f, 10.25f},
        {LayoutWtHt, 1.5f, 10.25f, 80.5f},
        {LayoutHt, 1.5f, 80.5f, -9.0f},
        {LayoutWt, 1.5f, -9.0f, 80.5f},
    };
    for (const auto& c : cases) {
        // The runs of blanks after "A1" and "1.5" count as one separator each; otherwise empty
        // fields would push the later values out of place.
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
    // The header line becomes an individual named "ID" with one row. A has three: its own two and
    // the "-9" row after them.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"ID", "A", "B"}));
    const auto& ind = m_db.IndividualTable;
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 3),
              (std::vector<int>{1, 3, 1}));
    const auto& o = m_db.OccasionTable;
    // "AGE" is not a number, so the header row keeps the missing value instead of failing the
    // import.
    EXPECT_EQ(o.OccAge[0], -9.0f);
    EXPECT_EQ(o.OccGender[1], "");
    EXPECT_EQ(o.OccAge[1], 1.5f);
    EXPECT_EQ(o.OccHeight[1], -9.0f);
    EXPECT_EQ(o.OccWeight[1], 10.0f);
    EXPECT_EQ(o.OccId[3], "-9");
    // The individual's gender comes from its first row, which is empty here; the "M" in A's later
    // rows does not fill it in.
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
    // The variables stand in another order than in the fixed layouts, and there is neither a
    // gender nor a weight column; those two stay at their missing values in each row.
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
    // The second row has an empty ID and the last one has "-9"; both join the individual before
    // them, giving K1 two rows and K2 three.
    EXPECT_EQ(std::vector<int>(ind.IndRowCount.begin(), ind.IndRowCount.begin() + 2),
              (std::vector<int>{2, 3}));
    // 365 days: 0.9993 years, shown as 1.00; 549 days: 1.5031 years.
    EXPECT_FLOAT_EQ(o.OccAge[0], 1.00f);
    // From 01/03/2010 to 01/09/2011 is 365 + 184 = 549 days with the day read before the month,
    // and 549 / 365.25 = 1.5031, kept as 1.50.
    EXPECT_FLOAT_EQ(o.OccAge[1], 1.50f);
    // The second row has no ID and no date of birth of its own: both come from the individual.
    EXPECT_EQ(o.OccId[1], "-9");
    EXPECT_EQ(o.OccBirthDate[1], "-9");
    // 3651 days: 9.9959 years, whose third decimal rounds it up to 10.00.
    EXPECT_FLOAT_EQ(o.OccAge[2], 10.00f);
    // A given age is never replaced; without a date of measurement nothing is computed.
    EXPECT_EQ(o.OccAge[3], 7.25f);
    // K2 has a date of birth, but this row's date of measurement is "-9", so its age stays
    // missing.
    EXPECT_EQ(o.OccAge[4], -9.0f);
    EXPECT_EQ(o.OccHeight[4], 152.0f);
    EXPECT_EQ(o.OccWeight[0], -9.0f);
    EXPECT_EQ(o.OccGender[0], "-9");
}

TEST_F(TextFileTest, LabelledImportFailures) {
    Columns({VarHeight, VarId});
    // An ID of one blank counts as no ID, the same as the empty field in the next import.
    EXPECT_FALSE(Import("80, \n", LayoutLabelled, DelimComma).Succeeded);
    EXPECT_FALSE(Import("80,\n", LayoutLabelled, DelimComma).Succeeded);
    // Import clears the log each time, so this shows the warning of the second import alone.
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{"There is no ID. Please check your data."});
    EXPECT_EQ(m_fs.ReadFailed, 1);
    // A counted column without a variable.
    Columns({VarId, Unassigned});
    EXPECT_FALSE(Import("A,1\n", LayoutLabelled, DelimComma).Succeeded);
    EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{kOpenError});
    EXPECT_EQ(m_db.IndividualCount, 0);
    // A single labelled column read with blanks.
    Columns({VarId});
    // With one column the lines hold no separator at all, and each whole line is the ID.
    ASSERT_TRUE(Import("A\nB\n", LayoutLabelled, DelimSpace).Succeeded);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TextFileTest, ParseLabelledLineKeepsClearedValues) {
    // The parser leaves a column's value alone when its field is empty or not a number, so the
    // missing values checked below are the ones set here.
    ClearDatabase(m_db);
    m_fs.Delimiter = DelimTab;
    Columns({VarId, VarWeight, VarGender, VarDom});
    // The second argument is the row to fill, counted from 0. Splitting uses m_fs.Delimiter, and
    // the two tabs in a row give an empty gender instead of being merged as blanks are.
    ASSERT_TRUE(ParseLabelledLine("X7\tabc\t\t1/1/2001", 4, m_db, m_fs));
    const auto& o = m_db.OccasionTable;
    EXPECT_EQ(o.OccId[4], "X7");
    EXPECT_EQ(o.OccWeight[4], -9.0f); // not a number
    EXPECT_EQ(o.OccGender[4], "-9");  // empty field
    EXPECT_EQ(o.OccMeasureDate[4], "1/1/2001");
    // LineFields is indexed by variable, not by column, and keeps the raw text even where no
    // number could be made of it.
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
        // Blanks inside the IDs of a comma file stay in them.
        {"blanks_inside_ids.csv", DelimComma, {{"A1", "M", 1.5f, 80, 10}, {"Anna B", "F", 2.5f, 88, 12.5f}}, {}},
        // Empty lines do not hide the separator.
        {"empty_line_early.csv",
         DelimComma,
         {{"A1", "M", 1.5f, 80, 10}, {"A1", "M", 2.5f, 88, 12}, {"B2", "F", 3, 95, 14}},
         {}},
        {"empty_lines_first.csv", DelimComma, {{"A1", "M", 1.5f, 80, 10}, {"B2", "F", 3, 95, 14}}, {}},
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

// Quotes and the blanks beside commas, in lines of the layout's five fields.
TEST_F(TextFileTest, SeparatorsOfSpreadsheetLines) {
    struct Case {
        const char* line;
        DelimiterKind want;
    };
    const std::vector<Case> cases = {
        {"A1, M, 1.5, 80, 10", DelimComma},            // the blanks after a comma belong to it
        {"A1 ,M ,1.5 ,80 ,10", DelimComma},            // and those before it
        {"\"Smith, J\",M,1.5,80,10", DelimComma},      // what quotes hold separates nothing
        {"\"a b\"\t\"c,d\"\t1.5\t80\t10", DelimTab},
        {"\"a\tb\",c,1.5,80,10", DelimComma},
        {"\"a, b, c, d\"\tF\t1.5\t80\t10", DelimTab},  // not enclosed at commas: cut pieces of the quotes
        {"A1 \"x y\" 1.5 80 10", DelimSpace},           // quotes inside a blank-separated line are text
        {"\"open, M, 1.5, 80, 10", DelimComma},        // a quote that never closes is text
        {"\xEF\xBB\xBF" "A1 M 1.5 80 10", DelimSpace},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Detect(std::string(c.line) + "\r\n"), c.want) << c.line;
        EXPECT_TRUE(m_dialogs.Log().empty()) << c.line;
    }
}

// A semicolon file is refused before the import reads anything, in every layout, saying how to save it.
TEST_F(TextFileTest, ASemicolonFileIsRefused) {
    const std::string path = Fixture("decimal_comma_semicolon.csv");
    for (FileLayout layout : {LayoutHtWt, LayoutWtHt, LayoutHt, LayoutWt, LayoutLabelled}) {
        m_fs.LayoutCode = layout;
        Columns({VarId, VarGender, VarAge, VarHeight, VarWeight});
        m_dialogs.Clear();
        DetectDelimiter(path, m_fs, m_dialogs);
        EXPECT_EQ(m_fs.Delimiter, DelimNone) << layout;
        EXPECT_EQ(m_fs.ReadFailed, 1) << layout;
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{RefusalMessage(Refusal::Semicolons, path)}) << layout;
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
    // "soon" is not a date and is exported as "-9", while the valid "1/3/2011" of the row above is
    // written with two-digit day and month.
    Row(1, "K1", "F", -9.0f, -9.0f, -9.0f, "-9", "soon");
    m_db.OccasionRowCount = 2;
    // Columns 1 to 3 and 5 named: column 4 writes nothing, column 5 is written.
    m_fs.ColumnVariable = {VarDom, VarId, VarHeight, Unassigned, VarAge, Unassigned, Unassigned};
    // The count is less than the position of the last named column, yet age is still written: the
    // export goes by the entries of ColumnVariable and not by this count.
    m_fs.ColumnCount = 3;
    EXPECT_EQ(Export(LayoutLabelled), "01/03/2011  K1          88.25   2.00   \r\n"
                                      "-9          K1          -9.00   -9.00  \r\n");
}

// The values are exact both in two decimals and in binary, so the round trip can be compared
// without a tolerance.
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

// A, B, "C," and D exported with their heights: the comma inside "C," does not make the file a comma file,
// so it reads back as the same four children, in every layout.
TEST_F(TextFileTest, AnIdWithACommaReadsBackFromItsExport) {
    ClearDatabase(m_db);
    Row(0, "A", "M", 1.0f, 80.0f, 10.0f, "-9", "-9");
    Row(1, "B", "F", 2.0f, 81.0f, 11.0f, "-9", "-9");
    Row(2, "C,", "M,", 3.0f, 82.0f, 12.0f, "-9", "-9");
    Row(3, "D", "F", 4.0f, 83.0f, 13.0f, "-9", "-9");
    m_db.OccasionRowCount = 4;
    Columns({VarId, VarHeight});
    EXPECT_EQ(Export(LayoutLabelled), ReadBytes(Fixture("comma_inside_id.txt")));
    EXPECT_TRUE(m_dialogs.Log().empty());
    const Database written = m_db;
    for (FileLayout layout : {LayoutLabelled, LayoutHtWt, LayoutWtHt, LayoutHt, LayoutWt}) {
        m_db = written;
        const std::string bytes = layout == LayoutLabelled ? ReadBytes(Fixture("comma_inside_id.txt")) : Export(layout);
        EXPECT_TRUE(m_dialogs.Log().empty()) << layout;
        m_fs.LayoutCode = layout;
        ASSERT_EQ(Detect(bytes), DelimSpace) << layout;
        ASSERT_TRUE(Import(bytes, layout, m_fs.Delimiter).Succeeded) << layout;
        EXPECT_TRUE(m_dialogs.Log().empty()) << layout;
        EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B", "C,", "D"})) << layout;
        const auto& o = m_db.OccasionTable;
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(o.OccHeight[r], layout == LayoutWt ? -9.0f : 80.0f + static_cast<float>(r)) << layout;
            const bool weights = layout != LayoutLabelled && layout != LayoutHt;
            EXPECT_EQ(o.OccWeight[r], weights ? 10.0f + static_cast<float>(r) : -9.0f) << layout;
        }
        EXPECT_EQ(o.OccGender[2], layout == LayoutLabelled ? "-9" : "M,") << layout;
    }
}

// When the first lines of an export would read as well at commas, the writer asks first, naming the text;
// Cancel writes nothing, and a file saved anyway is refused by the import with a word, not misread.
TEST_F(TextFileTest, AnExportThatCouldReadAtCommasAsksFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> ids, genders;
        std::vector<std::int16_t> columns;
        std::string question;
    };
    const auto question = [](const std::string& what, const std::string& text) {
        return "The " + what + " '" + text +
               "' holds a comma, which in the first lines of this file can pass for the separator between fields, so "
               "the file may not be read back as saved. Do you want to save anyway?";
    };
    const std::vector<Case> cases = {
        {"every ID ends in a comma", {"C,", "E,", "F,", "G"}, {"M", "M", "F", "F"}, {VarId, VarHeight},
         question("ID", "C,")},
        {"every gender ends in a comma", {"A", "A", "B"}, {"M,", "M,", "F,"}, {VarId, VarGender},
         question("gender", "M,")},
        {"the ID named before the gender", {"C,", "D,", "E,"}, {"M,", "F,", "F,"}, {VarId, VarGender},
         question("ID", "C,")},
    };
    const std::string path = m_dir.File("out.txt");
    for (const auto& c : cases) {
        ClearDatabase(m_db);
        for (size_t r = 0; r < c.ids.size(); ++r)
            Row(static_cast<int>(r), c.ids[r], c.genders[r], 1.0f, 80.0f + static_cast<float>(r), 10.0f, "-9", "-9");
        m_db.OccasionRowCount = static_cast<std::int16_t>(c.ids.size());
        Columns(c.columns);
        m_fs.LayoutCode = LayoutLabelled;
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(platform::Answer::Cancel);
        EXPECT_FALSE(ExportTextFile(path, m_db, m_fs, m_dialogs)) << c.name;
        EXPECT_EQ(m_dialogs.Questions(), std::vector<std::string>{c.question}) << c.name;
        EXPECT_EQ(records_test::CountEntries(m_dir.Path()), 0) << c.name;
        m_dialogs.Clear();
        ASSERT_TRUE(ExportTextFile(path, m_db, m_fs, m_dialogs)) << c.name;
        EXPECT_EQ(m_dialogs.Questions(), std::vector<std::string>{c.question}) << c.name;
        m_dialogs.Clear();
        DetectDelimiter(path, m_fs, m_dialogs);
        EXPECT_EQ(m_fs.ReadFailed, 1) << c.name;
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{RefusalMessage(Refusal::BlanksOrCommas, path)})
            << c.name;
        std::filesystem::remove(path);
    }
}

// Exports of IDs and genders full of commas, semicolons and quotes: each reads back in its own layout as
// it was written, or the writer asked first, and only then.
TEST_F(TextFileTest, ExportsReadBackOrAskFirst) {
    const std::vector<std::string> ids = {"A", "B", "C,", ",", "x,y", "a;b;c;d;e;f", "\"q", "e,f,g,h,i,j", "1,5",
                                          ",,", "Z\"", "\"z\"", "M;"};
    const std::vector<std::string> genders = {"M", "F", "M,", ",", "f;", "\"", "1,2", "F,,"};
    const std::vector<std::vector<std::int16_t>> maps = {
        {}, {VarId, VarHeight}, {VarId, VarGender}, {VarHeight, VarId}, {VarGender, VarId, VarAge},
        {VarId, VarGender, VarAge, VarHeight, VarWeight, VarDob, VarDom}};
    std::mt19937 rng(23);
    const auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    int asked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        ClearDatabase(m_db);
        const int rows = 1 + static_cast<int>(rng() % 4);
        for (int r = 0; r < rows; ++r)
            Row(r, pick(ids), pick(genders), static_cast<float>(r), 80.0f + static_cast<float>(r), 10.0f, "-9", "-9");
        m_db.OccasionRowCount = static_cast<std::int16_t>(rows);
        const auto& columns = maps[static_cast<size_t>(trial) % maps.size()];
        const FileLayout layout = columns.empty() ? static_cast<FileLayout>(trial % 4) : LayoutLabelled;
        if (!columns.empty())
            Columns(columns);
        const Database written = m_db;
        m_dialogs.Clear();
        const std::string bytes = Export(layout);
        const std::string name = "trial " + std::to_string(trial) + ":\n" + bytes;
        const bool questioned = !m_dialogs.Questions().empty();
        m_fs.LayoutCode = layout;
        const DelimiterKind found = Detect(bytes);
        // Asked only when the import would not find the blanks.
        if (questioned) {
            ++asked;
            EXPECT_NE(found, DelimSpace) << name;
            continue;
        }
        ASSERT_EQ(found, DelimSpace) << name;
        ASSERT_TRUE(Import(bytes, layout, found).Succeeded) << name;
        const bool withGender = columns.empty() || std::find(columns.begin(), columns.end(), VarGender) != columns.end();
        const bool withHeight = layout != LayoutWt && (columns.empty() || std::find(columns.begin(), columns.end(),
                                                                                       VarHeight) != columns.end());
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(m_db.OccasionTable.OccId[r], written.OccasionTable.OccId[r]) << name;
            if (withGender) {
                EXPECT_EQ(m_db.OccasionTable.OccGender[r], written.OccasionTable.OccGender[r]) << name;
            }
            EXPECT_EQ(m_db.OccasionTable.OccHeight[r], withHeight ? 80.0f + static_cast<float>(r) : -9.0f) << name;
        }
    }
    // Both roads are taken.
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 400);
}

TEST_F(TextFileTest, ExportsWriteWideNumbersWholeAndEmptyTextsAsMissing) {
    ClearDatabase(m_db);
    Row(0, "W", "", -123.45f, 12345.678f, 1e7f, "", "1/2/2003");
    m_db.OccasionRowCount = 1;
    // A number wider than its column is written in full with one blank after it. The age "-123.45"
    // already takes the 7 characters of its column, so the blank makes it 8 and the following
    // columns shift. Reading still works, since fields are split at blanks and not at fixed
    // positions.
    EXPECT_EQ(Export(LayoutHtWt), "W           -9      -123.45 12345.68 10000000.00 \r\n");
    m_fs.ColumnVariable = {VarId, VarGender, VarWeight, VarDob, VarDom, Unassigned, Unassigned};
    m_fs.ColumnCount = 5;
    const std::string labelled = Export(LayoutLabelled);
    // The empty date of birth becomes "-9" for the same reason as the gender: an empty field among
    // blanks would vanish, and the next date would be read in its place.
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
    // An empty end joins the long line to "B F 2 85 11", which makes it longer still but leaves
    // its line number at 2.
    std::string WithLine(size_t length, const std::string& end = "\r\n") {
        return "A M 1 80 10\r\n" + std::string(length, 'x') + end + "B F 2 85 11\r\n";
    }
    const std::string m_refused = "Line 2 of the file is longer than 65536 characters, check the data please.";
};

TEST_F(LongLineTest, TheReadersRefuseALineOverTheLimit) {
    // The limit itself is a line.
    for (const std::string& end : {std::string("\r\n"), std::string("\n")}) {
        // The limit counts the characters before the line end, so 65536 pass with "\r\n" as well
        // as with "\n".
        EXPECT_EQ(Detect(WithLine(65536, end)), DelimSpace);
        EXPECT_EQ(m_fs.ReadFailed, 0);
        EXPECT_TRUE(Import(WithLine(65536, end), LayoutHtWt, DelimSpace).Succeeded);
        // The long line has no blank, so it is one field: an ID kept at full length, with the
        // other fields missing. The cut to 11 characters belongs to the export.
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
    // The header moves the long line from 2 to 3. The bodies cover one character too many with a
    // line end, the same without one, and a line of over 3 million characters; each gives the same
    // message.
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
    // A CR alone ends the lines the separator is found from: read as one line, these would split as well
    // at tabs as at blanks, and the separator could not be told.
    m_fs.LayoutCode = LayoutHtWt;
    EXPECT_EQ(Detect("A1\tM\t1\t80\t10\rA1 M 2 88 12\rA1 M 3 90 13\r"), DelimSpace);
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
