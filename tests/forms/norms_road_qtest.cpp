// The user's road through the main window: File > Open of a system file, a norm chosen from the Norms menu,
// measurements picked in the raw-data grid, Run, and the row read in the results window.
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/frm_main.h"
#include "engine/long_norms.h"
#include "engine/occasion_checks.h"
#include "engine/reference.h"
#include "norm_forms_helper.h"
#include "norms/forms/frm_graph.h"
#include "norms/forms/frm_norm_sequential.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/frm_select.h"
#include "norms/forms/norm_windows.h"
#include "norms/result_table.h"
#include "platform/file_dialogs.h"
#include "platform/text.h"
#include "platform/uniform.h"
#include "raw_data_fixture.h"
#include "records/forms/frm_data.h"
#include "records/forms/frm_id.h"
#include "records/forms/frm_type.h"
#include "modal_script.h"

using norm_forms_test::Cell;
using norm_forms_test::ClickCell;

namespace {

// The tests with one individual use it as is. Where a second is needed, its id is changed after
// the call, since both would be B1.
raw_data_test::Child Boy(std::vector<raw_data_test::Occasion> occasions) {
    return {"B1", "M", "-9", std::move(occasions)};
}

// Six occasions at ages 2 to 7, one year apart, already in order of age. Raw-data row r therefore
// holds age r + 1: row 5 is the measurement at 6 years.
std::vector<raw_data_test::Occasion> Growing() {
    const float heights[] = {86, 95, 102, 109, 115, 121};
    const float weights[] = {12, 14, 16, 18, 20, 22};
    std::vector<raw_data_test::Occasion> out;
    for (int i = 0; i < 6; ++i)
        out.push_back({2.0f + static_cast<float>(i), heights[i], weights[i]});
    return out;
}

// Compares the texts exactly, so captions must be given with their & mnemonics, as in "&File" or
// "No&rms". Looks at the direct entries of the menu, not into submenus, and returns null when
// nothing matches.
QAction* Item(frmMain& w, const QString& menu, const QString& caption) {
    for (QAction* m : w.menuBar()->actions())
        if (m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text() == caption)
                    return a;
    return nullptr;
}

// Carries one test along the road: Start creates the main window, Open loads children from a file,
// Norms opens a dialog, and the click helpers act on the raw-data grid. Start must come first, as
// the other steps go through main. The scripted dialogs are declared before main, which is given
// them on construction, so they outlive it.
struct Road {
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedFileDialogs files;
    std::unique_ptr<frmMain> main;

    // A system file of the children, written through a workspace of its own.
    std::string WriteFile(const std::vector<raw_data_test::Child>& children) {
        norms::Workspace scratch;
        // Failures here and in Start end the program with qFatal: a QVERIFY would return from the
        // helper alone and let the test run on without its data.
        if (!raw_data_test::FillDatabase(scratch, children, dir.path()))
            qFatal("could not write the system file");
        return QDir(dir.path()).filePath("children.qav").toStdString();
    }
    void Start() {
        main = std::make_unique<frmMain>(dialogs, files, raw_data_test::kBin);
        if (!main->MDIForm_Load())
            qFatal("the main window did not start");
        main->show();
        main->activateWindow();
        // A window that does not become active is only reported, and the test goes on.
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("window not active");
    }
    void Open(const std::vector<raw_data_test::Child>& children) {
        // The path has to be scripted before the action is triggered, because the file dialog is
        // answered while trigger runs.
        files.ScriptPath(WriteFile(children));
        Item(*main, "&File", "&Open")->trigger();
    }
    // A failed QVERIFY in here is recorded but returns only from this helper. The tests therefore
    // check for themselves that the dialog they expect is there.
    void Norms(const char* caption) {
        QAction* a = Item(*main, "No&rms", QString::fromUtf8(caption));
        QVERIFY(a);
        a->trigger();
    }
    norms::Workspace& Ws() { return main->Workspace(); }
    // Looked up on each call instead of kept, so it follows the window that is in the area at that
    // moment.
    frmData* Data() { return frmData::Find(main->MdiArea()); }
    norms::forms::NormWindows& Windows() { return main->NormWindows(); }
    // Rows count from 1 below the header; column 1 is the age, 2 the height and 3 the weight. The
    // raw-data window must be open, and the row must be scrolled into view beforehand.
    void ClickData(int row, int col) {
        platform::GridControl& g = *Data()->GridControl();
        ClickCell(g, row, col);
    }
    // Types into a raw-data cell as a user does and leaves the editor with Enter.
    void TypeData(int row, int col, const QString& typed) {
        ClickData(row, col);
        // The first character goes to the grid, which starts the editor with it; the rest goes to
        // the editor. For "4.12345" the grid gets "4" and the editor ".12345".
        QTest::keyClicks(Data()->GridControl(), typed.left(1));
        QTest::keyClicks(Data()->CellEditor(), typed.mid(1));
        QTest::keyClick(Data()->CellEditor(), Qt::Key_Return);
    }
    // Height on selected height: the heights of `predictor` and `response` (raw-data rows) placed.
    frmSelect* SelectHeights(int predictor, int response) {
        // Each measurement takes two clicks: one in the raw-data grid picks it, the next in the
        // dialog's grid places it. The two must alternate, since a second pick would replace one
        // not yet placed. Returns null when the dialog did not open.
        Norms("Height on selected height");
        frmSelect* sel = Windows().Selection(norms::SelectHtWindow);
        if (!sel)
            return nullptr;
        ClickData(predictor, 2);
        ClickCell(sel->GrdPred(), 1, 2);
        ClickData(response, 2);
        ClickCell(sel->GrdResp(), 1, 2);
        return sel;
    }
};

// The engine's Zc, Zv, Za of height SD scores at the ages, checked and computed directly.
engine::NormResult DirectHeight(const std::vector<std::pair<float, float>>& points) {
    engine::NormRequest r;
    for (std::size_t s = 0; s < points.size(); ++s) {
        // Only ages and height scores are filled in; the other fields keep the values a new
        // request starts with.
        r.NormSelection[s][engine::SelAge] = points[s].first;
        r.NormSelection[s][engine::SelZHeight] = points[s].second;
    }
    r.NormSelectionCount = static_cast<std::int16_t>(points.size());
    // A dialog object of its own keeps messages of this direct calculation out of the warnings
    // that the test checks on the road.
    platform::ScriptedDialogs d;
    std::int16_t adolescent = 0, fail = 0, stop = 0;
    // Sets adolescent, which chooses between the two norm functions below, so the check has to run
    // first. The gender is fixed to male, to match the child from Boy.
    engine::CheckOccasions(r, engine::NormKindHeight, engine::GenderMale, adolescent, fail, d);
    engine::NormResult out;
    platform::Uniform u;
    (adolescent ? engine::LongNormsTeen : engine::LongNormsFull)(
        r.NormSelectionCount, engine::NormKindHeight, r.NormSelection, engine::GenderMale, out, stop, u, d);
    return out;
}

} // namespace

class NormsRoadTest : public QObject {
    Q_OBJECT
private slots:
    void heightOnSelectedHeightThenEveryWeightOnHeightAndWeight() {
        Road road;
        road.Start();
        road.Open({Boy(Growing())});
        QVERIFY(road.Data());
        // Gives the raw-data grid room for the rows that are clicked without scrolling.
        road.Data()->parentWidget()->resize(700, 420);
        road.Norms("Height on selected height");
        frmSelect* sel = road.Windows().Selection(norms::SelectHtWindow);
        QVERIFY(sel);
        QCOMPARE(road.Ws().ActiveNormKind, engine::NormKindHeight);
        QCOMPARE(road.Ws().SelectDialogOpen, std::int16_t{1});
        // The response is placed before the predictors, and occasion 5 before 1 and 3, so the
        // result must not depend on the order of placing.
        road.ClickData(5, 2);
        ClickCell(sel->GrdResp(), 1, 2);
        road.ClickData(1, 2);
        ClickCell(sel->GrdPred(), 1, 2);
        road.ClickData(3, 2);
        ClickCell(sel->GrdPred(), 2, 2);
        QTest::mouseClick(sel->cmdRun(), Qt::LeftButton);
        QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
        frmResults* hb = road.Windows().Results(norms::HeightResultsWindow);
        QVERIFY(hb);
        QCOMPARE(hb->parentWidget()->windowTitle(), QString("Results for Height "));
        // Occasion 5 is the response at age 6. The earlier ages follow with the nearest first, 4
        // and then 2, although age 2 was placed first.
        QCOMPARE(Cell(hb->Grid(), 1, 0), std::string(" 5"));
        QCOMPARE(Cell(hb->Grid(), 1, 1), std::string("6.00"));
        QCOMPARE(Cell(hb->Grid(), 1, 2), std::string("4.00"));
        QCOMPARE(Cell(hb->Grid(), 1, 3), std::string("2.00"));
        const auto& occ = road.Ws().Current.CurrentOccasions;
        // The points are the same three occasions in order of age. The array counts from 0, so
        // rows 1, 3 and 5 are at 0, 2 and 4.
        const engine::NormResult direct = DirectHeight({{2.0f, occ[0][records::ColZHeight]},
                                                        {4.0f, occ[2][records::ColZHeight]},
                                                        {6.0f, occ[4][records::ColZHeight]}});
        const auto& row = road.Ws().HeightResults.ResultValues[0];
        QCOMPARE(row[norms::ResZc], direct.NormZ[1]);
        QCOMPARE(row[norms::ResZv], direct.NormZ[2]);
        QCOMPARE(row[norms::ResZa], direct.NormZ[3]);
        QCOMPARE(Cell(hb->Grid(), 1, 5), text::Format(direct.NormZ[1], "##0.00"));
        // The height table shows the percentile of Zc next to it; the cell is compared with the
        // conversion of the unrounded score, not of the two decimals shown.
        QCOMPARE(Cell(hb->Grid(), 1, 6), text::Format(engine::ZToPercentile(direct.NormZ[1]), "##0.00"));

        // Marked and charted: the Graph of the Zc column opens its chart window.
        hb->parentWidget()->resize(700, 300);
        // A double click on the header of column 5 marks the column's values with an asterisk. The
        // exact texts of the cells therefore had to be compared before this step.
        norm_forms_test::DoubleClickCell(hb->Grid(), 0, 5);
        QCOMPARE(Cell(hb->Grid(), 1, 5).back(), '*');
        // Graph works on the column of the current cell, so a cell of the Zc column is made
        // current first.
        ClickCell(hb->Grid(), 1, 5);
        QTest::mouseClick(hb->cmdGraph(), Qt::LeftButton);
        QCOMPARE(road.Ws().NormCharts.HeightChartOpen[0], std::int16_t{1});
        bool charted = false;
        for (QMdiSubWindow* child : road.main->MdiArea()->subWindowList())
            charted = charted || child->windowTitle() == "Z(conditional) for height";
        QVERIFY(charted);

        // The second road: every weight on the current height and the previous weight.
        road.Norms("Every weight on current height and previous weight");
        // The selection dialog may be destroyed only once events are processed, so its absence is
        // waited for before the state it leaves behind is checked.
        QTRY_VERIFY(!road.Windows().Selection(norms::SelectHtWindow));
        QCOMPARE(road.Ws().SelectDialogOpen, std::int16_t{0});
        QCOMPARE(road.Ws().ActiveNormKind, engine::NormKindWeightOnHeight);
        frmNormSequential* wh = road.Windows().Sequential(norms::NormWhWindow);
        QVERIFY(wh);
        QTest::mouseClick(wh->cmdRun(), Qt::LeftButton);
        QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
        frmResults* rw = road.Windows().Results(norms::WhResultsWindow);
        QVERIFY(rw);
        // Six occasions give five results, as the first has no previous weight.
        QCOMPARE(road.Ws().WhResults.ResultRowCount, std::int16_t{5});
        // The last row norms the weight at age 7 on the weight at age 6. Column 5 shows 7.00 again
        // because the height used is the current one, and column 6 stays blank.
        QCOMPARE(Cell(rw->Grid(), 5, 0), std::string(" 6"));
        QCOMPARE(Cell(rw->Grid(), 5, 1), std::string("7.00"));
        QCOMPARE(Cell(rw->Grid(), 5, 2), std::string("6.00"));
        QCOMPARE(Cell(rw->Grid(), 5, 5), std::string("7.00"));
        QCOMPARE(Cell(rw->Grid(), 5, 6), std::string());
        const auto& r5 = road.Ws().WhResults.ResultValues[4];
        QVERIFY(r5[norms::WhZc] != engine::MissingValue);
        // In this table the percentile is stored as a value of its own, so it is compared with the
        // score stored in the same row.
        QCOMPARE(r5[norms::WhPctZc], engine::ZToPercentile(r5[norms::WhZc]));
    }

    // The example study of the repository: imported in the layout that the File Type dialog offers, and
    // every child normed on the road the README describes (the first shown at once, the others chosen in
    // the individuals dialog), with no warning anywhere.
    void theExampleStudyImportsAndEveryChildIsNormed() {
        Road road;
        road.Start();
        road.files.ScriptPath(QAVRO_EXAMPLES_DIR "/small_study.txt");
        ModalScript modal;
        // The File Type dialog is modal, so trigger does not return until it is closed. The click
        // on its OK button has to be lined up beforehand, and Done confirms that the step was
        // taken.
        modal.Then([](QWidget* w) {
            if (auto* type = qobject_cast<frmType*>(w))
                type->cmdOK()->click();
        });
        Item(*road.main, "&File", "&Import")->trigger();
        QVERIFY(modal.Done());
        QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});

        struct Expected {
            const char* id;
            const char* gender;
            int occasions;
        };
        const Expected children[] = {{"S01", "M", 6}, {"S02", "F", 5}, {"S03", "M", 6},
                                     {"S04", "F", 4}, {"S05", "M", 3}, {"S06", "F", 5}};
        const records::Database& db = road.Ws().Database;
        QCOMPARE(db.IndividualCount, std::int16_t{6});
        // The sum of the occasions expected above: 6 + 5 + 6 + 4 + 3 + 5 = 29.
        QCOMPARE(db.OccasionRowCount, std::int16_t{29});
        for (int k = 0; k < 6; ++k) {
            const Expected& c = children[k];
            QCOMPARE(db.IndividualTable.IndId[k], std::string(c.id));
            QCOMPARE(db.IndividualTable.IndGender[k], std::string(c.gender));
            QCOMPARE(int(db.IndividualTable.IndRowCount[k]), c.occasions);
            // The occasions of an individual lie in one unbroken run of the shared table, given by
            // its first row and its row count.
            const int first = db.IndividualTable.IndFirstRow[k];
            for (int r = first; r < first + c.occasions; ++r) {
                QVERIFY2(db.OccasionTable.OccHeight[r] > 40 && db.OccasionTable.OccWeight[r] > 2, c.id);
                // The first row is exempt: the row before it belongs to the previous child, and
                // for the first child there may be none.
                QVERIFY2(r == first || db.OccasionTable.OccAge[r] > db.OccasionTable.OccAge[r - 1], c.id);
            }
        }
        QCOMPARE(road.Data()->IdCaption(), std::string(" S01"));

        for (int k = 0; k < 6; ++k) {
            const Expected& c = children[k];
            // The first child is already on show after the import, so only the others are chosen
            // in the individuals dialog.
            if (k > 0) {
                // The norm menu marked the shown child changed: its edits are dropped.
                road.dialogs.ScriptAnswer(platform::Answer::No);
                frmId* id = road.main->LoadIndividualsDialog();
                id->show();
                id->cboId()->setCurrentIndex(k);
                id->cmdSelect()->click();
                QCOMPARE(road.Data()->IdCaption(), " " + std::string(c.id));
            }
            for (const auto& [caption, window, results] :
                 {std::tuple{"Every height on previous height", norms::NormHt1Window, &road.Ws().HeightResults},
                  std::tuple{"Every weight on previous weight", norms::NormWt1Window, &road.Ws().WeightResults}}) {
                road.Norms(caption);
                frmNormSequential* d = road.Windows().Sequential(window);
                QVERIFY2(d, caption);
                QTest::mouseClick(d->cmdRun(), Qt::LeftButton);
                QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
                // Runs append, yet each child's count starts from nothing: S02 must show 4 rows
                // and not 5 + 4. This holds only if choosing another individual empties the result
                // tables.
                QCOMPARE(int(results->ResultRowCount), c.occasions - 1);
                for (int r = 0; r < c.occasions - 1; ++r)
                    QVERIFY2(results->ResultValues[r][norms::ResZc] != engine::MissingValue, c.id);
            }
        }
    }

    // Every Run appends its rows below those of the earlier Runs; the window, a few rows high as it opens,
    // then shows the first row that Run added as its current row, at the top of its view. The same in all three windows,
    // and after a user has looked at another cell.
    void eachRunShowsTheFirstRowItAdded() {
        // One norm with its dialog and its results window, and what a single Run on the six
        // occasions of Growing adds.
        struct Case {
            const char* caption;
            norms::WindowId dialog;
            norms::WindowId results;
            int rowsPerRun;
            const char* firstLabel; // the final occasion of the first row of every Run
        };
        // A norm on one earlier occasion gives 5 rows starting at occasion 2; one on two earlier
        // occasions gives 4 rows starting at occasion 3.
        const Case cases[] = {
            {"Every height on previous height", norms::NormHt1Window, norms::HeightResultsWindow, 5, " 2"},
            {"Every weight on previous two weights", norms::NormWt2Window, norms::WeightResultsWindow, 4, " 3"},
            {"Every weight on current height and previous weight", norms::NormWhWindow, norms::WhResultsWindow, 5,
             " 2"},
        };
        Road road;
        road.Start();
        road.Open({Boy(Growing())});
        for (const Case& c : cases) {
            road.Norms(c.caption);
            frmNormSequential* d = road.Windows().Sequential(c.dialog);
            QVERIFY2(d, c.caption);
            for (int run = 0; run < 3; ++run) {
                // Before the first Run there is no results window. Before the later ones the
                // current cell is moved to row 1, column 9, so that both its row and its column
                // have to be set anew by the Run.
                if (frmResults* open = road.Windows().Results(c.results))
                    ClickCell(open->Grid(), 1, 9);
                QTest::mouseClick(d->cmdRun(), Qt::LeftButton);
                QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
                frmResults* f = road.Windows().Results(c.results);
                QVERIFY(f);
                platform::GridControl& g = f->Grid();
                QCOMPARE(int(f->Table().ResultRowCount), (run + 1) * c.rowsPerRun);
                // Rows count from 1, so with 5 rows per Run the third Run (run = 2) starts at row
                // 11.
                const int first = run * c.rowsPerRun + 1;
                QCOMPARE(int(g.Row()), first);
                QCOMPARE(int(g.Col()), 1);
                QCOMPARE(Cell(g, first, 0), std::string(c.firstLabel));
                // In view: the row lies whole inside the viewport, under the header row.
                const int top = g.RowPos(static_cast<std::int16_t>(first)) / 15 - g.viewport()->y();
                // Row heights and positions are in the same units of 15 to a pixel as column
                // widths, while the viewport is measured in pixels.
                const int height = g.RowHeight(static_cast<std::int16_t>(first)) / 15;
                QVERIFY2(top >= height && top + height <= g.viewport()->height(), c.caption);
                // At the top, with as many of the Run's rows under it as the window has room for.
                QCOMPARE(int(g.TopRow()), first);
            }
        }
    }

    void theNormsMenuWantsAnIdAndAGender() {
        Road road;
        road.Start();
        // No file has been opened, so the individual in the workspace has neither id nor gender.
        road.Norms("Every height on previous height");
        QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{"Please enter 'ID' and 'Gender'!"});
        QVERIFY(road.Data()); // asking for its labels opened the raw-data window, empty
        QVERIFY(!road.Windows().Dialog(norms::NormHt1Window));
        // The refusal comes before any norm kind is made active.
        QCOMPARE(road.Ws().ActiveNormKind, engine::NormKindNone);
    }

    void theNormsMenuSortsAndDropsOccasionsWithoutAnAge() {
        Road road;
        road.Start();
        // Out of order, with one occasion that holds nothing but its missing age.
        road.Open({Boy({{5, 109, 18}, {-9, -9, -9}, {2, 86, 12}, {3, 95, 14}})});
        road.Norms("Every height on previous height");
        frmNormSequential* d = road.Windows().Sequential(norms::NormHt1Window);
        QVERIFY(d);
        // The occasion without an age holds no values that could be lost, so it is dropped without
        // a question.
        QCOMPARE(road.dialogs.Questions(), std::vector<std::string>{});
        QCOMPARE(d->WorkRowCount(), std::int16_t{3});
        // The file held the ages in the order 5, 2, 3; the dialog shows them rising, with 2 first
        // and 5 last.
        QCOMPARE(Cell(d->Grid(), 1, 1), std::string("2.00"));
        QCOMPARE(Cell(d->Grid(), 3, 1), std::string("5.00"));
        // Sorting and dropping altered the shown occasions, so the individual now counts as
        // changed.
        QCOMPARE(road.Ws().DataChanged, std::int16_t{1});
        QCOMPARE(road.Ws().ActiveNormKind, engine::NormKindHeight);
        // Choosing it again closes it and opens it anew: one norm dialog at a time.
        road.Norms("Every height on previous two heights");
        QTRY_VERIFY(!road.Windows().Dialog(norms::NormHt1Window));
        QVERIFY(road.Windows().Sequential(norms::NormHt2Window));
        QCOMPARE(road.Ws().Windows.Open(norms::NormHt1Window), std::int16_t{0});
    }

    void occasionsWithoutAnAgeThatHoldValuesGoOnlyAfterOk() {
        Road road;
        road.Start();
        road.Open({Boy({{2, 86, 12}, {-9, 101, -9}, {3, 95, 14}})});
        // The second occasion has no age but a height of 101, so dropping it loses a measurement
        // and the user is asked.
        road.dialogs.ScriptAnswer(platform::Answer::Cancel);
        road.Norms("Every height on previous height");
        QCOMPARE(road.dialogs.Questions().size(), std::size_t{1});
        QVERIFY(!road.Windows().Dialog(norms::NormHt1Window));
        // Cancel leaves all three occasions in place and opens no dialog, so the same choice can
        // be made again below.
        QCOMPARE(road.Ws().Current.CurrentOccasionCount, std::int16_t{3});
        road.dialogs.ScriptAnswer(platform::Answer::Ok);
        road.Norms("Every height on previous height");
        QVERIFY(road.Windows().Sequential(norms::NormHt1Window));
        // After Ok the occasion is gone and the two with ages remain.
        QCOMPARE(road.Ws().Current.CurrentOccasionCount, std::int16_t{2});
    }

    void bothKindsOfDialogNormTheStoredAge() {
        Road road;
        road.Start();
        road.Open({Boy({{2.0f, 86, 12}, {4.0f, 102, 16}, {7.0f, 115, 20}})});
        road.Data()->parentWidget()->resize(700, 420);
        // Five decimals are typed so that the stored age differs from what a cell displays. A
        // dialog that read the age back from its own text would norm 4.123 instead of 4.12345.
        road.TypeData(2, 1, "4.12345");
        road.TypeData(3, 1, "6.98765");
        const float age = road.Ws().Current.CurrentOccasions[1][records::ColAge];
        // More decimals than the three that the age cells show.
        QVERIFY(text::ParseSingle(text::Format(age, "##0.00#")) != age);
        // Norms occasion 2 on occasion 1, the same pair that the sequential dialog takes for its
        // first row.
        frmSelect* sel = road.SelectHeights(1, 2);
        QVERIFY(sel);
        QTest::mouseClick(sel->cmdRun(), Qt::LeftButton);
        road.Norms("Every height on previous height");
        frmNormSequential* seq = road.Windows().Sequential(norms::NormHt1Window);
        QVERIFY(seq);
        QTest::mouseClick(seq->cmdRun(), Qt::LeftButton);
        QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
        const norms::ResultTable& t = road.Ws().HeightResults;
        // One row from the selection, then two from the sequential Run over three occasions. Rows
        // 1 and 2 are thus the same calculation reached through the two dialogs.
        QCOMPARE(t.ResultRowCount, std::int16_t{3});
        // The selection's row and the sequential dialog's row of the same occasions, value for value.
        QCOMPARE(t.ResultLabels[0], t.ResultLabels[1]);
        QVERIFY(t.ResultValues[0] == t.ResultValues[1]);
        QCOMPARE(t.ResultValues[0][norms::ResFinalAge], age);
        frmResults* hb = road.Windows().Results(norms::HeightResultsWindow);
        QVERIFY(hb);
        for (int col = 1; col < hb->Grid().Cols(); ++col)
            QCOMPARE(Cell(hb->Grid(), 1, col), Cell(hb->Grid(), 2, col));
    }

    void anEditOfAnyOccasionAfterADialogTookItsOccasionsIsRefused() {
        // One edit made while a dialog is open: which kind of dialog, the raw-data row and the new
        // height.
        struct Case {
            bool selection;
            int editedRow;
            float height;
        };
        // Growing() has six occasions: the first and the last get a height 2 cm taller.
        for (const Case c :
             {Case{false, 1, 88}, Case{false, 6, 123}, Case{true, 1, 88}, Case{true, 6, 123}}) {
            Road road;
            road.Start();
            road.Open({Boy(Growing())});
            road.Data()->parentWidget()->resize(700, 420);
            QPushButton* run = nullptr;
            if (c.selection) {
                // Occasions 2 and 3 are placed, while the edits are on 1 and 6. Run must refuse
                // all the same, because what the dialog took is every occasion of the individual,
                // not just those placed.
                frmSelect* sel = road.SelectHeights(2, 3);
                QVERIFY(sel);
                QCOMPARE(Cell(sel->GrdResp(), 1, 0), std::string(" 3"));
                run = sel->cmdRun();
            } else {
                road.Norms("Every height on previous height");
                frmNormSequential* seq = road.Windows().Sequential(norms::NormHt1Window);
                QVERIFY(seq);
                run = seq->cmdRun();
            }
            // Typed through the grid and not written into the workspace, so the edit takes the
            // same path as a user's.
            road.TypeData(c.editedRow, 2, QString::number(c.height));
            // Confirms that the new height has arrived before Run is clicked; otherwise a Run that
            // was not refused could be due to an edit that never took effect.
            QCOMPARE(road.Ws().Current.CurrentOccasions[static_cast<std::size_t>(c.editedRow - 1)]
                                                       [records::ColHeight],
                     c.height);
            QTest::mouseClick(run, Qt::LeftButton);
            QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{norms::DataChangedSinceTakenMessage});
            QCOMPARE(road.Ws().HeightResults.ResultRowCount, std::int16_t{0});
        }
    }

    // Remove ID of an individual listed before the shown one moves the shown one up the list, but leaves its
    // data as they were: a dialog that took its occasions still runs.
    void anEarlierRemovalLeavesTheDialogsOccasionsTaken() {
        for (const bool selection : {false, true}) {
            Road road;
            road.Start();
            raw_data_test::Child before = Boy({{3.0f, 95.0f, 14.0f}});
            // The individual to be removed has to stand before B1 in the list, so that the removal
            // shifts B1 from index 1 to 0.
            before.id = "A0";
            road.Open({before, Boy(Growing())});
            frmId* id = road.main->LoadIndividualsDialog();
            // B1 is second in the list and is shown only after it has been selected here; the
            // opened file starts with A0.
            id->cboId()->setCurrentIndex(1);
            id->cboId_Click();
            id->cmdSelect()->click();
            QCOMPARE(road.Data()->IdCaption(), std::string(" B1"));
            road.Data()->parentWidget()->resize(700, 420);
            QPushButton* run = nullptr;
            if (selection) {
                frmSelect* sel = road.SelectHeights(2, 3);
                QVERIFY(sel);
                run = sel->cmdRun();
            } else {
                road.Norms("Every height on previous height");
                frmNormSequential* seq = road.Windows().Sequential(norms::NormHt1Window);
                QVERIFY(seq);
                run = seq->cmdRun();
            }
            id = road.main->LoadIndividualsDialog();
            id->cboId()->setCurrentIndex(0);
            id->cboId_Click();
            // The answer to the question about the removal is scripted before the button is
            // clicked, since it is asked during the click.
            road.dialogs.ScriptAnswer(platform::Answer::Ok);
            id->cmdRemove()->click();
            id->accept();
            // The index of the shown individual went from 1 to 0. A dialog that recognised its
            // individual by this index alone would now refuse to run.
            QCOMPARE(road.Ws().Database.CurrentIndividual, std::int16_t{0});
            QCOMPARE(road.Data()->IdCaption(), std::string(" B1"));
            // Drops the messages recorded during the removal, so that the check below is about the
            // Run alone.
            road.dialogs.Clear();
            QTest::mouseClick(run, Qt::LeftButton);
            QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
            QVERIFY(road.Ws().HeightResults.ResultRowCount > 0);
        }
    }

    // The last row a child can have: a measurement of occasion 50, reached by the raw-data grid's scroll
    // bar, is placed under its label " 50" and Run norms it.
    void aMeasurementOfOccasion50IsPlacedAndRun() {
        // One measurement to place: occasion and dataCol say where it is picked in the raw data,
        // the other three which grid and cell of the dialog it goes to.
        struct Place {
            int occasion, dataCol;
            bool response;
            int row, col;
        };
        // One slot expected in the request handed to the engine: its label, and which of the two
        // scores it carries.
        struct Entry {
            std::string label;
            bool height, weight;
        };
        struct Case {
            const char* menu;
            norms::WindowId window;
            std::vector<Place> places;
            std::vector<Entry> request;
        };
        // The places are not in order of age, but the request must be: 50, 1, 49 become 1, 49, 50.
        // Predictor row 2 is left blank in the first case, and the gap must not take up a slot. In
        // the third case three places make two entries, because both measurements of occasion 50
        // share one.
        const std::vector<Case> cases = {
            {"Height on selected height",
             norms::SelectHtWindow,
             {{50, 2, true, 1, 2}, {1, 2, false, 1, 2}, {49, 2, false, 3, 2}},
             {{" 1", true, false}, {" 49", true, false}, {" 50", true, false}}},
            {"Weight on selected weight",
             norms::SelectWtWindow,
             {{48, 3, false, 2, 2}, {50, 3, true, 1, 1}},
             {{" 48", false, true}, {" 50", false, true}}},
            // Occasion 50's height as a predictor joins its weight as the response.
            {"Weight on selected weight and height",
             norms::SelectWhWindow,
             {{50, 3, true, 1, 2}, {50, 2, false, 1, 2}, {49, 3, false, 2, 3}},
             {{" 49", false, true}, {" 50", true, true}}},
        };
        // Ages 0.5 to 15.2, 0.3 years apart.
        std::vector<raw_data_test::Occasion> fifty;
        for (int i = 0; i < records::CurrentOccasionCapacity; ++i) {
            // Height and weight follow two straight lines that change slope at age 1, where both
            // height lines give 75. At age 15.2 the height is 69 + 6 * 15.2 = 160.2.
            const float age = 0.5f + 0.3f * static_cast<float>(i);
            fifty.push_back({age, age < 1 ? 50 + 25 * age : 69 + 6 * age,
                             age < 1 ? 3.5f + 6.5f * age : 7.5f + 2.6f * age});
        }
        for (const Case& c : cases) {
            Road road;
            road.Start();
            road.Open({Boy(fifty)});
            QCOMPARE(road.Ws().Current.CurrentOccasionCount, std::int16_t{50});
            QCOMPARE(road.dialogs.Questions(), std::vector<std::string>{}); // 50 are not too many
            road.Data()->parentWidget()->resize(700, 420);
            road.Norms(c.menu);
            frmSelect* sel = road.Windows().Selection(c.window);
            QVERIFY(sel);
            platform::GridControl& data = *road.Data()->GridControl();
            for (const Place& p : c.places) {
                // Scrolled as a user scrolls to the occasion.
                data.verticalScrollBar()->setValue(std::max(0, p.occasion - 3));
                road.ClickData(p.occasion, p.dataCol);
                // The pick must already carry the right label here; a wrong row caused by
                // scrolling shows up before anything is placed.
                QCOMPARE(road.Ws().Pick.PickLabel, std::string(1, ' ').append(std::to_string(p.occasion)));
                ClickCell(p.response ? sel->GrdResp() : sel->GrdPred(), p.row, p.col);
                QCOMPARE(Cell(p.response ? sel->GrdResp() : sel->GrdPred(), p.row, 0),
                         std::string(1, ' ').append(std::to_string(p.occasion)));
            }
            QTest::mouseClick(sel->cmdRun(), Qt::LeftButton);
            QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{});
            const engine::NormRequest& r = road.Ws().Request;
            QCOMPARE(int(r.NormSelectionCount), int(c.request.size()));
            for (std::size_t i = 0; i < c.request.size(); ++i) {
                const Entry& e = c.request[i];
                // std::stoi skips the leading space of the label, so " 49" gives 49, and the
                // occasion is at index 48.
                const auto& occ =
                    road.Ws().Current.CurrentOccasions[static_cast<std::size_t>(std::stoi(e.label) - 1)];
                const auto& slot = r.NormSelection[i];
                QCOMPARE(r.NormSelectionLabels[i], e.label);
                QCOMPARE(slot[engine::SelAge], occ[records::ColAge]);
                // A score that was not placed has to be missing in its slot, even though the
                // occasion has one. Otherwise the engine would norm on a measurement the user did
                // not choose.
                QCOMPARE(slot[engine::SelZHeight],
                         e.height ? occ[records::ColZHeight] : engine::MissingValue);
                QCOMPARE(slot[engine::SelZWeight],
                         e.weight ? occ[records::ColZWeight] : engine::MissingValue);
            }
            // A reference to the live table, used again after the second Run to see that it added
            // nothing.
            const norms::ResultTable& t = norms::ResultsOf(road.Ws(), sel->Def().Results);
            QCOMPARE(t.ResultRowCount, std::int16_t{1});
            QCOMPARE(t.ResultLabels[0], std::string(" 50"));
            // The first value of a result row is the age of the response, here that of occasion
            // 50, which the window shows as 15.20.
            QCOMPARE(t.ResultValues[0][0], road.Ws().Current.CurrentOccasions[49][records::ColAge]);
            frmResults* results = road.Windows().Results(sel->Def().Results);
            QVERIFY(results);
            QCOMPARE(Cell(results->Grid(), 1, 0), std::string(" 50"));
            QCOMPARE(Cell(results->Grid(), 1, 1), std::string("15.20"));
            // Occasion 50 is part of what the dialog took: edited afterwards, the Run is refused.
            data.verticalScrollBar()->setValue(data.verticalScrollBar()->maximum());
            // The height changes only from 160.2 to 160, which is enough for the Run to be
            // refused.
            road.TypeData(50, 2, "160");
            QCOMPARE(road.Ws().Current.CurrentOccasions[49][records::ColHeight], 160.0f);
            QTest::mouseClick(sel->cmdRun(), Qt::LeftButton);
            QCOMPARE(road.dialogs.Warnings(), std::vector<std::string>{norms::DataChangedSinceTakenMessage});
            QCOMPARE(t.ResultRowCount, std::int16_t{1});
        }
    }

    void aPickBeforeTheMenuSortedIsNotPlaced() {
        Road road;
        road.Start();
        road.Open({Boy(Growing())});
        road.Data()->parentWidget()->resize(700, 420);
        road.Norms("Height on selected height");
        // Picks a measurement and leaves it unplaced, so it is still waiting when the menu item is
        // chosen again.
        road.ClickData(2, 2);
        road.Norms("Height on selected height");
        // Fetched only now, because the menu closes the earlier dialog and opens a new one. The
        // click on its response grid must place nothing: the menu sorts the occasions, and an
        // older pick could stand for a row that has since moved.
        frmSelect* sel = road.Windows().Selection(norms::SelectHtWindow);
        ClickCell(sel->GrdResp(), 1, 2);
        QCOMPARE(Cell(sel->GrdResp(), 1, 0), std::string());
    }
};

QTEST_MAIN(NormsRoadTest)
#include "norms_road_qtest.moc"
