#include "records/text_files.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "engine/types.h"
#include "platform/text.h"
#include "records/fields.h"
#include "records/messages.h"
#include "records/reading.h"
#include "records/safe_write.h"
#include "records/separators.h"
#include "records/write_checks.h"

namespace records {

namespace {

// The fields of a labelled line into LineFields by their columns' variables. False when a counted
// column has no variable. With `beyond`, the first field after the counted columns that holds anything.
bool SplitLabelledLine(std::string_view line, FileState& fs, std::optional<std::string>* beyond = nullptr) {
    ClearLineFields(fs);
    FieldCursor cursor(line, fs.Delimiter, FieldStyle::Spreadsheet);
    for (int i = 0; i < fs.ColumnCount; ++i) {
        const int variable = i < 7 ? fs.ColumnVariable[i] : Unassigned;
        if (variable < VarId || variable > VarDom)
            return false;
        fs.LineFields[variable] = cursor.Next();
    }
    if (beyond)
        *beyond = cursor.NextGiven();
    return true;
}

// The numeric columns of each fixed layout, in file order after ID and gender.
const std::vector<StandardVariable>& FixedColumns(FileLayout layout) {
    // Indexed by the layout's own value, so the order here must match the numbering of the four
    // fixed layouts, 0 to 3. The lists are static because a reference to one is returned.
    static const std::vector<StandardVariable> kColumns[4] = {
        {VarAge, VarHeight, VarWeight},
        {VarAge, VarWeight, VarHeight},
        {VarAge, VarHeight},
        {VarAge, VarWeight},
    };
    static const std::vector<StandardVariable> kNone;
    return layout >= LayoutHtWt && layout <= LayoutWt ? kColumns[layout] : kNone;
}

// Whatever is neither age nor height falls through to weight, so only these three variables may be
// passed. A template, so that it serves the export's read-only table as well as the import's.
template <typename Table> auto& NumberOf(Table& occ, StandardVariable v, int row) {
    return v == VarAge ? occ.OccAge[row] : v == VarHeight ? occ.OccHeight[row] : occ.OccWeight[row];
}

// A text that does not parse is written as the missing value, not left out, so the column stays
// filled.
std::string FormatNumberText(const std::string& s, const char* pattern) {
    const auto v = text::ParseSingle(s);
    return text::Format(v ? *v : engine::MissingValue, pattern);
}

// The lines of a file as the import reads them. The byte-order mark that some programs put at the start
// of a UTF-8 file is dropped; a line that holds a NUL byte (UTF-16 text, or no text at all) ends the read.
class ImportLines {
public:
    explicit ImportLines(const std::string& path) : m_reader(path) {}
    bool IsOpen() const { return m_reader.IsOpen(); }
    long LineNumber() const { return m_reader.LineNumber(); }

    LineReader::Status Next(std::string& line) {
        const LineReader::Status status = m_reader.Next(line);
        if (status != LineReader::Status::Line)
            return status;
        if (m_reader.LineNumber() == 1 && line.starts_with(kByteOrderMark))
            line.erase(0, kByteOrderMark.size());
        if (line.find('\0') != std::string::npos) {
            m_notText = true;
            return LineReader::Status::Error;
        }
        return status;
    }

    // The next line with a field that is not empty: the rows of empty fields that a spreadsheet may
    // write below its data are passed over.
    LineReader::Status NextRow(std::string& line, DelimiterKind delimiter) {
        for (;;) {
            const LineReader::Status status = Next(line);
            if (status != LineReader::Status::Line ||
                !FieldCursor(line, delimiter, FieldStyle::Spreadsheet).RestEmpty())
                return status;
        }
    }

    // Once the tables are full: whether the file goes on with a row.
    bool MoreRows(DelimiterKind delimiter) {
        std::string line;
        return NextRow(line, delimiter) != LineReader::Status::End;
    }

    bool NotText() const { return m_notText; }

    std::string FailureMessage(LineReader::Status status) const {
        return m_notText ? std::string(MsgNotText) : ReadFailureMessage(status, m_reader);
    }

private:
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    LineReader m_reader;
    bool m_notText = false;
};

// What an import notes to tell the user at its end: how many, and the first field with its line.
struct FieldNotes {
    int count = 0;
    long line = 0;
    std::string first;

    void Note(const std::string& field, long lineNumber) {
        if (count++ == 0) {
            line = lineNumber;
            first = field;
        }
    }
    void Add(const FieldNotes& more) {
        if (more.count > 0 && count == 0) {
            line = more.line;
            first = more.first;
        }
        count += more.count;
    }
};

// Reads a number column's field into `value`; false for a number the table cannot hold.
bool TakeNumber(const std::string& field, float& value, FieldNotes& notNumbers, long lineNumber) {
    const NumberField kind = ReadNumber(field, value);
    if (kind == NumberField::NotNumber)
        notNumbers.Note(field, lineNumber);
    return kind != NumberField::TooLarge;
}

// A line with fields beyond the layout's columns: its first such field noted.
void NoteExtraFields(const std::optional<std::string>& beyond, FieldNotes& extraFields, long lineNumber) {
    if (beyond)
        extraFields.Note(*beyond, lineNumber);
}

// ParseLabelledLine, noting the fields of number columns that are not numbers and the fields beyond the
// named columns.
bool ParseLabelledRow(const std::string& line, int row, Database& db, FileState& fs, FieldNotes& notNumbers,
                      FieldNotes& extraFields, long lineNumber) {
    std::optional<std::string> beyond;
    if (!SplitLabelledLine(line, fs, &beyond))
        return false;
    NoteExtraFields(beyond, extraFields, lineNumber);
    OccasionTable& occ = db.OccasionTable;
    const auto given = [&](StandardVariable v) {
        const std::string& f = fs.LineFields[v];
        return !f.empty() && f != "-9";
    };
    if (given(VarId))
        occ.OccId[row] = fs.LineFields[VarId];
    if (given(VarGender))
        occ.OccGender[row] = fs.LineFields[VarGender];
    if (given(VarDob))
        occ.OccBirthDate[row] = fs.LineFields[VarDob];
    if (given(VarDom))
        occ.OccMeasureDate[row] = fs.LineFields[VarDom];
    // In the file's column order, so that the first field noted is the first on the line.
    bool done[VarDom + 1] = {};
    for (int i = 0; i < fs.ColumnCount; ++i) {
        const auto v = static_cast<StandardVariable>(fs.ColumnVariable[i]);
        if ((v != VarAge && v != VarHeight && v != VarWeight) || done[v] || !given(v))
            continue;
        done[v] = true;
        // Only a number replaces the cleared value.
        float value = 0;
        if (!TakeNumber(fs.LineFields[v], value, notNumbers, lineNumber))
            return false;
        if (value != engine::MissingValue)
            NumberOf(occ, v, row) = value;
    }
    return true;
}

// How the file goes on from the reader's place: End when every line to its end is one the import takes.
LineReader::Status RestOfFile(ImportLines& lines) {
    std::string line;
    LineReader::Status status = LineReader::Status::Line;
    while (status == LineReader::Status::Line)
        status = lines.Next(line);
    return status;
}

} // namespace

namespace {

void DetectDelimiterFromLines(const std::string& path, FileState& fs, platform::Dialogs& dialogs) {
    ImportLines lines(path);
    std::vector<std::string> examined;
    LineReader::Status failure = lines.IsOpen() ? LineReader::Status::Line : LineReader::Status::Error;
    // Blank lines are passed over, as the import skips them.
    while (failure == LineReader::Status::Line && examined.size() < SeparatorLines) {
        std::string line;
        const LineReader::Status status = lines.Next(line);
        if (status == LineReader::Status::Error || status == LineReader::Status::TooLong)
            failure = status;
        if (status != LineReader::Status::Line)
            break;
        if (ExaminedLine(line))
            examined.push_back(std::move(line));
    }
    if (failure != LineReader::Status::Line) {
        fs.ReadFailed = 1;
        dialogs.Warn(lines.FailureMessage(failure));
        return;
    }
    // The import clears the database before it reads: a file that is not text, or with a line longer than
    // the readers take, is refused here, while what is loaded is still there.
    if (const LineReader::Status rest = RestOfFile(lines); rest != LineReader::Status::End) {
        fs.ReadFailed = 1;
        dialogs.Warn(lines.FailureMessage(rest));
        return;
    }
    // So is a file whose separator cannot be told, or is one the import does not have.
    const SeparatorVerdict verdict = FindSeparator(examined, fs);
    if (verdict.finding == SeparatorFinding::Semicolons || verdict.finding == SeparatorFinding::Ambiguous) {
        fs.ReadFailed = 1;
        dialogs.Warn(SeparatorMessage(verdict, path));
        return;
    }
    fs.Delimiter = verdict.delimiter;
}

} // namespace

void DetectDelimiter(const std::string& path, FileState& fs, platform::Dialogs& dialogs) {
    fs.Delimiter = DelimNone;
    fs.ReadFailed = 0;
    try {
        DetectDelimiterFromLines(path, fs, dialogs);
    } catch (const std::bad_alloc&) {
        fs.Delimiter = DelimNone;
        fs.ReadFailed = 1;
        dialogs.Warn(MsgOpenError);
    }
}

bool ParseLabelledLine(const std::string& line, int row, Database& db, FileState& fs) {
    FieldNotes ignored;
    return ParseLabelledRow(line, row, db, fs, ignored, ignored, 0);
}

namespace {

ReadOutcome ImportTextLines(const std::string& path, Database& db, FileState& fs, platform::Dialogs& dialogs) {
    const FileLayout layout = fs.LayoutCode;
    const bool labelled = layout == LayoutLabelled;
    const auto fail = [&](const std::string& message) {
        fs.ReadFailed = 1;
        FailRead(db, dialogs, message);
        return ReadOutcome{};
    };
    IndividualTable& ind = db.IndividualTable;
    OccasionTable& occ = db.OccasionTable;
    std::string line;

    // First pass: the first individual, so that every row can be compared with it.
    {
        ImportLines reader(path);
        if (!reader.IsOpen())
            return fail(MsgOpenError);
        const LineReader::Status status = reader.NextRow(line, fs.Delimiter);
        if (status == LineReader::Status::End)
            return fail(MsgFileEmpty);
        if (status != LineReader::Status::Line)
            return fail(reader.FailureMessage(status));
        if (labelled) {
            if (!SplitLabelledLine(line, fs))
                return fail(MsgOpenError);
            if (fs.LineFields[VarId].empty())
                return fail(MsgNoId);
            ind.IndId[0] = fs.LineFields[VarId];
            if (!fs.LineFields[VarGender].empty())
                ind.IndGender[0] = fs.LineFields[VarGender];
            if (!fs.LineFields[VarDob].empty())
                ind.IndBirthDate[0] = fs.LineFields[VarDob];
        } else {
            FieldCursor cursor(line, fs.Delimiter, FieldStyle::Spreadsheet);
            ind.IndId[0] = cursor.Next();
            if (cursor.End() < static_cast<FieldPos>(line.size()))
                ind.IndGender[0] = cursor.Next();
        }
        ind.IndFirstRow[0] = 0;
    }

    ImportLines reader(path);
    if (!reader.IsOpen())
        return fail(MsgOpenError);
    FieldNotes notNumbers;
    // Lines whose fields go on beyond the layout's columns: what those hold is not read.
    FieldNotes extraFields;
    int row = 0;
    int n = 0;
    bool leftOut = false;
    for (;;) {
        const LineReader::Status status = reader.NextRow(line, fs.Delimiter);
        if (status == LineReader::Status::End)
            break;
        if (status != LineReader::Status::Line)
            return fail(reader.FailureMessage(status));
        ClearOccasionRow(occ, row);
        // Noted apart, as a row that does not fit is not kept.
        FieldNotes rowNotNumbers;
        FieldNotes rowExtraFields;
        if (labelled) {
            if (!ParseLabelledRow(line, row, db, fs, rowNotNumbers, rowExtraFields, reader.LineNumber()))
                return fail(MsgOpenError);
        } else {
            FieldCursor cursor(line, fs.Delimiter, FieldStyle::Spreadsheet);
            occ.OccId[row] = cursor.Next();
            occ.OccGender[row] = cursor.Next();
            for (StandardVariable v : FixedColumns(layout))
                if (!TakeNumber(cursor.Next(), NumberOf(occ, v, row), rowNotNumbers, reader.LineNumber()))
                    return fail(MsgOpenError);
            NoteExtraFields(cursor.NextGiven(), rowExtraFields, reader.LineNumber());
        }
        // A row without an ID belongs to the individual before it.
        if (occ.OccId[row] != ind.IndId[n] && occ.OccId[row] != "-9") {
            if (!StartNextIndividual(db, n + 1, row, labelled)) {
                leftOut = true;
                break;
            }
            ++n;
        }
        notNumbers.Add(rowNotNumbers);
        extraFields.Add(rowExtraFields);
        // A missing age comes from the individual's date of birth; a given age is never replaced.
        if (labelled && occ.OccAge[row] == engine::MissingValue) {
            float age = 0;
            if (AgeFromDates(ind.IndBirthDate[n], occ.OccMeasureDate[row], age))
                occ.OccAge[row] = age;
        }
        ++row;
        if (row >= OccasionCapacity) {
            leftOut = reader.MoreRows(fs.Delimiter);
            break;
        }
    }
    FinishRead(db, n + 1, row, leftOut, dialogs);
    if (!leftOut && ReadNothing(db))
        return fail(MsgFileEmpty);
    // The import goes on with them as missing values, but the user must know it is not what the file holds.
    if (notNumbers.count > 0)
        dialogs.Warn(MsgNotNumbers(notNumbers.count, notNumbers.line, notNumbers.first));
    // A layout with fewer columns than the file would otherwise lose the rest without a word.
    if (extraFields.count > 0)
        dialogs.Warn(MsgExtraFields(extraFields.count, extraFields.line, extraFields.first));
    return ReadOutcome{true, path, true, false};
}

} // namespace

ReadOutcome ImportTextFile(const std::string& path, Database& db, FileState& fs, platform::Dialogs& dialogs) {
    fs.ReadFailed = 0;
    try {
        return ImportTextLines(path, db, fs, dialogs);
    } catch (const std::bad_alloc&) {
        fs.ReadFailed = 1;
        FailRead(db, dialogs, MsgOpenError);
        return ReadOutcome{};
    }
}

// row is used as an index unchecked, so it must be a row of the table. Numbers become texts here,
// which the labelled export parses again before formatting.
void FillLineFields(const Database& db, int row, FileState& fs) {
    ClearLineFields(fs);
    const OccasionTable& occ = db.OccasionTable;
    fs.LineFields[VarId] = occ.OccId[row];
    fs.LineFields[VarGender] = occ.OccGender[row];
    fs.LineFields[VarAge] = text::ShortestSingle(occ.OccAge[row]);
    fs.LineFields[VarHeight] = text::ShortestSingle(occ.OccHeight[row]);
    fs.LineFields[VarWeight] = text::ShortestSingle(occ.OccWeight[row]);
    fs.LineFields[VarDob] = occ.OccBirthDate[row];
    fs.LineFields[VarDom] = occ.OccMeasureDate[row];
}

std::string ExportText(const Database& db, FileState& fs) {
    std::string out;
    const FileLayout layout = fs.LayoutCode;
    if (layout < LayoutHtWt || layout > LayoutLabelled)
        return out;
    const OccasionTable& occ = db.OccasionTable;
    const int rows = std::clamp<int>(db.OccasionRowCount, 0, OccasionCapacity);
    const std::vector<const std::string*> ids = RowIds(db);
    for (int r = 0; r < rows; ++r) {
        const std::string& id = *ids[static_cast<size_t>(r)];
        if (layout == LayoutLabelled) {
            FillLineFields(db, r, fs);
            fs.LineFields[VarId] = id;
            // The columns in the user's order; a column without a variable writes nothing.
            for (int i = 0; i < 7; ++i) {
                const int v = fs.ColumnVariable[i];
                if (v < VarId || v > VarDom)
                    continue;
                const std::string& f = fs.LineFields[v];
                if (v == VarAge || v == VarHeight || v == VarWeight)
                    AppendWhole(out, FormatNumberText(f, v == VarAge ? "#0.00" : "##0.00"), StandardWidths[v]);
                else if (v == VarDob || v == VarDom)
                    AppendFixed(out, DateFieldText(f), StandardWidths[v]);
                else
                    AppendWhole(out, WrittenText(f), StandardWidths[v]);
            }
        } else {
            // The import finds the fields at blanks, as the system file's reader does (WrittenText).
            AppendWhole(out, WrittenText(id), StandardWidths[VarId]);
            AppendWhole(out, WrittenText(occ.OccGender[r]), StandardWidths[VarGender]);
            for (StandardVariable v : FixedColumns(layout)) {
                AppendWhole(out, text::Format(NumberOf(occ, v, r), v == VarAge ? "#0.00" : "##0.00"),
                            StandardWidths[v]);
            }
        }
        out += "\r\n";
    }
    return out;
}

namespace {

// The export's fields are found at blanks, and the import must tell so from its first lines: an ID or
// gender with a comma there can make them read as well, or better, with commas. The user is asked then,
// naming the first such text. False when the user cancels.
bool ConfirmSeparatorReadsBack(const std::string& text, const Database& db, const FileState& fs,
                               WrittenTexts which, platform::Dialogs& dialogs) {
    if (LayoutVariables(fs).size() < 2)
        return true;
    std::vector<std::string> examined;
    std::vector<int> rows;
    size_t from = 0;
    for (int r = 0; examined.size() < SeparatorLines && from < text.size(); ++r) {
        const size_t end = std::min(text.find("\r\n", from), text.size());
        std::string line = text.substr(from, end - from);
        from = end + 2;
        if (!ExaminedLine(line))
            continue;
        examined.push_back(std::move(line));
        rows.push_back(r);
    }
    if (examined.empty())
        return true;
    const SeparatorVerdict verdict = FindSeparator(examined, fs);
    if (verdict.finding == SeparatorFinding::Found && verdict.delimiter == DelimSpace)
        return true;
    const std::vector<const std::string*> ids = RowIds(db);
    std::string what = "ID";
    std::string named = WrittenText(*ids[static_cast<size_t>(rows.front())]);
    for (int r : rows) {
        const std::string id = WrittenText(*ids[static_cast<size_t>(r)]);
        const std::string gender = WrittenText(db.OccasionTable.OccGender[r]);
        if (which.id && id.find(',') != std::string::npos) {
            named = id;
            break;
        }
        if (which.gender && gender.find(',') != std::string::npos) {
            what = "gender";
            named = gender;
            break;
        }
    }
    const std::string question = MsgCommaWritten(what, named);
    return dialogs.Ask(question, platform::Buttons::OkCancel) == platform::Answer::Ok;
}

} // namespace

bool ExportTextFile(const std::string& path, const Database& db, FileState& fs, platform::Dialogs& dialogs) {
    return WriteGuarded(dialogs, [&] {
        // What the layout writes: a value of a column it leaves out is no reason to refuse the save.
        WrittenNumbers which{false, false, false};
        // The import joins a row without an ID to the individual before it.
        WrittenTexts texts{false, false, true};
        const auto note = [&](int v) {
            which.age |= v == VarAge;
            which.height |= v == VarHeight;
            which.weight |= v == VarWeight;
            texts.id |= v == VarId;
            texts.gender |= v == VarGender;
        };
        if (fs.LayoutCode == LayoutLabelled) {
            for (int v : fs.ColumnVariable)
                note(v);
        } else if (fs.LayoutCode >= LayoutHtWt && fs.LayoutCode < LayoutLabelled) {
            note(VarId);
            note(VarGender);
            for (StandardVariable v : FixedColumns(fs.LayoutCode))
                note(v);
        }
        if (!RowsWritable(db, which, dialogs) || !ConfirmWrittenTexts(db, texts, dialogs))
            return false;
        const std::string text = ExportText(db, fs);
        if (!ConfirmSeparatorReadsBack(text, db, fs, texts, dialogs))
            return false;
        return ReplaceFileOrWarn(path, text, FileAccess::Shared, dialogs);
    });
}

} // namespace records
