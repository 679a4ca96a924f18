// Databases with every odd field written by each writer and read back by the program's own reader: what
// comes back is what went out, except for the cuts that the file formats document, each modelled here on
// its own.
//
// The documented cuts, and nothing else:
// - Every format writes numbers with two decimals (RoundTwoDecimals), and a tab, CR or LF inside a text as
//   a blank (OneLine).
// - The system file and the exports trim a text, cut it to its column (11 characters for an ID, 7 for a
//   gender) and write an empty one as "-9" (InColumn). When the cut makes two different IDs one, the user
//   was asked first (OK here).
// - Their readers find fields at runs of blanks, so a text that holds a blank becomes two fields and the
//   later fields of its line move on (SplitAtBlanks).
// - The system file and the labelled export write a date as dd/mm/yyyy, and a text that is not a date as
//   "-9" (DateText); the fixed layouts write no dates and only their own numbers, the rest comes back
//   missing.
// - The scratch file writes an empty text as "-9" (ScratchText) and takes every row's gender and date of
//   birth from its individual.
// - The import joins a row whose ID is "-9" to the individual before it; the labelled import computes a
//   missing age from the dates and takes the individual's date of birth, the fixed layouts do not.
// - Every reader makes the individuals from the runs of rows with one ID, so neighbours whose IDs the file
//   makes equal become one individual (Group).
// - The import tells the user once about the texts that moved into number columns (NotNumbers).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;

namespace {

struct Row {
    std::string id, gender;
    float age = -9, height = -9, weight = -9;
    std::string dob, dom;
    bool operator==(const Row&) const = default;
};

struct Person {
    std::string id, gender, dob;
    int first = 0, count = 0;
    bool operator==(const Person&) const = default;
};

struct Tables {
    std::vector<Row> rows;
    std::vector<Person> people;
    std::vector<std::string> warnings; // what the reader told the user
};

std::string Show(const Row& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g|%.9g|%.9g", r.age, r.height, r.weight);
    return "[" + r.id + "|" + r.gender + "|" + buf + "|" + r.dob + "|" + r.dom + "]";
}

Tables TablesOf(const Database& db) {
    Tables t;
    for (int r = 0; r < db.OccasionRowCount; ++r) {
        const auto& o = db.OccasionTable;
        t.rows.push_back({o.OccId[r], o.OccGender[r], o.OccAge[r], o.OccHeight[r], o.OccWeight[r],
                          o.OccBirthDate[r], o.OccMeasureDate[r]});
    }
    for (int k = 0; k < db.IndividualCount; ++k) {
        const auto& i = db.IndividualTable;
        t.people.push_back({i.IndId[k], i.IndGender[k], i.IndBirthDate[k], i.IndFirstRow[k], i.IndRowCount[k]});
    }
    return t;
}

void ExpectSame(const Tables& got, const Tables& want, const std::string& what) {
    ASSERT_EQ(got.rows.size(), want.rows.size()) << what;
    for (size_t r = 0; r < want.rows.size(); ++r)
        if (!(got.rows[r] == want.rows[r])) {
            ASSERT_EQ(Show(got.rows[r]), Show(want.rows[r])) << what << ", row " << r;
        }
    EXPECT_EQ(got.warnings, want.warnings) << what;
    ASSERT_EQ(got.people.size(), want.people.size()) << what;
    for (size_t k = 0; k < want.people.size(); ++k) {
        const Person &g = got.people[k], &w = want.people[k];
        ASSERT_TRUE(g == w) << what << ", individual " << k << ": got " << g.id << "|" << g.gender << "|"
                            << g.dob << "|" << g.first << "+" << g.count << ", want " << w.id << "|"
                            << w.gender << "|" << w.dob << "|" << w.first << "+" << w.count;
    }
}

// ---- The cuts ----

float RoundTwoDecimalsOnce(float v) {
    // The exact decimal expansion of the value, rounded half away from zero at the second decimal.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.200f", static_cast<double>(std::fabs(v)));
    std::string s(buf);
    const size_t point = s.find('.');
    const bool up = s[point + 3] >= '5';
    std::string digits = s.substr(0, point) + s.substr(point + 1, 2);
    for (size_t i = digits.size(); up && i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
            if (i == 0)
                digits.insert(digits.begin(), '1');
            continue;
        }
        ++digits[i];
        break;
    }
    digits.insert(digits.size() - 2, ".");
    // Read back as the readers do: the decimal to double precision, then to single.
    const float x = static_cast<float>(std::strtod(digits.c_str(), nullptr));
    // A value that rounds to zero is written without its sign.
    return v < 0 && x != 0 ? -x : x;
}

float RoundTwoDecimals(float v) {
    static std::unordered_map<float, float> done;
    const auto [at, added] = done.try_emplace(v, 0.0f);
    if (added)
        at->second = RoundTwoDecimalsOnce(v);
    return at->second;
}

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return s;
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Cut to `chars` characters of UTF-8.
std::string FirstChars(const std::string& s, size_t chars) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue;
        if (n++ == chars)
            return s.substr(0, i);
    }
    return s;
}

std::string InColumn(const std::string& s, size_t width) {
    const std::string t = Trimmed(FirstChars(Trimmed(OneLine(s)), width - 1));
    return t.empty() ? "-9" : t;
}

std::string ScratchText(const std::string& s) { return s.empty() ? "-9" : OneLine(s); }

std::optional<std::chrono::year_month_day> DateOf(const std::string& s) {
    int d = 0, m = 0, y = 0;
    char tail = 0;
    int dl = 0, ml = 0, yl = 0;
    // d/m/yyyy or dd/mm/yyyy, as the program's files write dates.
    if (std::sscanf(s.c_str(), "%2d%n/%2d%n/%4d%n%c", &d, &dl, &m, &ml, &y, &yl, &tail) != 3)
        return std::nullopt;
    if (s.find_first_not_of("0123456789/") != std::string::npos || yl - ml != 5)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!ymd.ok() || y < 1)
        return std::nullopt;
    return ymd;
}

std::string DateText(const std::string& s) {
    const auto d = DateOf(Trimmed(s));
    if (!d)
        return "-9";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d->day()),
                  static_cast<unsigned>(d->month()), static_cast<int>(d->year()));
    return buf;
}

std::string NumberText(float v) {
    static std::unordered_map<float, std::string> done;
    const auto [at, added] = done.try_emplace(v);
    if (added) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(RoundTwoDecimals(v)));
        at->second = buf;
    }
    return at->second;
}

std::vector<std::string> SplitAtBlanks(const std::vector<std::string>& fields) {
    std::vector<std::string> tokens;
    for (const auto& f : fields) {
        size_t i = 0;
        while ((i = f.find_first_not_of(' ', i)) != std::string::npos) {
            const size_t e = f.find(' ', i);
            tokens.push_back(f.substr(i, e == std::string::npos ? std::string::npos : e - i));
            i = e;
        }
    }
    return tokens;
}

bool IsPlainNumber(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && s.find_first_of("xXnNiIpP") == std::string::npos;
}

float NumberOrMissing(const std::string& s) {
    return IsPlainNumber(s) ? std::strtof(s.c_str(), nullptr) : -9.0f;
}

// The import's one message about the fields of number columns that are not numbers, row r on line r + 1.
class NotNumbers {
public:
    void Field(const std::string& f, size_t row) {
        if (f.empty() || IsPlainNumber(f))
            return;
        if (m_count++ == 0)
            m_where = std::to_string(row + 1) + ": '" + f + "'.";
    }
    std::vector<std::string> Warnings() const {
        if (m_count == 0)
            return {};
        if (m_count == 1)
            return {"1 value is not a number and was read as missing, on line " + m_where};
        return {std::to_string(m_count) + " values are not numbers and were read as missing, the first on line " +
                m_where};
    }

private:
    int m_count = 0;
    std::string m_where;
};

// Individuals from the runs of rows with one ID; rows whose ID is `joins` (if any) stay with the one before.
void Group(Tables& t, bool takeBirthDate, const std::string& joins = std::string("\x01")) {
    t.people.clear();
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const Row& row = t.rows[r];
        if (r == 0 || (row.id != t.people.back().id && row.id != joins))
            t.people.push_back({row.id, row.gender, takeBirthDate ? row.dob : "-9", static_cast<int>(r), 0});
        ++t.people.back().count;
    }
}

// The first pair of different IDs that one column width makes one, as the writer must ask about it.
std::optional<std::pair<std::string, std::string>> FirstMerged(const Tables& t) {
    std::map<std::string, std::string> first;
    for (const auto& row : t.rows) {
        const std::string id = Trimmed(row.id).empty() ? "-9" : row.id;
        const auto [at, added] = first.emplace(InColumn(id, 12), id);
        if (!added && at->second != id)
            return std::make_pair(at->second, id);
    }
    return std::nullopt;
}

// ---- The routes ----

Tables ThroughSystemFile(const Tables& in) {
    Tables t;
    for (const Row& r : in.rows) {
        const auto tok = SplitAtBlanks({InColumn(r.id, 12), InColumn(r.gender, 8), NumberText(r.age),
                                        NumberText(r.height), NumberText(r.weight), DateText(r.dob),
                                        DateText(r.dom)});
        const auto at = [&](size_t i) { return i < tok.size() ? tok[i] : std::string(); };
        t.rows.push_back({at(0), at(1), NumberOrMissing(at(2)), NumberOrMissing(at(3)), NumberOrMissing(at(4)),
                          at(5), at(6)});
    }
    Group(t, true);
    return t;
}

Tables ThroughScratchFile(const Tables& in) {
    Tables t;
    for (const Person& p : in.people)
        for (int r = p.first; r < p.first + p.count; ++r) {
            const Row& row = in.rows[static_cast<size_t>(r)];
            t.rows.push_back({ScratchText(p.id), ScratchText(p.gender), RoundTwoDecimals(row.age),
                              RoundTwoDecimals(row.height), RoundTwoDecimals(row.weight), ScratchText(p.dob),
                              ScratchText(row.dom)});
        }
    Group(t, true);
    return t;
}

Tables ThroughFixedExport(const Tables& in, FileLayout layout) {
    static const std::vector<StandardVariable> kNumbers[4] = {
        {VarAge, VarHeight, VarWeight}, {VarAge, VarWeight, VarHeight}, {VarAge, VarHeight}, {VarAge, VarWeight}};
    Tables t;
    NotNumbers notNumbers;
    for (const Row& r : in.rows) {
        std::vector<std::string> fields = {InColumn(r.id, 12), InColumn(r.gender, 8)};
        for (StandardVariable v : kNumbers[layout])
            fields.push_back(NumberText(v == VarAge ? r.age : v == VarHeight ? r.height : r.weight));
        const auto tok = SplitAtBlanks(fields);
        const auto at = [&](size_t i) { return i < tok.size() ? tok[i] : std::string(); };
        Row got{at(0), at(1), -9, -9, -9, "-9", "-9"};
        for (size_t i = 0; i < kNumbers[layout].size(); ++i) {
            const StandardVariable v = kNumbers[layout][i];
            (v == VarAge ? got.age : v == VarHeight ? got.height : got.weight) = NumberOrMissing(at(2 + i));
            notNumbers.Field(at(2 + i), t.rows.size());
        }
        t.rows.push_back(got);
    }
    Group(t, false, "-9");
    t.warnings = notNumbers.Warnings();
    return t;
}

float AgeFromDates(const std::string& dob, const std::string& dom) {
    const auto a = DateOf(dob), b = DateOf(dom);
    if (!a || !b)
        return -9;
    const long days = (std::chrono::sys_days(*b) - std::chrono::sys_days(*a)).count();
    const float years = static_cast<float>(static_cast<double>(days) / 365.25);
    return static_cast<float>(std::floor(years * 100.0f + 0.5f) / 100.0f);
}

Tables ThroughLabelledExport(const Tables& in, const std::vector<StandardVariable>& columns) {
    Tables t;
    NotNumbers notNumbers;
    for (const Row& r : in.rows) {
        std::vector<std::string> fields;
        for (StandardVariable v : columns) {
            switch (v) {
            case VarId: fields.push_back(InColumn(r.id, 12)); break;
            case VarGender: fields.push_back(InColumn(r.gender, 8)); break;
            case VarAge: fields.push_back(NumberText(r.age)); break;
            case VarHeight: fields.push_back(NumberText(r.height)); break;
            case VarWeight: fields.push_back(NumberText(r.weight)); break;
            case VarDob: fields.push_back(DateText(r.dob)); break;
            case VarDom: fields.push_back(DateText(r.dom)); break;
            }
        }
        const auto tok = SplitAtBlanks(fields);
        Row got{"-9", "-9", -9, -9, -9, "-9", "-9"};
        for (size_t i = 0; i < columns.size() && i < tok.size(); ++i) {
            const std::string& f = tok[i];
            if (f == "-9")
                continue;
            if (columns[i] == VarAge || columns[i] == VarHeight || columns[i] == VarWeight)
                notNumbers.Field(f, t.rows.size());
            switch (columns[i]) {
            case VarId: got.id = f; break;
            case VarGender: got.gender = f; break;
            case VarAge: got.age = NumberOrMissing(f) == -9 ? got.age : NumberOrMissing(f); break;
            case VarHeight: got.height = NumberOrMissing(f) == -9 ? got.height : NumberOrMissing(f); break;
            case VarWeight: got.weight = NumberOrMissing(f) == -9 ? got.weight : NumberOrMissing(f); break;
            case VarDob: got.dob = f; break;
            case VarDom: got.dom = f; break;
            }
        }
        t.rows.push_back(got);
    }
    Group(t, true, "-9");
    t.warnings = notNumbers.Warnings();
    for (const Person& p : t.people)
        for (int r = p.first; r < p.first + p.count; ++r) {
            Row& row = t.rows[static_cast<size_t>(r)];
            if (row.age == -9.0f)
                row.age = AgeFromDates(p.dob, row.dom);
        }
    return t;
}

// ---- The databases ----

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    int Below(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    template <typename T> const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Below(static_cast<int>(v.size())))]; }

    std::string Id(int k) {
        static const std::vector<std::string> kOdd = {
            "", " ", "   ", "A B", " lead", "trail ", "Tab\there", "Line\rend", "CHILD-2024-001", "CHILD-2024-002",
            "Søren-Ærø", "李小龙", "😀😀😀😀😀😀😀😀😀😀😀😀", "ABCDEFGHIJKLMN", "-9", "Zoë", "x,y"};
        return Below(3) == 0 ? Pick(kOdd) : "K" + std::to_string(k);
    }
    std::string Gender() {
        static const std::vector<std::string> kAll = {"", " ", "M", "F", "1", "2", "m f", "female",
                                                      "FEMALEXYZ", "\t", "Ж", "-9"};
        return Pick(kAll);
    }
    float Number() {
        static const std::vector<float> kOdd = {-9.0f,     12345.678f, 1e7f,  -123.45f, 3e38f, 0.005f,
                                                80.255f,   0.125f,     -0.004f, 999999.9f, 1e-30f};
        if (Below(4) == 0)
            return Pick(kOdd);
        return static_cast<float>(Below(20000)) / 100.0f;
    }
    std::string Date() {
        static const std::vector<std::string> kAll = {"1/2/2000",   "01/02/2000", "31/02/2001", "soon", "",
                                                      "-9",         "01/01/0999", "5/5/0042",  "01/01/0000",
                                                      "29/02/2000", "1/1/999",    "12 Jan 2000", "28/2/1900"};
        return Pick(kAll);
    }

    // `people` individuals sharing `rows` rows; each individual's rows carry its ID, gender and birth date.
    Database Make(int people, int rows) {
        Database db;
        ClearDatabase(db);
        auto& ind = db.IndividualTable;
        auto& occ = db.OccasionTable;
        int r = 0;
        for (int k = 0; k < people; ++k) {
            ind.IndId[k] = Id(k);
            ind.IndGender[k] = Gender();
            ind.IndBirthDate[k] = Date();
            const int count = rows / people + (k < rows % people ? 1 : 0);
            ind.IndFirstRow[k] = static_cast<std::int16_t>(r);
            ind.IndRowCount[k] = static_cast<std::int16_t>(count);
            for (int e = 0; e < count; ++e, ++r) {
                occ.OccId[r] = ind.IndId[k];
                occ.OccGender[r] = ind.IndGender[k];
                occ.OccBirthDate[r] = ind.IndBirthDate[k];
                occ.OccAge[r] = Number();
                occ.OccHeight[r] = Number();
                occ.OccWeight[r] = Number();
                occ.OccMeasureDate[r] = Date();
            }
        }
        // The first individual has a plain ID, so that no file reads as empty.
        for (int e = 0; e < ind.IndRowCount[0]; ++e)
            occ.OccId[e] = "FIRST";
        ind.IndId[0] = "FIRST";
        db.IndividualCount = static_cast<std::int16_t>(people);
        db.OccasionRowCount = static_cast<std::int16_t>(rows);
        return db;
    }

private:
    std::mt19937 m_rng;
};

class RoundTrip : public ::testing::Test {
protected:
    RoundTrip() { InitColumnLabels(m_labels); }

    // Writes with `write`, checks the question about IDs, reads back with `read` into a cleared database.
    template <typename Write, typename Read>
    Tables Trip(const Database& db, const std::string& what, bool columnsCutIds, Write write, Read read) {
        const std::string path = m_dir.File("trip");
        platform::ScriptedDialogs dialogs;
        EXPECT_TRUE(write(path, dialogs)) << what;
        const auto merged = columnsCutIds ? FirstMerged(TablesOf(db)) : std::nullopt;
        std::vector<std::string> questions;
        if (merged) {
            const std::string written = InColumn(merged->first, 12);
            questions.push_back("The IDs '" + merged->first + "' and '" + merged->second + "' are both written as '" +
                                written + "' in this file, so they become one ID when it is read. Do you want "
                                          "to save anyway?");
        }
        EXPECT_EQ(dialogs.Questions(), questions) << what;
        EXPECT_TRUE(dialogs.Warnings().empty()) << what;
        Database back;
        ClearDatabase(back);
        platform::ScriptedDialogs readDialogs;
        EXPECT_TRUE(read(path, back, readDialogs)) << what;
        EXPECT_EQ(readDialogs.Log().size(), readDialogs.Warnings().size()) << what;
        Tables got = TablesOf(back);
        got.warnings = readDialogs.Warnings();
        return got;
    }

    // Every layout, or (for the large databases) one fixed layout and the full labelled map.
    void AllRoutes(Database db, const std::string& what, bool everyLayout = true) {
        const Tables in = TablesOf(db);
        {
            const Tables got = Trip(
                db, what + " system file", true,
                [&](const std::string& p, platform::Dialogs& d) { return WriteSystemFile(p, db, m_labels, d); },
                [&](const std::string& p, Database& back, platform::Dialogs& d) {
                    FileState fs;
                    fs.Delimiter = DelimSpace;
                    return ReadSystemFile(p, back, fs, m_labels, d).Succeeded;
                });
            ExpectSame(got, ThroughSystemFile(in), what + " system file");
        }
        {
            // The shown individual's rows come from the window, as ShowIndividual put them there.
            CurrentOccasionTable current;
            int c = 0;
            while (db.IndividualTable.IndRowCount[c] > CurrentOccasionCapacity)
                ++c;
            db.CurrentIndividual = static_cast<std::int16_t>(c);
            for (int e = 0; e < db.IndividualTable.IndRowCount[c]; ++e) {
                const int r = db.IndividualTable.IndFirstRow[c] + e;
                current.CurrentOccasions[e][ColAge] = db.OccasionTable.OccAge[r];
                current.CurrentOccasions[e][ColHeight] = db.OccasionTable.OccHeight[r];
                current.CurrentOccasions[e][ColWeight] = db.OccasionTable.OccWeight[r];
                current.CurrentDates[e] = db.OccasionTable.OccMeasureDate[r];
            }
            current.CurrentOccasionCount = db.IndividualTable.IndRowCount[c];
            const Tables got = Trip(
                db, what + " scratch file", false,
                [&](const std::string& p, platform::Dialogs& d) { return WriteMergeFile(p, db, current, d); },
                [&](const std::string& p, Database& back, platform::Dialogs& d) {
                    return ReadMergeFile(p, back, d);
                });
            const Tables want = ThroughScratchFile(in);
            ExpectSame(got, want, what + " scratch file");
        }
        const std::vector<FileLayout> layouts =
            everyLayout ? std::vector<FileLayout>{LayoutHtWt, LayoutWtHt, LayoutHt, LayoutWt}
                        : std::vector<FileLayout>{LayoutWtHt};
        for (FileLayout layout : layouts) {
            const std::string name = what + " export in layout " + std::to_string(layout);
            const Tables got = Trip(
                db, name, true,
                [&](const std::string& p, platform::Dialogs& d) {
                    FileState fs;
                    fs.LayoutCode = layout;
                    return ExportTextFile(p, db, fs, d);
                },
                [&](const std::string& p, Database& back, platform::Dialogs& d) {
                    FileState fs;
                    fs.LayoutCode = layout;
                    DetectDelimiter(p, fs, d);
                    EXPECT_EQ(fs.Delimiter, DelimSpace) << name;
                    return ImportTextFile(p, back, fs, d).Succeeded;
                });
            ExpectSame(got, ThroughFixedExport(in, layout), name);
        }
        std::vector<std::vector<StandardVariable>> maps = {
            {VarDom, VarId, VarWeight, VarDob, VarAge, VarGender, VarHeight},
            {VarId, VarGender, VarAge, VarHeight, VarWeight, VarDob, VarDom},
            {VarId, VarDob, VarDom},
            {VarId, VarAge, VarHeight}};
        if (!everyLayout)
            maps.resize(1);
        for (const auto& columns : maps) {
            std::string name = what + " labelled export";
            for (auto v : columns)
                name += " " + std::to_string(v);
            FileState fs;
            fs.LayoutCode = LayoutLabelled;
            fs.ColumnVariable.fill(Unassigned);
            for (size_t i = 0; i < columns.size(); ++i)
                fs.ColumnVariable[i] = columns[i];
            fs.ColumnCount = static_cast<std::int16_t>(columns.size());
            const Tables got = Trip(
                db, name, true,
                [&](const std::string& p, platform::Dialogs& d) { return ExportTextFile(p, db, fs, d); },
                [&](const std::string& p, Database& back, platform::Dialogs& d) {
                    DetectDelimiter(p, fs, d);
                    EXPECT_EQ(fs.Delimiter, DelimSpace) << name;
                    return ImportTextFile(p, back, fs, d).Succeeded;
                });
            ExpectSame(got, ThroughLabelledExport(in, columns), name);
        }
    }

    records_test::TempDir m_dir;
    LabelSet m_labels;
};

} // namespace

TEST_F(RoundTrip, GeneratedDatabasesComeBackAsWritten) {
    Generator gen(20261221u);
    for (int i = 0; i < 20; ++i) {
        const int people = 2 + gen.Below(12);
        AllRoutes(gen.Make(people, people + gen.Below(3 * people)), "database " + std::to_string(i));
        if (HasFatalFailure())
            return;
    }
}

TEST_F(RoundTrip, FullDatabases) {
    Generator gen(7u);
    // What the individuals dialog can make, and what a file can fill.
    // The smaller databases above take every layout; these take the system file, the scratch file, one
    // fixed layout and the full labelled map, which keeps the test within a few seconds under the sanitizers.
    AllRoutes(gen.Make(MaxAddedIndividuals, MaxAddedOccasions), "200 individuals in 10000 rows", false);
    AllRoutes(gen.Make(IndividualCapacity, OccasionCapacity), "201 individuals in 10001 rows", false);
}
