// The sequential norm dialogs, opened as the Norms menu opens them, driven with the mouse.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

#include "norm_forms_helper.h"
#include "norms/forms/frm_norm_sequential.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/norm_windows.h"
#include "norms/reset_workspace.h"
#include "norms/result_table.h"
#include "norms/sequential_norms.h"

using namespace norm_forms_test;

namespace {

// Holds what one test needs, in dependency order: windows is built from the area, the workspace
// and the dialogs declared above it, so it is constructed last and destroyed first. The
// constructor shows the area and puts an individual with the given number of occasions into the
// workspace, so a dialog opened afterwards has data to take.
struct Fixture {
    QMdiArea area;
    norms::Workspace ws;
    CursorDialogs dialogs;
    norms::forms::NormWindows windows{&area, ws, dialogs};
    explicit Fixture(int occasions) {
        area.resize(1200, 900);
        area.show();
        ShowIndividual(ws, Series(occasions));
    }
    // Needs the id of a sequential dialog, because the result of the lookup is dereferenced. The
    // reference is good until the next Open, which unloads the norm dialogs first.
    frmNormSequential& Open(norms::WindowId w) {
        windows.UnloadNormDialogs();
        windows.OpenNormDialog(w);
        return *windows.Sequential(w);
    }
};

} // namespace

class NormSequentialTest : public QObject {
    Q_OBJECT
private slots:
    void loadShowsTheWorkingCopy() {
        Fixture fx(3);
        frmNormSequential& d = fx.Open(norms::NormHt2Window);
        auto* child = qobject_cast<QMdiSubWindow*>(d.parentWidget());
        QCOMPARE(child->windowTitle(), QString("Every height on previous two height measurements"));
        QCOMPARE(child->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(child->height(), 280);
        QVERIFY(child->width() >= 376);
        // The grid shows its columns whole, beside the buttons.
        int columns = 0;
        // Column widths come in units of which 15 make a pixel, hence the division before the sum
        // is compared with the viewport's width.
        for (int c = 0; c < d.Grid().Cols(); ++c)
            columns += d.Grid().ColWidth(static_cast<std::int16_t>(c));
        QVERIFY(columns / 15 <= d.Grid().viewport()->width());
        QVERIFY(d.Grid().geometry().right() < d.cmdRun()->x());
        QVERIFY(d.cmdRun()->geometry().right() < d.width());
        QVERIFY(!(child->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(fx.ws.Windows.Open(norms::NormHt2Window), std::int16_t{1});
        QCOMPARE(d.findChild<QLabel*>("lblNote")->text(), QString("You may delete occations not required."));
        QCOMPARE(Cell(d.Grid(), 0, 2), std::string("Height"));
        // Labels carry a leading space, so occasion 3 reads " 3" in column 0.
        QCOMPARE(Cell(d.Grid(), 3, 0), std::string(" 3"));
        QCOMPARE(Cell(d.Grid(), 3, 2), std::string("100.00"));
        QCOMPARE(d.Grid().Row(), std::int16_t{1});
        QCOMPARE(d.Grid().Col(), std::int16_t{1});
        QCOMPARE(d.WorkRowCount(), std::int16_t{3});
        for (QPushButton* b : {d.cmdDelR(), d.cmdRun(), d.cmdExit()})
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
        // Every column shows its widest value unclipped.
        QVERIFY(d.Grid().fontMetrics().horizontalAdvance("100.00") * 15 < d.Grid().ColWidth(2));
        // Opening a second dialog through the fixture closes the first one, so the open mark of
        // the first must be back at 0.
        frmNormSequential& wh = fx.Open(norms::NormWhWindow);
        QCOMPARE(fx.ws.Windows.Open(norms::NormHt2Window), std::int16_t{0});
        QVERIFY(qobject_cast<QMdiSubWindow*>(wh.parentWidget())->width() >= 380);
        QVERIFY(wh.Grid().geometry().right() < wh.cmdRun()->x());
        QCOMPARE(Cell(wh.Grid(), 0, 3), std::string("Weight"));
        QCOMPARE(Cell(wh.Grid(), 1, 3), std::string("12.00"));
    }

    void runFillsTheResultsWindowUnderTheHourglass() {
        Fixture fx(5);
        auto occ = Series(5);
        // Of five occasions the last has no height score. Occasions 2 to 5 each have a
        // predecessor, which would give four rows; the missing score costs the row of occasion 5,
        // so three remain and the last of them is labelled " 4".
        occ[4].zHeight = engine::MissingValue;
        ShowIndividual(fx.ws, occ);
        frmNormSequential& d = fx.Open(norms::NormHt1Window);
        int refreshes = 0;
        // Counts the chart refreshes. One is expected for the whole Run, not one for each of its
        // three rows.
        fx.ws.ResultCharts.RefreshNormCharts = [&](norms::WindowId w) {
            QCOMPARE(w, norms::HeightResultsWindow);
            ++refreshes;
        };
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        frmResults* hb = fx.windows.Results(norms::HeightResultsWindow);
        QVERIFY(hb);
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{3});
        QCOMPARE(Cell(hb->Grid(), 3, 0), std::string(" 4"));
        QCOMPARE(fx.dialogs.Warnings(),
                 std::vector<std::string>{"There may exit missing values. Please try again."});
        QCOMPARE(fx.dialogs.UnderHourglass, std::vector<bool>{true});
        // Qt keeps override cursors on a stack, so a null pointer here shows that Run restored
        // what it had set, also on the path that gave a warning.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(refreshes, 1);
        // A second Run appends below the rows there, in the same window.
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.windows.Results(norms::HeightResultsWindow), hb);
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{6});
        // The dialog and one results window: the second Run did not open another.
        QCOMPARE(fx.area.subWindowList().size(), qsizetype{2});
    }

    void deleteRowLeavesTheOccasionOutOfTheRun() {
        Fixture fx(4);
        frmNormSequential& d = fx.Open(norms::NormWt1Window);
        // Made taller so that row 5, clicked further down, is in view without scrolling.
        d.Grid().resize(d.Grid().width(), 300);
        ClickCell(d.Grid(), 2, 2);
        QTest::mouseClick(d.cmdDelR(), Qt::LeftButton);
        QCOMPARE(d.WorkRowCount(), std::int16_t{3});
        // With occasion 2 gone the rows read " 1", " 3", " 4", and row 4 is blank.
        QCOMPARE(Cell(d.Grid(), 2, 0), std::string(" 3"));
        QCOMPARE(Cell(d.Grid(), 4, 0), std::string());
        QCOMPARE(d.Grid().Row(), std::int16_t{2});
        QCOMPARE(d.Grid().Col(), std::int16_t{2});
        // The data window's table is not touched.
        QCOMPARE(fx.ws.Current.CurrentOccasionCount, std::int16_t{4});
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.ws.WeightResults.ResultRowCount, std::int16_t{2});
        // Three occasions give two results. The first is occasion 3, now normed on occasion 1 as
        // its predecessor, which is why the earlier age is 2.0.
        QCOMPARE(fx.ws.WeightResults.ResultLabels[0], std::string(" 3"));
        QCOMPARE(fx.ws.WeightResults.ResultValues[0][norms::ResEarlierAge1], 2.0f);
        // Deleting below the last occasion changes nothing; deleting down to one row leaves too few.
        ClickCell(d.Grid(), 5, 1);
        QTest::mouseClick(d.cmdDelR(), Qt::LeftButton);
        QCOMPARE(d.WorkRowCount(), std::int16_t{3});
        ClickCell(d.Grid(), 1, 1);
        QTest::mouseClick(d.cmdDelR(), Qt::LeftButton);
        // No new click in the grid is needed: the current cell stays on row 1, where the next
        // occasion has moved up. Three rows become one, and a norm on a previous weight needs two.
        QTest::mouseClick(d.cmdDelR(), Qt::LeftButton);
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.dialogs.Warnings(), std::vector<std::string>{"Not enough data, please try again!"});
    }

    // Delete Row on the last occasion, on the grid's last row and on the first: the rows below move up whole,
    // the row that was last in use is left empty, and Run leaves the deleted occasion out.
    void deleteRowOnEachPlaceOfTheWorkingCopy() {
        struct Case {
            norms::WindowId window;
            int occasions, deleted; // the grid row current at Delete Row
        };
        const std::vector<Case> cases = {
            {norms::NormHt1Window, 4, 4},  {norms::NormWhWindow, 4, 4},  {norms::NormWt2Window, 3, 3},
            {norms::NormWt1Window, 1, 1},  {norms::NormWhWindow, 4, 1},  {norms::NormHt2Window, 50, 50},
            {norms::NormWhWindow, 50, 49}, {norms::NormHt1Window, 3, 4}, // below the last occasion: nothing
        };
        for (const Case& c : cases) {
            const QByteArray what = QByteArray::number(c.window) + " row " + QByteArray::number(c.deleted) +
                                    " of " + QByteArray::number(c.occasions);
            // Ages 0.5, 0.8, 1.1, ...: 50 occasions stay within the ages the norms take.
            std::vector<Occasion> occ = Series(c.occasions);
            // The step is small because of the largest case: the last of 50 occasions is at 0.5 +
            // 0.3 * 49 = 15.2 years.
            for (std::size_t i = 0; i < occ.size(); ++i)
                occ[i].age = 0.5f + 0.3f * static_cast<float>(i);
            Fixture fx(0);
            ShowIndividual(fx.ws, occ);
            frmNormSequential& d = fx.Open(c.window);
            const norms::SequentialNormDef& def = *norms::FindSequentialNorm(c.window);
            // One row more than there are occasions, so that the blank row below them is compared
            // too. With 50 occasions there is no such row, hence the cap.
            const int rows = std::min(c.occasions + 1, 50);
            const auto texts = [&] {
                std::vector<std::vector<std::string>> t;
                for (int r = 1; r <= rows; ++r) {
                    t.emplace_back();
                    for (int col = 0; col <= def.LastCol; ++col)
                        t.back().push_back(Cell(d.Grid(), r, col));
                }
                return t;
            };
            // Copies of the grid texts and the working copy before the deletion. ExpectRowDeleted
            // turns them into the expected state, and the real ones are compared with them
            // afterwards.
            auto shown = texts();
            auto labels = fx.ws.Work.WorkLabels;
            auto values = fx.ws.Work.WorkOccasions;
            // Brings the row into view before the click; row 50 asks for position 47. The scroll
            // bar clamps a value beyond its range, and rows 1 to 3 give 0.
            d.Grid().verticalScrollBar()->setValue(std::max(0, c.deleted - 3));
            ClickCell(d.Grid(), c.deleted, def.LastCol);
            QCOMPARE(d.Grid().Row(), std::int16_t(c.deleted));
            QTest::mouseClick(d.cmdDelR(), Qt::LeftButton);

            const bool deletes = c.deleted <= c.occasions;
            const int left = deletes ? c.occasions - 1 : c.occasions;
            if (deletes)
                ExpectRowDeleted(shown, labels, values, c.deleted - 1, c.occasions,
                                 static_cast<std::size_t>(def.LastCol + 1));
            QVERIFY2(texts() == shown, what);
            QVERIFY2(fx.ws.Work.WorkLabels == labels, what);
            QVERIFY2(fx.ws.Work.WorkOccasions == values, what);
            QCOMPARE(int(d.WorkRowCount()), left);
            // The current cell stays on its row; a second Delete Row there deletes the next occasion or,
            // on the emptied row, nothing.
            QCOMPARE(d.Grid().Row(), std::int16_t(c.deleted));
            QCOMPARE(d.Grid().Col(), std::int16_t(def.LastCol));
            // True when the current row is blank after the deletion, as for row 4 of 4 with 3
            // left. For row 1 of 4 the second click is left out, since it would delete another
            // occasion and upset the counts checked below.
            if (c.deleted > left) {
                QTest::mouseClick(d.cmdDelR(), Qt::LeftButton);
                QCOMPARE(int(d.WorkRowCount()), left);
                QVERIFY2(texts() == shown, what);
            }

            QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
            const norms::ResultTable& t = norms::ResultsOf(fx.ws, def.Results);
            // Too few occasions for even one result, as with 2 left for the norm on two previous
            // weights, which takes 3. Run then only warns, and the case ends here.
            if (left < def.WindowRows) {
                QCOMPARE(fx.dialogs.Warnings(),
                         std::vector<std::string>{"Not enough data, please try again!"});
                continue;
            }
            QVERIFY2(fx.dialogs.Warnings().empty(), what);
            // A window of WindowRows occasions slides over those left: 49 occasions with windows
            // of 2 give 48 results.
            QCOMPARE(int(t.ResultRowCount), left - def.WindowRows + 1);
            // One row per remaining occasion from the w-th on, the deleted one nowhere among them.
            for (int r = 0; r < t.ResultRowCount; ++r)
                QVERIFY2(t.ResultLabels[static_cast<std::size_t>(r)] ==
                             labels[static_cast<std::size_t>(r + def.WindowRows - 1)],
                         what);
        }
    }

    void closeBlanksTheRowsInUseAndReopeningShowsAllOccasions() {
        Fixture fx(4);
        // A pointer rather than a reference, because the dialog is closed below and the variable
        // then takes the reopened one.
        frmNormSequential* d = &fx.Open(norms::NormHt1Window);
        QTest::mouseClick(d->cmdDelR(), Qt::LeftButton);
        QPointer<QWidget> child = d->parentWidget();
        QTest::mouseClick(d->cmdExit(), Qt::LeftButton);
        // The QPointer turns null once the subwindow is destroyed. That may happen only when the
        // event loop runs, so the check is retried.
        QTRY_VERIFY(child.isNull());
        QCOMPARE(fx.ws.Windows.Open(norms::NormHt1Window), std::int16_t{0});
        QCOMPARE(fx.ws.Work.WorkLabels[0], std::string());
        // After the deletion three rows were in use, so index 2 is the last one that closing has
        // to blank.
        QCOMPARE(fx.ws.Work.WorkOccasions[2][records::ColAge], engine::MissingValue);
        d = &fx.Open(norms::NormHt1Window);
        // The deletion touched the working copy alone, so reopening takes all four occasions
        // again.
        QCOMPARE(d->WorkRowCount(), std::int16_t{4});
        QCOMPARE(Cell(d->Grid(), 1, 0), std::string(" 1"));
    }

    void resetWorkspaceUnloadsDialogAndResults() {
        Fixture fx(3);
        frmNormSequential& d = fx.Open(norms::NormHt1Window);
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.area.subWindowList().size(), qsizetype{2});
        norms::ResetWorkspace(fx.ws);
        // Retried while events are processed, since the windows may leave the area only after
        // ResetWorkspace has returned.
        QTRY_COMPARE(fx.area.subWindowList().size(), qsizetype{0});
        QCOMPARE(fx.ws.Windows.Open(norms::NormHt1Window), std::int16_t{0});
        QCOMPARE(fx.ws.Windows.Open(norms::HeightResultsWindow), std::int16_t{0});
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{0});
    }

    void aRunAfterTheIndividualChangedIsRefused() {
        Fixture fx(3);
        frmNormSequential& d = fx.Open(norms::NormHt1Window);
        // The dialog took its occasions for the earlier gender. Run has to notice the difference,
        // give the message and add no row.
        fx.ws.CurrentGender = engine::GenderFemale;
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.dialogs.Warnings(), std::vector<std::string>{norms::DataChangedSinceTakenMessage});
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{0});
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it.
QTEST_MAIN(NormSequentialTest)
#include "norm_sequential_qtest.moc"
