#include "records/text_files.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/types.h"
#include "platform/text.h"
#include "records/fields.h"
#include "records/messages.h"
#include "records/reading.h"
#include "records/safe_write.h"
#include "records/write_checks.h"

namespace records {

namespace {

// The fields of a labelled line into LineFields by their columns' variables. False when a counted
// column has no variable.
bool SplitLabelledLine(std::string_view line, FileState& fs) {
    ClearLineFields(fs);
    FieldCursor cursor(line, fs.Delimiter);
    for (int i = 0; i < fs.ColumnCount; ++i) {
        const int variable = i < 7 ? fs.ColumnVariable[i] : Unassigned;
        if (variable < VarId || variable > VarDom)
            return false;
        fs.LineFields[variable] = cursor.Next();
    }
    return true;
}

// The numeric columns of each fixed layout, in file order after ID and gender.
const std::vector<StandardVariable>& FixedColumns(FileLayout layout) {
    static const std::vector<StandardVariable> kColumns[4] = {
        {VarAge, VarHeight, VarWeight},
        {VarAge, VarWeight, VarHeight},
        {VarAge, VarHeight},
        {VarAge, VarWeight},
    };
    static const std::vector<StandardVariable> kNone;
    return layout >= LayoutHtWt && layout <= LayoutWt ? kColumns[layout] : kNone;
}

template <typename Table> auto& NumberOf(Table& occ, StandardVariable v, int row) {
    return v == VarAge ? occ.OccAge[row] : v == VarHeight ? occ.OccHeight[row] : occ.OccWeight[row];
}

std::string FormatNumberText(const std::string& s, const char* pattern) {
    const auto v = text::ParseSingle(s);
    return text::Format(v ? *v : engine::MissingValue, pattern);
}

} // namespace

namespace {

void DetectDelimiterFromLines(const std::string& path, FileState& fs, platform::Dialogs& dialogs) {
    LineReader reader(path);
    std::string examined;
    LineReader::Status failure = reader.IsOpen() ? LineReader::Status::Line : LineReader::Status::Error;
    for (int i = 0; i < 3 && failure == LineReader::Status::Line; ++i) {
        std::string line;
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::Error || status == LineReader::Status::TooLong)
            failure = status;
        if (status != LineReader::Status::Line)
            break;
        examined = std::move(line);
    }
    if (failure != LineReader::Status::Line) {
        fs.ReadFailed = 1;
        dialogs.Warn(ReadFailureMessage(failure, reader));
        return;
    }
    // A separator counts only when something follows it on the line.
    const auto inside = [&](char c) {
        const size_t p = examined.find(c);
        return p != std::string::npos && p + 1 < examined.size();
    };
    if (inside(' '))
        fs.Delimiter = DelimSpace;
    if (inside('\t'))
        fs.Delimiter = DelimTab;
    if (fs.Delimiter == DelimNone && inside(','))
        fs.Delimiter = DelimComma;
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
    if (!SplitLabelledLine(line, fs))
        return false;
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
    for (StandardVariable v : {VarAge, VarHeight, VarWeight}) {
        if (!given(v))
            continue;
        if (const auto value = text::ParseSingle(fs.LineFields[v]))
            NumberOf(occ, v, row) = *value;
        else if (text::IsNumber(fs.LineFields[v]))
            return false; // beyond single precision
    }
    return true;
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
        LineReader reader(path);
        if (!reader.IsOpen())
            return fail(MsgOpenError);
        const LineReader::Status status = reader.NextNonEmpty(line);
        if (status == LineReader::Status::End)
            return fail(MsgFileEmpty);
        if (status != LineReader::Status::Line)
            return fail(ReadFailureMessage(status, reader));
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
            FieldCursor cursor(line, fs.Delimiter);
            ind.IndId[0] = cursor.Next();
            if (cursor.End() < static_cast<FieldPos>(line.size()))
                ind.IndGender[0] = cursor.Next();
        }
        ind.IndFirstRow[0] = 0;
    }

    LineReader reader(path);
    if (!reader.IsOpen())
        return fail(MsgOpenError);
    int row = 0;
    int n = 0;
    bool leftOut = false;
    for (;;) {
        const LineReader::Status status = reader.NextNonEmpty(line);
        if (status == LineReader::Status::End)
            break;
        if (status != LineReader::Status::Line)
            return fail(ReadFailureMessage(status, reader));
        ClearOccasionRow(occ, row);
        if (labelled) {
            if (!ParseLabelledLine(line, row, db, fs))
                return fail(MsgOpenError);
        } else {
            FieldCursor cursor(line, fs.Delimiter);
            occ.OccId[row] = cursor.Next();
            occ.OccGender[row] = cursor.Next();
            for (StandardVariable v : FixedColumns(layout))
                if (!cursor.NextNumber(NumberOf(occ, v, row)))
                    return fail(MsgOpenError);
        }
        // A row without an ID belongs to the individual before it.
        if (occ.OccId[row] != ind.IndId[n] && occ.OccId[row] != "-9") {
            if (!StartNextIndividual(db, n + 1, row, labelled)) {
                leftOut = true;
                break;
            }
            ++n;
        }
        // A missing age comes from the individual's date of birth; a given age is never replaced.
        if (labelled && occ.OccAge[row] == engine::MissingValue) {
            float age = 0;
            if (AgeFromDates(ind.IndBirthDate[n], occ.OccMeasureDate[row], age))
                occ.OccAge[row] = age;
        }
        ++row;
        if (row >= OccasionCapacity) {
            leftOut = MoreLines(reader);
            break;
        }
    }
    FinishRead(db, n + 1, row, leftOut, dialogs);
    if (!leftOut && ReadNothing(db))
        return fail(MsgFileEmpty);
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
        return ReplaceFileOrWarn(path, ExportText(db, fs), FileAccess::Shared, dialogs);
    });
}

} // namespace records
