/*
 * Draws a scrollable grid of text cells on a Qt scroll area and turns mouse and keyboard input
 * into the grid's signals. The cell texts, column widths, current cell and selection are kept
 * here, while the scroll position lives only in the two scroll bars, from which the first visible
 * row and column are derived. Painting, hit testing and reported positions share the same offset
 * calculations, so a cell is found where it is drawn. Changes to counts, widths, font or size
 * recompute the scroll ranges. Input handlers update the current cell before they raise Click,
 * DblClick or KeyMoved, so listeners read the new cell.
 */
#include "platform/qt/grid_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

#include "platform/qt/key_codes.h"
#include "platform/text.h"

namespace platform {

namespace {

// Pixels, as are the stored row height and column widths; sizes and positions passed through the
// public methods are twips and are converted there.
constexpr int DefaultColWidthPx = 64;
constexpr int CellPaddingPx = 3;

// Buttons outside the three named give 0, and MouseDown is still raised with that 0.
std::int16_t ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Numbers line up on the right, other texts on the left; a plot mark does not change which.
bool ShowsNumber(const std::string& s) {
    // Just one trailing mark is removed: "12.5*" is tested as "12.5", but "12**" as "12*".
    const std::string bare = !s.empty() && s.back() == '*' ? s.substr(0, s.size() - 1) : s;
    return text::IsNumber(bare);
}

// Some styles draw a scroll bar's handle lighter than its groove. When the grid shows most of its rows the
// handle fills most of the bar, and the short groove left over reads as the handle: at the top the bar
// seems to stand at the end. The handle is drawn darker than the groove, framed, so that it reads as one.
class ScrollBarStyle : public QProxyStyle {
public:
    // Taking the base style by name makes the proxy create its own instance. Given a style
    // pointer, QProxyStyle would take ownership of that object, which must not happen to the
    // application's shared style.
    explicit ScrollBarStyle(const QString& base) : QProxyStyle(base) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        // The cast gives null when the option is of another type, so the test below also covers
        // that case; whatever is not a scroll bar with a handle to draw goes to the base style
        // unchanged.
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The base style paints from a copy of the option without the handle, which leaves the
        // groove and buttons; the handle's place is then asked with the untouched option.
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        const QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        // A disabled bar, or one with nothing to scroll, stays without a handle.
        if (handle.isEmpty() || !(bar->state & State_Enabled) || bar->maximum == bar->minimum)
            return;
        const QPalette& pal = bar->palette;
        // Darkens while the handle is held down; hovering alone leaves State_Sunken unset and
        // changes nothing.
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        painter->save();
        painter->setPen(pal.color(QPalette::Dark));
        painter->setBrush(active ? pal.color(QPalette::Mid).darker(115) : pal.color(QPalette::Mid));
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // hence 2 off the right and bottom against 1 on the left and top. A handle on pixels 0 to
        // 15 is painted on 1 to 14, with an even margin.
        painter->drawRect(handle.adjusted(1, 1, -2, -2));
        painter->restore();
    }
};

} // namespace

GridControl::GridControl(QWidget* parent) : QAbstractScrollArea(parent) {
    // QWidget::setStyle takes no ownership, so the grid is made the parent to have the style
    // deleted with it. Both bars share the one object.
    auto* barStyle = new ScrollBarStyle(QApplication::style()->name());
    barStyle->setParent(this);
    verticalScrollBar()->setStyle(barStyle);
    horizontalScrollBar()->setStyle(barStyle);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Needed before the first SetCols and SetRows, because both compute scroll ranges from the row
    // height. Later font changes come through changeEvent.
    m_rowHeight = fontMetrics().height() + 2 * CellPaddingPx;
    SetCols(2);
    SetRows(2);
    // Set after the counts, since cell (1, 1) exists only from two rows and two columns on.
    m_row = 1;
    m_col = 1;
    SelectCurrent();
}

std::string GridControl::Text() const {
    if (!ValidRow(m_row) || !ValidCol(m_col))
        return std::string();
    return m_cells[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)];
}

void GridControl::SetText(const std::string& text) {
    if (!ValidRow(m_row) || !ValidCol(m_col))
        return;
    m_cells[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)] = text;
    // update() only schedules a paint, so filling many cells in a row ends in one repaint rather
    // than one per cell.
    viewport()->update();
}

void GridControl::SetRows(std::int16_t rows) {
    rows = std::max<std::int16_t>(rows, 1); // the header row stays
    m_rows = rows;
    // Rows that remain keep their texts; new ones start with m_cols empty cells, so every row
    // always has as many cells as there are columns. Paint and text access index without a further
    // check and depend on this.
    m_cells.resize(static_cast<std::size_t>(rows),
                   std::vector<std::string>(static_cast<std::size_t>(m_cols)));
    // The indices are only ever lowered here. After shrinking to the header row alone the current
    // row is 0, and adding rows again does not move it back to a data row.
    m_row = std::min<std::int16_t>(m_row, static_cast<std::int16_t>(rows - 1));
    m_selStartRow = std::min<std::int16_t>(m_selStartRow, static_cast<std::int16_t>(rows - 1));
    m_selEndRow = std::min<std::int16_t>(m_selEndRow, static_cast<std::int16_t>(rows - 1));
    UpdateScrollBars();
    viewport()->update();
}

void GridControl::SetCols(std::int16_t cols) {
    cols = std::max<std::int16_t>(cols, 1); // the header column stays
    m_cols = cols;
    for (auto& row : m_cells)
        row.resize(static_cast<std::size_t>(cols));
    // Remaining columns keep their widths. A column removed and added again comes back empty and
    // with the default width.
    m_colWidths.resize(static_cast<std::size_t>(cols), DefaultColWidthPx);
    m_col = std::min<std::int16_t>(m_col, static_cast<std::int16_t>(cols - 1));
    m_selStartCol = std::min<std::int16_t>(m_selStartCol, static_cast<std::int16_t>(cols - 1));
    m_selEndCol = std::min<std::int16_t>(m_selEndCol, static_cast<std::int16_t>(cols - 1));
    UpdateScrollBars();
    viewport()->update();
}

// A move of the current cell or of the selection; one outside the grid is ignored.
void GridControl::SetIndex(std::int16_t& target, std::int16_t value, bool valid) {
    if (!valid)
        return;
    target = value;
    viewport()->update();
}

// Moves the current cell alone: the selection and the scroll position stay, and no signal is
// raised, so code can step through cells to read or fill them without the view jumping.
void GridControl::SetRow(std::int16_t row) {
    SetIndex(m_row, row, ValidRow(row));
}
void GridControl::SetCol(std::int16_t col) {
    SetIndex(m_col, col, ValidCol(col));
}
void GridControl::SetSelStartRow(std::int16_t row) {
    SetIndex(m_selStartRow, row, ValidRow(row));
}
void GridControl::SetSelEndRow(std::int16_t row) {
    SetIndex(m_selEndRow, row, ValidRow(row));
}
void GridControl::SetSelStartCol(std::int16_t col) {
    SetIndex(m_selStartCol, col, ValidCol(col));
}
void GridControl::SetSelEndCol(std::int16_t col) {
    SetIndex(m_selEndCol, col, ValidCol(col));
}

// Collapses the selection to the current cell. It requests no repaint; the mouse and key handlers
// do that after calling it.
void GridControl::SelectCurrent() {
    m_selStartRow = m_selEndRow = m_row;
    m_selStartCol = m_selEndCol = m_col;
}

// Scroll value 0 stands for data row 1, because header row 0 never scrolls.
std::int16_t GridControl::TopRow() const {
    return static_cast<std::int16_t>(1 + verticalScrollBar()->value());
}

int GridControl::LeftCol() const {
    return 1 + horizontalScrollBar()->value();
}

int GridControl::RowHeight(std::int16_t row) const {
    return ValidRow(row) ? ToTwips(m_rowHeight) : 0;
}

int GridControl::ColWidth(std::int16_t col) const {
    return ValidCol(col) ? ToTwips(ColWidthPx(col)) : 0;
}

void GridControl::SetColWidth(std::int16_t col, int twips) {
    if (!ValidCol(col))
        return;
    m_colWidths[static_cast<std::size_t>(col)] = std::max(0, Twips(twips));
    UpdateScrollBars();
    viewport()->update();
}

// Top edge in viewport pixels, negative for rows scrolled well out of view. With a row height of
// 20 and row 5 on top, row 5 is at 20, row 4 at 0 and row 3 at -20.
int GridControl::RowY(int row) const {
    if (row <= 0)
        return 0;
    return m_rowHeight + (row - TopRow()) * m_rowHeight;
}

// At most one of the two loops runs: the first adds widths for columns right of the first visible
// one, the second subtracts them for columns scrolled out. With all widths 64 and column 3
// leftmost, column 4 is at 128 and column 1 at -64.
int GridControl::ColX(int col) const {
    if (col <= 0)
        return 0;
    const int left = LeftCol();
    int x = ColWidthPx(0);
    for (int c = left; c < col; ++c)
        x += ColWidthPx(c);
    for (int c = col; c < left; ++c)
        x -= ColWidthPx(c);
    return x;
}

// The viewport sits inside the frame, so its offset is added to measure from the grid's own
// corner; RowAt and ColAt subtract the same offset.
int GridControl::RowPos(std::int16_t row) const {
    return ValidRow(row) ? ToTwips(viewport()->y() + RowY(row)) : 0;
}

int GridControl::ColPos(std::int16_t col) const {
    return ValidCol(col) ? ToTwips(viewport()->x() + ColX(col)) : 0;
}

// Takes a y from the grid's corner and gives 0 for the header, -1 for no row. With a row height of
// 20 and row 4 on top, 45 pixels into the viewport gives 4 + 25 / 20 = row 5.
int GridControl::RowAt(int y) const {
    const int vy = y - viewport()->y();
    if (vy < 0 || vy >= viewport()->height())
        return -1;
    if (vy < m_rowHeight)
        return 0;
    const int row = TopRow() + (vy - m_rowHeight) / std::max(1, m_rowHeight);
    return row < m_rows ? row : -1;
}

int GridControl::ColAt(int x) const {
    const int vx = x - viewport()->x();
    if (vx < 0 || vx >= viewport()->width())
        return -1;
    if (vx < ColWidthPx(0))
        return 0;
    int edge = ColWidthPx(0);
    // Widths differ, so the right edges are summed until one lies beyond x. A column of width 0
    // does not move the edge and therefore can't be hit.
    for (int c = LeftCol(); c < m_cols; ++c) {
        edge += ColWidthPx(c);
        if (vx < edge)
            return c;
    }
    return -1;
}

void GridControl::Move(int left, int top, int width, int height) {
    setGeometry(Twips(left), Twips(top), std::max(0, Twips(width)), std::max(0, Twips(height)));
}

std::string GridControl::FontName() const {
    return font().family().toStdString();
}

float GridControl::FontSize() const {
    // Qt reports -1 here for a font whose size was set in pixels.
    return static_cast<float>(font().pointSizeF());
}

void GridControl::SetFontName(const std::string& name) {
    QFont f = font();
    f.setFamily(QString::fromStdString(name));
    setFont(f);
}

void GridControl::SetFontSize(float points) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(points > 0))
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void GridControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The row height follows the font, and with it the number of rows that fit, so the ranges
        // must be recomputed before the repaint.
        m_rowHeight = fontMetrics().height() + 2 * CellPaddingPx;
        UpdateScrollBars();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

int GridControl::FullyVisibleRows() const {
    // Counts whole data rows below the header, at least 1 so that paging always advances. A
    // viewport of 210 pixels with rows of 20 gives 190 / 20 = 9.
    return std::max(1, (viewport()->height() - m_rowHeight) / std::max(1, m_rowHeight));
}

void GridControl::UpdateScrollBars() {
    const int visible = FullyVisibleRows();
    // The range ends where the last row is fully in view: 30 data rows with 9 visible give a
    // maximum of 21, so the top row is at most 22 and rows 22 to 30 show.
    verticalScrollBar()->setRange(0, std::max(0, (m_rows - 1) - visible));
    verticalScrollBar()->setPageStep(visible);
    // The last column may come to the left edge only as far as every column after it still fits.
    const int room = viewport()->width() - (m_cols > 0 ? ColWidthPx(0) : 0);
    // Walks back from the last column while the widths still fit. Six columns of 64 in a viewport
    // of 256 leave room for 192: columns 5, 4 and 3 fit, column 2 does not, so the range is 0 to 2
    // and column 3 is the furthest leftmost one.
    int first = m_cols - 1;
    int used = m_cols > 1 ? ColWidthPx(m_cols - 1) : 0;
    while (first > 1 && used + ColWidthPx(first - 1) <= room) {
        --first;
        used += ColWidthPx(first);
    }
    horizontalScrollBar()->setRange(0, std::max(0, first - 1));
    horizontalScrollBar()->setPageStep(1);
}

void GridControl::EnsureVisible(int row, int col) {
    if (row >= 1) {
        // Scrolls no more than needed: a row above the view becomes the top one, a row below it
        // the last full one. With 9 visible, row 12 sets the value to 3, which shows rows 4 to 12.
        const int visible = FullyVisibleRows();
        if (row < TopRow())
            verticalScrollBar()->setValue(row - 1);
        else if (row > TopRow() + visible - 1)
            verticalScrollBar()->setValue(row - visible);
    }
    if (col >= 1) {
        if (col < LeftCol()) {
            horizontalScrollBar()->setValue(col - 1);
        } else {
            // Goes one column at a time because each step removes a different width. It stops once
            // the column fits, has become the leftmost, or the bar is at its end, so a column
            // wider than the viewport can't loop forever.
            while (LeftCol() < col && ColX(col) + ColWidthPx(col) > viewport()->width() &&
                   horizontalScrollBar()->value() < horizontalScrollBar()->maximum())
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
        }
    }
}

void GridControl::SetTopRow(int row) {
    // The bar limits the value to its range, so a row near the end may appear below the top
    // instead of on it.
    if (ValidRow(row) && row >= 1)
        verticalScrollBar()->setValue(row - 1);
}

void GridControl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void GridControl::scrollContentsBy(int, int) {
    // Repaints everything instead of shifting pixels, since the header cells must stay in place
    // while the data cells move.
    viewport()->update();
}

void GridControl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    const int w = viewport()->width();
    const int h = viewport()->height();
    // The selection may be set with its end before its start, so the corners are sorted first.
    const int selTop = std::min(m_selStartRow, m_selEndRow), selBottom = std::max(m_selStartRow, m_selEndRow);
    const int selLeft = std::min(m_selStartCol, m_selEndCol), selRight = std::max(m_selStartCol, m_selEndCol);

    // Rows and columns drawn: the header ones, then the scrolled ones that reach into the viewport.
    std::vector<int> rows{0};
    for (int r = TopRow(); r < m_rows && RowY(r) < h; ++r)
        rows.push_back(r);
    std::vector<int> cols{0};
    for (int c = LeftCol(); c < m_cols && ColX(c) < w; ++c)
        cols.push_back(c);

    auto cellRect = [&](int r, int c) { return QRect(ColX(c), RowY(r), ColWidthPx(c), m_rowHeight); };
    // Data cells first, so that the fixed header cells lie over them.
    for (int r : rows) {
        for (int c : cols) {
            const bool header = r == 0 || c == 0;
            if (header)
                continue;
            const QRect rect = cellRect(r, c);
            const bool selected = r >= selTop && r <= selBottom && c >= selLeft && c <= selRight;
            p.fillRect(rect,
                       selected ? pal.color(QPalette::Highlight).lighter(170) : pal.color(QPalette::Base));
            p.setPen(pal.color(QPalette::Midlight).darker(110));
            // QRect's right and bottom are its last pixels inside, so each cell draws its lines
            // within its own area and neighbours don't overdraw them.
            p.drawLine(rect.topRight(), rect.bottomRight());
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    for (int r : rows) {
        for (int c : cols) {
            if (r != 0 && c != 0)
                continue;
            const QRect rect = cellRect(r, c);
            p.fillRect(rect, pal.color(QPalette::Button));
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(rect.topLeft(), rect.topRight());
            p.drawLine(rect.topLeft(), rect.bottomLeft());
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(rect.topRight(), rect.bottomRight());
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    p.setPen(pal.color(QPalette::Text));
    for (int r : rows) {
        for (int c : cols) {
            const std::string& s = m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (s.empty())
                continue;
            const QRect rect = cellRect(r, c).adjusted(CellPaddingPx, 0, -CellPaddingPx, 0);
            const bool header = r == 0 || c == 0;
            const int align = (!header && ShowsNumber(s) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            p.setPen(pal.color(header ? QPalette::ButtonText : QPalette::Text));
            // The clip keeps a long text out of the next cell; the restore lifts it again before
            // the following cell.
            p.save();
            p.setClipRect(rect);
            p.drawText(rect, align | Qt::TextSingleLine, QString::fromStdString(s));
            p.restore();
        }
    }
    // The current cell: a frame in the highlight colour while the grid has the focus.
    if (m_row >= 1 && m_col >= 1 && (m_row >= TopRow()) && (m_col >= LeftCol())) {
        const QRect rect = cellRect(m_row, m_col).adjusted(0, 0, -1, -1);
        QPen pen(hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Dark));
        pen.setWidth(2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The two-pixel pen is centred on the outline, so the rectangle is inset to keep the frame
        // inside the cell. For a cell from 64 to 128 the outline runs at 65 and 127 and covers 64
        // to 66 and 126 to 128.
        p.drawRect(rect.adjusted(1, 1, 0, 0));
    }
}

// A press on a data cell makes it current; one on a header cell makes its column (or its row) current; the
// corner changes nothing. False when the press fell on no cell.
bool GridControl::MakePressedCellCurrent(QPoint at) {
    const int row = RowAt(at.y());
    const int col = ColAt(at.x());
    if (row >= 1 && col >= 1) {
        m_row = static_cast<std::int16_t>(row);
        m_col = static_cast<std::int16_t>(col);
    } else if (row == 0 && col >= 1) {
        m_col = static_cast<std::int16_t>(col);
    } else if (col == 0 && row >= 1) {
        m_row = static_cast<std::int16_t>(row);
    }
    return row >= 0 && col >= 0;
}

void GridControl::mousePressEvent(QMouseEvent* event) {
    // Mouse positions arrive relative to the viewport; adding its offset gives the distance from
    // the grid's corner that RowAt, ColAt and the MouseDown arguments use.
    const QPoint at = event->position().toPoint() + viewport()->pos();
    if (event->button() == Qt::LeftButton) {
        // A press beside the cells (right of the last column, below the last row) is no click on a cell:
        // a Click or DblClick there would act on whatever cell happened to be current.
        m_pressed = MakePressedCellCurrent(at);
        if (m_pressed)
            SelectCurrent();
        viewport()->update();
    }
    emit MouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()), ToTwips(at.x()),
                   ToTwips(at.y()));
}

void GridControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        // Cleared before the signal, so a handler that runs its own event loop does not find the
        // press still pending. Click belongs to the cell pressed, wherever the button is let go.
        m_pressed = false;
        emit Click();
    }
}

void GridControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click: the pressed cell is current again, whatever Click did.
    const QPoint at = event->position().toPoint() + viewport()->pos();
    const bool onCell = MakePressedCellCurrent(at);
    // A double click ends in one more release; with the flag cleared, that release raises no
    // second Click.
    m_pressed = false;
    viewport()->update();
    if (onCell)
        emit DblClick();
}

void GridControl::DefaultKeyMove(int keyCode, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const int lastRow = m_rows - 1;
    const int lastCol = m_cols - 1;
    // With header cells alone there is no data cell to move to.
    if (lastRow < 1 || lastCol < 1)
        return;
    int row = m_row, col = m_col;
    switch (keyCode) {
    case 37:
        col = std::max(1, col - 1);
        break;
    case 38:
        row = std::max(1, row - 1);
        break;
    case 39:
        col = std::min(lastCol, col + 1);
        break;
    case 40:
        row = std::min(lastRow, row + 1);
        break;
    case 33:
        row = std::max(1, row - FullyVisibleRows());
        break;
    case 34:
        row = std::min(lastRow, row + FullyVisibleRows());
        break;
    case 36:
        col = 1;
        if (ctrl)
            row = 1;
        break;
    case 35:
        col = lastCol;
        if (ctrl)
            row = lastRow;
        break;
    default:
        return;
    }
    // A current cell in the header is lifted to the data cells even when the key moves along the
    // other axis: from row 0, code 39 ends in row 1. Any handled code also collapses the
    // selection, even at an edge where the cell stays.
    m_row = static_cast<std::int16_t>(std::max(1, row));
    m_col = static_cast<std::int16_t>(std::max(1, col));
    SelectCurrent();
    viewport()->update();
}

void GridControl::keyPressEvent(QKeyEvent* event) {
    const int rowBefore = m_row;
    const int colBefore = m_col;
    std::int16_t code = VirtualKey(*event);
    if (code != 0) {
        emit KeyDown(code, ShiftState(event->modifiers()));
        // Tested again after the signal, so a code that a handler has set to 0 skips the built-in
        // move.
        if (code != 0)
            DefaultKeyMove(code, event->modifiers());
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0) != QChar(0x7f)) { // Delete types nothing
        // The first whole code point is taken, so a character outside the 16-bit range is not cut
        // in half. Enter arrives here as 13.
        int ch = static_cast<int>(typed.toUcs4().value(0));
        emit KeyPress(ch);
    }
    // Whoever moved the current cell on a key, the user sees where it went.
    const bool moved = m_row != rowBefore || m_col != colBefore;
    if (moved)
        EnsureVisible(m_row, m_col);
    event->accept();
    // Raised last, after scrolling, so a listener that places something over the cell reads its
    // final position.
    if (moved)
        emit KeyMoved();
}

void GridControl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The current cell's frame colour depends on the focus, so gaining or losing it needs a
    // repaint.
    viewport()->update();
    emit GotFocus();
}

void GridControl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace platform
