#include "records/system_file.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/text.h"
#include "records/fields.h"
#include "records/messages.h"
#include "records/reading.h"
#include "records/safe_write.h"
#include "records/write_checks.h"

namespace records {

std::string SystemFileText(const Database& db, const LabelSet& standardLabels) {
    std::string out;
    for (const auto& label : standardLabels)
        out += label;
    out += "\r\n";
    const OccasionTable& occ = db.OccasionTable;
    const int rows = std::min<int>(std::max<int>(db.OccasionRowCount, 0), OccasionCapacity);
    out.reserve(out.size() + static_cast<size_t>(rows) * 72);
    const std::vector<const std::string*> ids = RowIds(db);
    for (int r = 0; r < rows; ++r) {
        // The reader finds the fields at blanks: an empty ID would let the next field pass for the ID, a
        // blank inside one would make two fields of it (WrittenText).
        AppendWhole(out, WrittenText(*ids[static_cast<size_t>(r)]), StandardWidths[VarId]);
        AppendWhole(out, WrittenText(occ.OccGender[r]), StandardWidths[VarGender]);
        AppendWhole(out, text::Format(occ.OccAge[r], "#0.00"), StandardWidths[VarAge]);
        AppendWhole(out, text::Format(occ.OccHeight[r], "##0.00"), StandardWidths[VarHeight]);
        AppendWhole(out, text::Format(occ.OccWeight[r], "##0.00"), StandardWidths[VarWeight]);
        AppendFixed(out, DateFieldText(occ.OccBirthDate[r]), StandardWidths[VarDob]);
        // The last field is not padded: the line ends with it.
        out += DateFieldText(occ.OccMeasureDate[r]);
        out += "\r\n";
    }
    return out;
}

bool WriteSystemFile(const std::string& path, const Database& db, const LabelSet& standardLabels,
                     platform::Dialogs& dialogs) {
    return WriteGuarded(dialogs, [&] {
        if (!RowsWritable(db, WrittenNumbers{}, dialogs) || !ConfirmWrittenTexts(db, WrittenTexts{}, dialogs))
            return false;
        return ReplaceFileOrWarn(path, SystemFileText(db, standardLabels), FileAccess::Shared, dialogs);
    });
}

namespace {

ReadOutcome ReadSystemFileLines(const std::string& path, Database& db, FileState& fs,
                                const LabelSet& standardLabels, platform::Dialogs& dialogs) {
    const auto fail = [&](const std::string& message) {
        fs.ReadFailed = 1;
        FailRead(db, dialogs, message);
        return ReadOutcome{};
    };
    LineReader reader(path);
    if (!reader.IsOpen())
        return fail(MsgOpenError);
    std::string line;
    const LineReader::Status first = reader.Next(line);
    if (first == LineReader::Status::Error || first == LineReader::Status::TooLong)
        return fail(ReadFailureMessage(first, reader));
    // No first line, or an empty one, is a missing header; the layout state is then left as it was.
    if (first == LineReader::Status::End || line.empty())
        return fail(MsgNotSystemFile);
    ParseHeaderLine(line, standardLabels, fs);
    if (fs.LayoutCode != LayoutSystem)
        return fail(MsgNotSystemFile);

    OccasionTable& occ = db.OccasionTable;
    int row = 0;
    int n = 0;
    bool leftOut = false;
    for (;;) {
        const LineReader::Status status = reader.NextNonEmpty(line);
        if (status == LineReader::Status::End)
            break;
        if (status != LineReader::Status::Line)
            return fail(ReadFailureMessage(status, reader));
        // Fields are found by blanks only; the column positions of the writer are not used.
        FieldCursor cursor(line, fs.Delimiter);
        occ.OccId[row] = cursor.Next();
        occ.OccGender[row] = cursor.Next();
        if (!cursor.NextNumber(occ.OccAge[row]) || !cursor.NextNumber(occ.OccHeight[row]) ||
            !cursor.NextNumber(occ.OccWeight[row]))
            return fail(MsgOpenError);
        occ.OccBirthDate[row] = cursor.Next();
        occ.OccMeasureDate[row] = cursor.Next();
        if (n == 0) {
            StartIndividual(db, 0, row, true);
            n = 1;
        } else if (occ.OccId[row] != db.IndividualTable.IndId[n - 1]) {
            if (!StartNextIndividual(db, n, row, true)) {
                leftOut = true;
                break;
            }
            ++n;
        }
        ++row;
        if (row >= OccasionCapacity) {
            leftOut = MoreLines(reader);
            break;
        }
    }
    // A single individual without an ID is still read when its rows hold data: the writer writes an
    // empty ID as "-9".
    FinishRead(db, n, row, leftOut, dialogs);
    if (!leftOut && ReadNothing(db))
        return fail(MsgFileEmpty);
    return ReadOutcome{true, path, true, true};
}

} // namespace

ReadOutcome ReadSystemFile(const std::string& path, Database& db, FileState& fs,
                           const LabelSet& standardLabels, platform::Dialogs& dialogs) {
    // The header is classified into the layout state, which the next import or export offers: a file that
    // was not read must not leave its first line's layout or column names there.
    const FileLayout layout = fs.LayoutCode;
    const LabelSet labels = fs.ColumnLabels;
    const auto variables = fs.ColumnVariable;
    const std::int16_t count = fs.ColumnCount;
    const auto keepLayout = [&] {
        fs.LayoutCode = layout;
        fs.ColumnLabels = labels;
        fs.ColumnVariable = variables;
        fs.ColumnCount = count;
    };
    try {
        const ReadOutcome read = ReadSystemFileLines(path, db, fs, standardLabels, dialogs);
        if (!read.Succeeded)
            keepLayout();
        return read;
    } catch (const std::bad_alloc&) {
        // What was read is given up, which frees the memory for the message.
        keepLayout();
        fs.ReadFailed = 1;
        FailRead(db, dialogs, MsgOpenError);
        return ReadOutcome{};
    }
}

} // namespace records
