#pragma once
// The program's grid control: a table of text cells with a fixed header row (row 0) and a fixed header
// column (column 0) that stay in place while the data cells scroll by whole rows and columns. It raises its
// events in the order the windows rely on: a press makes the pressed cell current before MouseDown, Click
// follows on the release, and DblClick follows both.
#include <QAbstractScrollArea>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/grid.h"
#include "platform/qt/twips.h"

namespace platform {

class GridControl : public QAbstractScrollArea, public Grid {
    Q_OBJECT

public:
    explicit GridControl(QWidget* parent = nullptr);

    std::string Text() const override;
    void SetText(const std::string& text) override;

    std::int16_t Rows() const override { return m_rows; }
    void SetRows(std::int16_t rows) override;
    std::int16_t Cols() const override { return m_cols; }
    void SetCols(std::int16_t cols) override;

    std::int16_t Row() const override { return m_row; }
    void SetRow(std::int16_t row) override;
    std::int16_t Col() const override { return m_col; }
    void SetCol(std::int16_t col) override;

    void SetSelStartRow(std::int16_t row) override;
    void SetSelEndRow(std::int16_t row) override;
    void SetSelStartCol(std::int16_t col) override;
    void SetSelEndCol(std::int16_t col) override;

    std::int16_t TopRow() const override;

    int RowHeight(std::int16_t row) const override;
    int ColWidth(std::int16_t col) const override;
    void SetColWidth(std::int16_t col, int twips) override;
    int RowPos(std::int16_t row) const override;
    int ColPos(std::int16_t col) const override;

    int Left() const override { return ToTwips(x()); }
    int Top() const override { return ToTwips(y()); }
    int Width() const override { return ToTwips(width()); }
    int Height() const override { return ToTwips(height()); }
    void Move(int left, int top, int width, int height) override;
    bool Visible() const override { return !isHidden(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }

    std::string FontName() const override;
    float FontSize() const override;
    void SetFontName(const std::string& name) override;
    void SetFontSize(float points) override;

    // Scrolls by whole rows and columns until the cell is in view; a header row or column stays as it is.
    void EnsureVisible(int row, int col);
    // Scrolls so that the data row is shown just under the header row, or as near as the last rows allow.
    void SetTopRow(int row);

    // The cell under a point of the grid's own coordinates (pixels), or -1 where there is none.
    int RowAt(int y) const;
    int ColAt(int x) const;

signals:
    void Click();
    void DblClick();
    // keyCode: the key's virtual-key code (13 Enter, 37 to 40 the arrows, 65 to 90 the letters, ...);
    // a handler that sets it to 0 keeps the grid from acting on the key. shift: 1 Shift, 2 Ctrl, 4 Alt.
    void KeyDown(std::int16_t& keyCode, std::int16_t shift);
    // The character the key typed, after KeyDown.
    void KeyPress(int& charCode);
    // A key moved the current cell (Home, End and the page keys move it without a handler's help).
    void KeyMoved();
    // button: 1 left, 2 right, 4 middle; x, y in twips from the grid's top-left corner.
    void MouseDown(std::int16_t button, std::int16_t shift, int x, int y);
    void GotFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Logical pixels to twips: the grid reports its sizes and positions in its container's units.
    static constexpr int ToTwips(int pixels) { return pixels * TwipsPerPixel; }
    int RowHeightPx() const { return m_rowHeight; }
    int ColWidthPx(int col) const { return m_colWidths[static_cast<std::size_t>(col)]; }
    int LeftCol() const;
    int FullyVisibleRows() const;
    // Pixel offsets inside the viewport, as drawn.
    int RowY(int row) const;
    int ColX(int col) const;
    void UpdateScrollBars();
    void SelectCurrent();
    void SetIndex(std::int16_t& target, std::int16_t value, bool valid);
    bool MakePressedCellCurrent(QPoint at);
    bool ValidRow(int row) const { return row >= 0 && row < m_rows; }
    bool ValidCol(int col) const { return col >= 0 && col < m_cols; }
    void DefaultKeyMove(int keyCode, Qt::KeyboardModifiers modifiers);

    std::int16_t m_rows = 0;
    std::int16_t m_cols = 0;
    std::vector<std::vector<std::string>> m_cells;
    std::vector<int> m_colWidths; // pixels
    int m_rowHeight = 0;          // pixels
    std::int16_t m_row = 0;
    std::int16_t m_col = 0;
    std::int16_t m_selStartRow = 0;
    std::int16_t m_selEndRow = 0;
    std::int16_t m_selStartCol = 0;
    std::int16_t m_selEndCol = 0;
    bool m_pressed = false;
};

} // namespace platform
