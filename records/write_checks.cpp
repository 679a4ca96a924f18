#include "records/write_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/text.h"
#include "records/fields.h"
#include "records/messages.h"

namespace records {

std::string OneLineText(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

namespace {

// Whether the file writes the text other than as it is, without building the written text (the common
// case, so that a save of many rows stays quick).
bool ChangedWhenWritten(std::string_view s) { return s.empty() || s.find_first_of(" \t\r\n") != s.npos; }

// Whether a blank is left inside the text once it is on one line and trimmed.
bool BlankInside(std::string_view s) {
    if (!ChangedWhenWritten(s) || s.empty())
        return false;
    return TrimBlanks(OneLineText(s)).find(' ') != std::string::npos;
}

// IDs that mean the same before they are written: every empty ID is a missing one.
const std::string& AsStored(const std::string& id) {
    static const std::string kMissing = "-9";
    return TrimBlanks(id).empty() ? kMissing : id;
}

int RowsInUse(const Database& db) { return std::clamp<int>(db.OccasionRowCount, 0, OccasionCapacity); }

// Every question of the writers is asked here: OK goes on, Cancel writes nothing.
bool SaveAnyway(const std::string& question, platform::Dialogs& dialogs) {
    return dialogs.Ask(question, platform::Buttons::OkCancel) == platform::Answer::Ok;
}

// The first ID or gender written with "_" for a blank, as its question.
std::optional<std::string> FirstBlankInside(const Database& db, const std::vector<const std::string*>& ids,
                                            WrittenTexts which) {
    for (size_t r = 0; r < ids.size(); ++r) {
        if (which.id && BlankInside(*ids[r]))
            return MsgBlankWritten("ID", *ids[r], WrittenText(*ids[r]));
        const std::string& gender = db.OccasionTable.OccGender[r];
        if (which.gender && BlankInside(gender))
            return MsgBlankWritten("gender", gender, WrittenText(gender));
    }
    return std::nullopt;
}

// The first two different IDs that are written alike.
std::optional<std::string> FirstIdsWrittenAlike(const std::vector<const std::string*>& ids) {
    // Two IDs can become one only when the file changes at least one of them.
    if (std::none_of(ids.begin(), ids.end(), [](const std::string* id) { return ChangedWhenWritten(*id); }))
        return std::nullopt;
    std::unordered_map<std::string, const std::string*> firstOf;
    for (const std::string* row : ids) {
        const std::string& id = AsStored(*row);
        const std::string written = WrittenText(id);
        const auto [at, added] = firstOf.try_emplace(written, &id);
        if (!added && *at->second != id)
            return MsgIdsWouldMerge(*at->second, id, written);
    }
    return std::nullopt;
}

// The first two neighbouring individuals whose rows the reader would take for one individual's.
std::optional<std::string> FirstNeighboursReadAsOne(const Database& db, const std::vector<const std::string*>& ids,
                                                    WrittenTexts which) {
    const std::vector<std::string>& indIds = db.IndividualTable.IndId;
    const auto individual = [&](const std::string* id) {
        return id >= indIds.data() && id < indIds.data() + indIds.size();
    };
    // Rows are written in table order, each under its individual's ID: an individual without rows writes
    // nothing, so the ones around it meet.
    for (size_t r = 1; r < ids.size(); ++r) {
        const std::string *before = ids[r - 1], *after = ids[r];
        if (before == after || !individual(before) || !individual(after))
            continue;
        const std::string written = WrittenText(*after);
        if (written == WrittenText(*before) || (which.missingIdJoins && written == "-9"))
            return MsgNeighboursWouldMerge(*before, *after);
    }
    return std::nullopt;
}

} // namespace

std::string WrittenText(std::string_view s) {
    if (!ChangedWhenWritten(s))
        return std::string(s);
    std::string text = TrimBlanks(OneLineText(s));
    std::replace(text.begin(), text.end(), ' ', '_');
    return text.empty() ? std::string("-9") : text;
}

std::vector<const std::string*> RowIds(const Database& db) {
    const int rows = RowsInUse(db);
    std::vector<const std::string*> ids(static_cast<size_t>(rows), nullptr);
    const IndividualTable& ind = db.IndividualTable;
    const int count = std::clamp<int>(db.IndividualCount, 0, IndividualCapacity);
    for (int k = 0; k < count; ++k) {
        // A free entry (-9) or a range beyond the rows in use holds no row.
        const int first = std::max<int>(ind.IndFirstRow[k], 0);
        const int last = std::min<int>(ind.IndFirstRow[k] + ind.IndRowCount[k], rows);
        for (int r = first; r < last; ++r)
            if (!ids[static_cast<size_t>(r)])
                ids[static_cast<size_t>(r)] = &ind.IndId[k];
    }
    for (int r = 0; r < rows; ++r)
        if (!ids[static_cast<size_t>(r)])
            ids[static_cast<size_t>(r)] = &db.OccasionTable.OccId[r];
    return ids;
}

bool NumbersWritable(const std::string& id, float age, float height, float weight, WrittenNumbers which,
                     platform::Dialogs& dialogs) {
    const struct {
        bool written;
        const char* what;
        float value;
    } numbers[] = {{which.age, "age", age}, {which.height, "height", height}, {which.weight, "weight", weight}};
    for (const auto& n : numbers) {
        // Every finite value is written whole and reads back; "Infinity" or "NaN" would read as missing.
        if (n.written && !std::isfinite(n.value)) {
            dialogs.Warn(MsgValueNotWritable(n.what, id, text::Format(n.value, "##0.00")));
            return false;
        }
    }
    return true;
}

bool RowsWritable(const Database& db, WrittenNumbers which, platform::Dialogs& dialogs) {
    const OccasionTable& occ = db.OccasionTable;
    const int rows = RowsInUse(db);
    for (int r = 0; r < rows; ++r)
        if (!NumbersWritable(occ.OccId[r], occ.OccAge[r], occ.OccHeight[r], occ.OccWeight[r], which, dialogs))
            return false;
    return true;
}

bool ConfirmWrittenTexts(const Database& db, WrittenTexts which, platform::Dialogs& dialogs) {
    const std::vector<const std::string*> ids = RowIds(db);
    if (const auto q = FirstBlankInside(db, ids, which); q && !SaveAnyway(*q, dialogs))
        return false;
    if (!which.id)
        return true;
    if (const auto q = FirstIdsWrittenAlike(ids); q && !SaveAnyway(*q, dialogs))
        return false;
    if (const auto q = FirstNeighboursReadAsOne(db, ids, which); q && !SaveAnyway(*q, dialogs))
        return false;
    return true;
}

} // namespace records
