/*
 * Keeps the whole state of a grid in plain fields, with no drawing and no events. Text and SetText
 * work on the current cell, which SetRow and SetCol move, while Cell and SetCell name their cell
 * and leave the current one alone. Positions are derived on request from the widths and the top
 * row, so nothing has to be refreshed after a change.
 */
#pragma once
// A grid without a screen, for tests: every cell is held as text, and a move outside the grid throws, so
// that a routine that would address a cell the real grid does not have fails its test.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/grid.h"

namespace platform {

class MemoryGrid : public Grid {
public:
    // Every row has this height; RowHeight returns it and RowPos multiplies by it.
    static constexpr int DefaultRowHeight = 240;
    static constexpr int DefaultColWidth = 960;

    // The counts include the headers, so the default 2 by 2 grid has one data cell, and that cell
    // is current.
    MemoryGrid(std::int16_t rows = 2, std::int16_t cols = 2);

    std::string Text() const override;
    void SetText(const std::string& text) override;

    std::int16_t Rows() const override { return m_rows; }
    // Throws below 1. Shrinking discards the text of the rows cut off and pulls the current row
    // and the top row back into the grid.
    void SetRows(std::int16_t rows) override;
    std::int16_t Cols() const override { return m_cols; }
    void SetCols(std::int16_t cols) override;

    std::int16_t Row() const override { return m_row; }
    void SetRow(std::int16_t row) override;
    std::int16_t Col() const override { return m_col; }
    void SetCol(std::int16_t col) override;

    // Each end of the selection is checked and stored by itself, so the start may lie after the
    // end.
    void SetSelStartRow(std::int16_t row) override { m_selStartRow = CheckedRow(row); }
    void SetSelEndRow(std::int16_t row) override { m_selEndRow = CheckedRow(row); }
    void SetSelStartCol(std::int16_t col) override { m_selStartCol = CheckedCol(col); }
    void SetSelEndCol(std::int16_t col) override { m_selEndCol = CheckedCol(col); }

    std::int16_t TopRow() const override { return m_topRow; }

    int RowHeight(std::int16_t row) const override;
    int ColWidth(std::int16_t col) const override;
    void SetColWidth(std::int16_t col, int twips) override;
    int RowPos(std::int16_t row) const override;
    int ColPos(std::int16_t col) const override;

    int Left() const override { return m_left; }
    int Top() const override { return m_top; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void Move(int left, int top, int width, int height) override;
    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    // Nothing clears the flag, so it tells whether the focus was ever set here.
    void SetFocus() override { m_focused = true; }

    std::string FontName() const override { return m_fontName; }
    float FontSize() const override { return m_fontSize; }
    void SetFontName(const std::string& name) override { m_fontName = name; }
    void SetFontSize(float points) override { m_fontSize = points; }

    // For tests: cells read and written without moving the current cell, the selection, scrolling, focus.
    const std::string& Cell(int row, int col) const;
    void SetCell(int row, int col, const std::string& text);
    std::int16_t SelStartRow() const { return m_selStartRow; }
    std::int16_t SelEndRow() const { return m_selEndRow; }
    std::int16_t SelStartCol() const { return m_selStartCol; }
    std::int16_t SelEndCol() const { return m_selEndCol; }
    // Takes data rows only, from 1 to rows - 1; in a grid with just the header row each value
    // throws.
    void SetTopRow(std::int16_t row);
    bool Focused() const { return m_focused; }

private:
    // Returns its argument unchanged, so that the check can be wrapped around an index where it is
    // used.
    std::int16_t CheckedRow(std::int16_t row) const;
    std::int16_t CheckedCol(std::int16_t col) const;

    std::int16_t m_rows = 0;
    std::int16_t m_cols = 0;
    // Indexed by row, then column; each row holds m_cols strings.
    std::vector<std::vector<std::string>> m_cells;
    std::vector<int> m_colWidths;
    std::int16_t m_row = 0;
    std::int16_t m_col = 0;
    std::int16_t m_selStartRow = 0;
    std::int16_t m_selEndRow = 0;
    std::int16_t m_selStartCol = 0;
    std::int16_t m_selEndCol = 0;
    std::int16_t m_topRow = 1;
    int m_left = 0;
    int m_top = 0;
    int m_width = 4800;
    int m_height = 3600;
    bool m_visible = true;
    bool m_focused = false;
    std::string m_fontName = "MS Sans Serif";
    float m_fontSize = 8.25f;
};

} // namespace platform
