/*
 * Checks the path from file bytes to typed fields: LineReader cuts a file into lines, NextToken
 * and FieldCursor cut a line into fields, and the number, date and header routines interpret them.
 * Splitting is stateful, as each call continues where the last one ended, and calls past the end
 * of a line yield empty fields instead of failing. A missing value is -9 throughout, as a number,
 * as a column code or as date text. Most tests are tables of cases run through one loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "files_helper.h"
#include "records/fields.h"

using namespace records;

namespace {

struct Step {
    // In the positions worked out below, end is start + length + 1, the place just after the
    // separator. For the first field of "a,,b," that is 0 + 1 + 1 = 2.
    FieldPos start, end, length;
};

std::vector<Step> Walk(std::string_view line, DelimiterKind d, int calls) {
    std::vector<Step> steps;
    // Declared outside the loop because NextToken reads them to find where to go on. All three
    // start at 0 for a new line.
    FieldPos start = 0, end = 0, length = 0;
    for (int i = 0; i < calls; ++i) {
        NextToken(start, end, length, line, d);
        steps.push_back({start, end, length});
    }
    return steps;
}

std::vector<std::string> Fields(std::string_view line, DelimiterKind d, int calls) {
    // Uses the default field style, in which quotes and blanks around a field are kept as text.
    FieldCursor c(line, d);
    std::vector<std::string> out;
    for (int i = 0; i < calls; ++i)
        out.push_back(c.Next());
    return out;
}

LabelSet Standard() {
    LabelSet labels;
    InitColumnLabels(labels);
    return labels;
}

} // namespace

TEST(NextToken, PositionsWorkedByHand) {
    // Blanks: leading blanks skipped, a run of blanks is one separator, then empty fields past the end.
    const auto blanks = Walk("  AB   C  ", DelimSpace, 4);
    // The first field ends at 5, with one more blank before C at 7, which the second call skips.
    // The line is 10 characters long; the calls after C find nothing, and their positions still
    // advance by one each.
    const std::vector<std::tuple<FieldPos, FieldPos, FieldPos>> wantBlanks = {
        {2, 5, 2}, {7, 9, 1}, {9, 10, 0}, {10, 11, 0}};
    // Commas: two in a row give an empty field; a trailing comma ends the last field.
    const auto commas = Walk("a,,b,", DelimComma, 5);
    // The comma after b puts end at 5, the length of the line, so the next two calls return empty
    // fields at 5 and 6.
    const std::vector<std::tuple<FieldPos, FieldPos, FieldPos>> wantCommas = {
        {0, 2, 1}, {2, 3, 0}, {3, 5, 1}, {5, 6, 0}, {6, 7, 0}};
    // Fatal, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(blanks.size(), wantBlanks.size());
    for (size_t i = 0; i < blanks.size(); ++i)
        EXPECT_EQ(std::make_tuple(blanks[i].start, blanks[i].end, blanks[i].length), wantBlanks[i]) << i;
    ASSERT_EQ(commas.size(), wantCommas.size());
    for (size_t i = 0; i < commas.size(); ++i)
        EXPECT_EQ(std::make_tuple(commas[i].start, commas[i].end, commas[i].length), wantCommas[i]) << i;
}

TEST(NextToken, FieldsBySeparator) {
    struct Case {
        const char* line;
        DelimiterKind delimiter;
        std::vector<std::string> want;
    };
    // The size of want sets how many calls are made, so the closing "" in most cases tests a call
    // beyond the last field with text.
    const std::vector<Case> cases = {
        {"  AB   C  ", DelimSpace, {"AB", "C", ""}},
        {"a,,b,", DelimComma, {"a", "", "b", ""}},
        {"x\ty z\t\t1", DelimTab, {"x", "y z", "", "1"}},
        {"x y\tz", DelimSpace, {"x", "y\tz", ""}}, // a tab is no blank
        {"", DelimSpace, {"", ""}},
        {"A B C", DelimNone, {"", ""}}, // nothing moves
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fields(c.line, c.delimiter, static_cast<int>(c.want.size())), c.want) << c.line;
}

TEST(NextToken, SpreadsheetFields) {
    struct Case {
        const char* line;
        DelimiterKind delimiter;
        std::vector<std::string> want;
    };
    // Inside an enclosed field a doubled quote stands for one. In the third case the second field
    // is four quotes: one opens, two make a single quote character, one closes. With commas,
    // blanks around a field are dropped, while a comma inside the quotes belongs to the text.
    const std::vector<Case> cases = {
        {"\"A1\",\"M\",\"1.5\"", DelimComma, {"A1", "M", "1.5", ""}},
        {"\"Smith, J\",F", DelimComma, {"Smith, J", "F", ""}},
        {"\"say \"\"hi\"\"\",\"\"\"\"", DelimComma, {"say \"hi\"", "\"", ""}},
        {" A1 , M ,  \"x, y\"  ,", DelimComma, {"A1", "M", "x, y", ""}},
        {"\"\",,\"\"", DelimComma, {"", "", "", ""}},
        // Not enclosed: text follows the closing quote, or the quote never closes; the quotes are text.
        {"\"ab\"cd,e", DelimComma, {"\"ab\"cd", "e", ""}},
        {"\"open,M", DelimComma, {"\"open", "M", ""}},
        {"5\" 3,M", DelimComma, {"5\" 3", "M", ""}},
        // Tabs: an enclosed field may hold tabs; other fields keep their blanks.
        {"\"a\tb\"\t c \t\"d\"", DelimTab, {"a\tb", " c ", "d", ""}},
        // Blank-separated lines have no quoting.
        {"\"a b\" c", DelimSpace, {"\"a", "b\"", "c", ""}},
    };
    for (const auto& c : cases) {
        FieldCursor cursor(c.line, c.delimiter, FieldStyle::Spreadsheet);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.want.size(); ++i)
            got.push_back(cursor.Next());
        EXPECT_EQ(got, c.want) << c.line;
    }
    // The program's own files are read as written.
    EXPECT_EQ(Fields("\"A1\"\t\"x\ty\"", DelimTab, 3), (std::vector<std::string>{"\"A1\"", "\"x", "y\""}));
    // The same blank-padded field is trimmed in the spreadsheet style above; here its blanks stay.
    EXPECT_EQ(Fields(" A1 ,M", DelimComma, 2), (std::vector<std::string>{" A1 ", "M"}));
}

TEST(FieldCursor, RestEmpty) {
    struct Case {
        const char* line;
        DelimiterKind delimiter;
        bool empty;
    };
    // Fields holding blanks or an empty pair of quotes count as empty. Without a delimiter the
    // whole line is judged, so "abc" is not empty although Next returns no text for such a line.
    const std::vector<Case> cases = {
        {",,,,", DelimComma, true},   {"\"\", ,\"\"", DelimComma, true}, {",,x,", DelimComma, false},
        {"\t \t", DelimTab, true},    {"   ", DelimSpace, true},         {"", DelimComma, true},
        {" a ", DelimSpace, false},   {"abc", DelimNone, false},         {"  ", DelimNone, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldCursor(c.line, c.delimiter, FieldStyle::Spreadsheet).RestEmpty(), c.empty) << c.line;
}

TEST(NextToken, LongLineOfBlanks) {
    // The x stands at position 100000 and the y at 150001, both beyond what a 16-bit position can
    // hold.
    const std::string line = std::string(100000, ' ') + "x" + std::string(50000, ' ') + "y";
    EXPECT_EQ(Fields(line, DelimSpace, 3), (std::vector<std::string>{"x", "y", ""}));
}

TEST(ReadNumericField, NumbersMissingAndTooLarge) {
    struct Case {
        const char* field;
        bool ok;
        float value;
    };
    // Text that is no number reads as missing and still succeeds. A number too large for a float
    // fails and also leaves -9, so the return value is what tells the two apart. One too small,
    // such as 1e-60, becomes 0 without failure.
    const std::vector<Case> cases = {
        {"12.5", true, 12.5f},  {"-9", true, -9.0f},     {"abc", true, -9.0f},  {"1e38", true, 1e38f},
        {"1e39", false, -9.0f}, {"-4e38", false, -9.0f}, {"1e-60", true, 0.0f},
    };
    for (const auto& c : cases) {
        // The field under test comes second. NextToken consumes the X and leaves end at 2, from
        // where ReadNumericField reads on.
        const std::string line = std::string("X,") + c.field;
        FieldPos start = 0, end = 0, length = 0;
        NextToken(start, end, length, line, DelimComma);
        float v = 0;
        EXPECT_EQ(ReadNumericField(start, end, line, v, DelimComma), c.ok) << c.field;
        EXPECT_EQ(v, c.value) << c.field;
    }
    // An empty field and a field past the end are missing.
    FieldCursor c("A,,", DelimComma);
    c.Next();
    // Starts at 0 so that -9 shows the call wrote it.
    float v = 0;
    EXPECT_TRUE(c.NextNumber(v));
    EXPECT_EQ(v, -9.0f);
    EXPECT_TRUE(c.NextNumber(v));
    EXPECT_EQ(v, -9.0f);
}

TEST(FixWidth, TrimsCutsAndPads) {
    struct Case {
        const char* in;
        int width;
        const char* out;
    };
    // The width includes a closing blank, so at most width - 1 characters of text remain: "abcdef"
    // at width 4 becomes "abc" and a blank, and at width 1 nothing but the blank is left. Outer
    // blanks are trimmed before the cut.
    const std::vector<Case> cases = {
        {"  abc  ", 5, "abc  "},
        {"abcdef", 4, "abc "},
        {"", 3, "   "},
        {"ab", 1, " "},
        {"ABCDEFGHIJKLMN", 12, "ABCDEFGHIJK "},
        {"FEMALEXYZ", 8, "FEMALEX "},
        // Characters, not bytes: two-byte letters are never split.
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", 3, "\xC3\xA4\xC3\xB6 "},
        {"\xC3\xA4x", 4, "\xC3\xA4x  "},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        FixWidth(s, c.width);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(ParseHeaderLine, Classifies) {
    const LabelSet standard = Standard();
    std::string systemHeader;
    // The labels are joined without a separator, because they carry their own padding; the total
    // of 67 characters depends on it.
    for (const auto& l : standard)
        systemHeader += l;
    ASSERT_EQ(systemHeader.size(), 67u);
    struct Case {
        std::string line;
        FileLayout layout;
        int count;
    };
    // Names, order and letter case all count: swapping two columns or writing "id" turns a system
    // header into a labelled one. A repeated HEIGHT does not pass for the height and weight
    // layout. The column count includes labels that are not recognised, as in "foo bar".
    const std::vector<Case> cases = {
        {systemHeader, LayoutSystem, 7},
        {"ID GENDER AGE HEIGHT WEIGHT DOB DOM", LayoutSystem, 7},
        {"   ID     GENDER AGE HEIGHT  WEIGHT DOB DOM      ", LayoutSystem, 7},
        {"ID GENDER AGE WEIGHT HEIGHT DOB DOM", LayoutLabelled, 7},
        {"id GENDER AGE HEIGHT WEIGHT DOB DOM", LayoutLabelled, 7},
        {"ID GENDER AGE HEIGHT WEIGHT", LayoutHtWt, 5},
        {"ID GENDER AGE WEIGHT HEIGHT", LayoutWtHt, 5},
        {"ID GENDER AGE HEIGHT", LayoutHt, 4},
        {"ID GENDER AGE WEIGHT", LayoutWt, 4},
        {"ID GENDER AGE HEIGHT HEIGHT", LayoutLabelled, 5},
        {"ID AGE DOM", LayoutLabelled, 3},
        {"foo bar", LayoutUnknown, 2},
    };
    for (const auto& c : cases) {
        // A new state for each case, so nothing from the previous header can show through.
        FileState fs;
        fs.Delimiter = DelimSpace;
        ParseHeaderLine(c.line, standard, fs);
        EXPECT_EQ(fs.LayoutCode, c.layout) << c.line;
        EXPECT_EQ(fs.ColumnCount, c.count) << c.line;
    }
    FileState fs;
    fs.Delimiter = DelimSpace;
    ParseHeaderLine("ID foo DOM", standard, fs);
    // An unknown label keeps its place with code -9, so later columns are not shifted. Places
    // beyond the last column hold -9 as well.
    EXPECT_EQ(fs.ColumnVariable, (std::array<std::int16_t, 7>{VarId, -9, VarDom, -9, -9, -9, -9}));
    EXPECT_EQ(fs.ColumnLabels[1], "foo");
}

TEST(DateFieldText, DayFirstOrMissing) {
    EXPECT_EQ(DateFieldText("1/2/2000"), "01/02/2000");
    // 2001 is no leap year, so the date is checked against the calendar and not just for its form.
    EXPECT_EQ(DateFieldText("29/02/2001"), "-9");
    EXPECT_EQ(DateFieldText("2000-02-01"), "-9");
    EXPECT_EQ(DateFieldText(""), "-9");
}

namespace {

struct ReadLine {
    // EXPECT_EQ on whole lists of lines needs this comparison.
    long number;
    std::string text;
    bool operator==(const ReadLine&) const = default;
};

// Lets gtest print a differing line as, for example, 3:b instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ReadLine& l) { return out << l.number << ":" << l.text; }

// Every line the reader gives, with its number, up to the end or the first failure.
std::vector<ReadLine> LinesOf(const std::string& bytes, LineReader::Status* last = nullptr) {
    // Declared before the reader, so it is destroyed after it and the folder outlives the reading.
    records_test::TempDir dir;
    const std::string path = dir.File("lines.txt");
    records_test::WriteBytes(path, bytes);
    LineReader reader(path);
    std::vector<ReadLine> lines;
    std::string line;
    LineReader::Status status;
    // End, TooLong or another failure ends the loop alike; a caller that needs to know which
    // passes last.
    while ((status = reader.Next(line)) == LineReader::Status::Line)
        lines.push_back({reader.LineNumber(), line});
    if (last)
        *last = status;
    return lines;
}

} // namespace

TEST(LineReader, LfCrLfAndALoneCrEachEndALine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ReadLine> lines;
    };
    // A line end closes a line and does not open another: "a\nb\n" is two lines, not three. Text
    // after the last line end still counts as a line.
    const std::vector<Case> cases = {
        {"LF", "a\nb\n", {{1, "a"}, {2, "b"}}},
        {"CR LF", "a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
        {"CR alone", "a\rb\rc\r", {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"mixed, the last without an end", "a\r\nb\rc\nd", {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}},
        // A CR before a CR LF ends an empty line, as does an LF before a CR.
        {"CR CR LF", "a\r\r\nb", {{1, "a"}, {2, ""}, {3, "b"}}},
        {"LF CR", "a\n\rb", {{1, "a"}, {2, ""}, {3, "b"}}},
        {"empty lines by CR", "\r\ra\r", {{1, ""}, {2, ""}, {3, "a"}}},
        {"a CR at the end", "a\r", {{1, "a"}}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        // Starts as Line, a value the reading loop cannot finish with, so End must come from the
        // reader.
        LineReader::Status last = LineReader::Status::Line;
        EXPECT_EQ(LinesOf(c.bytes, &last), c.lines) << c.name;
        EXPECT_EQ(last, LineReader::Status::End) << c.name;
    }
}

TEST(LineReader, LineEndsAcrossTheReadBlocks) {
    // The file is read in blocks of 65536 bytes: a CR LF whose LF comes in the second block is one end.
    const std::string first(65535, 'x');
    EXPECT_EQ(LinesOf(first + "\r\nb\r\n"), (std::vector<ReadLine>{{1, first}, {2, "b"}}));
    // Here the second block starts with text, which must be kept and not swallowed as part of the
    // line end.
    EXPECT_EQ(LinesOf(first + "\rb"), (std::vector<ReadLine>{{1, first}, {2, "b"}}));
    // The longest line ended by a CR alone is a line; one more character is refused.
    const std::string longest(MaxLineLength, 'y');
    EXPECT_EQ(LinesOf("a\r" + longest + "\rb\r"), (std::vector<ReadLine>{{1, "a"}, {2, longest}, {3, "b"}}));
    LineReader::Status last = LineReader::Status::Line;
    // The line before the overlong one is still delivered; b is not, since LinesOf stops at the
    // first failure.
    EXPECT_EQ(LinesOf("a\r" + longest + "y\rb\r", &last), (std::vector<ReadLine>{{1, "a"}}));
    EXPECT_EQ(last, LineReader::Status::TooLong);
    // Lines ended by CR alone that together pass the limit are no long line.
    std::string many;
    // Each record is 13 characters with its CR, so the file has 260,000 and would be one huge line
    // if a CR did not end it.
    for (int i = 0; i < 20000; ++i)
        many += "A1 M 1 80 10\r";
    EXPECT_EQ(LinesOf(many, &last).size(), 20000u);
    EXPECT_EQ(last, LineReader::Status::End);
}

TEST(FieldCursor, NextGivenSkipsEmptyFieldsToTheNextWithText) {
    struct Case {
        const char* name;
        std::string line;
        DelimiterKind delimiter;
        int skip;
        std::optional<std::string> given;
    };
    const std::string blanks(70000, ' ');
    // skip is the number of Next calls made first. In "a,,, ,c," one call takes a, then two empty
    // fields and one holding a blank are passed over before c. Without a separator the whole line,
    // trimmed, is the field given.
    const std::vector<Case> cases = {
        {"the next field", "a,b,c", DelimComma, 1, "b"},
        {"empty fields passed over", "a,,, ,c,", DelimComma, 1, "c"},
        {"only empty fields", "a,b,,  , ", DelimComma, 2, std::nullopt},
        {"the last field", "a\tb\tc", DelimTab, 2, "c"},
        {"nothing after the last field", "a\tb\tc", DelimTab, 3, std::nullopt},
        {"blanks", "a   b   c   ", DelimSpace, 2, "c"},
        {"long trailing blanks", "a b" + blanks, DelimSpace, 2, std::nullopt},
        {"long trailing blanks after commas", "a,b," + blanks, DelimComma, 2, std::nullopt},
        {"a field after long blanks", "a," + blanks + "," + blanks + "x" + blanks, DelimComma, 1, "x"},
        {"a line of blanks", blanks, DelimTab, 0, std::nullopt},
        {"no separator", "abc  ", DelimNone, 0, "abc"},
    };
    for (const auto& c : cases) {
        FieldCursor cursor(c.line, c.delimiter, FieldStyle::Spreadsheet);
        for (int i = 0; i < c.skip; ++i)
            cursor.Next();
        // An empty optional means no field with text is left, which differs from the empty string
        // Next would return.
        EXPECT_EQ(cursor.NextGiven(), c.given) << c.name;
    }
}
