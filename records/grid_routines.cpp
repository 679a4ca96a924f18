/*
 * Keeps a table of single-precision values and the grid that displays it in step while rows are
 * cleared, deleted or sorted, and places a text box over a cell for editing. Table indices start
 * at 0 and the grid has a header row and column, so value (i, j) stands in grid cell (i + 1, j +
 * 1). The last value column passed in also selects the layout: at RawDataLastColumn the dates
 * travel with the rows, otherwise the labels and grid column 0 do.
 */
#include "records/grid_routines.h"

#include <algorithm>
#include <utility>

#include "engine/types.h"
#include "platform/dates.h"

namespace records {

namespace {

// Leaves the current cell on the cell it read, as WriteCell does on the one it wrote, so a routine
// using either one holds a KeepCurrentCell first.
std::string ReadCell(platform::Grid& grid, int row, int col) {
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    return grid.Text();
}

void WriteCell(platform::Grid& grid, int row, int col, const std::string& text) {
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(text);
}

// Puts the current cell back where it was when the routine started.
class KeepCurrentCell {
public:
    explicit KeepCurrentCell(platform::Grid& grid) : m_grid(grid), m_row(grid.Row()), m_col(grid.Col()) {}
    // Restoring in the destructor covers early returns too, such as the one in DeleteTableRow for
    // a row out of range. The grid must outlive this object.
    ~KeepCurrentCell() { SetGridCell(m_grid, m_row, m_col); }
    // A copy would restore the cell a second time, at the end of its own life.
    KeepCurrentCell(const KeepCurrentCell&) = delete;
    KeepCurrentCell& operator=(const KeepCurrentCell&) = delete;

private:
    platform::Grid& m_grid;
    std::int16_t m_row;
    std::int16_t m_col;
};

// Rows and columns a routine may touch: what the caller asks for, never beyond the table.
int LastRowWithin(ValueTable values, int lastRow) {
    // lastRow is an index, not a count, hence the - 1. A negative lastRow passes through and the
    // caller's loop then does nothing.
    return std::min(lastRow, values.Rows() - 1);
}
int LastColumnWithin(ValueTable values, int lastColumn) {
    return std::min<int>(lastColumn, values.Columns() - 1);
}

bool IsRawDataLayout(std::int16_t lastColumn) {
    return lastColumn == RawDataLastColumn;
}

} // namespace

void GridKeyMove(platform::Grid& grid, std::int16_t keyCode) {
    switch (keyCode) {
    case 13:
    case 40:
        // Rows() includes the header row: with Rows() = 11 the last row is 10, so row 9 may still
        // move down and row 10 may not.
        if (grid.Row() < grid.Rows() - 1)
            grid.SetRow(static_cast<std::int16_t>(grid.Row() + 1));
        break;
    case 38:
        if (grid.Row() > 1)
            grid.SetRow(static_cast<std::int16_t>(grid.Row() - 1));
        break;
    case 37:
        if (grid.Col() > 1)
            grid.SetCol(static_cast<std::int16_t>(grid.Col() - 1));
        break;
    case 39:
        if (grid.Col() < grid.Cols() - 1)
            grid.SetCol(static_cast<std::int16_t>(grid.Col() + 1));
        break;
    default:
        break;
    }
}

void SelectCurrentCell(platform::Grid& grid) {
    // Start and end are set to the same cell, so a wider selection shrinks to this one.
    grid.SetSelStartCol(grid.Col());
    grid.SetSelEndCol(grid.Col());
    grid.SetSelStartRow(grid.Row());
    grid.SetSelEndRow(grid.Row());
}

void SetGridCell(platform::Grid& grid, std::int16_t row, std::int16_t col) {
    grid.SetRow(row);
    grid.SetCol(col);
}

void CopyFormFont(platform::FontHolder& control, const platform::FontHolder& form) {
    control.SetFontName(form.FontName());
    control.SetFontSize(form.FontSize());
}

void ClearTableRows(std::span<std::string> labels, ValueTable values, std::int16_t lastRow,
                    std::int16_t layout, platform::Grid& grid) {
    KeepCurrentCell keep(grid);
    const int rows = LastRowWithin(values, lastRow);
    const int columns = LastColumnWithin(values, layout);
    for (int i = 0; i <= rows; ++i) {
        if (!IsRawDataLayout(layout)) {
            // The labels may be fewer than the table's rows; the grid's label cell is emptied
            // either way.
            if (static_cast<std::size_t>(i) < labels.size())
                labels[static_cast<std::size_t>(i)].clear();
            WriteCell(grid, i + 1, 0, std::string());
        }
        for (int j = 0; j <= columns; ++j) {
            // The table holds the missing-value code while the grid cell is blank, so the two
            // differ on purpose for an empty cell.
            values(i, j) = engine::MissingValue;
            WriteCell(grid, i + 1, j + 1, std::string());
        }
    }
}

void DeleteTableRow(std::int16_t row, std::span<std::string> labels, ValueTable values, std::int16_t rowCount,
                    std::int16_t lastColumn, platform::Grid& grid, std::span<std::string> dates) {
    KeepCurrentCell keep(grid);
    const int n = std::min<int>(rowCount, values.Rows());
    // A row outside the rows in use would otherwise empty the last row in use.
    if (n <= 0 || row < 1 || row > n)
        return;
    const bool raw = IsRawDataLayout(lastColumn);
    const int columns = LastColumnWithin(values, lastColumn);
    // Checking the larger index covers both. A span that is too short, such as the default empty
    // dates, is left alone.
    auto moveText = [](std::span<std::string> texts, int to, int from) {
        if (static_cast<std::size_t>(std::max(to, from)) < texts.size())
            texts[static_cast<std::size_t>(to)] = texts[static_cast<std::size_t>(from)];
    };
    // With row = 2 and n = 4, i runs over 1 and 2: table row 2 moves to 1 and row 3 to 2, while
    // grid row 3 moves to 2 and row 4 to 3. Going upward reads each row before it is overwritten.
    // The grid texts are copied rather than made again from the values, so their formatting stays.
    for (int i = row - 1; i <= n - 2; ++i) {
        for (int j = 0; j <= columns; ++j) {
            values(i, j) = values(i + 1, j);
            WriteCell(grid, i + 1, j + 1, ReadCell(grid, i + 2, j + 1));
        }
        if (raw) {
            moveText(dates, i, i + 1);
        } else {
            moveText(labels, i, i + 1);
            WriteCell(grid, i + 1, 0, ReadCell(grid, i + 2, 0));
        }
    }
    // After the shift the last row in use still holds a copy of what moved up. When that row is
    // itself the one deleted, the loop above does not run and this step does all the work.
    const int last = n - 1;
    for (int j = 0; j <= columns; ++j) {
        values(last, j) = engine::MissingValue;
        WriteCell(grid, n, j + 1, std::string());
    }
    if (raw) {
        // An emptied date is stored as "-9", unlike a label, which becomes an empty string.
        if (static_cast<std::size_t>(last) < dates.size())
            dates[static_cast<std::size_t>(last)] = "-9";
    } else {
        if (static_cast<std::size_t>(last) < labels.size())
            labels[static_cast<std::size_t>(last)].clear();
        WriteCell(grid, n, 0, std::string());
    }
}

void SortTableByAge(std::span<std::string> labels, ValueTable values, std::int16_t rowCount,
                    std::int16_t lastColumn, platform::Grid& grid, std::span<std::string> dates) {
    KeepCurrentCell keep(grid);
    const int n = std::min<int>(rowCount, values.Rows());
    const bool raw = IsRawDataLayout(lastColumn);
    const int columns = LastColumnWithin(values, lastColumn);
    auto swapCells = [&grid](int rowA, int rowB, int col) {
        // Both texts are read before either is written, since the first write destroys one of
        // them.
        const std::string a = ReadCell(grid, rowA, col);
        const std::string b = ReadCell(grid, rowB, col);
        WriteCell(grid, rowA, col, b);
        WriteCell(grid, rowB, col, a);
    };
    auto swapTexts = [](std::span<std::string> texts, int a, int b) {
        if (static_cast<std::size_t>(std::max(a, b)) < texts.size())
            std::swap(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]);
    };
    // Row i is compared with each later row and exchanged at once, so it ends up with the smallest
    // remaining age. Equal ages are not exchanged, yet their order can change: ages 8a, 8b, 7
    // become 7, 8b, 8a, because 7 changes places with 8a across 8b.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = i + 1; j <= n - 1; ++j) {
            // Both keys are single precision; a missing age (-9) sorts before every age.
            if (!(values(i, 0) > values(j, 0)))
                continue;
            // Starts at column 0, so the age used as the key moves too, and the next j is compared
            // with the new row i.
            for (int k = 0; k <= columns; ++k) {
                std::swap(values(i, k), values(j, k));
                swapCells(i + 1, j + 1, k + 1);
            }
            if (raw) {
                swapTexts(dates, i, j);
            } else {
                swapTexts(labels, i, j);
                swapCells(i + 1, j + 1, 0);
            }
        }
    }
}

void OpenCellEditor(platform::Grid& grid, platform::TextBox& editor, std::int16_t& editRow,
                    std::int16_t& editCol, int charCode, std::int16_t dateColumnMode) {
    // The edit cell goes into the caller's variables, so that CommitCellEditor can be given the
    // same cell after the current cell has moved.
    editCol = grid.Col();
    editRow = grid.Row();
    // Today's date stands selected: Enter alone takes it, and the first character typed replaces it.
    if (grid.Text().empty() && editCol == 1 && dateColumnMode == 1) {
        editor.SetText(dates::FormatDate(dates::Today()));
        editor.SelectAll();
    } else {
        editor.SetText(std::string());
    }
    editor.Move(grid.Left() + grid.ColPos(editCol), grid.Top() + grid.RowPos(editRow), grid.ColWidth(editCol),
                grid.RowHeight(editRow));
    editor.SetVisible(true);
    editor.BringToFront();
    editor.SetFocus();
    // Passed on last: sent before SetText, the character would be overwritten. Code 13 only opens
    // the editor.
    if (charCode != 13)
        editor.TypeCharacter(charCode);
}

void CommitCellEditor(platform::Grid& grid, platform::TextBox& editor, std::int16_t editRow,
                      std::int16_t editCol) {
    // WriteCell makes the edit cell current; this brings back the cell the user has moved to. Only
    // the grid's text changes here, not a value table.
    KeepCurrentCell keep(grid);
    WriteCell(grid, editRow, editCol, editor.Text());
    editor.SetVisible(false);
}

} // namespace records
