#pragma once
// The grid control as the program sees it: one current cell through which every cell is read and written,
// fixed header cells in row 0 and column 0, and sizes and positions in twips of the grid's container.
#include <cstdint>
#include <string>

namespace platform {

// Anything that carries a font by name and size: a grid, a label, a button, a text box, a window.
class FontHolder {
public:
    virtual ~FontHolder() = default;
    virtual std::string FontName() const = 0;
    virtual float FontSize() const = 0;
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetFontSize(float points) = 0;
};

class Grid : public FontHolder {
public:
    // The current cell's text, exactly as last written ("*" marks included); "" for an empty cell.
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;

    // Counts include the header row and column.
    virtual std::int16_t Rows() const = 0;
    virtual void SetRows(std::int16_t rows) = 0;
    virtual std::int16_t Cols() const = 0;
    virtual void SetCols(std::int16_t cols) = 0;

    // Moving the current cell raises no event.
    virtual std::int16_t Row() const = 0;
    virtual void SetRow(std::int16_t row) = 0;
    virtual std::int16_t Col() const = 0;
    virtual void SetCol(std::int16_t col) = 0;

    virtual void SetSelStartRow(std::int16_t row) = 0;
    virtual void SetSelEndRow(std::int16_t row) = 0;
    virtual void SetSelStartCol(std::int16_t col) = 0;
    virtual void SetSelEndCol(std::int16_t col) = 0;

    // The data row shown just under the header row.
    virtual std::int16_t TopRow() const = 0;

    virtual int RowHeight(std::int16_t row) const = 0;
    virtual int ColWidth(std::int16_t col) const = 0;
    virtual void SetColWidth(std::int16_t col, int twips) = 0;
    // Offset of the cell's top (left) edge from the grid's top-left corner, as drawn: rows scrolled out of
    // view lie above the header row.
    virtual int RowPos(std::int16_t row) const = 0;
    virtual int ColPos(std::int16_t col) const = 0;

    // The grid's place in its window.
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Move(int left, int top, int width, int height) = 0;
    void MoveTo(int left, int top) { Move(left, top, Width(), Height()); }
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetFocus() = 0;
};

} // namespace platform
