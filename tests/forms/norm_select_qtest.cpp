// The selection norm dialogs beside the raw-data window: a measurement travels in two clicks.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "norm_forms_helper.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/frm_select.h"
#include "norms/forms/norm_windows.h"
#include "norms/reset_workspace.h"
#include "norms/result_table.h"
#include "raw_data_fixture.h"
#include "records/forms/frm_data.h"

namespace {

// A boy of nine occasions at ages 2 to 10 and a girl of two.
std::vector<raw_data_test::Child> Children() {
    // The expected texts come from these arrays, where occasion n is entry n - 1: occasion 7 is
    // age 8, height 127; occasion 3 weighs 16.
    raw_data_test::Child boy{"B1", "M", "-9", {}};
    const float heights[] = {86, 95, 102, 109, 115, 121, 127, 132, 138};
    const float weights[] = {12, 14, 16, 18, 20, 22, 25, 28, 31};
    for (int i = 0; i < 9; ++i)
        boy.occasions.push_back({2.0f + static_cast<float>(i), heights[i], weights[i]});
    // Her two occasions matter: row 2 of the data grid exists for her as well as for the boy, so a
    // leftover pick of that row could land with her values.
    raw_data_test::Child girl{"G1", "F", "-9", {{3, 94, 14}, {5, 108, 18}}};
    return {boy, girl};
}

// Members are built in the order written, so windows has to stay below area, ws and dialogs, which
// its initialiser uses.
struct Fixture {
    QTemporaryDir dir;
    QMdiArea area;
    norms::Workspace ws;
    norm_forms_test::CursorDialogs dialogs;
    norms::forms::NormWindows windows{&area, ws, dialogs};
    frmData* data = nullptr;

    Fixture() {
        area.resize(1400, 1000);
        area.show();
        area.activateWindow();
        // Qt gives keyboard focus only within an active window, and Delete Cell goes by the grid
        // last focused. A failure here only warns, while an unfilled database stops the run.
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("window not active");
        ws.ProgramFolder = raw_data_test::kBin;
        raw_data_test::SetCentiles(ws);
        if (!raw_data_test::FillDatabase(ws, Children(), dir.path()))
            qFatal("could not fill the database");
        // The reset comes before the data window is loaded; a test that resets again must load a
        // new window and assign it to data, as the one about another individual does.
        norms::ResetWorkspace(ws);
        data = frmData::Load(ws, dialogs, &area);
        data->parentWidget()->resize(700, 500);
        // Index 0 is the boy, so each test starts with his nine occasions on show.
        data->ShowIndividual(0);
    }
    // Unloads whatever norm dialog is open before opening the next, so a reference from an earlier
    // call must not be used afterwards. The active kind is set here from the dialog's own
    // definition, since no menu does it in these tests.
    frmSelect& Open(norms::WindowId w) {
        windows.UnloadNormDialogs();
        windows.OpenNormDialog(w);
        ws.ActiveNormKind = windows.Selection(w)->Def().Kind;
        return *windows.Selection(w);
    }
    void ClickData(int row, int col) { norm_forms_test::ClickCell(*data->GridControl(), row, col); }
    // Raw-data cell, then dialog cell.
    void Place(platform::GridControl& target, int dataRow, int dataCol, int row, int col) {
        // The order matters: the first click arms the pick in the data window, the second drops it
        // into the dialog's grid.
        ClickData(dataRow, dataCol);
        norm_forms_test::ClickCell(target, row, col);
    }
};

using norm_forms_test::Cell;

} // namespace

// Each test builds its own Fixture, so picks, slots and result rows never carry over from one to
// the next. The checks look both at the grids and at the workspace behind them, since a dialog
// must keep the two in step.
class NormSelectTest : public QObject {
    Q_OBJECT
private slots:
    void loadLaysOutTheDialog() {
        struct Case {
            norms::WindowId window;
            QString caption, note;
            int width;
            std::vector<std::string> pred;
        };
        const QList<Case> cases = {
            {norms::SelectHtWindow,
             "Height on selected height",
             "Click on the height measurement you want in raw data and click into one  cell of the tables "
             "below "
             "and repeat for response and predictors.",
             432,
             {"Occ.", "Age", "Height"}},
            {norms::SelectWtWindow,
             "Weight on selected weight",
             "Click on the weight measurement you want in raw data and click into  one cell of the tables "
             "below "
             "and repeat for response and predictors.",
             432,
             {"Occ.", "Age", "Weight"}},
            {norms::SelectWhWindow,
             "Weight on selected weight and height",
             "Click on the weight measurement you want in raw data and click into one  cell of the tables "
             "below "
             "and repeat for response and predictors.",
             460,
             {"Occ.", "Age", "Height", "Weight"}},
        };
        for (const Case& c : cases) {
            // A fresh fixture for each case, so the open flags checked below can only come from
            // this dialog.
            Fixture fx;
            frmSelect& d = fx.Open(c.window);
            auto* child = qobject_cast<QMdiSubWindow*>(d.parentWidget());
            QCOMPARE(child->windowTitle(), c.caption);
            // At the design's place and height; as wide as the design or wider, to show every column whole.
            QCOMPARE(child->geometry().topLeft(), QPoint(80, 280));
            QCOMPARE(child->height(), 240);
            QVERIFY(child->width() >= c.width);
            for (platform::GridControl* g : {&d.GrdResp(), &d.GrdPred()}) {
                // Column widths are summed in grid units and divided by 15 for pixels; a sum wider
                // than the viewport would mean a column is cut off.
                int columns = 0;
                for (int col = 0; col < g->Cols(); ++col)
                    columns += g->ColWidth(static_cast<std::int16_t>(col));
                QVERIFY(columns / 15 <= g->viewport()->width());
                // The last row's bottom is its top plus row 0's height, which counts on rows of
                // equal height. Positions run from the grid's edge, so the viewport's own offset
                // is added on the right-hand side.
                QVERIFY(g->RowPos(g->Rows() - 1) / 15 + g->RowHeight(0) / 15 <=
                        g->viewport()->y() + g->viewport()->height());
                QVERIFY(g->geometry().right() < d.width());
            }
            QVERIFY(d.GrdResp().geometry().right() < d.GrdPred().x());
            QVERIFY(!(child->windowFlags() & Qt::WindowMaximizeButtonHint));
            QCOMPARE(d.lblNote()->text(), c.note);
            // The note's two lines fit its label.
            QVERIFY(d.lblNote()->heightForWidth(d.lblNote()->width()) <= d.lblNote()->height());
            QCOMPARE(d.palette().color(QPalette::Window), QColor(Qt::white));
            QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{1});
            QCOMPARE(fx.ws.Windows.Open(c.window), std::int16_t{1});
            std::vector<std::string> pred;
            for (int col = 0; col < d.GrdPred().Cols(); ++col)
                pred.push_back(Cell(d.GrdPred(), 0, col));
            QCOMPARE(pred, c.pred);
            // Row 0 holds the headings, which leaves one slot for the response and three for
            // predictors.
            QCOMPARE(d.GrdResp().Rows(), std::int16_t{2});
            QCOMPARE(d.GrdPred().Rows(), std::int16_t{4});
            for (QPushButton* b : {d.cmdDelAll(), d.cmdDelC(), d.cmdRun(), d.cmdExit()})
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(), qPrintable(b->text()));
        }
    }

    void twoClicksPlaceAndRunNormsTheRequest() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectHtWindow);
        fx.Place(d.GrdResp(), 7, 2, 1, 1); // occasion 7's height as response, by its Age cell
        fx.Place(d.GrdPred(), 5, 2, 3, 2); // occasion 5 into row 3
        // Row 2 stays empty and the later occasion sits in the lower row, so the run has to cope
        // with a gap between predictors.
        fx.Place(d.GrdPred(), 2, 2, 1, 2); // occasion 2 into row 1
        QCOMPARE(Cell(d.GrdResp(), 1, 0), std::string(" 7"));
        QCOMPARE(Cell(d.GrdResp(), 1, 1), std::string("8.00"));
        QCOMPARE(Cell(d.GrdResp(), 1, 2), std::string("127.00"));
        QCOMPARE(Cell(d.GrdPred(), 3, 0), std::string(" 5"));
        // Predictor rows 1 to 3 use work entries 0 to 2 and the response uses entry 3; current
        // entry 6 is occasion 7. The SD score must travel along although the grid does not show
        // it.
        QCOMPARE(fx.ws.Work.WorkOccasions[3][records::ColZHeight],
                 fx.ws.Current.CurrentOccasions[6][records::ColZHeight]);
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.dialogs.Warnings(), std::vector<std::string>{});
        // The request closes the gap: rows 1 and 3 become labels 0 and 1, and the response follows
        // them as label 2.
        QCOMPARE(fx.ws.Request.NormSelectionLabels[0], std::string(" 2"));
        QCOMPARE(fx.ws.Request.NormSelectionLabels[1], std::string(" 5"));
        QCOMPARE(fx.ws.Request.NormSelectionLabels[2], std::string(" 7"));
        frmResults* hb = fx.windows.Results(norms::HeightResultsWindow);
        QVERIFY(hb);
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{1});
        QCOMPARE(Cell(hb->Grid(), 1, 0), std::string(" 7"));
        QCOMPARE(Cell(hb->Grid(), 1, 1), std::string("8.00"));
        // The nearer predictor comes first in the result row: occasion 5 at age 6, then occasion 2
        // at age 3.
        QCOMPARE(Cell(hb->Grid(), 1, 2), std::string("6.00"));
        QCOMPARE(Cell(hb->Grid(), 1, 3), std::string("3.00"));
        QVERIFY(!QApplication::overrideCursor());
        // The slots stay: a second Run appends a second row.
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{2});
    }

    void aClickOnTheAgeColumnDisarmsThePick() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectWtWindow);
        fx.ClickData(4, 3);
        // The weight in row 4 was armed by the click before; this one on column 1 must drop that
        // pick, so the click into the dialog places nothing.
        fx.ClickData(4, 1);
        norm_forms_test::ClickCell(d.GrdResp(), 1, 2);
        QCOMPARE(Cell(d.GrdResp(), 1, 0), std::string());
    }

    void aPickOfAnotherIndividualIsNotPlaced() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectHtWindow);
        // The boy's occasion 2 is armed and deliberately left unplaced while the individual
        // changes.
        fx.ClickData(2, 2);
        norms::ResetWorkspace(fx.ws);
        fx.data = frmData::Load(fx.ws, fx.dialogs, &fx.area);
        fx.ws.Database.CurrentIndividual = 1;
        fx.data->ShowIndividual(1);
        // The reset has unloaded the first dialog, so the click needs a newly opened one.
        frmSelect& again = fx.Open(norms::SelectHtWindow);
        (void)d;
        norm_forms_test::ClickCell(again.GrdResp(), 1, 2);
        QCOMPARE(Cell(again.GrdResp(), 1, 0), std::string());
        // Entry 3 is the response's slot; checking it shows that nothing was stored behind the
        // empty cell either.
        QCOMPARE(fx.ws.Work.WorkLabels[3], std::string());
    }

    void deleteCellFollowsTheFocusAndDeleteAllEmptiesBoth() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectWhWindow);
        // No grid has been clicked yet, so there is nothing to delete and the user is told what to
        // do first.
        QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
        QCOMPARE(
            fx.dialogs.Warnings(),
            std::vector<std::string>{"Please click on the measurement you want to delete and then click on "
                                     "the 'Delete Cell' button."});
        fx.Place(d.GrdResp(), 6, 3, 1, 2);
        // Height and weight of occasion 3 go into the same predictor row, so that deleting one can
        // be told apart from deleting the row.
        fx.Place(d.GrdPred(), 3, 2, 1, 2);
        fx.Place(d.GrdPred(), 3, 3, 1, 3);
        // 2 stands for the predictor grid and 1 for the response grid; Delete Cell acts on
        // whichever had the focus last, as its own button takes the focus away from both.
        QCOMPARE(d.LastFocusedGrid(), std::int16_t{2});
        norm_forms_test::ClickCell(d.GrdPred(), 1, 2);
        QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
        QCOMPARE(Cell(d.GrdPred(), 1, 2), std::string());
        // Only the clicked height goes; the weight 16 beside it stays.
        QCOMPARE(Cell(d.GrdPred(), 1, 3), std::string("16.00"));
        // The click is on the Age cell, yet the measurement in column 2 is what gets removed.
        norm_forms_test::ClickCell(d.GrdResp(), 1, 1);
        QCOMPARE(d.LastFocusedGrid(), std::int16_t{1});
        QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
        QCOMPARE(Cell(d.GrdResp(), 1, 2), std::string());
        QTest::mouseClick(d.cmdDelAll(), Qt::LeftButton);
        QCOMPARE(Cell(d.GrdPred(), 1, 0), std::string());
        QCOMPARE(Cell(d.GrdPred(), 1, 3), std::string());
        // Label 0 belongs to predictor row 1, so Delete All has to empty the work entries along
        // with the cells.
        QCOMPARE(fx.ws.Work.WorkLabels[0], std::string());
    }

    void closeAndUnloadClearTheFlags() {
        Fixture fx;
        frmSelect* d = &fx.Open(norms::SelectHtWindow);
        fx.Place(d->GrdResp(), 4, 2, 1, 2);
        // The QPointer turns null when the subwindow is destroyed. That may happen only once
        // events are processed, hence the retrying check after the click.
        QPointer<QWidget> child = d->parentWidget();
        QTest::mouseClick(d->cmdExit(), Qt::LeftButton);
        QTRY_VERIFY(child.isNull());
        QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{0});
        QCOMPARE(fx.ws.Windows.Open(norms::SelectHtWindow), std::int16_t{0});
        // The placed response had filled entry 3; closing must blank it or the next dialog would
        // start with an old slot.
        QCOMPARE(fx.ws.Work.WorkLabels[3], std::string());
        // The window's close box unloads it too, and a reset unloads an open dialog.
        d = &fx.Open(norms::SelectWtWindow);
        child = d->parentWidget();
        child->close();
        QTRY_VERIFY(child.isNull());
        QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{0});
        fx.Open(norms::SelectWhWindow);
        norms::ResetWorkspace(fx.ws);
        // Checked without retrying: both flags must already be down when the reset returns,
        // whenever the window itself is destroyed.
        QCOMPARE(fx.ws.Windows.Open(norms::SelectWhWindow), std::int16_t{0});
        QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{0});
    }
};

QTEST_MAIN(NormSelectTest)
#include "norm_select_qtest.moc"
