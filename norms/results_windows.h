#pragma once
// The three results windows frmHb, frmWb and frmWh are one design; this table holds what differs, and the
// routines below are their commands on the grid and the table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "norms/window_registry.h"
#include "platform/grid.h"

namespace platform {
class Dialogs;
}

namespace norms {

struct ResultTable;
struct Workspace;

// A measure of the layout: a·w8 + b·w7 + c·w6, the widths of "00000000", "0000000" and "000000".
struct TextMeasure {
    double W8 = 0, W7 = 0, W6 = 0;
};

struct GroupLabelDef {
    const char* Name;
    const char* Caption;
    bool ScoreGroup; // orange-brown; the occasion groups are blue
    TextMeasure Left, Width;
};

struct ResultsWindowDef {
    WindowId Window;
    const char* FormName;
    const char* GridName;
    const char* Caption;
    double TopOfScreen;   // the window's top, as a fraction of the screen height
    int Width;            // twips
    double HeightDivisor; // the height is 6000 twips divided by this
    std::array<const char*, 11> Headers;
    std::array<char, 11> ColumnMeasure;  // '8', '7' or '6': which text width the column takes
    std::array<GroupLabelDef, 5> Groups; // Name nullptr past the last
    std::array<int, 3> ZColumns;         // the grid columns that can be marked and charted; 0 past the last
    int FirstChartColumn;                // columns before it: "Select plot required please."
    const char* PercentileMessage;
    const char* ChartSuffix; // "for height", "for weight"; frmWh has one caption
};

extern const std::array<ResultsWindowDef, 3> ResultsWindows;
const ResultsWindowDef& ResultsWindow(WindowId window);

inline constexpr const char* SelectPlotMessage = "Select plot required please.";

bool IsZColumn(const ResultsWindowDef& def, int col);

// Delete Row on the grid's current row; false when nothing was deleted (no rows, or the row not in use).
bool DeleteResultRow(ResultTable& table, platform::Grid& grid);

// Sort Occ: the rows in use by ascending column 0, marks moving with their rows; nothing below two rows.
void SortResultRows(ResultTable& table, platform::Grid& grid);

// Delete all (and the table side of the unload): every label "", every value -9, grid rows 1 to 500
// empty, the count 0.
void ClearResults(ResultTable& table, platform::Grid& grid);

// The double click: toggles the plot mark of the cell current at the press, or of the whole column when
// the press fell in the header row, and puts the current cell back. Returns the column toggled.
std::optional<int> ToggleResultMark(const ResultsWindowDef& def, std::int16_t rowCount,
                                    std::int16_t pressedRow, std::int16_t savedRow, std::int16_t savedCol,
                                    platform::Grid& grid);

// The Graph button's checks on the current column: the chart kind (column - 5: 0 Zc, 2 Zv, 4 Za; frmWh
// 0) with its caption, or nothing after the message.
struct ResultChartRequest {
    std::int16_t Kind;
    std::string Caption;
};
std::optional<ResultChartRequest> ResultChartFor(const ResultsWindowDef& def, int currentCol,
                                                 platform::Dialogs& dialogs);

// The chart kind of a grid column (ResultChartKind), for the Graph button and the plot marks alike: frmHb,
// frmWb column 5 to 10 gives 0 to 5; frmWh column 10 gives 1; any other column 0.
std::int16_t SelectResultChart(const ResultsWindowDef& def, int col);

} // namespace norms
