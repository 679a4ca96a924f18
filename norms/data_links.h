#pragma once
// What the raw-data window shares with the windows that plug into it: the measurement picked for a selection
// dialog, the commit of an edit still open in the window, and the one route by which its edits redraw the
// data charts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/types.h"

namespace norms {

struct Workspace;

enum PickType : std::int16_t { PickNone = 0, PickHeight = 2, PickWeight = 3 };

// The height or weight last clicked in the raw-data grid while a selection dialog is open.
struct PickedMeasurement {
    std::string PickWeightText;               // the weight cell's text without "*"; "" unless a weight
    float PickWeightZ = engine::MissingValue; // Z(weight) of the picked row
    std::string PickHeightText;               // the height cell's text without "*"; "" unless a height
    float PickHeightZ = engine::MissingValue; // Z(height) of the picked row
    std::string PickAgeText;                  // the row's age, "##0.00#"; "" when nothing is picked
    std::string PickLabel;                    // the occasion number " 1" to " 50"; "" when nothing is picked
    std::int16_t PickKind = PickNone;

    void Reset() { *this = PickedMeasurement{}; }
};

// The raw-data window's remembered cells and guards. They outlive the window: loading it again does not
// reset them.
struct DataFormState {
    std::int16_t SavedRow = 0;
    std::int16_t SavedCol = 0;
    std::int16_t PressedRow = 0;  // grid row of the last press, 0 for the header row
    bool SettingValueBox = false; // true while the window itself writes the value box
    std::int16_t ValueBoxRow = 0;
    std::int16_t ValueBoxCol = 0;
    std::int16_t EditRow = 0;
    std::int16_t EditCol = 0;
};

// The raw-data grid columns a data chart plots; each has its chart slot of the same number.
using PlotKind = std::int16_t;
inline constexpr PlotKind PlotHeight = 2;
inline constexpr PlotKind PlotWeight = 3;
inline constexpr PlotKind PlotZHeight = 4;
inline constexpr PlotKind PlotZWeight = 5;
inline constexpr int DataChartSlots = 9;

// The data chart windows as the raw-data window sees them. The chart windows fill the functions; without
// them (no chart window built, or none open) every refresh does nothing.
struct DataChartLinks {
    std::int16_t DataChartKind = 0;
    std::array<std::int16_t, DataChartSlots> DataChartOpen{}; // 1 while the chart of that slot is open
    // Redraws the open chart of a slot (2 to 5): collect the marked points, range, draw.
    std::function<void(PlotKind slot)> Redraw;
    // Opens (or replaces) the chart of column DataChartKind; the raw-data window's Graph has checked it.
    std::function<void(PlotKind slot)> Open;
    // Unloads every open data chart, clears their flags and sets DataChartCascade to 0.
    std::function<void()> UnloadAll;
};

// Every open data chart: slots 2 and 3 (centile), then 4 and 5 (SD score).
void RefreshAllDataCharts(Workspace& ws);
// The open data charts that depend on a raw-data column: age 1 all four, height 2 slots 2 and 4, weight 3
// slots 3 and 5, any other column none.
void RefreshDataChartsForColumn(Workspace& ws, std::int16_t column);
// The chart of DataChartKind, when it is open.
void RefreshDataChart(Workspace& ws);
// Unloads the open data charts (raw-data window closing, Delete All).
void UnloadDataCharts(Workspace& ws);

// Commits an edit still open in the raw-data window's cell editor or value box, so that it lands in the
// occasion where it was typed. Every menu command, every other window's button and every window's closing
// calls this before it acts; with no raw-data window, or nothing open in it, it does nothing.
void CommitRawDataEdit(Workspace& ws);

} // namespace norms
