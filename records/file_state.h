#pragma once
// What the file readers and writers share between commands: the column layout, the field separator,
// the failure flag and the fields of the line being worked on.
#include <array>
#include <cstdint>
#include <string>

#include "records/labels.h"

namespace records {

using DelimiterKind = std::int16_t;
inline constexpr DelimiterKind DelimNone = 0;
inline constexpr DelimiterKind DelimSpace = 1;
inline constexpr DelimiterKind DelimTab = 2;
inline constexpr DelimiterKind DelimComma = 3;

using FileLayout = std::int16_t;
inline constexpr FileLayout LayoutUnknown = -9;
inline constexpr FileLayout LayoutHtWt = 0;
inline constexpr FileLayout LayoutWtHt = 1;
inline constexpr FileLayout LayoutHt = 2;
inline constexpr FileLayout LayoutWt = 3;
inline constexpr FileLayout LayoutLabelled = 4;
inline constexpr FileLayout LayoutSystem = 5;

inline constexpr std::int16_t Unassigned = -9;

struct FileState {
    FileLayout LayoutCode = LayoutHtWt;
    LabelSet ColumnLabels; // "" = not named
    std::array<std::int16_t, 7> ColumnVariable = {Unassigned, Unassigned, Unassigned, Unassigned,
                                                  Unassigned, Unassigned, Unassigned};
    std::int16_t ColumnCount = 0;
    std::int16_t TypeCancelled = 0;
    DelimiterKind Delimiter = DelimNone;
    std::int16_t ReadFailed = 0; // 1 = the last reader failed and has told the user
    LabelSet LineFields;         // by StandardVariable
};

inline void ClearLineFields(FileState& fs) {
    for (auto& f : fs.LineFields)
        f.clear();
}

// What a successful read asks of the main window.
struct ReadOutcome {
    bool Succeeded = false;
    std::string DatabaseName; // the path read, on success
    bool EnableSaveAs = false;
    bool EnableClose = false;
};

} // namespace records
