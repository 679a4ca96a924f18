// The selection norm dialogs beside the raw-data window: a measurement travels in two clicks.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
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
#include "records/forms/frm_gender.h"

namespace {

// A boy of nine occasions at ages 2 to 10 and a girl of two.
std::vector<raw_data_test::Child> Children() {
    // The boy starts with no occasions and the loop below fills them, while the girl is written
    // out whole. Her two occasions give her rows 1 and 2 in the raw-data grid, so a row number
    // below 3 exists for both children.
    raw_data_test::Child boy{"B1", "M", "-9", {}};
    const float heights[] = {86, 95, 102, 109, 115, 121, 127, 132, 138};
    const float weights[] = {12, 14, 16, 18, 20, 22, 25, 28, 31};
    // Occasion i + 1 gets age i + 2, so raw-data row r shows age r + 1. Row 7, for example, is age
    // 8 with height 127 and weight 25, and row 3 is age 4 with height 102 and weight 16. The
    // expected cell texts in the tests are built on these pairs, so changing the arrays means
    // changing those texts too.
    for (int i = 0; i < 9; ++i)
        boy.occasions.push_back({2.0f + static_cast<float>(i), heights[i], weights[i]});
    raw_data_test::Child girl{"G1", "F", "-9", {{3, 94, 14}, {5, 108, 18}}};
    return {boy, girl};
}

// Sets up one complete window environment per test or per table case, so that no pick, slot or
// result row carries over. The member order matters: windows is constructed from area, ws and
// dialogs and must be declared after them, which also means it is destroyed before them. The data
// pointer is not deleted here, and it must be set again when a test loads the raw-data window
// anew.
struct Fixture {
    QTemporaryDir dir;
    QMdiArea area;
    norms::Workspace ws;
    norm_forms_test::CursorDialogs dialogs;
    norms::forms::NormWindows windows{&area, ws, dialogs};
    frmData* data = nullptr;

    // An inactive window only draws a warning, since the tests may still run, but a database that
    // cannot be filled aborts the program, because every test here starts from the children in it.
    Fixture() {
        area.resize(1400, 1000);
        area.show();
        area.activateWindow();
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("window not active");
        ws.ProgramFolder = raw_data_test::kBin;
        raw_data_test::SetCentiles(ws);
        if (!raw_data_test::FillDatabase(ws, Children(), dir.path()))
            qFatal("could not fill the database");
        // The reset comes before the raw-data window is loaded. A test that resets the workspace
        // later has to load the window again in the same order, as
        // aPickOfAnotherIndividualIsNotPlaced does.
        norms::ResetWorkspace(ws);
        data = frmData::Load(ws, dialogs, &area);
        data->parentWidget()->resize(700, 500);
        // Individuals are counted from 0 in the order Children returns them: 0 is the boy, 1 is
        // the girl.
        data->ShowIndividual(0);
    }
    // Unloads whatever norm dialog is open before it opens the requested one, so a reference from
    // an earlier call must not be used after the next call. The active norm kind is set here by
    // hand from the dialog's own definition, to match the window just opened.
    frmSelect& Open(norms::WindowId w) {
        windows.UnloadNormDialogs();
        windows.OpenNormDialog(w);
        ws.ActiveNormKind = windows.Selection(w)->Def().Kind;
        return *windows.Selection(w);
    }
    // Row 0 is the heading, so row r stands for CurrentOccasions[r - 1]. Column 1 is the age, 2
    // the height and 3 the weight.
    void ClickData(int row, int col) { norm_forms_test::ClickCell(*data->GridControl(), row, col); }
    // Raw-data cell, then dialog cell.
    void Place(platform::GridControl& target, int dataRow, int dataCol, int row, int col) {
        // The order is the point: the click in the raw data arms the pick and the click in the
        // dialog takes it. The other way round, the dialog click would find nothing to place.
        ClickData(dataRow, dataCol);
        norm_forms_test::ClickCell(target, row, col);
    }
    // Types into a raw-data cell as a user does ("" empties it) and leaves the editor with Enter.
    void TypeData(int row, int col, const QString& typed) {
        // The click makes the cell current. The first character is sent to the grid, which opens
        // the editor, and the rest goes to the editor itself: for "-9" the grid gets "-" and the
        // editor gets "9".
        ClickData(row, col);
        platform::GridControl& g = *data->GridControl();
        QTest::keyClicks(&g, typed.isEmpty() ? QStringLiteral("x") : typed.left(1));
        QTest::keyClicks(data->CellEditor(), typed.mid(1));
        // Emptying a cell also needs a first key to open the editor, so an "x" is typed and then
        // removed again, which leaves the editor empty when Enter comes.
        if (typed.isEmpty())
            QTest::keyClick(data->CellEditor(), Qt::Key_Backspace);
        QTest::keyClick(data->CellEditor(), Qt::Key_Return);
    }
    // The raw-data window's Gender button, answered with the girl's option and OK.
    void SwitchToGirl() {
        bool seen = false;
        // The timer has to be queued before the button is clicked, because the click does not
        // return while the modal dialog is up. The answer therefore runs inside the dialog's own
        // event loop.
        QTimer::singleShot(0, &area, [&] {
            auto* g = qobject_cast<frmGender*>(QApplication::activeModalWidget());
            if (!g)
                return;
            seen = true;
            QTest::mouseClick(g->optGirl, Qt::LeftButton);
            QTest::mouseClick(g->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(data->Button(QStringLiteral("Gender")), Qt::LeftButton);
        // Catches the case where no gender dialog came up and nothing was answered. A failing
        // QVERIFY returns only from this helper, so the calling test goes on, though it is already
        // marked as failed.
        QVERIFY(seen);
    }
};

// A click in the raw-data grid and one in the dialog: in the response grid (true) or the predictor grid.
struct Click {
    // The first pair is a raw-data cell as ClickData takes it, the second pair a cell of the
    // dialog grid. So {3, 2, true, 1, 2} puts occasion 3's height into row 1, column 2 of the
    // response grid.
    int dataRow, dataCol;
    bool response;
    int row, col;
};

using norm_forms_test::Cell;

} // namespace

// Qt Test runs each private slot as a test of its own. The tables inside the slots build a new
// Fixture for each case. A failing check returns from the whole slot, so the later cases of that
// table do not run; where a case has a what text, it tells which one failed.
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
        // The dialog is loaded afresh for each window kind, so position, size and flags are those
        // right after opening and not what an earlier case left.
        for (const Case& c : cases) {
            Fixture fx;
            frmSelect& d = fx.Open(c.window);
            auto* child = qobject_cast<QMdiSubWindow*>(d.parentWidget());
            QCOMPARE(child->windowTitle(), c.caption);
            // At the design's place and height; as wide as the design or wider, to show every column whole.
            QCOMPARE(child->geometry().topLeft(), QPoint(80, 280));
            QCOMPARE(child->height(), 240);
            QVERIFY(child->width() >= c.width);
            // Column widths, row positions and row heights are kept in fifteenths of a pixel,
            // hence the division by 15 before they are compared with widget sizes.
            for (platform::GridControl* g : {&d.GrdResp(), &d.GrdPred()}) {
                int columns = 0;
                for (int col = 0; col < g->Cols(); ++col)
                    columns += g->ColWidth(static_cast<std::int16_t>(col));
                QVERIFY(columns / 15 <= g->viewport()->width());
                // The lower edge of the last row is its position plus one row height, taken from
                // row 0. Row positions count from the grid's own corner and not the viewport's, so
                // the viewport's offset is added on the right-hand side.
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
            // Two separate records say that the dialog is open, a flag shared by the selection
            // dialogs and one per window. Both have to be set on opening, and
            // closeAndUnloadClearTheFlags checks that both are cleared again.
            QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{1});
            QCOMPARE(fx.ws.Windows.Open(c.window), std::int16_t{1});
            std::vector<std::string> pred;
            for (int col = 0; col < d.GrdPred().Cols(); ++col)
                pred.push_back(Cell(d.GrdPred(), 0, col));
            QCOMPARE(pred, c.pred);
            // Both counts include the heading row: one response row, and three predictor rows.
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
        fx.Place(d.GrdPred(), 2, 2, 1, 2); // occasion 2 into row 1
        QCOMPARE(Cell(d.GrdResp(), 1, 0), std::string(" 7"));
        QCOMPARE(Cell(d.GrdResp(), 1, 1), std::string("8.00"));
        QCOMPARE(Cell(d.GrdResp(), 1, 2), std::string("127.00"));
        QCOMPARE(Cell(d.GrdPred(), 3, 0), std::string(" 5"));
        // The response is kept in work slot 3, while predictor row 1 is slot 0. CurrentOccasions
        // counts from 0, so index 6 is occasion 7. What is compared is the SD score, which the
        // dialog does not show.
        QCOMPARE(fx.ws.Work.WorkOccasions[3][records::ColZHeight],
                 fx.ws.Current.CurrentOccasions[6][records::ColZHeight]);
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.dialogs.Warnings(), std::vector<std::string>{});
        // Occasion 5 was placed first and row 2 was left empty, yet the request lists 2, 5 and 7
        // without a gap: neither the order of the clicks nor an unused row shows up in it.
        QCOMPARE(fx.ws.Request.NormSelectionLabels[0], std::string(" 2"));
        QCOMPARE(fx.ws.Request.NormSelectionLabels[1], std::string(" 5"));
        QCOMPARE(fx.ws.Request.NormSelectionLabels[2], std::string(" 7"));
        frmResults* hb = fx.windows.Results(norms::HeightResultsWindow);
        QVERIFY(hb);
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{1});
        // The result row starts with the response's occasion and age, then gives the predictors'
        // ages with the later one first: occasion 5 at age 6, then occasion 2 at age 3.
        QCOMPARE(Cell(hb->Grid(), 1, 0), std::string(" 7"));
        QCOMPARE(Cell(hb->Grid(), 1, 1), std::string("8.00"));
        QCOMPARE(Cell(hb->Grid(), 1, 2), std::string("6.00"));
        QCOMPARE(Cell(hb->Grid(), 1, 3), std::string("3.00"));
        // The hourglass put up during a run must be taken down again, or it would stay over the
        // whole application.
        QVERIFY(!QApplication::overrideCursor());
        // The slots stay: a second Run appends a second row.
        QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
        QCOMPARE(fx.ws.HeightResults.ResultRowCount, std::int16_t{2});
    }

    void aMissingValuePickedIsPlacedAndRefusedAtRun() {
        struct Case {
            const char* what;
            norms::WindowId window;
            int editRow, editCol;
            QString typed;
            std::vector<Click> clicks;
            std::size_t missing;              // the click that placed the missing pick
            std::string shownAge, shownValue; // its cells
        };
        // The missing value sits in a different place in each case: in a predictor, in the
        // response, and in the age of an otherwise complete height. In the last one the age cell
        // shows -9.00 while the height of occasion 3 still reads 102.00.
        const std::vector<Case> cases = {
            // Before, Run normed without the weight and said nothing.
            {"a weight typed as -9, beside a height",
             norms::SelectWhWindow,
             3,
             3,
             "-9",
             {{3, 3, false, 1, 3}, {4, 2, false, 2, 2}, {6, 3, true, 1, 2}},
             0,
             "4.00",
             "-9.00"},
            // Before: "One predictor is the same as the response."
            {"a response weight typed as -9, beside its own height",
             norms::SelectWhWindow,
             5,
             3,
             "-9",
             {{5, 2, false, 1, 2}, {5, 3, true, 1, 2}},
             1,
             "6.00",
             "-9.00"},
            // Before, the pick was not placed and Run asked for a response.
            {"a height whose age was emptied",
             norms::SelectHtWindow,
             3,
             1,
             "",
             {{3, 2, true, 1, 2}, {1, 2, false, 1, 2}},
             0,
             "-9.00",
             "102.00"},
        };
        for (const Case& c : cases) {
            Fixture fx;
            frmSelect& d = fx.Open(c.window);
            // The edit is made before any pick, so the picks carry the edited values. A score that
            // changes between the two clicks would keep the pick from being placed at all.
            fx.TypeData(c.editRow, c.editCol, c.typed);
            for (const Click& k : c.clicks)
                fx.Place(k.response ? d.GrdResp() : d.GrdPred(), k.dataRow, k.dataCol, k.row, k.col);
            const Click& missing = c.clicks[c.missing];
            platform::GridControl& g = missing.response ? d.GrdResp() : d.GrdPred();
            // The pick must have reached the grid before Run is tried. Otherwise the refusal could
            // come from an empty row and not from the missing value.
            QCOMPARE(Cell(g, missing.row, 1), c.shownAge);
            QCOMPARE(Cell(g, missing.row, missing.col), c.shownValue);
            QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
            // Comparing the whole list makes sure that this is the only message: no second warning
            // may follow, and no other check may speak up first.
            QVERIFY2(fx.dialogs.Warnings() ==
                         std::vector<std::string>{"Please do not select missing value(s)."},
                     c.what);
            // A refused run leaves no trace, neither a results window nor a row in the result
            // table.
            QVERIFY2(!fx.windows.Results(d.Def().Results), c.what);
            QCOMPARE(norms::ResultsOf(fx.ws, d.Def().Results).ResultRowCount, std::int16_t{0});
        }
    }

    void aClickThatPlacesNothingLeavesThePickArmed() {
        struct Case {
            norms::WindowId window;
            int dataCol;
            int idleCol, takingCol; // predictor-row cells
        };
        // On a predictor row the Age cell takes nothing, unlike the Age cell of the response grid.
        // The measurement goes into column 2 in the one-kind dialogs, and into column 2 for a
        // height or 3 for a weight in the dialog with both.
        const std::vector<Case> cases = {
            {norms::SelectHtWindow, 2, 1, 2},
            {norms::SelectWtWindow, 3, 1, 2},
            {norms::SelectWhWindow, 3, 1, 3},
            {norms::SelectWhWindow, 2, 3, 2}, // a height on the Weight cell
        };
        for (const Case& c : cases) {
            Fixture fx;
            frmSelect& d = fx.Open(c.window);
            // This click lands on the idle cell and places nothing. The next one goes to the
            // taking cell with no new click in the raw data, so it can only succeed if the pick
            // has survived.
            fx.Place(d.GrdPred(), 4, c.dataCol, 1, c.idleCol);
            QCOMPARE(Cell(d.GrdPred(), 1, 0), std::string());
            norm_forms_test::ClickCell(d.GrdPred(), 1, c.takingCol);
            QCOMPARE(Cell(d.GrdPred(), 1, 0), std::string(" 4"));
            QCOMPARE(Cell(d.GrdPred(), 1, 1), std::string("5.00"));
            // Placed, the pick is used up: another row takes nothing.
            norm_forms_test::ClickCell(d.GrdPred(), 2, c.takingCol);
            QCOMPARE(Cell(d.GrdPred(), 2, 0), std::string());
        }
    }

    void aPickWhoseScoreChangedSinceTheClickIsNotPlaced() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectHtWindow);
        // Arms the pick with occasion 3's height while the boy's score is in force. The height
        // itself stays the same when the gender changes; only the SD score derived from it moves.
        fx.ClickData(3, 2);
        const float boys = fx.ws.Current.CurrentOccasions[2][records::ColZHeight];
        fx.SwitchToGirl();
        const float girls = fx.ws.Current.CurrentOccasions[2][records::ColZHeight];
        // Guards the test itself: if both genders gave the same score, the pick would not be out
        // of date and the checks below would prove nothing.
        QVERIFY(girls != boys);
        norm_forms_test::ClickCell(d.GrdResp(), 1, 2);
        QCOMPARE(Cell(d.GrdResp(), 1, 0), std::string());
        QCOMPARE(fx.ws.Work.WorkLabels[3], std::string());
        // Clicked again, the girl's score goes in.
        fx.Place(d.GrdResp(), 3, 2, 1, 2);
        QCOMPARE(Cell(d.GrdResp(), 1, 0), std::string(" 3"));
        QCOMPARE(fx.ws.Work.WorkOccasions[3][records::ColZHeight], girls);
    }

    void aClickOnTheAgeColumnDisarmsThePick() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectWtWindow);
        fx.ClickData(4, 3);
        // The age is no measurement, so this click does not merely leave the earlier weight pick
        // alone, it cancels it.
        fx.ClickData(4, 1);
        norm_forms_test::ClickCell(d.GrdResp(), 1, 2);
        QCOMPARE(Cell(d.GrdResp(), 1, 0), std::string());
    }

    void aPickOfAnotherIndividualIsNotPlaced() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectHtWindow);
        // Row 2 is chosen because the girl has a second occasion as well. A pick remembered by its
        // row number alone would still find a measurement there and place hers.
        fx.ClickData(2, 2);
        norms::ResetWorkspace(fx.ws);
        fx.data = frmData::Load(fx.ws, fx.dialogs, &fx.area);
        fx.ws.Database.CurrentIndividual = 1;
        fx.data->ShowIndividual(1);
        // The reset has unloaded the first dialog, so the test goes on with the new reference and
        // leaves d alone.
        frmSelect& again = fx.Open(norms::SelectHtWindow);
        (void)d;
        norm_forms_test::ClickCell(again.GrdResp(), 1, 2);
        QCOMPARE(Cell(again.GrdResp(), 1, 0), std::string());
        QCOMPARE(fx.ws.Work.WorkLabels[3], std::string());
    }

    void deleteCellFollowsTheFocusAndDeleteAllEmptiesBoth() {
        Fixture fx;
        frmSelect& d = fx.Open(norms::SelectWhWindow);
        // No grid has had the focus yet, so there is no cell to delete, and the button answers
        // with a message only.
        QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
        QCOMPARE(
            fx.dialogs.Warnings(),
            std::vector<std::string>{"Please click on the measurement you want to delete and then click on "
                                     "the 'Delete Cell' button."});
        fx.Place(d.GrdResp(), 6, 3, 1, 2);
        fx.Place(d.GrdPred(), 3, 2, 1, 2);
        fx.Place(d.GrdPred(), 3, 3, 1, 3);
        // 2 stands for the predictor grid and 1 for the response grid. The value has to outlast
        // the click on the button, since Delete Cell goes by it to choose the grid.
        QCOMPARE(d.LastFocusedGrid(), std::int16_t{2});
        // The last pick was used up by the Place before, so this click only makes the Height cell
        // current.
        norm_forms_test::ClickCell(d.GrdPred(), 1, 2);
        QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
        QCOMPARE(Cell(d.GrdPred(), 1, 2), std::string());
        QCOMPARE(Cell(d.GrdPred(), 1, 3), std::string("16.00"));
        // The Age cell is enough to delete the response: its measurement in column 2 goes as well.
        norm_forms_test::ClickCell(d.GrdResp(), 1, 1);
        QCOMPARE(d.LastFocusedGrid(), std::int16_t{1});
        QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
        QCOMPARE(Cell(d.GrdResp(), 1, 2), std::string());
        QTest::mouseClick(d.cmdDelAll(), Qt::LeftButton);
        QCOMPARE(Cell(d.GrdPred(), 1, 0), std::string());
        QCOMPARE(Cell(d.GrdPred(), 1, 3), std::string());
        QCOMPARE(fx.ws.Work.WorkLabels[0], std::string());
    }

    // Delete Cell on each cell of a predictor row holding a height and a weight of one occasion: what stays
    // on the screen is what Run hands over, value for value.
    void deleteCellOnARowOfBothKindsKeepsWhatTheScreenShows() {
        struct Entry {
            std::string label;
            bool height, weight; // which SD scores of the occasion the entry carries
        };
        struct Case {
            const char* what;
            int col;       // the predictor cell current at Delete Cell
            bool afterRun; // current column 0, as a Run leaves it
            std::vector<std::string> row1;
            std::vector<Entry> request;
        };
        // Row 1 holds occasion 3 (age 4, height 102, weight 16), row 2 occasion 2's height, and
        // the response is occasion 6's weight. The request comes in order of occasion, not of row,
        // so " 2" stands before " 3" although it was placed in the lower row.
        const std::vector<Case> cases = {
            {"the Age cell: the whole row",
             1,
             false,
             {"", "", "", ""},
             {{" 2", true, false}, {" 6", false, true}}},
            {"the Height cell: the height alone",
             2,
             false,
             {" 3", "4.00", "", "16.00"},
             {{" 2", true, false}, {" 3", false, true}, {" 6", false, true}}},
            {"the Weight cell: the weight alone",
             3,
             false,
             {" 3", "4.00", "102.00", ""},
             {{" 2", true, false}, {" 3", true, false}, {" 6", false, true}}},
            {"the occasion cell after a Run: the whole row",
             0,
             true,
             {"", "", "", ""},
             {{" 2", true, false}, {" 6", false, true}}},
        };
        for (const Case& c : cases) {
            Fixture fx;
            frmSelect& d = fx.Open(norms::SelectWhWindow);
            fx.Place(d.GrdResp(), 6, 3, 1, 2); // the response, occasion 6's weight
            fx.Place(d.GrdPred(), 3, 2, 1, 2); // row 1: occasion 3's height and weight
            fx.Place(d.GrdPred(), 3, 3, 1, 3);
            fx.Place(d.GrdPred(), 2, 2, 2, 2); // row 2: occasion 2's height
            // A click with nothing picked places nothing; it makes the cell current.
            norm_forms_test::ClickCell(d.GrdPred(), 1, c.afterRun ? 1 : c.col);
            // Column 0 is reached here through a Run, not a click: the Age cell is clicked first,
            // and the Run then leaves column 0 current. The column check below confirms this
            // before Delete Cell is pressed.
            if (c.afterRun) {
                QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
                QCOMPARE(fx.ws.WhResults.ResultRowCount, std::int16_t{1});
            }
            QCOMPARE(d.GrdPred().Row(), std::int16_t{1});
            QCOMPARE(d.GrdPred().Col(), std::int16_t(c.col));
            QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
            std::vector<std::string> row1, row2;
            for (int col = 0; col < 4; ++col) {
                row1.push_back(Cell(d.GrdPred(), 1, col));
                row2.push_back(Cell(d.GrdPred(), 2, col));
            }
            QVERIFY2(row1 == c.row1, c.what);
            QVERIFY2(row2 == (std::vector<std::string>{" 2", "3.00", "95.00", ""}), c.what);
            // The case with a Run beforehand already has one result row and the others have none,
            // so the check is for one row more and not for a fixed count.
            const std::int16_t before = fx.ws.WhResults.ResultRowCount;
            QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
            QVERIFY2(fx.dialogs.Warnings().empty(), c.what);
            QCOMPARE(fx.ws.WhResults.ResultRowCount, std::int16_t(before + 1));
            const engine::NormRequest& r = fx.ws.Request;
            QCOMPARE(int(r.NormSelectionCount), int(c.request.size()));
            for (std::size_t i = 0; i < c.request.size(); ++i) {
                const Entry& e = c.request[i];
                // The labels are padded with a blank, which stoi skips: " 3" becomes 3 and, less
                // one, index 2 of the occasions.
                const auto& occ =
                    fx.ws.Current.CurrentOccasions[static_cast<std::size_t>(std::stoi(e.label) - 1)];
                const auto& sel = r.NormSelection[i];
                QVERIFY2(r.NormSelectionLabels[i] == e.label, c.what);
                QCOMPARE(sel[engine::SelAge], occ[records::ColAge]);
                // A kind that was deleted, or never placed, must reach the request as the missing
                // value. The occasion's true score slipping through would mean that Run uses
                // something the screen no longer shows.
                QCOMPARE(sel[engine::SelZHeight], e.height ? occ[records::ColZHeight] : engine::MissingValue);
                QCOMPARE(sel[engine::SelZWeight], e.weight ? occ[records::ColZWeight] : engine::MissingValue);
            }
        }
    }

    // A row of one kind: Delete Cell on its measurement empties the row, on the empty cell of the other
    // kind it keeps the row; in the one-kind dialogs every cell of a predictor row empties it.
    void deleteCellOnARowOfOneKind() {
        struct Case {
            norms::WindowId window;
            int dataCol, placeCol; // the measurement placed into row 1
            int deleteCol;
            bool rowStays;
        };
        // The weight is raw-data column 3, but it goes into column 2 of the weight dialog, which
        // has no Height column. That is why dataCol and placeCol differ in the last two cases.
        const std::vector<Case> cases = {
            {norms::SelectWhWindow, 2, 2, 2, false}, {norms::SelectWhWindow, 3, 3, 3, false},
            {norms::SelectWhWindow, 2, 2, 3, true},  {norms::SelectWhWindow, 3, 3, 2, true},
            {norms::SelectHtWindow, 2, 2, 1, false}, {norms::SelectHtWindow, 2, 2, 2, false},
            {norms::SelectWtWindow, 3, 2, 1, false}, {norms::SelectWtWindow, 3, 2, 2, false},
        };
        for (const Case& c : cases) {
            Fixture fx;
            frmSelect& d = fx.Open(c.window);
            fx.Place(d.GrdPred(), 3, c.dataCol, 1, c.placeCol);
            std::vector<std::string> placed;
            for (int col = 0; col < d.GrdPred().Cols(); ++col)
                placed.push_back(Cell(d.GrdPred(), 1, col));
            // Makes sure the row was really filled. An empty row would pass the cases that expect
            // it empty without Delete Cell doing anything.
            QCOMPARE(placed[0], std::string(" 3"));
            norm_forms_test::ClickCell(d.GrdPred(), 1, c.deleteCol);
            QTest::mouseClick(d.cmdDelC(), Qt::LeftButton);
            std::vector<std::string> shown;
            for (int col = 0; col < d.GrdPred().Cols(); ++col)
                shown.push_back(Cell(d.GrdPred(), 1, col));
            const std::string kept = c.rowStays ? " 3" : "";
            QCOMPARE(shown, c.rowStays ? placed : std::vector<std::string>(placed.size()));
            // The screen and the work slot are checked separately, because Run must not find a
            // label or a score in a slot whose row looks empty.
            QCOMPARE(fx.ws.Work.WorkLabels[0], kept);
            const auto& slot = fx.ws.Work.WorkOccasions[0];
            const auto& occ = fx.ws.Current.CurrentOccasions[2];
            // Picks the score that belongs to the placed measurement: raw-data column 2 goes with
            // the height score, column 3 with the weight score.
            const std::size_t z = c.dataCol == 2 ? records::ColZHeight : records::ColZWeight;
            QCOMPARE(slot[z], c.rowStays ? occ[z] : engine::MissingValue);
            QCOMPARE(slot[records::ColAge], c.rowStays ? occ[records::ColAge] : engine::MissingValue);
        }
    }

    // Delete All with every row filled: each cell of both grids, the last column and row 3 included, and
    // every slot emptied, so that Run asks for a response.
    void deleteAllEmptiesEveryCellAndSlot() {
        struct Case {
            norms::WindowId window;
            std::vector<Click> clicks;
        };
        // In the dialog with both kinds, row 3 holds a weight, so the last column of the last row
        // is filled in all three cases and a loop that stops one short would be noticed.
        const std::vector<Case> cases = {
            {norms::SelectHtWindow,
             {{7, 2, true, 1, 2}, {1, 2, false, 1, 2}, {2, 2, false, 2, 2}, {3, 2, false, 3, 2}}},
            {norms::SelectWtWindow,
             {{7, 3, true, 1, 2}, {1, 3, false, 1, 2}, {2, 3, false, 2, 2}, {3, 3, false, 3, 2}}},
            {norms::SelectWhWindow,
             {{7, 3, true, 1, 2},
              {1, 2, false, 1, 2},
              {1, 3, false, 1, 3},
              {2, 3, false, 2, 3},
              {3, 3, false, 3, 3}}},
        };
        for (const Case& c : cases) {
            Fixture fx;
            frmSelect& d = fx.Open(c.window);
            for (const Click& k : c.clicks)
                fx.Place(k.response ? d.GrdResp() : d.GrdPred(), k.dataRow, k.dataCol, k.row, k.col);
            QCOMPARE(Cell(d.GrdPred(), 3, 0), std::string(" 3"));
            QVERIFY(!Cell(d.GrdPred(), 3, d.GrdPred().Cols() - 1).empty());
            QTest::mouseClick(d.cmdDelAll(), Qt::LeftButton);
            // Row 0 is left out, since the headings must survive Delete All.
            for (platform::GridControl* g : {&d.GrdResp(), &d.GrdPred()})
                for (int r = 1; r < g->Rows(); ++r)
                    for (int col = 0; col < g->Cols(); ++col)
                        QCOMPARE(Cell(*g, r, col), std::string());
            // The upper bound is inclusive, because the response slot is the last one to be
            // checked and must be emptied along with the predictors.
            for (int slot = 0; slot <= norms::ResponseSlot; ++slot) {
                QCOMPARE(fx.ws.Work.WorkLabels[static_cast<std::size_t>(slot)], std::string());
                for (float v : fx.ws.Work.WorkOccasions[static_cast<std::size_t>(slot)])
                    QCOMPARE(v, engine::MissingValue);
            }
            // With nothing left, Run gives only the message about the response, although the
            // predictors are gone too.
            QTest::mouseClick(d.cmdRun(), Qt::LeftButton);
            QCOMPARE(fx.dialogs.Warnings(), std::vector<std::string>{d.Def().MissingResponseMessage});
        }
    }

    void closeAndUnloadClearTheFlags() {
        Fixture fx;
        frmSelect* d = &fx.Open(norms::SelectHtWindow);
        fx.Place(d->GrdResp(), 4, 2, 1, 2);
        // The QPointer turns null when the window is destroyed, so it can be asked about a window
        // that no longer exists; d must not be used after that.
        QPointer<QWidget> child = d->parentWidget();
        QTest::mouseClick(d->cmdExit(), Qt::LeftButton);
        // The window may be destroyed only once the event loop runs again, so the check is
        // repeated for a while and not made just once.
        QTRY_VERIFY(child.isNull());
        QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{0});
        QCOMPARE(fx.ws.Windows.Open(norms::SelectHtWindow), std::int16_t{0});
        // Closing the dialog also empties the slots: the response placed above must not turn up in
        // the next dialog.
        QCOMPARE(fx.ws.Work.WorkLabels[3], std::string());
        // The window's close box unloads it too, and a reset unloads an open dialog.
        d = &fx.Open(norms::SelectWtWindow);
        child = d->parentWidget();
        child->close();
        QTRY_VERIFY(child.isNull());
        QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{0});
        fx.Open(norms::SelectWhWindow);
        // The flags are checked straight after the reset, with no waiting, so the reset has to
        // clear them before it returns.
        norms::ResetWorkspace(fx.ws);
        QCOMPARE(fx.ws.Windows.Open(norms::SelectWhWindow), std::int16_t{0});
        QCOMPARE(fx.ws.SelectDialogOpen, std::int16_t{0});
    }
};

// Supplies main with an application object that the widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(NormSelectTest)
#include "norm_select_qtest.moc"
