// Databases with every odd field written by each writer and read back by the program's own reader: what
// comes back is what went out, except for the changes that the file formats document, each modelled here
// on its own.
//
// The documented changes, and nothing else:
// - Every format writes numbers with two decimals (RoundTwoDecimals), and a tab, CR or LF inside a text as
//   a blank (OneLine).
// - The system file and the exports trim an ID or gender, write a blank inside it as "_", so that it reads
//   back as one field, and an empty one as "-9"; they never cut it (Written). The user was asked first
//   (OK here) about the first text with a blank inside, about the first two different IDs written alike,
//   and about the first two neighbouring individuals that the reader takes for one.
// - Every row is written under its individual's ID, so rows that joined an individual without an ID of
//   their own come back in it.
// - The system file and the labelled export write a date as dd/mm/yyyy, and a text that is not a date as
//   "-9" (DateText); the fixed layouts write no dates and only their own numbers, the rest comes back
//   missing.
// - The scratch file writes an empty text as "-9" (ScratchText), takes every row's gender and date of
//   birth from its individual and keeps every individual apart.
// - The import joins a row whose ID is "-9" to the individual before it; the labelled import computes a
//   missing age from the dates and takes the individual's date of birth, the fixed layouts do not.
// - The system file's and the import's readers make the individuals from the runs of rows with one ID, so
//   neighbours whose IDs the file makes equal become one individual (Group).
// - The import tells the user once about the texts that moved into number columns (NotNumbers).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/individuals.h"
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

std::string Written(const std::string& s) {
    std::string t = Trimmed(OneLine(s));
    for (char& c : t)
        if (c == ' ')
            c = '_';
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

// The rows as they are written: each under its individual's ID.
std::vector<Row> UnderTheirIds(const Tables& t) {
    std::vector<Row> rows = t.rows;
    for (const Person& p : t.people)
        for (int r = p.first; r < p.first + p.count; ++r)
            rows[static_cast<size_t>(r)].id = p.id;
    return rows;
}

// What a file whose fields are found at blanks writes of the texts, and whether its reader joins a row
// without an ID to the individual before it.
struct Texts {
    bool id = true, gender = true, missingJoins = false;
};

// The questions the writer must ask before it writes `t`, in their order.
std::vector<std::string> Questions(const Tables& t, Texts texts) {
    const std::vector<Row> rows = UnderTheirIds(t);
    std::vector<std::string> asked;
    const auto blankInside = [](const std::string& s) { return Trimmed(OneLine(s)).find(' ') != std::string::npos; };
    for (const Row& row : rows) {
        const char* what = texts.id && blankInside(row.id) ? "ID" : texts.gender && blankInside(row.gender) ? "gender" : nullptr;
        if (!what)
            continue;
        const std::string& text = std::string(what) == "ID" ? row.id : row.gender;
        asked.push_back("The " + std::string(what) + " '" + text + "' is written as '" + Written(text) +
                        "' in this file, as a blank inside it would split it into two fields when it is read. Do "
                        "you want to save anyway?");
        break;
    }
    if (!texts.id)
        return asked;
    std::map<std::string, std::string> first;
    for (const Row& row : rows) {
        const std::string id = Trimmed(row.id).empty() ? "-9" : row.id;
        const auto [at, added] = first.emplace(Written(id), id);
        if (!added && at->second != id) {
            asked.push_back("The IDs '" + at->second + "' and '" + id + "' are both written as '" + Written(id) +
                            "' in this file, so they become one ID when it is read. Do you want to save anyway?");
            break;
        }
    }
    const Person* before = nullptr;
    for (const Person& p : t.people) {
        if (p.count == 0)
            continue;
        if (before && (Written(p.id) == Written(before->id) || (texts.missingJoins && Written(p.id) == "-9"))) {
            asked.push_back("The individuals '" + before->id + "' and '" + p.id +
                            "' follow one another in this file, so they become one individual when it is read. "
                            "Do you want to save anyway?");
            break;
        }
        before = &p;
    }
    return asked;
}

// ---- The routes ----

Tables ThroughSystemFile(const Tables& in) {
    Tables t;
    for (const Row& r : UnderTheirIds(in)) {
        const auto tok = SplitAtBlanks({Written(r.id), Written(r.gender), NumberText(r.age),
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
    for (const Person& p : in.people) {
        // Every individual comes back as itself, whatever its neighbours' IDs.
        t.people.push_back({ScratchText(p.id), ScratchText(p.gender), ScratchText(p.dob),
                            static_cast<int>(t.rows.size()), p.count});
        for (int r = p.first; r < p.first + p.count; ++r) {
            const Row& row = in.rows[static_cast<size_t>(r)];
            t.rows.push_back({ScratchText(p.id), ScratchText(p.gender), RoundTwoDecimals(row.age),
                              RoundTwoDecimals(row.height), RoundTwoDecimals(row.weight), ScratchText(p.dob),
                              ScratchText(row.dom)});
        }
    }
    return t;
}

Tables ThroughFixedExport(const Tables& in, FileLayout layout) {
    static const std::vector<StandardVariable> kNumbers[4] = {
        {VarAge, VarHeight, VarWeight}, {VarAge, VarWeight, VarHeight}, {VarAge, VarHeight}, {VarAge, VarWeight}};
    Tables t;
    NotNumbers notNumbers;
    for (const Row& r : UnderTheirIds(in)) {
        std::vector<std::string> fields = {Written(r.id), Written(r.gender)};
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
    for (const Row& r : UnderTheirIds(in)) {
        std::vector<std::string> fields;
        for (StandardVariable v : columns) {
            switch (v) {
            case VarId: fields.push_back(Written(r.id)); break;
            case VarGender: fields.push_back(Written(r.gender)); break;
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
            "Søren-Ærø", "李小龙", "😀😀😀😀😀😀😀😀😀😀😀😀", "ABCDEFGHIJKLMN", "-9", "Zoë", "x,y", "A_B", "lead"};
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
                // Some later rows joined the individual on import, without an ID of their own.
                occ.OccId[r] = e > 0 && Below(5) == 0 ? Pick(std::vector<std::string>{"-9", "", "OTHER"}) : ind.IndId[k];
                occ.OccGender[r] = ind.IndGender[k];
                occ.OccBirthDate[r] = ind.IndBirthDate[k];
                occ.OccAge[r] = Number();
                occ.OccHeight[r] = Number();
                occ.OccWeight[r] = Number();
                occ.OccMeasureDate[r] = Date();
            }
        }
        // The first individual has a plain ID, so that no file reads as empty.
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

    // Writes with `write`, checks the questions asked, reads back with `read` into a cleared database.
    template <typename Write, typename Read>
    Tables Trip(const std::string& what, const std::vector<std::string>& questions, Write write, Read read) {
        const std::string path = m_dir.File("trip");
        platform::ScriptedDialogs dialogs;
        EXPECT_TRUE(write(path, dialogs)) << what;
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
                what + " system file", Questions(in, Texts{}),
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
                what + " scratch file", {},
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
                name, Questions(in, Texts{true, true, true}),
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
                name.append(" ").append(std::to_string(v));
            FileState fs;
            fs.LayoutCode = LayoutLabelled;
            fs.ColumnVariable.fill(Unassigned);
            for (size_t i = 0; i < columns.size(); ++i)
                fs.ColumnVariable[i] = columns[i];
            fs.ColumnCount = static_cast<std::int16_t>(columns.size());
            const auto holds = [&](StandardVariable v) {
                return std::find(columns.begin(), columns.end(), v) != columns.end();
            };
            const Tables got = Trip(
                name, Questions(in, Texts{holds(VarId), holds(VarGender), true}),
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

namespace {

// What an individual read back is: its ID and how many rows it holds.
struct Child {
    std::string id;
    int rows = 0;
    bool operator==(const Child&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Child& c) { return os << c.id << "+" << c.rows; }

std::vector<Child> ChildrenOf(const Database& db) {
    std::vector<Child> out;
    for (int k = 0; k < db.IndividualCount; ++k)
        out.push_back({db.IndividualTable.IndId[k], db.IndividualTable.IndRowCount[k]});
    return out;
}

std::vector<float> AgesOf(const Database& db) {
    return std::vector<float>(db.OccasionTable.OccAge.begin(), db.OccasionTable.OccAge.begin() + db.OccasionRowCount);
}

// A comma file imported in the fixed layout ID, gender, age, height, weight, or, with `columns`, in a
// labelled one.
struct Imported {
    Imported(std::string t, std::vector<StandardVariable> c = {}) : text(std::move(t)), columns(std::move(c)) {}
    std::string text;
    std::vector<StandardVariable> columns;
};

struct ImportCase {
    const char* name;
    Imported file;
    std::function<void(Database&)> edit; // what the user did before saving, if anything
    // What each file gives back: the system file, the exports (read by the import) and the scratch merge.
    std::vector<Child> system, exported, scratch;
    // The questions of the system file's writer and of the exports' (the scratch merge asks none).
    std::vector<std::string> systemAsks, exportAsks;
};

std::string Neighbours(const std::string& a, const std::string& b) {
    return "The individuals '" + a + "' and '" + b +
           "' follow one another in this file, so they become one individual when it is read. Do you want to "
           "save anyway?";
}

std::string Blank(const std::string& text, const std::string& written) {
    return "The ID '" + text + "' is written as '" + written +
           "' in this file, as a blank inside it would split it into two fields when it is read. Do you want to "
           "save anyway?";
}

std::vector<Child> Repeated(const std::string& prefix, int count, int rows) {
    std::vector<Child> v;
    for (int k = 0; k < count; ++k)
        v.push_back({prefix + std::to_string(k), rows});
    return v;
}

std::string ThreeRowsEach(int count, const std::string& middleId, const char* format) {
    std::string text;
    char line[128];
    for (int k = 0; k < count; ++k) {
        const std::string id = "K" + std::to_string(k);
        for (int e = 0; e < 3; ++e) {
            std::snprintf(line, sizeof line, format, e == 1 ? middleId.c_str() : id.c_str(), 1 + e + k * 3);
            text += line;
        }
    }
    return text;
}

} // namespace

// Files imported as users have them, saved by every writer and read back by its reader: the children read
// back are the ones imported, as the rules of each file say, and every change is asked about first.
TEST_F(RoundTrip, ImportsComeBackAsTheSameChildren) {
    const std::vector<ImportCase> cases = {
        {"the only ID is empty", {",M,1.5,80,10\n,M,2.5,88,12\n"}, nullptr,
         {{"-9", 2}}, {{"-9", 2}}, {{"-9", 2}}, {}, {}},
        {"rows without an ID joined the child before them",
         {ThreeRowsEach(100, "-9", "%s,M,%d,80,10\n")}, nullptr,
         Repeated("K", 100, 3), Repeated("K", 100, 3), Repeated("K", 100, 3), {}, {}},
        {"rows with an empty ID joined the child before them in a labelled file",
         {ThreeRowsEach(100, "", "%s,%d,F\n"), {VarId, VarAge, VarGender}}, nullptr,
         Repeated("K", 100, 3), Repeated("K", 100, 3), Repeated("K", 100, 3), {}, {}},
        {"two children of one ID made neighbours by a removal",
         {"A,M,1,80,10\nB,F,2,85,11\nA,M,3,90,12\n"}, [](Database& db) { RemoveIndividual(db, 1); },
         {{"A", 2}}, {{"A", 2}}, {{"A", 1}, {"A", 1}}, {Neighbours("A", "A")}, {Neighbours("A", "A")}},
        {"a child without an ID after another",
         {"A,M,1,80,10\n,F,2,85,11\n"}, nullptr,
         {{"A", 1}, {"-9", 1}}, {{"A", 2}}, {{"A", 1}, {"-9", 1}}, {}, {Neighbours("A", "")}},
        {"an ID wider than its column",
         {"ABCDEFGHIJKLMN,M,1,80,10\nABCDEFGHIJK,F,2,85,11\n"}, nullptr,
         {{"ABCDEFGHIJKLMN", 1}, {"ABCDEFGHIJK", 1}}, {{"ABCDEFGHIJKLMN", 1}, {"ABCDEFGHIJK", 1}},
         {{"ABCDEFGHIJKLMN", 1}, {"ABCDEFGHIJK", 1}}, {}, {}},
        {"a blank inside an ID",
         {"Anna Maria,F,1,80,10\nAnna Maria,F,2,85,11\nB,M,3,90,12\n"}, nullptr,
         {{"Anna_Maria", 2}, {"B", 1}}, {{"Anna_Maria", 2}, {"B", 1}}, {{"Anna Maria", 2}, {"B", 1}},
         {Blank("Anna Maria", "Anna_Maria")}, {Blank("Anna Maria", "Anna_Maria")}},
    };
    for (const ImportCase& c : cases) {
        Database db;
        ClearDatabase(db);
        {
            const std::string path = m_dir.File("import.txt");
            records_test::WriteBytes(path, c.file.text);
            FileState fs;
            fs.LayoutCode = c.file.columns.empty() ? LayoutHtWt : LayoutLabelled;
            fs.ColumnVariable.fill(Unassigned);
            for (size_t i = 0; i < c.file.columns.size(); ++i)
                fs.ColumnVariable[i] = c.file.columns[i];
            fs.ColumnCount = static_cast<std::int16_t>(c.file.columns.size());
            fs.Delimiter = DelimComma;
            platform::ScriptedDialogs quiet;
            ASSERT_TRUE(ImportTextFile(path, db, fs, quiet).Succeeded) << c.name;
            ASSERT_TRUE(quiet.Log().empty()) << c.name;
        }
        if (c.edit)
            c.edit(db);
        const std::vector<float> ages = AgesOf(db);

        // Each route: written, asked about, read back into a cleared database.
        const auto route = [&](const std::string& what, const std::vector<std::string>& asks,
                               const std::vector<Child>& want, const auto& write, const auto& read) {
            const std::string path = m_dir.File("saved");
            std::remove(path.c_str());
            // Cancel on the first question writes nothing.
            if (!asks.empty()) {
                platform::ScriptedDialogs cancelled;
                cancelled.ScriptAnswer(platform::Answer::Cancel);
                EXPECT_FALSE(write(path, cancelled)) << what;
                EXPECT_EQ(cancelled.Questions(), std::vector<std::string>{asks[0]}) << what;
                EXPECT_EQ(records_test::CountEntries(m_dir.Path()), 1) << what;
            }
            platform::ScriptedDialogs dialogs;
            ASSERT_TRUE(write(path, dialogs)) << what;
            EXPECT_EQ(dialogs.Questions(), asks) << what;
            EXPECT_TRUE(dialogs.Warnings().empty()) << what;
            Database back;
            ClearDatabase(back);
            platform::ScriptedDialogs readDialogs;
            ASSERT_TRUE(read(path, back, readDialogs)) << what;
            EXPECT_TRUE(readDialogs.Log().empty()) << what;
            EXPECT_EQ(ChildrenOf(back), want) << what;
            EXPECT_EQ(AgesOf(back), ages) << what;
        };
        const std::string name = c.name;
        route(name + ", system file", c.systemAsks, c.system,
              [&](const std::string& p, platform::Dialogs& d) { return WriteSystemFile(p, db, m_labels, d); },
              [&](const std::string& p, Database& back, platform::Dialogs& d) {
                  FileState fs;
                  fs.Delimiter = DelimSpace;
                  return ReadSystemFile(p, back, fs, m_labels, d).Succeeded;
              });
        for (FileLayout layout : {LayoutHtWt, LayoutWtHt, LayoutHt, LayoutWt, LayoutLabelled}) {
            FileState out;
            out.LayoutCode = layout;
            out.ColumnVariable = {VarGender, VarAge, VarId, VarDom, VarHeight, VarDob, VarWeight};
            out.ColumnCount = 7;
            route(name + ", export in layout " + std::to_string(layout), c.exportAsks, c.exported,
                  [&](const std::string& p, platform::Dialogs& d) { return ExportTextFile(p, db, out, d); },
                  [&](const std::string& p, Database& back, platform::Dialogs& d) {
                      FileState in = out;
                      DetectDelimiter(p, in, d);
                      return ImportTextFile(p, back, in, d).Succeeded;
                  });
        }
        // Nobody shown: the merge copies every individual's stored rows.
        const CurrentOccasionTable none;
        route(name + ", scratch merge", {}, c.scratch,
              [&](const std::string& p, platform::Dialogs& d) { return WriteMergeFile(p, db, none, d); },
              [&](const std::string& p, Database& back, platform::Dialogs& d) { return ReadMergeFile(p, back, d); });
    }
}
