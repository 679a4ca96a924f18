/*
 * Holds the cells as rows of strings; SetRows and SetCols keep the cell table, the column widths
 * and the current cell in step with the counts. Indices passed in go through CheckedRow and
 * CheckedCol, or a test of their own in SetTopRow, and throw std::out_of_range when they name no
 * cell. Row positions follow from one fixed height and the top row, column positions from the sum
 * of the widths.
 */
#include "platform/memory_grid.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

MemoryGrid::MemoryGrid(std::int16_t rows, std::int16_t cols) {
    // Columns come first, because SetRows builds each new row with m_cols cells.
    SetCols(cols);
    SetRows(rows);
    // The first data cell becomes current; with a header row only, rows - 1 is 0 and the header is
    // current.
    m_row = std::min<std::int16_t>(1, static_cast<std::int16_t>(m_rows - 1));
    m_col = std::min<std::int16_t>(1, static_cast<std::int16_t>(m_cols - 1));
}

std::string MemoryGrid::Text() const {
    return m_cells[static_cast<size_t>(m_row)][static_cast<size_t>(m_col)];
}

void MemoryGrid::SetText(const std::string& text) {
    m_cells[static_cast<size_t>(m_row)][static_cast<size_t>(m_col)] = text;
}

void MemoryGrid::SetRows(std::int16_t rows) {
    if (rows < 1)
        throw std::out_of_range("MemoryGrid: a grid keeps at least its header row");
    m_rows = rows;
    m_cells.resize(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(m_cols)));
    m_row = std::min<std::int16_t>(m_row, static_cast<std::int16_t>(rows - 1));
    // The top row is pulled back to the last row but never below 1, even when only the header row
    // is left.
    m_topRow =
        std::min<std::int16_t>(m_topRow, std::max<std::int16_t>(1, static_cast<std::int16_t>(rows - 1)));
}

void MemoryGrid::SetCols(std::int16_t cols) {
    if (cols < 1)
        throw std::out_of_range("MemoryGrid: a grid keeps at least its header column");
    m_cols = cols;
    for (auto& row : m_cells)
        row.resize(static_cast<size_t>(cols));
    m_colWidths.resize(static_cast<size_t>(cols), DefaultColWidth);
    m_col = std::min<std::int16_t>(m_col, static_cast<std::int16_t>(cols - 1));
}

std::int16_t MemoryGrid::CheckedRow(std::int16_t row) const {
    if (row < 0 || row >= m_rows)
        throw std::out_of_range("MemoryGrid: row " + std::to_string(row) + " outside the grid");
    return row;
}

std::int16_t MemoryGrid::CheckedCol(std::int16_t col) const {
    if (col < 0 || col >= m_cols)
        throw std::out_of_range("MemoryGrid: column " + std::to_string(col) + " outside the grid");
    return col;
}

void MemoryGrid::SetRow(std::int16_t row) {
    m_row = CheckedRow(row);
}
void MemoryGrid::SetCol(std::int16_t col) {
    m_col = CheckedCol(col);
}

int MemoryGrid::RowHeight(std::int16_t row) const {
    CheckedRow(row);
    return DefaultRowHeight;
}

int MemoryGrid::ColWidth(std::int16_t col) const {
    return m_colWidths[static_cast<size_t>(CheckedCol(col))];
}

void MemoryGrid::SetColWidth(std::int16_t col, int twips) {
    m_colWidths[static_cast<size_t>(CheckedCol(col))] = std::max(0, twips);
}

int MemoryGrid::RowPos(std::int16_t row) const {
    CheckedRow(row);
    if (row == 0)
        return 0;
    // With top row 3, row 3 lies at 240, row 2 at 0 and row 1 at -240.
    return DefaultRowHeight + (row - m_topRow) * DefaultRowHeight;
}

int MemoryGrid::ColPos(std::int16_t col) const {
    int pos = 0;
    // The loop condition runs at least once, so a column outside the grid throws even when no
    // width is summed.
    for (int c = 0; c < CheckedCol(col); ++c)
        pos += m_colWidths[static_cast<size_t>(c)];
    return pos;
}

void MemoryGrid::Move(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

const std::string& MemoryGrid::Cell(int row, int col) const {
    return m_cells.at(static_cast<size_t>(CheckedRow(static_cast<std::int16_t>(row))))
        .at(static_cast<size_t>(CheckedCol(static_cast<std::int16_t>(col))));
}

void MemoryGrid::SetCell(int row, int col, const std::string& text) {
    m_cells[static_cast<size_t>(CheckedRow(static_cast<std::int16_t>(row)))]
           [static_cast<size_t>(CheckedCol(static_cast<std::int16_t>(col)))] = text;
}

void MemoryGrid::SetTopRow(std::int16_t row) {
    if (row < 1 || row >= m_rows)
        throw std::out_of_range("MemoryGrid: top row outside the data rows");
    m_topRow = row;
}

} // namespace platform
