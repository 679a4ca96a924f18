// Files with more individuals or occasion rows than the database holds, on every reader: each reads up to
// the tables' size and then says, once, how much it read and that the rest of the file was left out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;

namespace {

// Individual k's ID.
std::string Id(int k) { return std::string("P").append(std::to_string(k)); }

// One line of individual `k`'s in a reader's own form.
using LineOf = std::function<std::string(int k)>;

struct Reader {
    const char* name;
    std::string header;
    LineOf line;
    // Reads the file into a cleared database; true on success.
    std::function<bool(const std::string& path, Database& db, platform::Dialogs& dialogs)> read;
};

std::vector<Reader> Readers(const LabelSet& labels) {
    return {
        {"system file", "ID          GENDER  AGE    HEIGHT  WEIGHT  DOB         DOM         \r\n",
         [](int k) { return Id(k) + " M 1.00 80.00 10.00 -9 -9\r\n"; },
         [&labels](const std::string& path, Database& db, platform::Dialogs& dialogs) {
             FileState fs;
             fs.Delimiter = DelimSpace;
             return ReadSystemFile(path, db, fs, labels, dialogs).Succeeded;
         }},
        {"scratch file", "",
         [](int k) { return Id(k) + "\tM\t1.00\t80.00\t10.00\t-9\t-9\t" + std::to_string(k) + "\t\r\n"; },
         [](const std::string& path, Database& db, platform::Dialogs& dialogs) {
             return ReadMergeFile(path, db, dialogs);
         }},
        {"import", "", [](int k) { return Id(k) + " M 1 80 10\n"; },
         [](const std::string& path, Database& db, platform::Dialogs& dialogs) {
             FileState fs;
             fs.LayoutCode = LayoutHtWt;
             fs.Delimiter = DelimSpace;
             return ImportTextFile(path, db, fs, dialogs).Succeeded;
         }},
        {"labelled import", "", [](int k) { return "80," + Id(k) + ",1\n"; },
         [](const std::string& path, Database& db, platform::Dialogs& dialogs) {
             FileState fs;
             fs.LayoutCode = LayoutLabelled;
             fs.ColumnVariable = {VarHeight, VarId, VarAge, Unassigned, Unassigned, Unassigned, Unassigned};
             fs.ColumnCount = 3;
             fs.Delimiter = DelimComma;
             return ImportTextFile(path, db, fs, dialogs).Succeeded;
         }},
    };
}

std::string LeftOut(const std::string& read) {
    return std::string("Only ").append(read) +
           " occasions could be read, as the database holds at most 201 individuals and 10001 occasions. The rest "
           "of the file was left out.";
}

struct Case {
    const char* name;
    std::vector<int> rowsOf; // rows of each individual in the file, in order
    std::string tail;        // after the last row
    int individuals, rows;   // what is read
    std::vector<std::string> said;
};

// `count` individuals sharing `rows` rows as evenly as they can, the larger ones first.
std::vector<int> Spread(int count, int rows) {
    std::vector<int> v(static_cast<size_t>(count), rows / count);
    for (int k = 0; k < rows % count; ++k)
        ++v[static_cast<size_t>(k)];
    return v;
}

} // namespace

TEST(PartialRead, EveryReaderSaysOnceThatTheRestWasLeftOut) {
    LabelSet labels;
    InitColumnLabels(labels);
    records_test::TempDir dir;
    const std::vector<Case> cases = {
        {"201 individuals", Spread(201, 201), "", 201, 201, {}},
        {"202 individuals", Spread(202, 202), "", 201, 201, {LeftOut("201 individuals with 201")}},
        {"10001 rows, then empty lines", {10001}, "\r\n\n\r\n", 1, 10001, {}},
        {"10002 rows", {10002}, "", 1, 10001, {LeftOut("1 individual with 10001")}},
        {"202 individuals in 10002 rows", Spread(202, 10002), "", 201, 9953, {LeftOut("201 individuals with 9953")}},
    };
    for (const Reader& reader : Readers(labels)) {
        for (const Case& c : cases) {
            const std::string what = std::string(reader.name) + ", " + c.name;
            std::string bytes = reader.header;
            for (size_t k = 0; k < c.rowsOf.size(); ++k)
                for (int e = 0; e < c.rowsOf[k]; ++e)
                    bytes += reader.line(static_cast<int>(k));
            bytes += c.tail;
            const std::string path = dir.File("big");
            records_test::WriteBytes(path, bytes);
            Database db;
            ClearDatabase(db);
            platform::ScriptedDialogs dialogs;
            // A file read in part is still a file read.
            ASSERT_TRUE(reader.read(path, db, dialogs)) << what;
            EXPECT_EQ(dialogs.Warnings(), c.said) << what;
            EXPECT_TRUE(dialogs.Questions().empty()) << what;
            ASSERT_EQ(db.IndividualCount, c.individuals) << what;
            ASSERT_EQ(db.OccasionRowCount, c.rows) << what;
            const int last = c.individuals - 1;
            EXPECT_EQ(db.IndividualTable.IndId[last], Id(last)) << what;
            EXPECT_EQ(db.IndividualTable.IndFirstRow[last] + db.IndividualTable.IndRowCount[last], c.rows) << what;
            // The first row left out is not kept.
            if (c.rows < OccasionCapacity) {
                EXPECT_EQ(db.OccasionTable.OccId[c.rows], "-9") << what;
                EXPECT_EQ(db.OccasionTable.OccHeight[c.rows], -9.0f) << what;
            }
        }
    }
}
