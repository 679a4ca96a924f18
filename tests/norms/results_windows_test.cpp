/*
 * Tests the operations behind the results windows: marking scores by double click, deleting,
 * sorting and clearing rows, and choosing a chart from a column. A result lives twice, as numbers
 * in the table and as text in the grid, while a mark exists only as a star in the grid text, so
 * changes to rows must keep the two in step. The fixture fills both together, and its helpers work
 * through the grid's current cell, which also decides the row to delete.
 */
#include "norms/results_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/result_table.h"
#include "platform/dialogs.h"
#include "platform/memory_grid.h"
#include "records/current_occasions.h"

namespace {

using engine::MissingValue;
using norms::ResultsWindow;

// A results grid with its header and `rows` rows: final ages and Zc as given, Za empty in the rows of two
// occasions.
struct Results {
    norms::ResultTable table;
    platform::MemoryGrid grid{501, 11};
    const norms::ResultsWindowDef* def = &ResultsWindow(norms::HeightResultsWindow);

    explicit Results(const std::vector<float>& finalAges, norms::WindowId w = norms::HeightResultsWindow) {
        def = &ResultsWindow(w);
        for (int c = 0; c <= 10; ++c)
            Set(0, c, def->Headers[c]);
        for (std::size_t r = 0; r < finalAges.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            // Row 1 gets the label " 2" and row 3 the label " 4". The delete and sort tests follow
            // these labels to see which row went where.
            table.ResultLabels[r] = records::OccasionLabel(row + 1);
            table.ResultValues[r][norms::ResFinalAge] = finalAges[r];
            table.ResultValues[r][norms::ResZc] = 0.1f * static_cast<float>(row);
            Set(row, 0, table.ResultLabels[r]);
            Set(row, 1, std::to_string(static_cast<int>(finalAges[r])) + ".00");
            Set(row, 5, "0." + std::to_string(row) + "0");
        }
        table.ResultRowCount = static_cast<std::int16_t>(finalAges.size());
    }
    // Moves the current cell and leaves it there, as Cell does too. A test that depends on the
    // position must set it after using these helpers, or check it before.
    void Set(int r, int c, const std::string& t) {
        grid.SetRow(static_cast<std::int16_t>(r));
        grid.SetCol(static_cast<std::int16_t>(c));
        grid.SetText(t);
    }
    std::string Cell(int r, int c) {
        grid.SetRow(static_cast<std::int16_t>(r));
        grid.SetCol(static_cast<std::int16_t>(c));
        return grid.Text();
    }
    std::vector<std::string> Column(int c, int rows) {
        std::vector<std::string> out;
        for (int r = 0; r <= rows; ++r)
            out.push_back(Cell(r, c));
        return out;
    }
    // A double click after a press on (row, col); pressedRow 0 for the header.
    std::optional<int> DoubleClick(std::int16_t pressedRow, std::int16_t col, std::int16_t savedRow = 2) {
        // The saved row is the one made current again afterwards. The result is the column that
        // was toggled, or empty when the row or column takes no mark.
        return norms::ToggleResultMark(*def, table.ResultRowCount, pressedRow, savedRow, col, grid);
    }
};

TEST(ResultsWindows, HeaderDoubleClickMarksAndUnmarksTheWholeColumn) {
    Results r({3, 4, 5});
    EXPECT_EQ(r.DoubleClick(0, 5), 5);
    // The current cell is put back to the cell current at the press.
    EXPECT_EQ(r.grid.Row(), 2);
    EXPECT_EQ(r.grid.Col(), 5);
    EXPECT_EQ(r.Column(5, 3), (std::vector<std::string>{"   Z*", "0.10*", "0.20*", "0.30*"}));
    EXPECT_EQ(r.Cell(4, 5), ""); // rows beyond the count are not touched
    // A second double click on the header strips the stars again and leaves the numbers as they
    // were.
    r.DoubleClick(0, 5);
    EXPECT_EQ(r.Column(5, 3), (std::vector<std::string>{"   Z", "0.10", "0.20", "0.30"}));
    // An empty Za cell of a two-occasion row becomes a lone mark.
    r.DoubleClick(0, 9);
    EXPECT_EQ(r.Cell(1, 9), "*");
}

TEST(ResultsWindows, UnmarkingOneCellUnmarksTheHeaderOnly) {
    Results r({3, 4, 5});
    r.DoubleClick(0, 7);
    // A lone star turns back into empty text, and the header loses its star because the column is
    // no longer marked throughout. The next header double click marks all rows, without giving a
    // second star to the two that still have one.
    r.DoubleClick(2, 7);
    EXPECT_EQ(r.Column(7, 3), (std::vector<std::string>{"   Z", "*", "", "*"}));
    r.DoubleClick(0, 7);
    EXPECT_EQ(r.Column(7, 3), (std::vector<std::string>{"   Z*", "*", "*", "*"}));
}

TEST(ResultsWindows, DoubleClickOutsideAZColumnOrBelowTheRowsChangesNothing) {
    for (norms::WindowId w : {norms::HeightResultsWindow, norms::WhResultsWindow}) {
        Results r({3, 4}, w);
        // The columns that take marks depend on the window: 5 does in the height window but not in
        // the weight-on-height window, where 9 does.
        const std::vector<int> notZ =
            w == norms::WhResultsWindow ? std::vector<int>{0, 1, 5, 7, 10} : std::vector<int>{0, 1, 4, 6, 10};
        for (int c : notZ)
            EXPECT_FALSE(r.DoubleClick(1, static_cast<std::int16_t>(c))) << c;
        // The column is a valid one here, so the refusal comes from row 3 lying below the two rows
        // in use.
        EXPECT_FALSE(r.DoubleClick(3, w == norms::WhResultsWindow ? 9 : 5));
        for (int c = 0; c <= 10; ++c)
            EXPECT_EQ(r.Cell(0, c), r.def->Headers[c]);
        EXPECT_EQ(r.Cell(1, 5), "0.10");
    }
    Results wh({3}, norms::WhResultsWindow);
    EXPECT_EQ(wh.DoubleClick(1, 9), 9);
    EXPECT_EQ(wh.Cell(1, 9), "*");
}

TEST(ResultsWindows, DeleteRowMovesTheMarksUp) {
    Results r({3, 4, 5});
    r.DoubleClick(3, 5);
    // Deletion acts on the current row. It has to be set after the double click, which moves the
    // current cell.
    r.grid.SetRow(2);
    r.grid.SetCol(1);
    EXPECT_TRUE(norms::DeleteResultRow(r.table, r.grid));
    EXPECT_EQ(r.table.ResultRowCount, 2);
    EXPECT_EQ(r.Column(0, 3), (std::vector<std::string>{" Occ.", " 2", " 4", ""}));
    EXPECT_EQ(r.Column(5, 3), (std::vector<std::string>{"   Z", "0.10", "0.30*", ""}));
    // The table closes the gap as the grid does: 0.3 moves from index 2 to index 1, and the freed
    // index is reset to missing.
    EXPECT_EQ(r.table.ResultValues[1][norms::ResZc], 0.3f);
    EXPECT_EQ(r.table.ResultValues[2][norms::ResZc], MissingValue);
    // The row below the last row in use, and the header row, delete nothing.
    for (std::int16_t row : {3, 0}) {
        r.grid.SetRow(row);
        EXPECT_FALSE(norms::DeleteResultRow(r.table, r.grid));
        EXPECT_EQ(r.table.ResultRowCount, 2);
    }
}

TEST(ResultsWindows, SortOccOrdersByFinalAgeWithLabelsAndMarks) {
    // Ages 9, 3 and 6 carry the labels 2, 3 and 4, so sorting gives the label order 3, 4, 2. The
    // star must travel with its row and end up last, beside 0.10.
    Results r({9, 3, 6});
    r.DoubleClick(1, 5); // the row of age 9
    norms::SortResultRows(r.table, r.grid);
    EXPECT_EQ(r.Column(1, 3), (std::vector<std::string>{" age", "3.00", "6.00", "9.00"}));
    EXPECT_EQ(r.Column(0, 3), (std::vector<std::string>{" Occ.", " 3", " 4", " 2"}));
    EXPECT_EQ(r.Column(5, 3), (std::vector<std::string>{"   Z", "0.20", "0.30", "0.10*"}));
    EXPECT_EQ(r.table.ResultLabels[2], " 2");
    EXPECT_EQ(r.table.ResultValues[0][norms::ResFinalAge], 3.0f);
}

TEST(ResultsWindows, DeleteAllEmptiesTableAndGrid) {
    Results r({3, 4});
    // Marking the whole column first gives the clearing row stars to remove and a header star to
    // keep.
    r.DoubleClick(0, 5);
    norms::ClearResults(r.table, r.grid);
    EXPECT_EQ(r.table.ResultRowCount, 0);
    EXPECT_EQ(r.Cell(1, 0), "");
    EXPECT_EQ(r.Cell(2, 5), "");
    EXPECT_EQ(r.table.ResultLabels[0], "");
    EXPECT_EQ(r.table.ResultValues[1][norms::ResZc], MissingValue);
    // The header keeps its mark: new rows arrive marked.
    EXPECT_EQ(r.Cell(0, 5), "   Z*");
}

TEST(ResultsWindows, GraphRefusesLabelAgeAndPercentileColumns) {
    struct Case {
        norms::WindowId window;
        int col;
        std::string message; // "" = a chart of the kind and caption below
        std::int16_t kind;
        std::string caption;
    };
    const std::string pct = "Graphs are not available for plotting percentile values";
    // Z columns give a chart, percentile columns are refused with one message, and the remaining
    // columns ask for a selection. The height window's percentile message has no full stop while
    // the other two windows' messages do, and the texts are compared exactly.
    const std::vector<Case> cases = {
        {norms::HeightResultsWindow, 0, "Select plot required please.", 0, ""},
        {norms::HeightResultsWindow, 4, "Select plot required please.", 0, ""},
        {norms::HeightResultsWindow, 6, pct, 0, ""},
        {norms::WeightResultsWindow, 6, pct + ".", 0, ""},
        {norms::WeightResultsWindow, 10, pct + ".", 0, ""},
        {norms::HeightResultsWindow, 5, "", 0, "Z(conditional) for height"},
        {norms::HeightResultsWindow, 7, "", 2, "Z(velocity) for height"},
        {norms::WeightResultsWindow, 9, "", 4, "Z(acceleration) for weight"},
        {norms::WhResultsWindow, 8, "Select plot required please.", 0, ""},
        {norms::WhResultsWindow, 10, pct + ".", 0, ""},
        {norms::WhResultsWindow, 9, "", 0, "Z(conditional) of Wt on Ht & Wt"},
    };
    for (const Case& c : cases) {
        platform::ScriptedDialogs d;
        const auto chart = norms::ResultChartFor(ResultsWindow(c.window), c.col, d);
        if (c.message.empty()) {
            ASSERT_TRUE(chart) << c.col;
            EXPECT_EQ(chart->Kind, c.kind);
            EXPECT_EQ(chart->Caption, c.caption);
            EXPECT_TRUE(d.Warnings().empty());
        } else {
            EXPECT_FALSE(chart);
            EXPECT_EQ(d.Warnings(), std::vector<std::string>{c.message});
        }
    }
}

TEST(ResultsWindows, TheChartKindFollowsTheColumn) {
    // Columns up to 5 give kind 0 and later ones give the column less 5, so 7 gives 2. Percentile
    // columns get a kind as well, for example 6 gives 1; refusing them is left to ResultChartFor.
    // In the weight-on-height window the count starts at column 9, so 10 gives 1.
    const int want[] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    for (int col = 0; col <= 10; ++col) {
        EXPECT_EQ(norms::SelectResultChart(ResultsWindow(norms::HeightResultsWindow), col), want[col]) << col;
        EXPECT_EQ(norms::SelectResultChart(ResultsWindow(norms::WeightResultsWindow), col), want[col]) << col;
        EXPECT_EQ(norms::SelectResultChart(ResultsWindow(norms::WhResultsWindow), col), col == 10 ? 1 : 0)
            << col;
    }
}

} // namespace
