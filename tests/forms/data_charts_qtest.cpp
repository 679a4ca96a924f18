// The raw-data window's charts, opened and refreshed through the window as a user drives it.
#include <QApplication>
#include <QChart>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "norms/chart_windows.h"
#include "norms/forms/frm_graph.h"
#include "platform/library.h"
#include "platform/qt/grid_control.h"
#include "platform/qt/text_box_control.h"
#include "platform/qt/twips.h"
#include "raw_data_fixture.h"
#include "records/forms/frm_data.h"
#include "records/forms/frm_gender.h"
#include "records/grid_routines.h"

using platform::Twips;
using raw_data_test::Child;
using raw_data_test::Occasion;

namespace {

// The grid gives positions and sizes in twips, 15 to a pixel here, so dividing a width by 30 gives
// half of it in pixels. A column at 1500 twips and 900 wide gets x = 100 + 30 = 130.
QPoint CellCentre(const platform::GridControl& grid, int row, int col) {
    const auto r = static_cast<std::int16_t>(row);
    const auto c = static_cast<std::int16_t>(col);
    return QPoint(grid.ColPos(c) / 15 + grid.ColWidth(c) / 30, grid.RowPos(r) / 15 + grid.RowHeight(r) / 30);
}

} // namespace

// Each test starts with Show, which builds a new MDI area, workspace and raw-data window, and then
// works through the helpers that click, press Graph and read the chart slots. The grid and the
// charts exist only between Show and cleanup.
class DataChartsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QMdiArea> m_mdi;
    std::unique_ptr<norms::Workspace> m_ws;
    platform::ScriptedDialogs m_dialogs;
    // Not owned: once added to the MDI area the form is deleted with its sub-window, so the
    // pointer dangles as soon as m_mdi is reset.
    frmData* m_form = nullptr;

    platform::GridControl& Grid() { return *m_form->GridControl(); }

    frmData& Show(const std::string& gender, std::vector<Occasion> occasions = {
                                                 Occasion{2.0f, 86.0f, 12.1f}, Occasion{6.5f, 118.0f, 21.5f},
                                                 Occasion{11.25f, 146.0f, 37.0f}}) {
        m_mdi = std::make_unique<QMdiArea>();
        m_mdi->resize(1400, 900);
        m_ws = std::make_unique<norms::Workspace>();
        m_ws->ProgramFolder = raw_data_test::kBin;
        platform::DoubleRoutine xk("libxk.so", "XK", QAVRO_BIN_DIR);
        norms::InitCentileDefaults(m_ws->Centiles, xk);
        const Child child{"C1", gender, "-9", std::move(occasions)};
        if (!raw_data_test::FillDatabase(*m_ws, {child}, m_dir.path()))
            qFatal("could not fill the database");
        // Must come before the window is made, because a workspace reset closes an open raw-data
        // window.
        norms::ResetWorkspace(*m_ws);
        // Ties the workspace's charts to this MDI area, so it has to run before the first press of
        // Graph.
        InstallChartWindows(m_mdi.get(), *m_ws);
        m_dialogs = platform::ScriptedDialogs();
        m_form = new frmData(*m_ws, m_dialogs);
        QMdiSubWindow* sub = m_mdi->addSubWindow(m_form);
        sub->resize(700, 500);
        m_mdi->show();
        sub->show();
        m_mdi->activateWindow();
        if (!QTest::qWaitForWindowActive(m_mdi.get()))
            qWarning("window not active");
        m_ws->Database.CurrentIndividual = 0;
        m_form->ShowIndividual(0);
        return *m_form;
    }

    void ClickCell(int row, int col) {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(Grid(), row, col));
    }
    // The single click makes the cell current and the double click then toggles its plot mark. The
    // point is worked out once, so both events land on the same spot.
    void DoubleClickCell(int row, int col) {
        const QPoint at = CellCentre(Grid(), row, col);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Graph plots the column of the current cell, so any row would do; row 1 is there in every
    // test.
    void Graph(int col) {
        ClickCell(1, col);
        QTest::mouseClick(m_form->Button(QStringLiteral("Graph")), Qt::LeftButton);
    }
    // The slot number equals the grid column, 2 for height to 5 for Z(weight). The result is null
    // while that chart is not open, and the cast is unchecked.
    frmGraph* Chart(int slot) {
        return static_cast<frmGraph*>(m_ws->DataCharts.DataChartWindows[static_cast<std::size_t>(slot)]);
    }
    // Redraw counters in slot order: index 0 is height, 1 weight, 2 Z(height), 3 Z(weight). A
    // closed chart gives -1, so opening one is not mistaken for a redraw.
    std::vector<int> Drawings() {
        std::vector<int> d;
        for (int slot = norms::PlotHeight; slot <= norms::PlotZWeight; ++slot)
            d.push_back(Chart(slot) ? Chart(slot)->Graph()->Drawings() : -1);
        return d;
    }

private slots:
    // Runs after each test and data row. The MDI area goes first because it deletes the form,
    // which was built on the workspace.
    void cleanup() {
        m_mdi.reset();
        m_ws.reset();
        m_form = nullptr;
    }

    void graphOpensTheColumnsChartWithItsMarkedPoints() {
        Show("M");
        DoubleClickCell(1, 2);
        DoubleClickCell(3, 2);
        Graph(2);
        QVERIFY(m_dialogs.Warnings().empty());
        frmGraph* h = Chart(norms::PlotHeight);
        QVERIFY(h);
        QCOMPARE(h->SubWindow()->windowTitle(), QStringLiteral("Height Norms"));
        QCOMPARE(h->SubWindow()->pos(), QPoint(Twips(6300), Twips(1300)));
        QCOMPARE(h->Graph()->Symbols().size(), size_t(2));
        // Rows 1 and 3 were marked and row 2 was not, so the second symbol is the third occasion:
        // age 11.25, height 146.
        QCOMPARE(h->Graph()->Symbols()[1].x, 11.25);
        QCOMPARE(h->Graph()->Symbols()[1].y, 146.0);
        Graph(5);
        QCOMPARE(Chart(norms::PlotZWeight)->SubWindow()->windowTitle(), QStringLiteral("Z(weight) Norms"));
        // The second chart opens 300 twips to the right of and below the first, from 6300, 1300 to
        // 6600, 1600.
        QCOMPARE(Chart(norms::PlotZWeight)->SubWindow()->pos(), QPoint(Twips(6600), Twips(1600)));
        // Percentile columns and the age column are refused.
        Graph(6);
        Graph(1);
        QCOMPARE(m_dialogs.Warnings(),
                 (std::vector<std::string>{"Graphs are not available for plotting by percentile values.",
                                           "Select plot required please."}));
    }

    void aMarkRedrawsItsChartAloneAndAnAgeRedrawsAllFour() {
        Show("F");
        for (int col = 2; col <= 5; ++col)
            Graph(col);
        QTest::qWait(50); // the windows' first resizes redraw them too
        const std::vector<int> b = Drawings();
        DoubleClickCell(2, 2); // a height mark
        QCOMPARE(Drawings(), (std::vector<int>{b[0] + 1, b[1], b[2], b[3]}));
        QCOMPARE(Chart(norms::PlotHeight)->Graph()->Symbols().size(), size_t(1));
        // A new age for occasion 2.
        ClickCell(2, 1);
        QTest::keyClicks(&Grid(), QStringLiteral("7"));
        QTest::keyClick(m_form->CellEditor(), Qt::Key_Return);
        // The height chart has been redrawn twice since b was taken, once for the mark and once
        // for the age, the others once. The check polls because the redraws need not be done when
        // the key returns.
        QTRY_COMPARE(Drawings(), (std::vector<int>{b[0] + 2, b[1] + 1, b[2] + 1, b[3] + 1}));
        QCOMPARE(Chart(norms::PlotHeight)->Graph()->Symbols()[0].x, 7.0);
    }

    void theGenderDialogRedrawsTheOpenCharts() {
        Show("M");
        DoubleClickCell(2, 4);
        Graph(2);
        Graph(4);
        const float boyZ = static_cast<float>(Chart(norms::PlotZHeight)->Graph()->Symbols()[0].y);
        QTest::qWait(50);
        const std::vector<int> before = Drawings();
        // The click on Gender does not return until the modal dialog closes, so the answer is
        // queued first and runs inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* g = qobject_cast<frmGender*>(QApplication::activeModalWidget());
            QVERIFY(g);
            g->optGirl->click();
            g->cmdOK->click();
        });
        QTest::mouseClick(m_form->Button(QStringLiteral("Gender")), Qt::LeftButton);
        QCOMPARE(m_ws->CurrentGender, engine::GenderFemale);
        QCOMPARE(Drawings()[0], before[0] + 1);
        QCOMPARE(Drawings()[2], before[2] + 1);
        // The point now shows the girl's score of the same height.
        const float girlZ = m_ws->Current.CurrentOccasions[1][records::ColZHeight];
        QVERIFY(girlZ != boyZ);
        QCOMPARE(static_cast<float>(Chart(norms::PlotZHeight)->Graph()->Symbols()[0].y), girlZ);
    }

    void everyMarkedScoreLiesWithinTheSDLines() {
        // A tall and a short occasion: SD scores near 3.5 and -3.2.
        Show("M",
             {Occasion{6.0f, 133.6f, 20.0f}, Occasion{10.0f, 120.0f, 30.0f}, Occasion{8.0f, 128.0f, 25.0f}});
        DoubleClickCell(0, 4); // the whole Z(height) column
        Graph(4);
        const auto& occ = m_ws->Current.CurrentOccasions;
        QVERIFY(occ[0][records::ColZHeight] > 3.5f && occ[1][records::ColZHeight] < -3.4f);
        platform::GraphControl& g = *Chart(norms::PlotZHeight)->Graph();
        QTRY_COMPARE(g.SymbolPositions().size(), size_t(3));
        double top = -1e9, bottom = 1e9;
        // Sets are numbered from 1. The extremes run over all the drawn sets, so they are the
        // outermost lines of the chart, expected at exactly 4 and -4.
        for (int s = 1; s <= g.NumSets(); ++s)
            for (const platform::GraphPoint& p : g.DrawnPoints(s)) {
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
            }
        QCOMPARE(top, 4.0);
        QCOMPARE(bottom, -4.0);
        // Each point on the screen, inside the plot.
        const QRectF plot = g.Chart()->plotArea();
        for (const QPointF& at : g.SymbolPositions())
            QVERIFY2(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at),
                     qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
    }

    void theFixedScalesCutNoCentileCurve_data() {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<int>("column");
        QTest::newRow("boy, weight") << "M" << 3;
        QTest::newRow("girl, weight") << "F" << 3;
        QTest::newRow("boy, height") << "M" << 2;
        QTest::newRow("girl, height") << "F" << 2;
    }

    void theFixedScalesCutNoCentileCurve() {
        QFETCH(QString, gender);
        QFETCH(int, column);
        Show(gender.toStdString());
        Graph(column);
        const platform::GraphControl& g = *Chart(column)->Graph();
        QCOMPARE(g.Scaling(), platform::YScaling::Fixed);
        // Sets 1 to 9 are the centile curves that the loop below measures; the two sets after them
        // are left out of the range check.
        QCOMPARE(g.NumSets(), 9 + 2);
        double top = -1e9, bottom = 1e9;
        for (int s = 1; s <= 9; ++s)
            for (const platform::GraphPoint& p : g.DrawnPoints(s)) {
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
            }
        // A curve reaching beyond either end of the fixed axis would be cut off at the plot's
        // edge.
        QVERIFY(g.YAxis().min <= bottom && top <= g.YAxis().max);
    }

    void closingTheWindowClosesItsCharts() {
        Show("M");
        Graph(2);
        Graph(3);
        QCOMPARE(m_ws->Cascades.DataChartCascade, std::int16_t(2));
        // The form's parent is its MDI sub-window; closing that is what a user does with the title
        // bar button. Nothing was edited, so no question stands in the way.
        m_form->parentWidget()->close();
        QCOMPARE(m_ws->Cascades.DataChartCascade, std::int16_t(0));
        QCOMPARE(m_ws->DataCharts.DataChartOpen[norms::PlotHeight], std::int16_t(0));
        // The cascade count and the open flag drop at once, but the sub-windows may leave the list
        // only when events are processed, so this polls.
        QTRY_COMPARE(m_mdi->subWindowList().size(), 0);
    }
};

// Supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT class
// is declared in a .cpp.
QTEST_MAIN(DataChartsTest)
#include "data_charts_qtest.moc"
