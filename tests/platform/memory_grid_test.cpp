/*
 * Checks the in-memory grid: texts reached through a current cell, bounds that throw, and
 * pixel-like positions derived from widths and scrolling.
 */
#include "platform/memory_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::MemoryGrid;

TEST(MemoryGrid, HoldsTextsThroughTheCurrentCell) {
    MemoryGrid grid(51, 8);
    EXPECT_EQ(grid.Rows(), 51);
    EXPECT_EQ(grid.Cols(), 8);
    // A new grid starts at cell (1,1), past the heading row and column.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Text(), "");
    grid.SetRow(50);
    grid.SetCol(7);
    grid.SetText("12.50*");
    grid.SetRow(0);
    grid.SetText("   Z(ht)*");
    EXPECT_EQ(grid.Cell(50, 7), "12.50*");
    EXPECT_EQ(grid.Cell(0, 7), "   Z(ht)*");
    // More rows keep the texts; fewer rows take the current cell with them.
    grid.SetRows(60);
    EXPECT_EQ(grid.Cell(50, 7), "12.50*");
    grid.SetRow(55);
    // Row 55 no longer exists among 20 rows, so the current row is pulled back to the last one,
    // 19.
    grid.SetRows(20);
    EXPECT_EQ(grid.Row(), 19);
}

TEST(MemoryGrid, RefusesCellsOutsideTheGrid) {
    MemoryGrid grid(5, 3);
    EXPECT_THROW(grid.SetRow(5), std::out_of_range);
    EXPECT_THROW(grid.SetCol(-1), std::out_of_range);
    EXPECT_THROW(grid.SetSelEndCol(3), std::out_of_range);
    EXPECT_THROW(grid.Cell(0, 3), std::out_of_range);
    // A refused move must leave the current cell where it was.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST(MemoryGrid, PositionsFollowTheTopRowAndTheColumnWidths) {
    MemoryGrid grid(30, 4);
    const int h = MemoryGrid::DefaultRowHeight;
    grid.SetColWidth(0, 700);
    grid.SetColWidth(1, 500);
    EXPECT_EQ(grid.ColPos(0), 0);
    EXPECT_EQ(grid.ColPos(2), 1200);
    // Columns 0 and 1 take 700 + 500, and column 2 keeps the default width.
    EXPECT_EQ(grid.ColPos(3), 1200 + MemoryGrid::DefaultColWidth);
    EXPECT_EQ(grid.RowPos(0), 0);
    EXPECT_EQ(grid.RowPos(1), h);
    grid.SetTopRow(6);
    EXPECT_EQ(grid.TopRow(), 6);
    // Row 0 stays on top while scrolling, so top row 6 sits directly beneath it and row 8 lies at
    // (8 - 6 + 1) * h.
    EXPECT_EQ(grid.RowPos(6), h);
    EXPECT_EQ(grid.RowPos(8), 3 * h);
    EXPECT_LT(grid.RowPos(5), grid.RowPos(0) + h); // scrolled out of view, above the header's bottom
}

} // namespace
