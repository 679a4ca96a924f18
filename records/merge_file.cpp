#include "records/merge_file.h"

#include <algorithm>
#include <memory>

#include "platform/text.h"
#include "records/fields.h"
#include "records/messages.h"
#include "records/reading.h"
#include "records/safe_write.h"

namespace records {

namespace {

constexpr const char* kScratchName = "pppsss";

void AppendLine(std::string& out, const IndividualTable& ind, int k, float age, float height, float weight,
                const std::string& measureDate) {
    out += ind.IndId[k];
    out += "  ";
    out += MissingIfEmpty(ind.IndGender[k]);
    out += "  ";
    out += text::Format(age, "#0.00");
    out += "  ";
    out += text::Format(height, "##0.00");
    out += "  ";
    out += text::Format(weight, "##0.00");
    out += "  ";
    out += MissingIfEmpty(ind.IndBirthDate[k]);
    out += "  ";
    out += MissingIfEmpty(measureDate);
    out += "\r\n";
}

void AppendStoredRows(std::string& out, const Database& db, int k) {
    const IndividualTable& ind = db.IndividualTable;
    const OccasionTable& occ = db.OccasionTable;
    // A free entry (-9) or a range beyond the table contributes no rows.
    const int first = std::max<int>(ind.IndFirstRow[k], 0);
    const int last = std::min<int>(ind.IndFirstRow[k] + ind.IndRowCount[k], OccasionCapacity);
    for (int r = first; r < last; ++r)
        AppendLine(out, ind, k, occ.OccAge[r], occ.OccHeight[r], occ.OccWeight[r], occ.OccMeasureDate[r]);
}

} // namespace

std::string ScratchPath(std::string_view folder) {
    if (folder.empty())
        return std::string();
    std::string path(folder);
    if (path.back() != '/')
        path += '/';
    return path + kScratchName;
}

std::string MergeFileText(const Database& db, const CurrentOccasionTable& current) {
    std::string out;
    const int count = std::clamp<int>(db.IndividualCount, 0, IndividualCapacity);
    const int c = std::clamp<int>(db.CurrentIndividual, 0, IndividualCapacity - 1);
    for (int b = 0; b < std::min(c, count); ++b)
        AppendStoredRows(out, db, b);
    if (current.WindowClosed) {
        // No individual is shown: the current one keeps its rows.
        if (c < count)
            AppendStoredRows(out, db, c);
    } else {
        // The shown individual's rows come from the window; one with no occasions still gets a line. The
        // window shows at most 50 rows; those beyond follow unchanged.
        const int shown = std::clamp<int>(current.CurrentOccasionCount, 0, CurrentOccasionCapacity);
        const int lines = shown == 0 && current.Unshown.empty() ? 1 : shown;
        for (int e = 0; e < lines; ++e) {
            const auto& v = current.CurrentOccasions[e];
            AppendLine(out, db.IndividualTable, c, v[ColAge], v[ColHeight], v[ColWeight],
                       current.CurrentDates[e]);
        }
        for (const UnshownOccasion& u : current.Unshown)
            AppendLine(out, db.IndividualTable, c, u.Age, u.Height, u.Weight, u.MeasureDate);
    }
    for (int b = c + 1; b < count; ++b)
        AppendStoredRows(out, db, b);
    return out;
}

bool WriteMergeFile(const std::string& path, const Database& db, const CurrentOccasionTable& current,
                    platform::Dialogs& dialogs) {
    // The file holds the children's data: it is kept private to the user.
    return ReplaceFileOrWarn(path, MergeFileText(db, current), FileAccess::OwnerOnly, dialogs);
}

namespace {

// Reads the scratch file over `db`; the message of the failure, or nullptr.
const char* ReadMergeInto(const std::string& path, Database& db, const FileState& fs) {
    const auto fail = [](const char* message) { return message; };
    IndividualTable& ind = db.IndividualTable;
    OccasionTable& occ = db.OccasionTable;
    LineReader reader(path);
    if (!reader.IsOpen())
        return fail(MsgOpenError);
    std::string line;
    // The first individual is known before the rows are read, so every row can be compared with it.
    const LineReader::Status status = reader.NextNonEmpty(line);
    if (status != LineReader::Status::Line)
        return fail(status == LineReader::Status::End ? MsgFileEmpty : MsgOpenError);
    std::string firstFields[6];
    FieldCursor head(line, fs.Delimiter);
    for (auto& f : firstFields)
        f = head.Next();
    ind.IndId[0] = firstFields[0];
    ind.IndGender[0] = firstFields[1];
    ind.IndBirthDate[0] = firstFields[5];
    ind.IndFirstRow[0] = 0;

    int row = 0;
    int n = 0;
    // The first non-empty line is read again as row 0.
    bool pending = true;
    for (;;) {
        if (!pending) {
            const LineReader::Status next = reader.NextNonEmpty(line);
            if (next == LineReader::Status::Error)
                return fail(MsgOpenError);
            if (next == LineReader::Status::End)
                break;
        }
        pending = false;
        FieldCursor cursor(line, fs.Delimiter);
        occ.OccId[row] = cursor.Next();
        occ.OccGender[row] = cursor.Next();
        // Every number of the scratch file was written by the program: anything else is a broken file.
        float* numbers[3] = {&occ.OccAge[row], &occ.OccHeight[row], &occ.OccWeight[row]};
        for (float* value : numbers) {
            const std::string field = cursor.Next();
            const auto v = text::ParseSingle(field);
            if (!v)
                return fail(MsgOpenError);
            *value = *v;
        }
        occ.OccBirthDate[row] = cursor.Next();
        occ.OccMeasureDate[row] = cursor.Next();
        if (occ.OccId[row] != ind.IndId[n]) {
            if (!StartNextIndividual(db, n + 1, row, true))
                break;
            ++n;
        }
        ++row;
        if (row >= OccasionCapacity)
            break;
    }
    FinishRead(db, n + 1, row);
    return nullptr;
}

} // namespace

bool ReadMergeFile(const std::string& path, Database& db, const FileState& fs, platform::Dialogs& dialogs) {
    // The database in memory is the user's only copy of the edits: a merge that fails must not lose it, so
    // the file is read over a copy that replaces the database only when the whole file was read.
    auto merged = std::make_unique<Database>(db);
    if (const char* failure = ReadMergeInto(path, *merged, fs)) {
        dialogs.Warn(failure);
        return false;
    }
    db = std::move(*merged);
    return true;
}

} // namespace records
