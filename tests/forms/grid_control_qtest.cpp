/*
 * Drives a real grid widget in a shown window with synthetic mouse and key events, then checks the
 * events it raises, the current cell, scrolling, painted pixels and the cell editor. Each test
 * builds a fresh window through Grid(), and cleanup() destroys it afterwards. Event tests attach
 * an EventLog before the input and compare its strings with an expected list, so both the order of
 * events and the current cell at each mouse event are pinned. Positions come from the grid in
 * twips, 15 to a pixel here, and CellCentre turns them into points for the mouse calls.
 */
#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <string>
#include <vector>

#include "platform/qt/grid_control.h"
#include "platform/qt/text_box_control.h"
#include "records/grid_routines.h"

using platform::GridControl;

namespace {

// Every event the grid raises, with the current cell at that moment.
struct EventLog {
    // The handlers run during the emission and capture this, so the log has to stay at one address
    // while the grid raises events. A handler connected after the log runs after it, so the log
    // sees the state from before that handler's changes.
    explicit EventLog(GridControl& grid) {
        // Read at each event rather than once at connection, which is what shows whether the grid
        // moved the current cell before or after raising the event. Row comes first: "3,2" is row
        // 3, column 2.
        auto cell = [&grid] { return QString("%1,%2").arg(grid.Row()).arg(grid.Col()); };
        QObject::connect(&grid, &GridControl::MouseDown, &grid,
                         [this, cell](std::int16_t button, std::int16_t, int, int y) {
                             events << QString("MouseDown %1 %2").arg(button).arg(cell());
                             lastY = y;
                         });
        QObject::connect(&grid, &GridControl::Click, &grid, [this, cell] { events << "Click " + cell(); });
        QObject::connect(&grid, &GridControl::DblClick, &grid,
                         [this, cell] { events << "DblClick " + cell(); });
        QObject::connect(&grid, &GridControl::KeyDown, &grid, [this](std::int16_t& code, std::int16_t shift) {
            // The code is a reference shared by all handlers of the signal. The log records it
            // before a later handler can set it to 0.
            events << QString("KeyDown %1 %2").arg(code).arg(shift);
        });
        QObject::connect(&grid, &GridControl::KeyPress, &grid,
                         [this](int& ch) { events << QString("KeyPress %1").arg(ch); });
        QObject::connect(&grid, &GridControl::GotFocus, &grid, [this] { events << "GotFocus"; });
    }
    QStringList events;
    // The y of the latest MouseDown, compared by the tests with RowPos to tell a header press from
    // a data press. It stays -1 until a press arrives.
    int lastY = -1;
};

// The centre of a cell in the viewport's coordinates, found from the grid's own positions (twips).
QPoint CellCentre(const GridControl& grid, int row, int col) {
    // Dividing by 15 gives pixels and by 30 gives half a size in pixels: a column of 1350 twips is
    // 90 pixels wide, so its centre lies 45 pixels from its left edge.
    const QPoint inGrid(grid.ColPos(static_cast<std::int16_t>(col)) / 15 +
                            grid.ColWidth(static_cast<std::int16_t>(col)) / 30,
                        grid.RowPos(static_cast<std::int16_t>(row)) / 15 +
                            grid.RowHeight(static_cast<std::int16_t>(row)) / 30);
    // The grid measures positions from its own corner, but the mouse events go to the viewport,
    // whose origin may be offset inside the grid.
    return inGrid - grid.viewport()->pos();
}

} // namespace

// Qt Test runs each private slot as a test, apart from cleanup() and the slot ending in _data,
// which supplies rows to the test of the same name.
class GridControlTest : public QObject {
    Q_OBJECT

private:
    // Owns the grid and the line edit as child widgets. The two raw pointers below do not own
    // anything and dangle once the window is reset.
    std::unique_ptr<QWidget> m_window;
    GridControl* m_grid = nullptr;
    // A second widget that can hold the focus, so that a press on the grid can be seen to take it.
    QLineEdit* m_other = nullptr;

    // A grid in a window, as the program's windows hold it.
    GridControl& Grid(int rows = 30, int cols = 8) {
        // Replaces any earlier window, so a reference returned by a previous call is no longer
        // valid.
        m_window = std::make_unique<QWidget>();
        m_window->resize(460, 300);
        m_grid = new GridControl(m_window.get());
        m_grid->setGeometry(0, 0, 420, 260);
        m_other = new QLineEdit(m_window.get());
        m_other->setGeometry(0, 270, 100, 24);
        m_grid->SetRows(static_cast<std::int16_t>(rows));
        m_grid->SetCols(static_cast<std::int16_t>(cols));
        // Columns 0 and 2 get widths of their own, 50 and 90 pixels, so position checks cannot
        // pass by assuming equal columns.
        m_grid->SetColWidth(0, 50 * 15);
        m_grid->SetColWidth(2, 90 * 15);
        m_window->show();
        m_window->activateWindow();
        // Focus events and key handling depend on an active window. A timeout here only warns, and
        // the test goes on.
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("window not active");
        return *m_grid;
    }

private slots:
    // Runs after each test function and after each data row, so no current cell, scroll position
    // or handler carries over to the next one.
    void cleanup() { m_window.reset(); }

    void textOfTheCurrentCellIsKeptExactly() {
        GridControl& g = Grid();
        QCOMPARE(QString::fromStdString(g.Text()), QString());
        records::SetGridCell(g, 4, 3);
        g.SetText("1.00*");
        records::SetGridCell(g, 0, 5);
        g.SetText("   Z*");
        records::SetGridCell(g, 4, 3);
        QCOMPARE(QString::fromStdString(g.Text()), QString("1.00*"));
        records::SetGridCell(g, 0, 5);
        QCOMPARE(QString::fromStdString(g.Text()), QString("   Z*"));
        // A move outside the grid is refused, not a crash; the current cell stays.
        g.SetRow(30);
        // With 30 rows and 8 columns the valid indexes are 0 to 29 and 0 to 7, so 30 is one past
        // the end and -1 is one before the start.
        g.SetCol(-1);
        QCOMPARE(g.Row(), std::int16_t(0));
        QCOMPARE(g.Col(), std::int16_t(5));
    }

    void pressOnADataCellMakesItCurrentBeforeClick() {
        GridControl& g = Grid();
        // Focus starts elsewhere so that the press has to raise GotFocus, which is expected ahead
        // of MouseDown. MouseDown must already report 3,2, the pressed cell.
        m_other->setFocus();
        EventLog log(g);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CellCentre(g, 3, 2));
        const QStringList want = {"GotFocus", "MouseDown 1 3,2", "Click 3,2"};
        QCOMPARE(log.events, want);
        // The press lay in the data area: at or below the top of the first scrollable row.
        QVERIFY(log.lastY >= g.RowPos(g.TopRow()));
    }

    void pressOnAHeaderCellMakesItsColumnCurrent() {
        GridControl& g = Grid();
        records::SetGridCell(g, 5, 1);
        EventLog log(g);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CellCentre(g, 0, 4));
        // Only the column follows a header press: from 5,1 the current cell becomes 5,4, not 0,4.
        QCOMPARE(log.events, QStringList({"MouseDown 1 5,4", "Click 5,4"}));
        QVERIFY(log.lastY < g.RowPos(g.TopRow()));
        // The corner cell leaves the current cell alone; a right press only reports itself.
        log.events.clear();
        // The corner press still raises MouseDown and Click, both with the unchanged cell 5,4. The
        // right press on 2,2 adds MouseDown with button 2 but no Click and no move.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CellCentre(g, 0, 0));
        QTest::mousePress(g.viewport(), Qt::RightButton, {}, CellCentre(g, 2, 2));
        QCOMPARE(log.events, QStringList({"MouseDown 1 5,4", "Click 5,4", "MouseDown 2 5,4"}));
    }

    void doubleClickRaisesMouseDownClickThenDblClick() {
        GridControl& g = Grid();
        g.setFocus();
        EventLog log(g);
        // A Click handler that moves the current cell does not change the cell DblClick sees.
        connect(&g, &GridControl::Click, &g, [&g] { records::SetGridCell(g, 1, 1); });
        const QPoint at = CellCentre(g, 6, 3);
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
        // One MouseDown and one Click are expected for the whole sequence: the second half of the
        // double click adds just DblClick.
        const QStringList want = {"MouseDown 1 6,3", "Click 6,3", "DblClick 6,3"};
        QCOMPARE(log.events, want);
    }

    void pressBesideTheCellsRaisesNoClick() {
        // Three columns and four rows leave blank space right of and below the cells.
        GridControl& g = Grid(4, 3);
        g.setFocus();
        records::SetGridCell(g, 2, 2);
        EventLog log(g);
        const QPoint right(g.viewport()->width() - 20, CellCentre(g, 1, 1).y());
        const QPoint below(CellCentre(g, 1, 1).x(), g.viewport()->height() - 20);
        // These checks confirm that the points really miss the cells. ColAt and RowAt take pixels
        // from the grid's corner, so the viewport offset that CellCentre removed is added back.
        QVERIFY(g.ColAt(right.x() + g.viewport()->x()) < 0);
        QVERIFY(g.RowAt(below.y() + g.viewport()->y()) < 0);
        for (const QPoint& at : {right, below}) {
            QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
        }
        // Each point gives one MouseDown, from its first press. The releases and the double click
        // add nothing, and the current cell stays at 2,2.
        QCOMPARE(log.events, QStringList({"MouseDown 1 2,2", "MouseDown 1 2,2"}));
        QCOMPARE(g.Row(), std::int16_t(2));
        QCOMPARE(g.Col(), std::int16_t(2));
    }

    void keysRaiseKeyDownThenKeyPressAndMoveUnlessHandled() {
        GridControl& g = Grid();
        g.setFocus();
        records::SetGridCell(g, 2, 2);
        EventLog log(g);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.Row(), std::int16_t(3));
        // QTest sends the modifier as a key press of its own first, hence "KeyDown 16 1" ahead of
        // "KeyDown 39 1" in the list.
        QTest::keyClick(&g, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(g.Col(), std::int16_t(3));
        QTest::keyClick(&g, Qt::Key_Return);
        QTest::keyClick(&g, Qt::Key_A);
        // Arrows raise KeyDown without KeyPress, while Enter and letters raise both. KeyDown
        // carries the key's code and KeyPress the character: an unshifted A gives 65, then 97.
        const QStringList want = {"KeyDown 40 0", "KeyDown 16 1", "KeyDown 39 1", "KeyDown 13 0",
                                  "KeyPress 13",  "KeyDown 65 0", "KeyPress 97"};
        QCOMPARE(log.events, want);
        QCOMPARE(g.Row(), std::int16_t(3)); // Enter and letters do not move the grid by themselves

        // A handler that takes the key sets its code to 0: the grid does not act on it.
        auto taken = connect(&g, &GridControl::KeyDown, &g, [](std::int16_t& code, std::int16_t) {
            if (code == 40 || code == 37)
                code = 0;
        });
        QTest::keyClick(&g, Qt::Key_Down);
        QTest::keyClick(&g, Qt::Key_Left);
        QCOMPARE(g.Row(), std::int16_t(3));
        QCOMPARE(g.Col(), std::int16_t(3));
        // Without this, code 37 would still be zeroed and the Left press below would prove nothing
        // about the column limit.
        disconnect(taken);

        // The arrows never leave the data cells.
        records::SetGridCell(g, 1, 1);
        QTest::keyClick(&g, Qt::Key_Up);
        QTest::keyClick(&g, Qt::Key_Left);
        QCOMPARE(g.Row(), std::int16_t(1));
        QCOMPARE(g.Col(), std::int16_t(1));
        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End goes to the last row and column, 30 - 1 and 8 - 1.
        QCOMPARE(g.Row(), std::int16_t(29));
        QCOMPARE(g.Col(), std::int16_t(7));
    }

    void theCurrentCellStaysInViewWhenKeysMoveIt() {
        GridControl& g = Grid();
        g.setFocus();
        // A window's own key handler moves the cell and takes the key; the grid still scrolls to it.
        connect(&g, &GridControl::KeyDown, &g, [&g](std::int16_t& code, std::int16_t) {
            if (code == 13) {
                records::GridKeyMove(g, code);
                code = 0;
            }
        });
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(&g, Qt::Key_Return);
        // Row 26 is 25 steps of one row down from row 1. That is further than the grid can show
        // unscrolled, so the top row must have moved.
        QCOMPARE(g.Row(), std::int16_t(26));
        QVERIFY(g.TopRow() > 1);
        QVERIFY(g.RowPos(26) >= g.RowPos(g.TopRow()));
        // QRect's bottom() is the last pixel inside the rectangle, so one more pixel, 15 twips,
        // gives the viewport's lower edge. The same holds for right() below.
        QVERIFY(g.RowPos(26) + g.RowHeight(26) <= g.viewport()->geometry().bottom() * 15 + 15);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&g, Qt::Key_Right);
        QCOMPARE(g.Col(), std::int16_t(7));
        QVERIFY(g.ColPos(7) + g.ColWidth(7) <= (g.viewport()->geometry().right() + 1) * 15);
        QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(g.TopRow(), std::int16_t(1));
        QCOMPARE(g.RowPos(1), g.RowPos(0) + g.RowHeight(0));
    }

    // A row made the top one stands just under the header; near the end the grid scrolls as far as it can,
    // with the last row in view; the header row and rows the grid lacks move nothing.
    void setTopRowPutsTheRowUnderTheHeader() {
        GridControl& g = Grid();
        const int last = 29;
        // The scroll bar counts rows, and value 0 puts row 1 on top, so its maximum plus 1 is the
        // furthest row that can stand under the header.
        const int deepest = 1 + g.verticalScrollBar()->maximum();
        // Guards the table: row 5 must be reachable as a top row, and the last row must not be, or
        // the clamped case would test nothing.
        QVERIFY(deepest > 5 && deepest < last);
        const struct {
            int row;
            int top;
        } cases[] = {{5, 5}, {1, 1}, {deepest, deepest}, {last, deepest}, {7, 7}, {0, 7}, {last + 1, 7}, {-1, 7}};
        // The cases run in order on one grid. The last three rely on {7, 7} having left row 7 on
        // top, which shows that the refused rows 0, 30 and -1 change nothing.
        for (const auto& c : cases) {
            g.SetTopRow(c.row);
            QCOMPARE(g.TopRow(), std::int16_t(c.top));
            QCOMPARE(g.RowPos(g.TopRow()), g.RowPos(0) + g.RowHeight(0));
        }
        g.SetTopRow(last);
        QVERIFY(g.RowPos(last) + g.RowHeight(last) <= (g.viewport()->geometry().bottom() + 1) * 15);
    }

    void rowAndColumnPositionsMatchWhatIsDrawn() {
        GridControl& g = Grid();
        const QColor plain = g.palette().color(QPalette::Base);
        for (int scroll : {0, 5}) {
            g.verticalScrollBar()->setValue(scroll);
            g.horizontalScrollBar()->setValue(scroll ? 1 : 0);
            QCOMPARE(g.TopRow(), std::int16_t(1 + scroll));
            QCOMPARE(g.RowPos(g.TopRow()), g.RowPos(0) + g.RowHeight(0));
            // With the horizontal bar at 1, column 1 is scrolled away and column 2 stands next to
            // the fixed column 0.
            const int firstCol = scroll ? 2 : 1;
            QCOMPARE(g.ColPos(static_cast<std::int16_t>(firstCol)), g.ColPos(0) + g.ColWidth(0));
            for (auto [row, col] :
                 {std::pair{g.TopRow() + 0, firstCol}, {g.TopRow() + 3, 3}, {g.TopRow() + 6, 4}}) {
                const auto r = static_cast<std::int16_t>(row);
                const auto c = static_cast<std::int16_t>(col);
                // A press where the positions say the cell is makes that cell current.
                QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CellCentre(g, r, c));
                QCOMPARE(g.Row(), r);
                QCOMPARE(g.Col(), c);
                // The selected cell is painted highlighted from its left and top edges on, and the cells
                // beside it are not.
                records::SetGridCell(g, 0, 0);
                const QImage shot = g.grab().toImage();
                // grab() captures the whole grid, so its own positions serve directly as image
                // pixels, without the viewport offset. The cells hold no text here, so the sampled
                // points show plain background.
                const int x = g.ColPos(c) / 15, y = g.RowPos(r) / 15;
                const int w = g.ColWidth(c) / 15, h = g.RowHeight(r) / 15;
                const QColor inside = shot.pixelColor(x + w / 2, y + h / 2);
                QVERIFY2(inside != plain, qPrintable(QString("cell %1,%2").arg(row).arg(col)));
                QCOMPARE(shot.pixelColor(x + 3, y + 3), inside);
                QCOMPARE(shot.pixelColor(x + w - 3, y + h - 3), inside);
                QCOMPARE(shot.pixelColor(x + w + 3, y + h / 2), plain);
                QCOMPARE(shot.pixelColor(x + w / 2, y + h + 3), plain);
                // Left of the first scrollable column lies header column 0, which has its own
                // colour, so the sample is compared with another point of that column in the same
                // row.
                QCOMPARE(shot.pixelColor(x - 3, y + h / 2),
                         c > firstCol ? plain : shot.pixelColor(2, y + h / 2));
            }
        }
    }

    // The cell editor over an empty date cell holds today's date selected: the first character typed
    // replaces it, and without one (Enter) the date is taken as it stands.
    void theCellEditorOfAnEmptyDateCell_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("dateMode");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("editor");
        // The format must match what the editor offers: day, month and a four-digit year with
        // slashes.
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        QTest::newRow("empty date cell, a digit") << 1 << "" << 1 << int('1') << "1";
        // Code 13 is Enter, the same value the key tests expect. It is not a character to insert,
        // so the offered date remains.
        QTest::newRow("empty date cell, Enter") << 1 << "" << 1 << 13 << today;
        QTest::newRow("date cell with a date") << 1 << "01/07/2004" << 1 << int('2') << "2";
        QTest::newRow("age column") << 1 << "" << 0 << int('3') << "3";
        QTest::newRow("height column in date mode") << 2 << "" << 1 << int('4') << "4";
    }

    void theCellEditorOfAnEmptyDateCell() {
        QFETCH(int, col);
        QFETCH(QString, cell);
        QFETCH(int, dateMode);
        QFETCH(int, typed);
        QFETCH(QString, editor);
        GridControl& g = Grid();
        auto* box = new platform::TextBoxControl(m_window.get());
        // Hidden first, so that the visibility check below proves that OpenCellEditor shows the
        // box.
        box->hide();
        records::SetGridCell(g, 2, static_cast<std::int16_t>(col));
        g.SetText(cell.toStdString());
        // OpenCellEditor fills these with the cell being edited. Row 2 and columns 1 or 2 all
        // differ from the initial 0, so a value left unset would fail.
        std::int16_t editRow = 0, editCol = 0;
        records::OpenCellEditor(g, *box, editRow, editCol, typed, static_cast<std::int16_t>(dateMode));
        QCOMPARE(editRow, std::int16_t(2));
        QCOMPARE(editCol, static_cast<std::int16_t>(col));
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), editor);
        if (typed == 13) {
            // The whole date has to be selected, so that typing would replace it. Committing then
            // writes it to the cell, which is read back through the grid.
            QCOMPARE(box->selectedText(), editor);
            records::CommitCellEditor(g, *box, editRow, editCol);
            QCOMPARE(QString::fromStdString(g.Text()), editor);
        }
    }

    void geometryAndFontAreInTwipsAndPoints() {
        GridControl& g = Grid();
        g.Move(150, 300, 6000, 3000);
        // At 15 twips to a pixel, 150, 300, 6000 and 3000 become 10, 20, 400 and 200. Multiples of
        // 15 let Left and Width return the same twips without rounding.
        QCOMPARE(g.geometry(), QRect(10, 20, 400, 200));
        QCOMPARE(g.Left(), 150);
        QCOMPARE(g.Width(), 6000);
        g.SetColWidth(3, 1200);
        QCOMPARE(g.ColWidth(3), 1200);
        QCOMPARE(g.ColPos(4) - g.ColPos(3), 1200);
        // Measured before the font changes, because the exact height depends on the platform's
        // font. Only growth is checked.
        const int before = g.RowHeight(1);
        g.SetFontSize(16.0f);
        QCOMPARE(g.FontSize(), 16.0f);
        QVERIFY(g.RowHeight(1) > before);
        g.SetVisible(false);
        QVERIFY(!g.Visible());
    }
};

// Generates main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(GridControlTest)
#include "grid_control_qtest.moc"
