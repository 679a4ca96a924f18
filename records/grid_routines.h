#pragma once
// The routines every table window shares: key moves, the current cell, fonts, and clearing, deleting and
// sorting the rows of a table together with its grid. They reach the grid's cells only through its current
// cell; those that move it for their own work put it back before they return.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/grid.h"
#include "platform/text_box.h"

namespace records {

// The last value column of the raw-data table; the routines key the raw-data layout on it. Its row labels
// are the fixed occasion numbers and never move; its dates of measurement move with the rows instead.
inline constexpr std::int16_t RawDataLastColumn = 6;
// The last value column of a results table.
inline constexpr std::int16_t ResultLastColumn = 9;

// A view of a single-precision value table, rows by columns, indexed from 0.
class ValueTable {
public:
    template <std::size_t Cols, std::size_t RowCount>
    ValueTable(std::array<std::array<float, Cols>, RowCount>& table)
        : m_data(table.data()->data()), m_columns(static_cast<int>(Cols)),
          m_rows(static_cast<int>(RowCount)) {
        static_assert(sizeof(table) == sizeof(float) * Cols * RowCount);
    }
    float& operator()(int row, int col) const { return m_data[row * m_columns + col]; }
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }

private:
    float* m_data;
    int m_columns;
    int m_rows;
};

// Enter (13) and Down (40) move one row down, Up (38) up, Left (37) and Right (39) one column, never into
// the header row or column and never out of the grid; any other key code does nothing.
void GridKeyMove(platform::Grid& grid, std::int16_t keyCode);

void SelectCurrentCell(platform::Grid& grid);

// Sets the current row, then the current column.
void SetGridCell(platform::Grid& grid, std::int16_t row, std::int16_t col);

void CopyFormFont(platform::FontHolder& control, const platform::FontHolder& form);

// Empties table rows 0 to lastRow and their grid cells; layout is the table's last value column. The
// raw-data layout keeps its occasion numbers.
void ClearTableRows(std::span<std::string> labels, ValueTable values, std::int16_t lastRow,
                    std::int16_t layout, platform::Grid& grid);

// Removes grid row `row` (1 = first data row, 1 <= row <= rowCount) and closes the gap; the caller lowers its
// count. `dates` are the raw-data table's dates of measurement, used in that layout only.
void DeleteTableRow(std::int16_t row, std::span<std::string> labels, ValueTable values, std::int16_t rowCount,
                    std::int16_t lastColumn, platform::Grid& grid, std::span<std::string> dates = {});

// Orders rows 0 to rowCount - 1 by ascending value column 0 with an exchange sort (not stable), the grid
// texts, marks included, moving with their rows.
void SortTableByAge(std::span<std::string> labels, ValueTable values, std::int16_t rowCount,
                    std::int16_t lastColumn, platform::Grid& grid, std::span<std::string> dates = {});

// Opens the in-place editor over the grid's current cell, which becomes the edit cell. The editor starts
// with today's date, selected, when the cell is empty, it is column 1 and that column shows dates
// (dateColumnMode 1), and empty otherwise; the typed character (unless 13) is passed on to it as its first
// input, so that it replaces a selected date.
void OpenCellEditor(platform::Grid& grid, platform::TextBox& editor, std::int16_t& editRow,
                    std::int16_t& editCol, int charCode, std::int16_t dateColumnMode);

// Writes the editor's text into the edit cell and hides the editor; the current cell stays.
void CommitCellEditor(platform::Grid& grid, platform::TextBox& editor, std::int16_t editRow,
                      std::int16_t editCol);

} // namespace records
