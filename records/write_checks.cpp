#include "records/write_checks.h"

#include <algorithm>
#include <cmath>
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

std::string WrittenId(const std::string& id, int width) {
    std::string text = OneLineText(id);
    FixWidth(text, width);
    text = TrimBlanks(text);
    return text.empty() ? std::string("-9") : text;
}

namespace {

// Whether the column writes the ID other than as it is, without building the written text (the common
// case, so that a save of many rows stays quick).
bool ChangedByColumn(const std::string& id, int width) {
    if (id.empty() || id.front() == ' ' || id.back() == ' ')
        return true;
    if (id.find_first_of("\t\r\n") != std::string::npos)
        return true;
    const size_t keep = static_cast<size_t>(std::max(width - 1, 0));
    if (id.size() <= keep)
        return false;
    // Widths count characters, not the bytes of their UTF-8 form.
    const size_t chars = static_cast<size_t>(std::count_if(
        id.begin(), id.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return chars > keep;
}

// IDs that mean the same before they are written: every empty ID is a missing one.
const std::string& AsStored(const std::string& id) {
    static const std::string kMissing = "-9";
    return TrimBlanks(id).empty() ? kMissing : id;
}

} // namespace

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
    const int rows = std::clamp<int>(db.OccasionRowCount, 0, OccasionCapacity);
    for (int r = 0; r < rows; ++r)
        if (!NumbersWritable(occ.OccId[r], occ.OccAge[r], occ.OccHeight[r], occ.OccWeight[r], which, dialogs))
            return false;
    return true;
}

bool ConfirmIdCuts(const Database& db, int width, platform::Dialogs& dialogs) {
    const OccasionTable& occ = db.OccasionTable;
    const int rows = std::clamp<int>(db.OccasionRowCount, 0, OccasionCapacity);
    // Two IDs can become one only when the column changes at least one of them.
    bool anyChanged = false;
    for (int r = 0; r < rows && !anyChanged; ++r)
        anyChanged = ChangedByColumn(occ.OccId[r], width);
    if (!anyChanged)
        return true;
    std::unordered_map<std::string, const std::string*> firstOf;
    for (int r = 0; r < rows; ++r) {
        const std::string& id = AsStored(occ.OccId[r]);
        std::string written = WrittenId(id, width);
        const auto [at, added] = firstOf.try_emplace(written, &id);
        if (!added && *at->second != id)
            return dialogs.Ask(MsgIdsWouldMerge(*at->second, id, written), platform::Buttons::OkCancel) ==
                   platform::Answer::Ok;
    }
    return true;
}

} // namespace records
