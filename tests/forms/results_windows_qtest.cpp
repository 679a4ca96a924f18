// The results windows frmHb, frmWb and frmWh, opened as a Run opens them, driven with the mouse.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "norm_forms_helper.h"
#include "norms/forms/frm_graph.h"
#include "norms/forms/frm_range.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/norm_windows.h"
#include "norms/reset_workspace.h"
#include "norms/result_table.h"

using namespace norm_forms_test;

namespace {

// Drives the results windows with mouse events and compares three things: the texts in the grid,
// the table behind it in the workspace, and the calls made to the chart hooks. A test builds its
// own fixture, opens a window, then adds rows through norms::AddResultRow or AddResultRowWh, which
// take the window's grid and so need it open first. Tests that count chart calls put recording
// lambdas into ws.ResultCharts before the click that should reach them. Expected states are worked
// out on copies taken before the click, so grid and table are checked separately against the same
// change.
struct Fixture {
    QMdiArea area;
    norms::Workspace ws;
    CursorDialogs dialogs;
    // Built from the address of area and from ws and dialogs, so it must be declared after them.
    // Members are destroyed in reverse order, which means windows goes first, while the things it
    // was given still exist.
    norms::forms::NormWindows windows{&area, ws, dialogs};
    Fixture() {
        // A child widget counts as visible only when its ancestors are shown, so the area is shown
        // before a results window opens in it.
        area.resize(1200, 900);
        area.show();
    }
    // The window as loaded; `enlarged` as a user makes it to see more than its first rows.
    frmResults& Open(norms::WindowId w, bool enlarged = true) {
        // Results(w) is dereferenced without a check, so ShowResults has to run first. The
        // reference returned is good only while the window lives; after a close, open the window
        // again and take the new one.
        windows.ShowResults(w);
        frmResults& f = *windows.Results(w);
        if (enlarged)
            f.parentWidget()->resize(700, 360);
        return f;
    }
    // Rows as a Run writes them: one height request of three occasions per final age.
    void AddRows(frmResults& f, const std::vector<float>& finalAges) {
        // A final age of 7 gives occasions at 5, 6 and 7.
        for (float age : finalAges)
            AddRow(f, {age - 2, age - 1, age});
    }
    // One row of a height request on occasions at the ages, the final one last.
    void AddRow(frmResults& f, const std::array<float, 3>& ages) {
        engine::NormRequest r;
        for (int s = 0; s < 3; ++s) {
            // The label is a space and the age cut to a whole number, so 7 becomes " 7" and 10.5
            // becomes " 10". Column 0 of the grid shows the label of the final occasion.
            r.NormSelection[s][engine::SelAge] = ages[static_cast<std::size_t>(s)];
            r.NormSelectionLabels[s] = std::string(1, ' ').append(
                std::to_string(static_cast<int>(ages[static_cast<std::size_t>(s)])));
        }
        r.NormSelectionCount = 3;
        engine::NormResult res;
        // Elements 1 and 3 appear in columns 5 and 9 as 0.25 and 1.00; the tests compare against
        // these texts, so changing the numbers here breaks them.
        res.NormZ = {0, 0.25f, -0.5f, 1.0f};
        auto& t = f.Table();
        // The count is raised before the call because the row number passed is one-based: the
        // fourth row goes to grid row 4 but to index 3 of ResultValues. The table is held by
        // reference, so this changes the workspace's own count.
        ++t.ResultRowCount;
        norms::AddResultRow(t.ResultRowCount, r, t.ResultLabels, t.ResultValues, f.Grid(), res);
    }
    // Rows that differ in every column, as the row writer of the window's kind writes them.
    void AddFullRows(frmResults& f, int n) {
        // Keys 1 to n in rising order produce a table already sorted by final age.
        std::vector<int> keys;
        for (int k = 1; k <= n; ++k)
            keys.push_back(k);
        AddFullRows(f, keys);
    }
    // One row per key k, its final age rising with k.
    void AddFullRows(frmResults& f, const std::vector<int>& keys) {
        auto& t = f.Table();
        // Table() returns a reference to the workspace's table, so comparing addresses tells which
        // kind of window this is and which row writer fits it.
        const bool wh = &t == &ws.WhResults;
        for (int k : keys) {
            engine::NormRequest r;
            // Key 1 gives 3.03 and key 100 gives 6.00. The step of 0.03 is wide enough to show in
            // a text of two decimals, so no two neighbouring rows look alike.
            const float age = 3.0f + 0.03f * static_cast<float>(k);
            for (int s = 0; s < 4; ++s) {
                auto& slot = r.NormSelection[static_cast<std::size_t>(s)];
                // Ages run upwards half a year apart and end at the final one: for key 100 they
                // are 4.5, 5.0, 5.5 and 6.0.
                slot[engine::SelAge] = age - 0.5f * static_cast<float>(3 - s);
                slot[engine::SelZHeight] = 0.1f;
                slot[engine::SelZWeight] = 0.2f;
                r.NormSelectionLabels[static_cast<std::size_t>(s)] = records::OccasionLabel(k);
            }
            r.NormSelectionCount = 4;
            engine::NormResult res;
            // Neighbouring rows differ in every text, percentiles included.
            const float z = 0.01f * static_cast<float>(k % 150) - 0.7f;
            // Key 1 has z = -0.69 and so scores of -0.69, 0.39 and -0.29. The remainder restarts z
            // at -0.7 for key 150, right after 0.79 for key 149, so neighbours still differ there.
            res.NormZ = {0, z, -z - 0.3f, z + 0.4f};
            ++t.ResultRowCount;
            if (wh)
                norms::AddResultRowWh(t.ResultRowCount, r, engine::NormKindWeightOnHeight, t.ResultLabels,
                                      t.ResultValues, f.Grid(), res);
            else
                norms::AddResultRow(t.ResultRowCount, r, t.ResultLabels, t.ResultValues, f.Grid(), res);
        }
    }
};

// The texts of grid rows 1 to `rows`, columns 0 to 10.
std::vector<std::vector<std::string>> RowTexts(platform::Grid& grid, int rows) {
    // Grid row r ends up at index r - 1, the same index the row has in the result table; the
    // header row is left out.
    std::vector<std::vector<std::string>> t;
    for (int r = 1; r <= rows; ++r) {
        t.emplace_back();
        for (int col = 0; col <= 10; ++col)
            t.back().push_back(Cell(grid, r, col));
    }
    return t;
}

} // namespace

// QtTest runs each private slot as a test of its own. Since each builds its own Fixture, no rows,
// marks or hooks carry over from one to the next.
class ResultsWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Widths and heights in the cases are in units of 15 to the pixel, so 8880 by 2264 becomes 592
    // by 151 pixels. The top is a share of the screen height instead: 0.5 on a screen 1080 pixels
    // high is 540.
    void loadPlacesTheWindowAndLaysOutItsStrips() {
        struct Case {
            norms::WindowId window;
            QString caption;
            double top;
            int width, height;
            QStringList groups;
        };
        const QList<Case> cases = {
            {norms::HeightResultsWindow,
             "Results for Height ",
             0.5,
             8880,
             2264,
             {"Final Occasion", "Earlier Occasions", "Conditional", "Velocity", "Acceleration"}},
            {norms::WeightResultsWindow,
             "Results for Weight ",
             0.52,
             8880,
             2308,
             {"Final Occasion", "Earlier Occasions", "Conditional", "Velocity", "Acceleration"}},
            {norms::WhResultsWindow,
             "Results for weight conditional on Height and/or Weight",
             0.54,
             8964,
             2308,
             {"Final Occasion", "Earlier occasions of Wt", "Occasions of Ht", "Conditional"}},
        };
        for (const Case& c : cases) {
            Fixture fx;
            // Opened without enlarging, since the resize to 700 by 360 would overwrite the size
            // being checked.
            frmResults& f = fx.Open(c.window, false);
            auto* child = qobject_cast<QMdiSubWindow*>(f.parentWidget());
            QVERIFY(child);
            QCOMPARE(child->windowTitle(), c.caption);
            const int screen = QGuiApplication::primaryScreen()->geometry().height();
            // At the design's place and height; as wide as the design or wider, to show every column whole.
            QCOMPARE(child->geometry().topLeft(), QPoint(0, qRound(c.top * screen)));
            QCOMPARE(child->height(), qRound(c.height / 15.0));
            QVERIFY(child->width() >= qRound(c.width / 15.0));
            // Column widths use the same 15 units to the pixel, hence the division before
            // comparing the sum with the viewport's width in pixels.
            int columns = 0;
            for (int col = 0; col <= 10; ++col)
                columns += f.Grid().ColWidth(static_cast<std::int16_t>(col));
            QVERIFY(columns / 15 <= f.Grid().viewport()->width());
            QCOMPARE(fx.ws.Windows.Open(c.window), std::int16_t{1});
            // One header row plus 500 rows for results.
            QCOMPARE(f.Grid().Rows(), std::int16_t{501});
            QCOMPARE(f.Grid().Cols(), std::int16_t{11});
            // The workspace must hold this very grid, not just an equal one, so the pointers are
            // compared.
            QCOMPARE(fx.ws.ResultGrids.Of(c.window), static_cast<platform::Grid*>(&f.Grid()));
            QStringList groups;
            // The window for weight on height expects four captions, so one of the five lookups
            // has to come back null there and is skipped.
            for (int i = 0; i < 5; ++i)
                if (QLabel* l = f.GroupLabel(i)) {
                    groups << l->text();
                    // Each caption fits its label.
                    QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                             qPrintable(l->text()));
                }
            QCOMPARE(groups, c.groups);
            // The comparison is strict, so a caption exactly as wide as its button fails: the text
            // needs some room around it.
            for (QPushButton* b : {f.cmdDelete(), f.cmdClear(), f.cmdSort(), f.cmdGraph()})
                QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
            // The grid fills the window below the strips.
            QCOMPARE(f.Grid().geometry().bottom(), f.height() - 1);
            QCOMPARE(f.Grid().width(), f.width());
        }
    }

    void headersAndGroupColours() {
        Fixture fx;
        frmResults& hb = fx.Open(norms::HeightResultsWindow);
        QCOMPARE(Cell(hb.Grid(), 0, 0), std::string(" Occ."));
        QCOMPARE(Cell(hb.Grid(), 0, 5), std::string("   Z"));
        QCOMPARE(Cell(hb.Grid(), 0, 10), std::string("   P"));
        QVERIFY(hb.GroupLabel(0)->styleSheet().contains("rgb(0, 0, 192)"));
        QVERIFY(hb.GroupLabel(2)->styleSheet().contains("rgb(192, 64, 0)"));
        // The columns differ by window: the first Z of the height window is column 5, while in
        // this one column 8 is an age and Z is in column 9. Tests that run over several windows
        // choose the column to mark accordingly.
        frmResults& wh = fx.Open(norms::WhResultsWindow);
        QCOMPARE(Cell(wh.Grid(), 0, 8), std::string(" age"));
        QCOMPARE(Cell(wh.Grid(), 0, 9), std::string("   Z"));
    }

    void headerDoubleClickMarksTheColumnAndNewRowsArriveMarked() {
        Fixture fx;
        frmResults& f = fx.Open(norms::HeightResultsWindow);
        fx.AddRows(f, {5, 6, 7});
        std::vector<std::pair<norms::WindowId, int>> refreshed;
        // This hook is called for a change of marks and gets a chart index as well; deleting a row
        // goes through RefreshNormCharts, which gets only the window.
        fx.ws.ResultCharts.RefreshNormChart = [&](norms::WindowId w, std::int16_t k) {
            refreshed.push_back({w, k});
        };
        DoubleClickCell(f.Grid(), 0, 5);
        QCOMPARE(Cell(f.Grid(), 0, 5), std::string("   Z*"));
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(Cell(f.Grid(), r, 5), std::string("0.25*"));
        // One call covers the whole column, not one for each of the three rows marked.
        QCOMPARE(refreshed.size(), std::size_t{1});
        QCOMPARE(refreshed[0].second, 0);
        // A marked cell double-clicked loses its mark and the header's.
        DoubleClickCell(f.Grid(), 2, 5);
        QCOMPARE(Cell(f.Grid(), 2, 5), std::string("0.25"));
        QCOMPARE(Cell(f.Grid(), 0, 5), std::string("   Z"));
        // Only the cell clicked and the header lose their marks; the other rows keep theirs.
        QCOMPARE(Cell(f.Grid(), 1, 5), std::string("0.25*"));
        // A percentile column, an age and a row below the rows in use change nothing.
        DoubleClickCell(f.Grid(), 1, 6);
        DoubleClickCell(f.Grid(), 1, 2);
        DoubleClickCell(f.Grid(), 4, 7);
        // 59.87 is the percentage of a normal distribution below z = 0.25, shown without a mark.
        QCOMPARE(Cell(f.Grid(), 1, 6), std::string("59.87"));
        QCOMPARE(Cell(f.Grid(), 4, 7), std::string());
        // One call came from marking the header and one from unmarking row 2; the three clicks
        // after that added none.
        QCOMPARE(refreshed.size(), std::size_t{2});
        // With the Za header marked, the next row's Za arrives marked; the table keeps the bare number.
        DoubleClickCell(f.Grid(), 0, 9);
        fx.AddRows(f, {8});
        QCOMPARE(Cell(f.Grid(), 4, 9), std::string("1.00*"));
        // The asterisk exists only in the grid's text, so the value at index 3, for grid row 4,
        // compares equal to plain 1.0.
        QCOMPARE(f.Table().ResultValues[3][norms::ResZa], 1.0f);
    }

    void deleteRowSortAndDeleteAll() {
        Fixture fx;
        frmResults& f = fx.Open(norms::WeightResultsWindow);
        // Out of order on purpose: deleting the middle row leaves 9 and 7, which the sort then
        // still has to swap.
        fx.AddRows(f, {9, 5, 7});
        int refreshes = 0;
        fx.ws.ResultCharts.RefreshNormCharts = [&](norms::WindowId w) {
            // A failing QCOMPARE returns from the lambda only: the test is recorded as failed but
            // runs on, with refreshes not raised.
            QCOMPARE(w, norms::WeightResultsWindow);
            ++refreshes;
        };
        DoubleClickCell(f.Grid(), 3, 5); // the row of final age 7
        // The click makes row 2, final age 5, the current row, and Delete Row acts on the current
        // row.
        ClickCell(f.Grid(), 2, 1);
        QTest::mouseClick(f.cmdDelete(), Qt::LeftButton);
        QCOMPARE(f.Table().ResultRowCount, std::int16_t{2});
        QCOMPARE(Cell(f.Grid(), 2, 1), std::string("7.00"));
        // The row of age 7 moved up from row 3 and brought its mark along.
        QCOMPARE(Cell(f.Grid(), 2, 5), std::string("0.25*"));
        QCOMPARE(refreshes, 1);
        QTest::mouseClick(f.cmdSort(), Qt::LeftButton);
        QCOMPARE(Cell(f.Grid(), 1, 1), std::string("7.00"));
        QCOMPARE(Cell(f.Grid(), 1, 0), std::string(" 7"));
        QCOMPARE(Cell(f.Grid(), 1, 5), std::string("0.25*"));
        QCOMPARE(Cell(f.Grid(), 2, 0), std::string(" 9"));
        QCOMPARE(refreshes, 1); // sorting redraws no chart
        std::vector<norms::WindowId> closed;
        fx.ws.ResultCharts.CloseResultCharts = [&](norms::WindowId w) { closed.push_back(w); };
        QTest::mouseClick(f.cmdClear(), Qt::LeftButton);
        QCOMPARE(f.Table().ResultRowCount, std::int16_t{0});
        QCOMPARE(Cell(f.Grid(), 1, 1), std::string());
        // Comparing the whole vector checks the number of calls too: exactly one, for this window.
        QCOMPARE(closed, std::vector<norms::WindowId>{norms::WeightResultsWindow});
        // Clearing empties the table but leaves the window open.
        QCOMPARE(fx.ws.Windows.Open(norms::WeightResultsWindow), std::int16_t{1});
    }

    // Delete Row on each place of the table, the last row and the grid's last row included: the rows below
    // move up whole, every column to the last one, and the row that was last in use is left empty.
    void deleteRowRemovesTheRowItIsOnAndEmptiesTheLastRowInUse() {
        struct Case {
            norms::WindowId window;
            int rows, deleted; // the grid row current at Delete Row
        };
        const std::vector<Case> cases = {
            {norms::HeightResultsWindow, 3, 3},
            {norms::WeightResultsWindow, 3, 3},
            {norms::WhResultsWindow, 3, 3},
            {norms::HeightResultsWindow, 1, 1},
            {norms::HeightResultsWindow, 3, 1},
            {norms::WhResultsWindow, 3, 2},
            {norms::WeightResultsWindow, 3, 4}, // below the last row in use: nothing
            {norms::HeightResultsWindow, norms::ResultCapacity, norms::ResultCapacity},
            {norms::WhResultsWindow, norms::ResultCapacity, norms::ResultCapacity - 1},
        };
        for (const Case& c : cases) {
            // Names the case in the failure message, as the loop would otherwise not tell which
            // one failed.
            const QByteArray what = QByteArray::number(c.window) + " row " + QByteArray::number(c.deleted) +
                                    " of " + QByteArray::number(c.rows);
            Fixture fx;
            frmResults& f = fx.Open(c.window);
            fx.AddFullRows(f, c.rows);
            int refreshes = 0;
            // Marking a cell by double-click goes through RefreshNormChart instead, so the mark
            // made below does not add to this count.
            fx.ws.ResultCharts.RefreshNormCharts = [&](norms::WindowId) { ++refreshes; };
            // The last row's score marked: the mark goes with the row's other texts.
            const int z = c.window == norms::WhResultsWindow ? 9 : 5;
            // A mouse event reaches a cell only if it is in view. Tables of one or three rows give
            // 0 here, while a full one is scrolled down to near its end.
            f.Grid().verticalScrollBar()->setValue(std::max(0, c.rows - 4));
            DoubleClickCell(f.Grid(), c.rows, z);
            QCOMPARE(Cell(f.Grid(), c.rows, z).back(), '*');
            // Reads one row past the last in use, to see that nothing spills below and that the
            // emptied row is empty. The limit of 500 keeps a full table from reading beyond the
            // grid.
            const auto texts = [&] {
                std::vector<std::vector<std::string>> t;
                for (int r = 1; r <= std::min(c.rows + 1, 500); ++r) {
                    t.emplace_back();
                    for (int col = 0; col <= 10; ++col)
                        t.back().push_back(Cell(f.Grid(), r, col));
                }
                return t;
            };
            const auto before = texts();
            // A copy, not a reference: the live table changes with the click, and the expected
            // state is worked out from this one.
            const norms::ResultTable table = f.Table();
            // The row to delete may be far from the one just marked, so the grid is scrolled again
            // before the click.
            f.Grid().verticalScrollBar()->setValue(std::max(0, c.deleted - 4));
            ClickCell(f.Grid(), c.deleted, 3);
            QCOMPARE(f.Grid().Row(), std::int16_t(c.deleted));
            QTest::mouseClick(f.cmdDelete(), Qt::LeftButton);

            // With row 4 current and three rows in use this is false, and the copies stay as they
            // were: texts, table and count must then be unchanged and no chart refreshed.
            const bool deletes = c.deleted <= c.rows;
            // These copies go to ExpectRowDeleted with a zero-based row, hence deleted - 1, and
            // are then compared with what the window really holds.
            auto shown = before;
            auto labels = table.ResultLabels;
            auto values = table.ResultValues;
            if (deletes)
                ExpectRowDeleted(shown, labels, values, c.deleted - 1, c.rows, 11);
            QVERIFY2(texts() == shown, what);
            QVERIFY2(f.Table().ResultLabels == labels, what);
            QVERIFY2(f.Table().ResultValues == values, what);
            QCOMPARE(int(f.Table().ResultRowCount), deletes ? c.rows - 1 : c.rows);
            QCOMPARE(refreshes, deletes ? 1 : 0);
            // The current cell stays where it was.
            QCOMPARE(f.Grid().Row(), std::int16_t(c.deleted));
            QCOMPARE(f.Grid().Col(), std::int16_t{3});
        }
    }

    // Sort Occ moves whole rows, every column to the last one with the label and the marks, the last row in
    // use included; fewer than two rows, or rows in order, stay as they are.
    void sortOccMovesWholeRowsByFinalAge() {
        struct Case {
            norms::WindowId window;
            std::vector<int> keys; // the rows' final ages rise with their keys
        };
        // The cases cover a last row that has to move up, a first row that moves down, a table
        // already in order and a single row.
        const std::vector<Case> cases = {
            {norms::HeightResultsWindow, {3, 1, 2}}, {norms::WeightResultsWindow, {2, 3, 1}},
            {norms::WhResultsWindow, {2, 3, 1}},     {norms::HeightResultsWindow, {2, 1}},
            {norms::HeightResultsWindow, {1, 2, 3}}, {norms::WeightResultsWindow, {1}},
        };
        for (const Case& c : cases) {
            Fixture fx;
            frmResults& f = fx.Open(c.window);
            fx.AddFullRows(f, c.keys);
            const int n = static_cast<int>(c.keys.size());
            int refreshes = 0;
            fx.ws.ResultCharts.RefreshNormCharts = [&](norms::WindowId) { ++refreshes; };
            // Marks a score in the last row in use, so that its mark has to travel with the row.
            DoubleClickCell(f.Grid(), n, c.window == norms::WhResultsWindow ? 9 : 7);
            const auto before = RowTexts(f.Grid(), n + 1);
            const norms::ResultTable table = f.Table();
            // Row 2 is below the rows in use when there is only one. The sort must leave the
            // current cell at this place, not follow the row that was there.
            ClickCell(f.Grid(), 2, 4);
            QTest::mouseClick(f.cmdSort(), Qt::LeftButton);
            // Row k - 1 of the sorted table is the row of key k.
            auto shown = before;
            auto labels = table.ResultLabels;
            auto values = table.ResultValues;
            // Keys 3, 1, 2 send the first row to index 2, the second to index 0 and the third to
            // index 1. Reading from before and table, not from the copies being filled, keeps one
            // move from overwriting the source of another.
            for (int i = 0; i < n; ++i) {
                const auto to = static_cast<std::size_t>(c.keys[static_cast<std::size_t>(i)] - 1);
                shown[to] = before[static_cast<std::size_t>(i)];
                labels[to] = table.ResultLabels[static_cast<std::size_t>(i)];
                values[to] = table.ResultValues[static_cast<std::size_t>(i)];
            }
            // The extra row compared is the empty one below the table, which must stay at the
            // bottom.
            QCOMPARE(RowTexts(f.Grid(), n + 1), shown);
            QVERIFY(f.Table().ResultLabels == labels);
            QVERIFY(f.Table().ResultValues == values);
            QCOMPARE(int(f.Table().ResultRowCount), n);
            QCOMPARE(f.Grid().Row(), std::int16_t{2});
            QCOMPARE(f.Grid().Col(), std::int16_t{4});
            QCOMPARE(refreshes, 0);
        }
    }

    // Delete all on a full table, and closing the window, empty every row to the grid's last one.
    void deleteAllAndCloseEmptyAFullTable() {
        for (const bool close : {false, true}) {
            Fixture fx;
            frmResults& f = fx.Open(norms::WhResultsWindow);
            fx.AddFullRows(f, norms::ResultCapacity);
            DoubleClickCell(f.Grid(), 0, 9);
            // A QPointer turns null when the window is destroyed, which is how the test learns
            // that closing really deleted it.
            QPointer<QMdiSubWindow> child = qobject_cast<QMdiSubWindow*>(f.parentWidget());
            platform::GridControl* grid = &f.Grid();
            if (close) {
                child->close();
                // The window is not deleted at once on close, so this lets events run until it is
                // gone.
                QTRY_VERIFY(child.isNull());
                // f and its grid died with the window, so the grid is taken from a newly opened
                // one.
                grid = &fx.Open(norms::WhResultsWindow).Grid();
            } else {
                QTest::mouseClick(f.cmdClear(), Qt::LeftButton);
            }
            QCOMPARE(
                RowTexts(*grid, norms::ResultCapacity),
                std::vector<std::vector<std::string>>(norms::ResultCapacity, std::vector<std::string>(11)));
            // The table belongs to the workspace and outlives the window, so it can be read in
            // both cases.
            const norms::ResultTable& t = fx.ws.WhResults;
            QCOMPARE(t.ResultRowCount, std::int16_t{0});
            for (std::size_t r = 0; r < norms::ResultCapacity; ++r) {
                // An emptied row holds the missing value in its numbers, not zero, which would
                // pass for a real score.
                QVERIFY(t.ResultLabels[r].empty());
                for (float v : t.ResultValues[r])
                    QCOMPARE(v, engine::MissingValue);
            }
        }
    }

    void graphRefusesOrRoutesToTheCharts() {
        Fixture fx;
        frmResults& hb = fx.Open(norms::HeightResultsWindow);
        fx.AddRows(hb, {5});
        std::vector<std::string> opened;
        // Joins window, chart kind and caption into one text, so a single comparison checks what
        // was asked for and how often.
        fx.ws.ResultCharts.OpenResultChart = [&](norms::WindowId w, std::int16_t kind,
                                                 const std::string& caption) {
            opened.push_back(std::to_string(w) + " " + std::to_string(kind) + " " + caption);
        };
        // The current column decides what Graph does: column 3 brings the request to select a
        // plot, column 6 the refusal for percentiles, and column 7 opens a chart of kind 2.
        ClickCell(hb.Grid(), 1, 3);
        QTest::mouseClick(hb.cmdGraph(), Qt::LeftButton);
        ClickCell(hb.Grid(), 1, 6);
        QTest::mouseClick(hb.cmdGraph(), Qt::LeftButton);
        ClickCell(hb.Grid(), 1, 7);
        QTest::mouseClick(hb.cmdGraph(), Qt::LeftButton);
        QCOMPARE(fx.dialogs.Warnings(),
                 (std::vector<std::string>{"Select plot required please.",
                                           "Graphs are not available for plotting percentile values"}));
        QCOMPARE(opened, std::vector<std::string>{std::to_string(norms::HeightResultsWindow) +
                                                  " 2 Z(velocity) for height"});
        // Without charts in the program the Graph of a Z column does nothing.
        fx.ws.ResultCharts.OpenResultChart = nullptr;
        // The current cell is still in column 7, the one that opened a chart before, so only the
        // empty hook differs. The warnings stay at two.
        QTest::mouseClick(hb.cmdGraph(), Qt::LeftButton);
        QCOMPARE(fx.dialogs.Warnings().size(), std::size_t{2});
    }

    void aPointIsDrawnOnlyWhereItsAgeLiesInTheRange() {
        Fixture fx;
        frmResults& hb = fx.Open(norms::HeightResultsWindow);
        // Occasions at 2, 4 and 10.5: Zc lies at the final age, Zv and Za at the mean age 5.5.
        fx.AddRow(hb, {2.0f, 4.0f, 10.5f});
        // OpenResultChart is not replaced in this test, so Graph opens real chart windows, whose
        // points can be read below.
        std::vector<frmGraph*> charts;
        for (int col : {5, 7, 9}) {
            // The double-click marks the score, then the single click makes its column the one
            // Graph acts on.
            DoubleClickCell(hb.Grid(), 1, col);
            ClickCell(hb.Grid(), 1, col);
            QTest::mouseClick(hb.cmdGraph(), Qt::LeftButton);
            charts.push_back(
                static_cast<frmGraph*>(fx.ws.NormCharts.HeightChartWindows[static_cast<std::size_t>(
                    norms::SelectResultChart(norms::ResultsWindow(norms::HeightResultsWindow), col))]));
            QVERIFY(charts.back());
        }
        QVERIFY(fx.dialogs.Warnings().empty());
        // The ages of the points drawn; one outside its chart's x axis shows as -1.
        const auto pointAges = [&] {
            std::vector<double> x;
            for (frmGraph* c : charts) {
                // Ages are rounded to six decimals so that float arithmetic on the mean, (2 + 4 +
                // 10.5) / 3 = 5.5, cannot upset an exact comparison.
                const platform::GraphControl& g = *c->Graph();
                for (const platform::GraphPoint& p : g.Symbols())
                    x.push_back(p.x >= g.XAxis().min && p.x <= g.XAxis().max ? std::round(p.x * 1e6) / 1e6
                                                                             : -1);
            }
            return x;
        };
        QCOMPARE(pointAges(), (std::vector<double>{10.5, 5.5, 5.5}));
        frmRange range(fx.ws, fx.dialogs);
        range.show();
        // Only the start changes: 10.5 stays in the range while both points at 5.5 drop out. The
        // same chart windows are read again, so OK has to redraw the open charts.
        range.txtStart()->setText(QStringLiteral("10"));
        QTest::mouseClick(range.cmdOK(), Qt::LeftButton);
        QCOMPARE(fx.ws.GraphAgeFrom, 10.0f);
        QCOMPARE(pointAges(), std::vector<double>{10.5});
        frmRange narrow(fx.ws, fx.dialogs);
        narrow.show();
        narrow.txtStart()->setText(QStringLiteral("5"));
        // From 5 to 6 the outcome is reversed: the points at 5.5 return and the one at 10.5 goes,
        // which shows that a point left out earlier is not lost.
        narrow.txtEnd()->setText(QStringLiteral("6"));
        QTest::mouseClick(narrow.cmdOK(), Qt::LeftButton);
        QCOMPARE(pointAges(), (std::vector<double>{5.5, 5.5}));
        QVERIFY(fx.dialogs.Warnings().empty());
    }

    void closingEmptiesTheTableAndTheNextRunStartsEmpty() {
        Fixture fx;
        frmResults& f = fx.Open(norms::HeightResultsWindow);
        fx.AddRows(f, {5, 6});
        DoubleClickCell(f.Grid(), 0, 5);
        std::vector<norms::WindowId> closed;
        fx.ws.ResultCharts.CloseResultCharts = [&](norms::WindowId w) { closed.push_back(w); };
        // Set to something other than zero, so that the check after closing can tell a reset from
        // a value never touched.
        fx.ws.Cascades.HeightChartCascade = 3;
        QPointer<QMdiSubWindow> child = qobject_cast<QMdiSubWindow*>(f.parentWidget());
        child->close();
        QTRY_VERIFY(child.isNull());
        QCOMPARE(fx.ws.Windows.Open(norms::HeightResultsWindow), std::int16_t{0});
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{0});
        QCOMPARE(fx.ws.HeightResults.ResultLabels[0], std::string());
        QCOMPARE(fx.ws.Cascades.HeightChartCascade, std::int16_t{0});
        QCOMPARE(closed, std::vector<norms::WindowId>{norms::HeightResultsWindow});
        // The workspace must drop its pointer to the grid, which has been destroyed with the
        // window.
        QVERIFY(!fx.ws.ResultGrids.Of(norms::HeightResultsWindow));
        frmResults& again = fx.Open(norms::HeightResultsWindow);
        QCOMPARE(Cell(again.Grid(), 1, 0), std::string());
        QCOMPARE(Cell(again.Grid(), 0, 5), std::string("   Z")); // marks die with the window
    }

    void resetWorkspaceUnloadsTheOpenWindows() {
        Fixture fx;
        fx.AddRows(fx.Open(norms::HeightResultsWindow), {5});
        fx.AddRows(fx.Open(norms::WhResultsWindow), {5});
        norms::ResetWorkspace(fx.ws);
        // The subwindows leave the area's list only once events have run, so the test waits for
        // the list to be empty before checking the state.
        QTRY_COMPARE(fx.area.subWindowList().size(), qsizetype{0});
        // The weight window was not opened here; the reset must leave it counted as closed too.
        for (auto w : {norms::HeightResultsWindow, norms::WeightResultsWindow, norms::WhResultsWindow})
            QCOMPARE(fx.ws.Windows.Open(w), std::int16_t{0});
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{0});
    }
};

// Supplies main() with the application object that widgets need and runs the slots. The moc file
// has to be included because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_MAIN(ResultsWindowsTest)
#include "results_windows_qtest.moc"
