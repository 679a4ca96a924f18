/*
 * Commands of the three results windows, driven by one table of definitions that holds each
 * window's layout, score columns and messages. Deleting, sorting and clearing hand the result
 * table and its grid together to the shared records routines, so that a grid row r keeps matching
 * table row r - 1. Plot marks are a trailing "*" in the grid texts alone, and toggling one leaves
 * the table untouched. The chart request turns the current column into a kind and a caption, or
 * into a warning and no request.
 */
#include "norms/results_windows.h"

#include "norms/result_table.h"
#include "platform/dialogs.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

bool EndsInMark(const std::string& s) {
    return !s.empty() && s.back() == '*';
}

std::string Marked(std::string s) {
    return s + "*";
}
std::string Unmarked(std::string s) {
    // Takes off one mark at most; an empty text comes back as it is, which keeps pop_back off an
    // empty string.
    if (EndsInMark(s))
        s.pop_back();
    return s;
}

// The current cell's text, through the grid's current cell.
std::string CellText(platform::Grid& grid, int row, int col) {
    // The move outlasts the call: a SetText straight after CellText writes to the cell just read,
    // and the toggle below relies on that.
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    return grid.Text();
}

// A measure without a w8 part. Groups are laid edge to edge this way: in frmHb the earlier
// occasions start at (1, 1) and are (0, 3.06) wide, so the conditional group starts at (1, 4.06).
constexpr TextMeasure W7W6(double w7, double w6) {
    return {0, w7, w6};
}

} // namespace

// clang-format off
const std::array<ResultsWindowDef, 3> ResultsWindows = {{
    {HeightResultsWindow, "frmHb", "GrdHb", "Results for Height ", 0.50, 8880, 2.65,
     {" Occ.", " age", " age", " age", " age", "   Z", "   P", "   Z", "   P", "   Z", "   P"},
     {'7', '6', '6', '6', '6', '8', '8', '8', '8', '8', '8'},
     {{{"lblFinal", "Final Occasion", false, {}, W7W6(1, 1)},
       {"lblEarly", "Earlier Occasions", false, W7W6(1, 1), W7W6(0, 3.06)},
       {"lblCond", "Conditional", true, W7W6(1, 4.06), {2.04, 0, 0}},
       {"lblVelo", "Velocity", true, {2.04, 1, 4.06}, {2.04, 0, 0}},
       {"lblAcce", "Acceleration", true, {4.08, 1, 4.06}, {2.04, 0, 0}}}},
     {5, 7, 9}, 5, "Graphs are not available for plotting percentile values", "for height"},
    {WeightResultsWindow, "frmWb", "GrdWb", "Results for Weight ", 0.52, 8880, 2.6,
     {" Occ.", " age", " age", " age", " age", "   Z", "   P", "   Z", "   P", "   Z", "   P"},
     {'7', '6', '6', '6', '6', '8', '8', '8', '8', '8', '8'},
     {{{"lblFinal", "Final Occasion", false, {}, W7W6(1, 1)},
       {"lblEarly", "Earlier Occasions", false, W7W6(1, 1), W7W6(0, 3.06)},
       {"lblCond", "Conditional", true, W7W6(1, 4.06), {2.04, 0, 0}},
       {"lblVelo", "Velocity", true, {2.04, 1, 4.06}, {2.04, 0, 0}},
       {"lblAcce", "Acceleration", true, {4.08, 1, 4.06}, {2.04, 0, 0}}}},
     {5, 7, 9}, 5, "Graphs are not available for plotting percentile values.", "for weight"},
    {WhResultsWindow, "frmWh", "GrdWh", "Results for weight conditional on Height and/or Weight", 0.54, 8964, 2.6,
     {" Occ.", " age", " age", " age", " age", " age", " age", " age", " age", "   Z", "   P"},
     {'7', '7', '7', '7', '7', '7', '7', '7', '7', '8', '8'},
     {{{"lblFinal", "Final Occasion", false, {}, W7W6(2.03, 0)},
       {"lblEarlyWt", "Earlier occasions of Wt", false, W7W6(2.03, 0), W7W6(3.05, 0)},
       {"lblEarlyHt", "Occasions of Ht", false, W7W6(5.08, 0), W7W6(4.09, 0)},
       {"lblpredict", "Conditional", true, W7W6(9.17, 0), {2.01, 0, 0}},
       {nullptr, nullptr, false, {}, {}}}},
     {9, 0, 0}, 9, "Graphs are not available for plotting percentile values.", nullptr},
}};
// clang-format on

const ResultsWindowDef& ResultsWindow(WindowId window) {
    for (const auto& d : ResultsWindows)
        if (d.Window == window)
            return d;
    // A window that is not in the table gets the height definition, so the reference returned is
    // valid for every argument.
    return ResultsWindows[0];
}

bool IsZColumn(const ResultsWindowDef& def, int col) {
    for (int z : def.ZColumns)
        if (z != 0 && z == col)
            return true;
    return false;
}

bool DeleteResultRow(ResultTable& table, platform::Grid& grid) {
    const std::int16_t r = grid.Row();
    // Refuses the header (row 0) and the blank row after the last result; with 3 results, rows 1
    // to 3 can go.
    if (table.ResultRowCount == 0 || r < 1 || r > table.ResultRowCount)
        return false;
    records::DeleteTableRow(r, table.ResultLabels, table.ResultValues, table.ResultRowCount,
                            records::ResultLastColumn, grid);
    // Lowered only after the call, which is given the count that still includes the row being
    // removed.
    --table.ResultRowCount;
    return true;
}

void SortResultRows(ResultTable& table, platform::Grid& grid) {
    if (table.ResultRowCount < 2)
        return;
    records::SortTableByAge(table.ResultLabels, table.ResultValues, table.ResultRowCount,
                            records::ResultLastColumn, grid);
}

void ClearResults(ResultTable& table, platform::Grid& grid) {
    // The last table index, 499, is passed rather than the rows in use, so the whole table is
    // emptied whatever the count says.
    records::ClearTableRows(table.ResultLabels, table.ResultValues, ResultCapacity - 1,
                            records::ResultLastColumn, grid);
    table.ResultRowCount = 0;
}

std::optional<int> ToggleResultMark(const ResultsWindowDef& def, std::int16_t rowCount,
                                    std::int16_t pressedRow, std::int16_t savedRow, std::int16_t savedCol,
                                    platform::Grid& grid) {
    if (pressedRow > rowCount || !IsZColumn(def, savedCol))
        return std::nullopt;
    // Row 0 is the header, so results run to row rowCount itself; the bound also stops at the
    // grid's last row.
    const int last = std::min<int>(rowCount, grid.Rows() - 1);
    if (pressedRow == 0) {
        // The header alone decides the direction, and is read before the loop changes it at row 0.
        // With a bare header, a column with some rows marked becomes marked throughout, and the
        // next header press clears it.
        const bool mark = !EndsInMark(CellText(grid, 0, savedCol));
        for (int r = 0; r <= last; ++r) {
            const std::string t = CellText(grid, r, savedCol);
            if (mark && !EndsInMark(t))
                grid.SetText(Marked(t));
            else if (!mark && EndsInMark(t))
                grid.SetText(Unmarked(t));
        }
    } else {
        // Marking a single cell leaves the header bare, even when it was the last unmarked one.
        const std::string t = CellText(grid, pressedRow, savedCol);
        if (!EndsInMark(t)) {
            grid.SetText(Marked(t));
        } else {
            grid.SetText(Unmarked(t));
            // One cell unmarked: the column as a whole is no longer marked.
            const std::string header = CellText(grid, 0, savedCol);
            if (EndsInMark(header))
                grid.SetText(Unmarked(header));
        }
    }
    // Reading the texts moved the current cell, so it is put back where the caller had it.
    records::SetGridCell(grid, savedRow, savedCol);
    return savedCol;
}

std::int16_t SelectResultChart(const ResultsWindowDef& def, int col) {
    if (def.Window == WhResultsWindow)
        return col == 10 ? 1 : 0;
    // From column 5 on, scores and percentiles alternate, so even kinds are scores and odd ones
    // percentiles: column 7 gives 2, column 8 gives 3.
    return static_cast<std::int16_t>(col >= 5 && col <= 10 ? col - 5 : 0);
}

std::optional<ResultChartRequest> ResultChartFor(const ResultsWindowDef& def, int currentCol,
                                                 platform::Dialogs& dialogs) {
    // Must come before the kind is worked out, because SelectResultChart gives 0 for an age column
    // too, the same as for the conditional score.
    if (currentCol < def.FirstChartColumn) {
        dialogs.Warn(SelectPlotMessage);
        return std::nullopt;
    }
    const std::int16_t kind = SelectResultChart(def, currentCol);
    if (kind % 2 == 1) {
        dialogs.Warn(def.PercentileMessage);
        return std::nullopt;
    }
    // Has to return before the caption is joined below: this window's ChartSuffix is nullptr,
    // which must not be added to a std::string.
    if (def.Window == WhResultsWindow)
        return ResultChartRequest{kind, "Z(conditional) of Wt on Ht & Wt"};
    // Indexed by kind; the empty entries stand at the odd kinds already turned away. Column 7 of
    // frmHb gives "Z(velocity) for height".
    static const char* const names[] = {"Z(conditional) ", "", "Z(velocity) ", "", "Z(acceleration) "};
    return ResultChartRequest{kind, std::string(names[kind]) + def.ChartSuffix};
}

} // namespace norms
