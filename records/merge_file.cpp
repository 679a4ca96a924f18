#include "records/merge_file.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>

#include "platform/text.h"
#include "records/fields.h"
#include "records/messages.h"
#include "records/reading.h"
#include "records/safe_write.h"
#include "records/write_checks.h"

namespace records {

namespace {

constexpr const char* kScratchStem = "pppsss-";

// The scratch file's separator: no written field holds one.
constexpr DelimiterKind kSeparator = DelimTab;

// A text field of the scratch file: on one line, so that a tab can separate the fields, and "-9" when
// empty, so that every field is there to count.
void AppendText(std::string& out, const std::string& s) {
    out += s.empty() ? std::string("-9") : OneLineText(s);
    out += '\t';
}

void AppendLine(std::string& out, const IndividualTable& ind, int k, float age, float height, float weight,
                const std::string& measureDate) {
    AppendText(out, ind.IndId[k]);
    AppendText(out, ind.IndGender[k]);
    out += text::Format(age, "#0.00");
    out += '\t';
    out += text::Format(height, "##0.00");
    out += '\t';
    out += text::Format(weight, "##0.00");
    out += '\t';
    AppendText(out, ind.IndBirthDate[k]);
    AppendText(out, measureDate);
    // Last, the individual's number: the reader starts an individual where it changes, so that
    // neighbours whose IDs are alike stay apart. The tab after it keeps the blanks that end the date.
    out += std::to_string(k);
    out += '\t';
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

// The scratch file this process made. A child made by fork inherits its parent's, and must neither use
// nor remove it. The file holds the children's data: whatever way the program ends normally, it goes.
struct ScratchClaim {
    pid_t Owner = 0;
    std::string Folder;
    std::string Path;
    ~ScratchClaim() {
        if (Owner == ::getpid())
            ::unlink(Path.c_str());
    }
};

ScratchClaim& OwnScratch() {
    static ScratchClaim claim;
    return claim;
}

} // namespace

std::string ScratchPath(std::string_view folder) {
    if (folder.empty())
        return std::string();
    ScratchClaim& claim = OwnScratch();
    const pid_t self = ::getpid();
    if (claim.Owner == self && claim.Folder == folder)
        return claim.Path;
    // The file in another folder served merges that are over.
    RemoveScratchFile();
    const std::optional<std::string> path = CreateOwnFile(std::string(folder), kScratchStem);
    if (!path)
        return std::string();
    claim.Owner = self;
    claim.Folder = folder;
    claim.Path = *path;
    return *path;
}

void RemoveScratchFile() {
    ScratchClaim& claim = OwnScratch();
    if (claim.Owner == ::getpid())
        ::unlink(claim.Path.c_str());
    claim.Owner = 0;
    claim.Folder.clear();
    claim.Path.clear();
}

std::string MergeFileText(const Database& db, const CurrentOccasionTable& current) {
    std::string out;
    const int count = std::clamp<int>(db.IndividualCount, 0, IndividualCapacity);
    const int c = std::clamp<int>(db.CurrentIndividual, 0, IndividualCapacity - 1);
    for (int b = 0; b < std::min(c, count); ++b)
        AppendStoredRows(out, db, b);
    if (!current.IndividualShown) {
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

namespace {

// Every number that goes out must come back: the rows of the stored individuals and the window's rows.
bool MergeNumbersWritable(const Database& db, const CurrentOccasionTable& current, platform::Dialogs& dialogs) {
    const IndividualTable& ind = db.IndividualTable;
    const int count = std::clamp<int>(db.IndividualCount, 0, IndividualCapacity);
    const int c = std::clamp<int>(db.CurrentIndividual, 0, IndividualCapacity - 1);
    for (int b = 0; b < count; ++b) {
        if (b == c)
            continue;
        const int first = std::max<int>(ind.IndFirstRow[b], 0);
        const int last = std::min<int>(ind.IndFirstRow[b] + ind.IndRowCount[b], OccasionCapacity);
        for (int r = first; r < last; ++r)
            if (!NumbersWritable(ind.IndId[b], db.OccasionTable.OccAge[r], db.OccasionTable.OccHeight[r],
                                 db.OccasionTable.OccWeight[r], WrittenNumbers{}, dialogs))
                return false;
    }
    const int shown = std::clamp<int>(current.CurrentOccasionCount, 0, CurrentOccasionCapacity);
    for (int e = 0; e < shown; ++e) {
        const auto& v = current.CurrentOccasions[e];
        if (!NumbersWritable(ind.IndId[c], v[ColAge], v[ColHeight], v[ColWeight], WrittenNumbers{}, dialogs))
            return false;
    }
    return true;
}

} // namespace

bool WriteMergeFile(const std::string& path, const Database& db, const CurrentOccasionTable& current,
                    platform::Dialogs& dialogs) {
    return WriteGuarded(dialogs, [&] {
        if (!MergeNumbersWritable(db, current, dialogs))
            return false;
        // The file holds the children's data: it is kept private to the user.
        return ReplaceFileOrWarn(path, MergeFileText(db, current), FileAccess::OwnerOnly, dialogs);
    });
}

namespace {

// Reads the scratch file over `db`; the message of the failure, or nothing.
std::optional<std::string> ReadMergeInto(const std::string& path, Database& db, platform::Dialogs& dialogs) {
    IndividualTable& ind = db.IndividualTable;
    OccasionTable& occ = db.OccasionTable;
    LineReader reader(path);
    if (!reader.IsOpen())
        return MsgOpenError;
    std::string line;
    // The first individual is known before the rows are read, so every row can be compared with it.
    const LineReader::Status status = reader.NextNonEmpty(line);
    if (status == LineReader::Status::End)
        return MsgFileEmpty;
    if (status != LineReader::Status::Line)
        return ReadFailureMessage(status, reader);
    std::string firstFields[6];
    FieldCursor head(line, kSeparator);
    for (auto& f : firstFields)
        f = head.Next();
    ind.IndId[0] = firstFields[0];
    ind.IndGender[0] = firstFields[1];
    ind.IndBirthDate[0] = firstFields[5];
    ind.IndFirstRow[0] = 0;

    int row = 0;
    int n = 0;
    bool leftOut = false;
    // The number of the individual being read; the first non-empty line is read again as row 0.
    std::optional<long> individual;
    bool pending = true;
    for (;;) {
        if (!pending) {
            const LineReader::Status next = reader.NextNonEmpty(line);
            if (next == LineReader::Status::End)
                break;
            if (next != LineReader::Status::Line)
                return ReadFailureMessage(next, reader);
        }
        pending = false;
        FieldCursor cursor(line, kSeparator);
        occ.OccId[row] = cursor.Next();
        occ.OccGender[row] = cursor.Next();
        // Every number of the scratch file was written by the program: anything else is a broken file.
        float* numbers[3] = {&occ.OccAge[row], &occ.OccHeight[row], &occ.OccWeight[row]};
        for (float* value : numbers) {
            const std::string field = cursor.Next();
            const auto v = text::ParseSingle(field);
            if (!v)
                return MsgOpenError;
            *value = *v;
        }
        occ.OccBirthDate[row] = cursor.Next();
        occ.OccMeasureDate[row] = cursor.Next();
        const std::string number = cursor.Next();
        long k = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), k);
        if (number.empty() || error != std::errc() || end != number.data() + number.size())
            return MsgOpenError;
        if (individual && k != *individual) {
            if (!StartNextIndividual(db, n + 1, row, true)) {
                leftOut = true;
                break;
            }
            ++n;
        }
        individual = k;
        ++row;
        if (row >= OccasionCapacity) {
            leftOut = MoreLines(reader);
            break;
        }
    }
    FinishRead(db, n + 1, row, leftOut, dialogs);
    return std::nullopt;
}

} // namespace

bool ReadMergeFile(const std::string& path, Database& db, platform::Dialogs& dialogs) {
    std::optional<std::string> failure;
    try {
        // The database in memory is the user's only copy of the edits: a merge that fails must not lose it,
        // so the file is read over a copy that replaces the database only when the whole file was read.
        auto merged = std::make_unique<Database>(db);
        failure = ReadMergeInto(path, *merged, dialogs);
        if (!failure)
            db = std::move(*merged);
    } catch (const std::bad_alloc&) {
        failure = MsgOpenError;
    }
    if (failure)
        dialogs.Warn(*failure);
    return !failure;
}

bool ReadMergeFile(const std::string& path, Database& db, const FileState&, platform::Dialogs& dialogs) {
    return ReadMergeFile(path, db, dialogs);
}

} // namespace records
