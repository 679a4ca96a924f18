// Generated and mutated files fed to every file reader: none may crash, read or write outside a table,
// or leave counters that do not match the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;

namespace {

constexpr int kMaxFiles = 4000;
// Whichever limit comes first ends the loop, so the number of files can differ between machines
// and the last checks use shares of it.
constexpr auto kBudget = std::chrono::seconds(4);

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    // Gives 0 to n - 1. n has to be above zero, since a remainder by zero is undefined; Mutate
    // tests for an empty text first.
    int Below(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    // Up to 2999 bytes: about one in three is arbitrary, the others come from blanks, separators,
    // line ends and characters of numbers, so that parsing can get past the first bytes.
    std::string RandomBytes() {
        // The NUL byte inside needs the explicit length.
        static constexpr char kChars[] = "  \t\t,,\r\n\n\n\0-./0123456789eE+MF";
        static const std::string kLikely(kChars, sizeof kChars - 1);
        std::string s(static_cast<size_t>(Below(3000)), '\0');
        for (char& c : s)
            c = Below(3) == 0 ? static_cast<char>(Below(256))
                              : kLikely[static_cast<size_t>(Below(static_cast<int>(kLikely.size())))];
        return s;
    }

    // One in eight is an odd text, such as 1e39, which is too large for a float. The others run
    // from -100 to 19899 with a fraction that is not padded, so a draw of 5 gives ".5".
    std::string Number() {
        static const char* kOdd[] = {"1e39",
                                     "-3.5e38",
                                     "340282356779733661637539395458142568448",
                                     "1e-50",
                                     "nan",
                                     "inf",
                                     "0x10",
                                     "1e99999",
                                     "-",
                                     ".",
                                     "9999999999999999999999999999999"};
        if (Below(8) == 0)
            return kOdd[Below(11)];
        return std::to_string(Below(20000) - 100) + "." + std::to_string(Below(100));
    }

    std::string Field() {
        switch (Below(6)) {
        case 0:
            return Number();
        case 1:
            return std::to_string(Below(28) + 1) + "/" + std::to_string(Below(12) + 1) + "/20" +
                   std::to_string(Below(10) + 10);
        case 2:
            return "-9";
        case 3:
            return "";
        default:
            return "ID" + std::to_string(Below(250));
        }
    }

    // A field as a spreadsheet may write it: in quotes, holding separators, blanks or doubled quotes, and
    // now and then broken (a quote that never closes, text after the closing one). Without `tabs` no tab
    // is put inside.
    std::string Quoted(std::string field, bool tabs = true) {
        static const char* kInside[] = {",", " ", "\"\"", ", ", "", "\t"};
        field.insert(field.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(field.size()) + 1)),
                     kInside[Below(tabs ? 6 : 5)]);
        switch (Below(8)) {
        case 0:
            return "\"" + field;
        case 1:
            return "\"" + field + "\"x";
        case 2:
            return " \"" + field + "\" ";
        default:
            return "\"" + field + "\"";
        }
    }

    // What a plausible file holds besides its fields.
    struct Traits {
        bool quoted = false;
        // Lines ended by a CR alone, as older spreadsheet programs write them (mixed with other ends in
        // some files).
        bool loneCr = false;
        // A comma-separated file whose IDs hold blanks, as spreadsheets write them without quotes.
        bool blanksInComma = false;
        bool emptyFirstLines = false;
    };

    // Lines of plausible fields in the system, scratch or delimited form, with quoted fields in a third
    // of them, lone CR line ends in a quarter, and empty lines before the first in a sixth.
    std::string Plausible(Traits& traits) {
        // Tabs thrice, as the scratch file separates its fields by them.
        static const char* kSeparators[] = {" ", "  ", "\t", ",", "\t", ", ", "\t"};
        const char* sep = kSeparators[Below(7)];
        traits = Traits{};
        traits.quoted = Below(3) == 0;
        const bool quoted = traits.quoted;
        traits.loneCr = Below(4) == 0;
        const bool mixedEnds = traits.loneCr && Below(3) == 0;
        traits.blanksInComma = sep[0] == ',' && Below(2) == 0;
        traits.emptyFirstLines = Below(6) == 0;
        const auto lineEnd = [&]() -> const char* {
            if (traits.loneCr && (!mixedEnds || Below(3) == 0))
                return "\r";
            return Below(2) ? "\r\n" : "\n";
        };
        const auto field = [&](bool tabs) { return quoted && Below(2) == 0 ? Quoted(Field(), tabs) : Field(); };
        std::string s;
        if (traits.emptyFirstLines) {
            for (int i = 1 + Below(3); i > 0; --i)
                s.append(Below(3) == 0 ? "  " : "").append(lineEnd());
        }
        if (Below(2) == 0)
            s.append("ID          GENDER  AGE    HEIGHT  WEIGHT  DOB         DOM         ").append(lineEnd());
        const int lines = Below(60) == 0 ? 10000 + Below(600) : Below(200);
        const bool wellFormed = Below(2) == 0;
        for (int i = 0; i < lines; ++i) {
            if (wellFormed) {
                // ID, gender, three numbers and two dates, as the program writes them.
                std::string id = "ID" + std::to_string(Below(230));
                if (traits.blanksInComma && Below(2) == 0)
                    id.insert(1 + static_cast<size_t>(Below(static_cast<int>(id.size()) - 1)), Below(4) ? " " : "  ");
                // The scratch reader takes a tab for a separator wherever it stands.
                s += (quoted ? Quoted(id, sep[0] != '\t') : id) + sep + (Below(2) ? "M" : "F") + sep;
                for (int f = 0; f < 3; ++f) {
                    const std::string number = std::to_string(Below(200)) + "." + std::to_string(Below(100));
                    // Quoted numbers only where no tab separates them, so the scratch reader meets good files too.
                    const bool quote = quoted && sep[0] != '\t' && Below(2) == 0;
                    s += (quote ? "\"" + number + "\"" : number) + sep;
                }
                s += field(sep[0] != '\t') + sep + field(sep[0] != '\t');
                // The scratch file's number of the individual; the other readers ignore an eighth field.
                s += sep + std::to_string(i / 3);
            } else {
                const int fields = Below(10);
                for (int f = 0; f < fields; ++f) {
                    if (f > 0)
                        s += sep;
                    s += field(true);
                }
            }
            s += lineEnd();
        }
        return s;
    }

    std::string Mutate(std::string s) {
        const int edits = 1 + Below(6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = s.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(s.size())));
            switch (Below(6)) {
            case 0:
                if (!s.empty())
                    s[at] = static_cast<char>(Below(256));
                break;
            case 1:
                s.insert(at, 1, '\0');
                break;
            case 2:
                s.insert(at, std::string(100000, Below(2) ? ' ' : 'x'));
                break;
            case 3:
                s.insert(at, Below(2) ? " " + Number() + " " : std::string("\""));
                break;
            case 4:
                s.resize(at); // truncated
                break;
            default:
                s.insert(at, "\n\n\r\n");
            }
        }
        return s;
    }

    // Chosen without looking at the file, so the column map may not fit its fields, and variables
    // may repeat or be unassigned. LayoutLabelled stands twice in the list to be drawn twice as
    // often as the others.
    void RandomLayout(FileState& fs) {
        static const FileLayout kLayouts[] = {LayoutUnknown, LayoutHtWt,     LayoutWtHt,     LayoutHt,
                                              LayoutWt,      LayoutLabelled, LayoutLabelled, LayoutSystem};
        fs.LayoutCode = kLayouts[Below(8)];
        fs.ColumnCount = static_cast<std::int16_t>(Below(9));
        for (auto& v : fs.ColumnVariable)
            v = static_cast<std::int16_t>(Below(5) == 0 ? Unassigned : Below(7));
        // Set after the loop so that the map has an ID column whatever was drawn.
        fs.ColumnVariable[0] = VarId;
    }

private:
    std::mt19937 m_rng;
};

// Every entry and row in use, as one text, so that two reads compare cell for cell.
std::string Dump(const Database& db) {
    std::string out = std::to_string(db.IndividualCount) + " " + std::to_string(db.OccasionRowCount) + "\n";
    const auto& ind = db.IndividualTable;
    for (int k = 0; k < db.IndividualCount; ++k)
        out += ind.IndId[k] + "|" + ind.IndGender[k] + "|" + std::to_string(ind.IndFirstRow[k]) + "|" +
               std::to_string(ind.IndRowCount[k]) + "|" + ind.IndBirthDate[k] + "\n";
    const auto& occ = db.OccasionTable;
    for (int r = 0; r < db.OccasionRowCount; ++r)
        out += occ.OccId[r] + "|" + occ.OccGender[r] + "|" + std::to_string(occ.OccAge[r]) + "|" +
               std::to_string(occ.OccHeight[r]) + "|" + std::to_string(occ.OccWeight[r]) + "|" + occ.OccBirthDate[r] +
               "|" + occ.OccMeasureDate[r] + "\n";
    return out;
}

// A read that succeeded says nothing, or once that it filled the tables before the end of the file.
void CheckSaid(const platform::ScriptedDialogs& dialogs, bool succeeded, const Database& db, const std::string& what) {
    if (!succeeded) {
        ASSERT_EQ(dialogs.Log().size(), 1u) << what;
        return;
    }
    if (dialogs.Log().empty())
        return;
    ASSERT_EQ(dialogs.Log().size(), 1u) << what;
    ASSERT_EQ(dialogs.Warnings().at(0).rfind("Only ", 0), 0u) << what;
    ASSERT_TRUE(db.IndividualCount == IndividualCapacity || db.OccasionRowCount == OccasionCapacity) << what;
}

// The counters fit the tables and the individuals cover rows 0 to OccasionRowCount - 1 in order.
void CheckTables(const Database& db, bool succeeded, const std::string& what) {
    // A failed ASSERT leaves this helper but not the test that called it, which is why the test
    // asks HasFatalFailure.
    ASSERT_GE(db.IndividualCount, 0) << what;
    ASSERT_LE(db.IndividualCount, IndividualCapacity) << what;
    ASSERT_GE(db.OccasionRowCount, 0) << what;
    ASSERT_LE(db.OccasionRowCount, OccasionCapacity) << what;
    if (!succeeded) {
        ASSERT_EQ(db.IndividualCount, 0) << what;
        ASSERT_EQ(db.OccasionRowCount, 0) << what;
        return;
    }
    ASSERT_GT(db.IndividualCount, 0) << what;
    // The row at which the next individual has to start. Counts of 2, 3 and 1 need first rows 0, 2
    // and 5 and end at 6, which has to equal OccasionRowCount; a gap or an overlap fails.
    int next = 0;
    for (int k = 0; k < db.IndividualCount; ++k) {
        ASSERT_EQ(db.IndividualTable.IndFirstRow[k], next) << what << " individual " << k;
        ASSERT_GE(db.IndividualTable.IndRowCount[k], 1) << what << " individual " << k;
        next += db.IndividualTable.IndRowCount[k];
    }
    ASSERT_EQ(next, db.OccasionRowCount) << what;
}

} // namespace

TEST(RecordsFuzz, ReadersSurviveBrokenFiles) {
    records_test::TempDir dir;
    const std::string path = dir.File("input");
    LabelSet labels;
    InitColumnLabels(labels);
    Generator gen(20261221u);
    Database db;
    FileState fs;
    platform::ScriptedDialogs dialogs;
    const auto started = std::chrono::steady_clock::now();
    int files = 0;
    int succeeded[3] = {0, 0, 0};
    int quotedImports = 0;
    int loneCrImports = 0;
    int blanksInCommaImports = 0;
    int emptyFirstLineImports = 0;
    for (; files < kMaxFiles && std::chrono::steady_clock::now() - started < kBudget; ++files) {
        std::string bytes;
        Generator::Traits traits;
        switch (gen.Below(3)) {
        case 0:
            bytes = gen.RandomBytes();
            break;
        case 1:
            bytes = gen.Plausible(traits);
            break;
        default:
            bytes = gen.Mutate(gen.Plausible(traits));
        }
        const bool quoted = traits.quoted;
        // A fresh file each time: rewriting one in place makes the file system flush it to disk.
        std::remove(path.c_str());
        records_test::WriteBytes(path, bytes);
        const std::string what = "file " + std::to_string(files);

        dialogs.Clear();
        fs.Delimiter = DelimSpace;
        fs.ReadFailed = 0; // the File commands put it back after each read
        const ReadOutcome sys = ReadSystemFile(path, db, fs, labels, dialogs);
        CheckTables(db, sys.Succeeded, what + " system");
        succeeded[0] += sys.Succeeded;
        ASSERT_EQ(fs.ReadFailed, sys.Succeeded ? 0 : 1) << what;
        CheckSaid(dialogs, sys.Succeeded, db, what + " system");

        dialogs.Clear();
        fs.Delimiter = DelimSpace;
        const auto countsBefore = std::make_pair(db.IndividualCount, db.OccasionRowCount);
        const bool merged = ReadMergeFile(path, db, fs, dialogs);
        if (merged) {
            CheckTables(db, true, what + " merge");
        } else {
            // A failed merge leaves the database as the system-file read left it.
            ASSERT_EQ(std::make_pair(db.IndividualCount, db.OccasionRowCount), countsBefore) << what;
            CheckTables(db, sys.Succeeded, what + " merge kept");
        }
        succeeded[1] += merged;
        CheckSaid(dialogs, merged, db, what + " merge");

        // The layout first, as File > Import asks for it: the separator is told in it.
        gen.RandomLayout(fs);
        dialogs.Clear();
        DetectDelimiter(path, fs, dialogs);
        // Only a line over the limit among the first lines, a NUL byte, semicolons or a separator that
        // cannot be told stops the detection.
        ASSERT_EQ(dialogs.Log().size(), fs.ReadFailed == 1 ? 1u : 0u) << what;
        if (fs.ReadFailed == 1) {
            const std::string message = dialogs.Warnings()[0];
            ASSERT_TRUE(message.rfind("Line ", 0) == 0 || message.rfind("The file holds NUL bytes", 0) == 0 ||
                        message == "The file " + path + " has semicolons between its fields, which QAVRO does not "
                                   "read, so it was not imported. Save it with commas or tabs between the fields and "
                                   "a point as the decimal mark (1.5, not 1,5), then import it again." ||
                        message.rfind("The first lines of the file " + path + " read as well with ", 0) == 0)
                << what << ": " << message;
        }
        ASSERT_EQ(fs.Delimiter == DelimNone || fs.ReadFailed == 0, true) << what;
        ASSERT_GE(fs.Delimiter, DelimNone);
        ASSERT_LE(fs.Delimiter, DelimComma);
        if (gen.Below(4) == 0)
            fs.Delimiter = static_cast<DelimiterKind>(gen.Below(4));
        dialogs.Clear();
        const ReadOutcome imported = ImportTextFile(path, db, fs, dialogs);
        CheckTables(db, imported.Succeeded, what + " import");
        succeeded[2] += imported.Succeeded;
        quotedImports += imported.Succeeded && quoted;
        loneCrImports += imported.Succeeded && traits.loneCr;
        blanksInCommaImports += imported.Succeeded && traits.blanksInComma;
        emptyFirstLineImports += imported.Succeeded && traits.emptyFirstLines;
        ASSERT_EQ(fs.ReadFailed, imported.Succeeded ? 0 : 1) << what;
        // A failure is told once; fields that are not numbers are told at most once.
        if (!imported.Succeeded) {
            ASSERT_EQ(dialogs.Log().size(), 1u) << what;
        }
        const auto& told = dialogs.Warnings();
        ASSERT_LE(std::count_if(told.begin(), told.end(),
                                [](const std::string& m) { return m.find("read as missing") != std::string::npos; }),
                  1)
            << what;
        ASSERT_LE(std::count_if(told.begin(), told.end(),
                                [](const std::string& m) { return m.find("more fields than") != std::string::npos; }),
                  1)
            << what;
        // The same file with every line ended by LF reads alike, as File > Import reads it (into a cleared
        // database): a CR ends a line wherever it stands.
        if (traits.loneCr && imported.Succeeded) {
            const auto importCleared = [&](const std::string& text) {
                std::remove(path.c_str());
                records_test::WriteBytes(path, text);
                dialogs.Clear();
                ClearDatabase(db);
                const bool ok = ImportTextFile(path, db, fs, dialogs).Succeeded;
                return std::make_pair(ok, Dump(db));
            };
            std::string lf = bytes;
            for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
                lf.erase(at, 1);
            std::replace(lf.begin(), lf.end(), '\r', '\n');
            const auto withCr = importCleared(bytes);
            ASSERT_TRUE(withCr.first) << what;
            ASSERT_EQ(importCleared(lf), withCr) << what;
        }
        if (HasFatalFailure())
            return;
    }
    // The files must reach the readers' good paths too, not only their first checks.
    EXPECT_GT(files, 100);
    for (int n : succeeded)
        EXPECT_GT(n, files / 40);
    EXPECT_GT(quotedImports, files / 40);
    EXPECT_GT(loneCrImports, files / 40);
    EXPECT_GT(blanksInCommaImports, files / 80);
    EXPECT_GT(emptyFirstLineImports, files / 80);
    std::printf("%d files read; read successfully as system, scratch and text files: %d, %d, %d (%d with quoted "
                "fields, %d with lone CR line ends, %d comma files with blanks in IDs, %d with empty first lines)\n",
                files, succeeded[0], succeeded[1], succeeded[2], quotedImports, loneCrImports, blanksInCommaImports,
                emptyFirstLineImports);
}
