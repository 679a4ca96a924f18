// The chart windows offscreen: their placement, replacement, legend, drawn points and copy, and the age-range
// dialog.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

#include "app/frm_main.h"
#include "norms/chart_windows.h"
#include "norms/forms/frm_graph.h"
#include "norms/forms/frm_range.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/memory_grid.h"
#include "platform/qt/twips.h"

using platform::Twips;

namespace {

// Fills a table with made-up straight lines. Column 0 holds the age in half-year steps, from 0 at
// point 0 to 23 at point 46, so there are 47 points. Curve k lies 4 above curve k - 1 and rises by
// perYear for each year of age. With Curves(9, 50, 5), curve 5 at point 20 (age 10) is 50 + 20 +
// 50 = 120.
engine::CurveTable Curves(int curves, float base, float perYear) {
    engine::CurveTable t;
    t.Recreate(46, static_cast<std::int16_t>(curves));
    for (int p = 0; p <= 46; ++p) {
        // The age is written for each point before its curves; the inner loop starts at 1 so that
        // it leaves column 0 alone.
        t.Point(0, p) = 0.5f * static_cast<float>(p);
        for (int k = 1; k <= curves; ++k)
            t.Point(k, p) = base + 4.0f * static_cast<float>(k) + perYear * 0.5f * static_cast<float>(p);
    }
    return t;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after. Tests that open charts build their own Fixture, so window slots,
// cascade counts and the age range start afresh and the order of the tests does not matter.
class ChartsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // The curves go straight into the workspace, so the charts have lines with known values
        // and no reference tables need reading here. The centile defaults have to be set as well,
        // since the legend of the height and weight charts is checked against them.
        Fixture() : grdData(51, 8), grdHb(501, 11) {
            mdi.resize(1200, 800);
            mdi.show();
            platform::DoubleRoutine xk("libxk.so", "XK", QAVRO_BIN_DIR);
            norms::InitCentileDefaults(ws.Centiles, xk);
            ws.HeightCentileCurves = Curves(9, 50.0f, 5.0f);
            ws.WeightCentileCurves = Curves(9, 3.0f, 2.5f);
        }
        frmGraph* Open(norms::ChartClass cls, std::int16_t slot, platform::Grid& grid, const char* caption) {
            return OpenChartWindow(&mdi, ws, cls, slot, caption, grid);
        }
        QMdiArea mdi;
        norms::Workspace ws;
        platform::MemoryGrid grdData;
        platform::MemoryGrid grdHb;
        platform::ScriptedDialogs dialogs;
    };

private slots:
    // Each open chart of a class counts as one cascade step, and a new window is shifted by 300
    // twips for each step, itself included. The first data chart therefore opens at 6000 + 300 and
    // the second at 6000 + 600.
    void cascadeOffsetsAndTheirReuse() {
        Fixture f;
        frmGraph* a = f.Open(norms::ChartClass::Data, norms::PlotHeight, f.grdData, "Height Norms");
        frmGraph* b = f.Open(norms::ChartClass::Data, norms::PlotZHeight, f.grdData, "Z(height) Norms");
        QCOMPARE(a->SubWindow()->pos(), QPoint(Twips(6000 + 300), Twips(1000 + 300)));
        QCOMPARE(b->SubWindow()->pos(), QPoint(Twips(6000 + 600), Twips(1000 + 600)));
        QCOMPARE(a->SubWindow()->size(), QSize(Twips(4400), Twips(4000)));
        QCOMPARE(a->SubWindow()->windowTitle(), QStringLiteral("Height Norms"));
        a->SubWindow()->close();
        QCOMPARE(f.ws.DataCharts.DataChartOpen[norms::PlotHeight], std::int16_t(0));
        // Closing gives its step back although the other window keeps its place. The count falls
        // from 2 to 1, so the next chart takes step 2 again and lands at 6600, 1600, exactly over
        // the Z(height) chart that is still open.
        QCOMPARE(f.ws.Cascades.DataChartCascade, std::int16_t(1));
        frmGraph* c = f.Open(norms::ChartClass::Data, norms::PlotWeight, f.grdData, "Weight Norms");
        QCOMPARE(c->SubWindow()->pos(), QPoint(Twips(6600), Twips(1600)));
        // The norm charts open lower.
        frmGraph* h = f.Open(norms::ChartClass::Height, norms::ChartZc, f.grdHb, "Z(conditional) for height");
        // The height norm charts count their own steps: two data charts are open, yet this one is
        // shifted by 300 and not by 900.
        QCOMPARE(h->SubWindow()->pos(), QPoint(Twips(6300), Twips(3300)));
        QVERIFY(!h->Label1());
    }

    void openingAgainReplacesTheWindow() {
        Fixture f;
        // The guarded pointers turn null when their objects are destroyed, which shows that the
        // old window is really deleted and not just hidden. Deletion may wait for the event loop,
        // hence the QTRY checks below.
        QPointer<frmGraph> first =
            f.Open(norms::ChartClass::Data, norms::PlotHeight, f.grdData, "Height Norms");
        QPointer<QMdiSubWindow> firstSub = first->SubWindow();
        frmGraph* second = f.Open(norms::ChartClass::Data, norms::PlotHeight, f.grdData, "Height Norms");
        QTRY_VERIFY(firstSub.isNull());
        QTRY_VERIFY(first.isNull());
        QCOMPARE(f.mdi.subWindowList().size(), 1);
        // The old window's step was given back before the new one was counted. Otherwise the count
        // would be 2 and the new window would open at 6600, 1600 instead of in the old place.
        QCOMPARE(f.ws.Cascades.DataChartCascade, std::int16_t(1));
        // Checked after the first window is gone: its closing must not clear the slot or the open
        // flag that now belong to the second.
        QCOMPARE(f.ws.DataCharts.DataChartWindows[norms::PlotHeight],
                 static_cast<norms::ChartWindow*>(second));
        QCOMPARE(f.ws.DataCharts.DataChartOpen[norms::PlotHeight], std::int16_t(1));
        QCOMPARE(second->SubWindow()->pos(), QPoint(Twips(6300), Twips(1300)));
    }

    void defaultLegendListsTheNineLinesRightAligned() {
        Fixture f;
        frmGraph* w = f.Open(norms::ChartClass::Data, norms::PlotWeight, f.grdData, "Weight Norms");
        QVERIFY(w->Label1());
        // Values run from the highest line down, as the curves lie on the chart, and mirror each
        // other round 50.0 (90.9 and 9.1 add up to 100). A value below 10 gets one more space so
        // that the decimal points stay in line.
        QCOMPARE(w->LegendText(), QStringLiteral("\n     P\n\n -  99.6\n -  97.7\n -  90.9\n -  74.8\n"
                                                 " -  50.0\n -  25.2\n -   9.1\n -   2.3\n -   0.4\n"));
        // The strip lies at the right of the graph, over the whole height, wide enough for its lines.
        QTRY_VERIFY(w->width() > 0);
        QCOMPARE(w->Label1()->x(), w->Graph()->width());
        QCOMPARE(w->Label1()->height(), w->height());
        QVERIFY(w->Label1()->width() >= w->Label1()->sizeHint().width());
        QCOMPARE(w->Graph()->width() + w->Label1()->width(), w->width());
        // A chart of SD scores has no legend strip, so its graph fills the whole window.
        frmGraph* sd = f.Open(norms::ChartClass::Data, norms::PlotZWeight, f.grdData, "Z(weight) Norms");
        QVERIFY(!sd->Label1());
        QCOMPARE(sd->Graph()->size(), sd->size());
    }

    void pointsAreDrawnWhereTheAxesPutTheirValues() {
        Fixture f;
        // A point is put together from two places: the age comes from the occasions, counted from
        // 0, and the value from the grid text, counted from row 1. Occasion 0 thus pairs with row
        // 1, giving (4.5, 104). The trailing asterisk marks the cell for drawing.
        f.ws.Current.CurrentOccasions[0][records::ColAge] = 4.5f;
        f.ws.Current.CurrentOccasions[1][records::ColAge] = 12.25f;
        f.grdData.SetCell(1, norms::PlotHeight, "  104.00*");
        f.grdData.SetCell(2, norms::PlotHeight, "  150.50*");
        frmGraph* w = f.Open(norms::ChartClass::Data, norms::PlotHeight, f.grdData, "Height Norms");
        QTRY_VERIFY(w->Graph()->SymbolPositions().size() == 2);
        QChart* chart = w->Graph()->Chart();
        QVERIFY(!chart->series().isEmpty());
        auto* series = chart->series().front();
        const auto axes = chart->axes(Qt::Vertical);
        auto* y = qobject_cast<QValueAxis*>(axes.front());
        QCOMPARE(y->min(), 50.0);
        QCOMPARE(y->max(), 200.0);
        QTRY_COMPARE(w->Graph()->Drawings() > 0, true);
        const std::vector<QPointF> pos = w->Graph()->SymbolPositions();
        // The chart's own mapping from values to pixels serves as the yardstick; it needs a series
        // to know which axes apply. Half a pixel of difference is allowed for rounding.
        const QPointF want0 = chart->mapToPosition(QPointF(4.5, 104.0), series);
        const QPointF want1 = chart->mapToPosition(QPointF(12.25, 150.5), series);
        QVERIFY(std::abs(pos[0].x() - want0.x()) < 0.5 && std::abs(pos[0].y() - want0.y()) < 0.5);
        QVERIFY(std::abs(pos[1].x() - want1.x()) < 0.5 && std::abs(pos[1].y() - want1.y()) < 0.5);
        // A resize draws the points again at their new places.
        w->SubWindow()->resize(Twips(6000), Twips(5000));
        // (A redraw makes the curves anew.)
        QTRY_VERIFY(std::abs(w->Graph()->SymbolPositions()[1].x() -
                             chart->mapToPosition(QPointF(12.25, 150.5), chart->series().front()).x()) < 0.5);
    }

    void copyWindowGivesTheWholeChart() {
        Fixture f;
        f.ws.Current.CurrentOccasions[0][records::ColAge] = 6.0f;
        f.grdData.SetCell(1, norms::PlotZHeight, "    1.00*");
        frmGraph* w = f.Open(norms::ChartClass::Data, norms::PlotZHeight, f.grdData, "Z(height) Norms");
        QTRY_VERIFY(!w->Graph()->SymbolPositions().empty());
        CopyWindowToClipboard(w->SubWindow());
        const QImage image = QApplication::clipboard()->image();
        // The clipboard image is in device pixels while the window size is in logical ones, so the
        // sizes agree only after scaling by the pixel ratio.
        QCOMPARE(image.size(), w->SubWindow()->size() * w->devicePixelRatioF());
        // The red of the marked point is in the image.
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Smoothed edges blend the symbol's colour with what lies behind it, so a strong
                // red is accepted rather than one exact value. The search stops at the first such
                // pixel.
                red = c.red() > 180 && c.green() < 40 && c.blue() < 40;
            }
        QVERIFY(red);
    }

    // The rows pin down the rule: 0 <= start < end <= 23, both numeric. The limits themselves are
    // accepted, equal ages are refused, and empty or non-numeric text counts as invalid.
    void ageRangeDialogRefusesAndAccepts_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0 to 23") << "0"
                                 << "23" << true;
        QTest::newRow("0.5 to 1") << "0.5"
                                  << "1" << true;
        QTest::newRow("16 to 5") << "16"
                                 << "5" << false;
        QTest::newRow("10 to 10") << "10"
                                  << "10" << false;
        QTest::newRow("start below 0") << "-0.5"
                                       << "20" << false;
        QTest::newRow("end above 23") << "0"
                                      << "23.5" << false;
        QTest::newRow("empty start") << ""
                                     << "20" << false;
        QTest::newRow("text end") << "0"
                                  << "abc" << false;
    }

    void ageRangeDialogRefusesAndAccepts() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, accepted);
        Fixture f;
        frmRange dlg(f.ws, f.dialogs);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Age range for graphs"));
        // The boxes open with the range held in the workspace, 0 to 20 by default.
        QCOMPARE(dlg.txtStart()->text(), QStringLiteral("0"));
        QCOMPARE(dlg.txtEnd()->text(), QStringLiteral("20"));
        dlg.show();
        dlg.txtStart()->setText(start);
        dlg.txtEnd()->setText(end);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        if (accepted) {
            QVERIFY(f.dialogs.Warnings().empty());
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(f.ws.GraphAgeFrom, start.toFloat());
            QCOMPARE(f.ws.GraphAgeTo, end.toFloat());
        } else {
            // A refusal gives one warning, leaves the dialog open with the typed text still there
            // to correct, and writes neither end of the range to the workspace.
            QCOMPARE(f.dialogs.Warnings(),
                     std::vector<std::string>{"Invalid age range for graphs, please try again."});
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.txtStart()->text(), start);
            QCOMPARE(f.ws.GraphAgeFrom, 0.0f);
            QCOMPARE(f.ws.GraphAgeTo, 20.0f);
        }
    }

    void optionsMenuOpensBothDialogsModally() {
        platform::ScriptedDialogs dialogs;
        frmMain w(dialogs, QAVRO_BIN_DIR);
        QVERIFY(w.MDIForm_Load());
        w.show();
        for (int item : {0, 1}) {
            QString seen;
            // The timer has to be set before the click, because the click returns only once the
            // modal dialog is closed. It fires inside the dialog's own event loop, notes the title
            // and rejects the dialog. If no modal dialog came up, the title would stay empty and
            // the comparison would fail.
            QTimer::singleShot(0, [&seen] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    seen = d->windowTitle();
                    d->reject();
                }
            });
            w.mnuOptionItem_Click(item);
            QCOMPARE(seen, item == 0 ? QStringLiteral("Select percentiles") : QStringLiteral("Age range for graphs"));
        }
        QVERIFY(dialogs.Log().empty());
    }

    // The point at 20.25 is left out while the range ends at 20 and appears once it ends at 20.5.
    // Going past 20 also changes the height chart from its fixed 50 to 200 scale to an automatic
    // one, and returning to 20 restores it.
    void ageRangeRedrawsEveryOpenChart() {
        Fixture f;
        f.ws.Current.CurrentOccasions[0][records::ColAge] = 20.25f;
        f.grdData.SetCell(1, norms::PlotHeight, "  170.00*");
        frmGraph* w = f.Open(norms::ChartClass::Data, norms::PlotHeight, f.grdData, "Height Norms");
        frmGraph* h = f.Open(norms::ChartClass::Height, norms::ChartZc, f.grdHb, "Z(conditional) for height");
        QCOMPARE(w->Graph()->Scaling(), platform::YScaling::Fixed);
        QVERIFY(w->Graph()->Symbols().empty()); // 20.25 lies outside 0 to 20
        // The norm chart has no marked points to compare, so a rise in its count of drawings is
        // the sign that it was redrawn too.
        const int before = h->Graph()->Drawings();
        frmRange dlg(f.ws, f.dialogs);
        dlg.txtEnd()->setText(QStringLiteral("20.5"));
        dlg.cmdOK_Click();
        QCOMPARE(w->Graph()->Scaling(), platform::YScaling::Auto);
        QCOMPARE(w->Graph()->Symbols().size(), size_t(1));
        QVERIFY(h->Graph()->Drawings() > before);
        QCOMPARE(w->Graph()->XAxis().max, 20.5);
        frmRange back(f.ws, f.dialogs);
        back.txtEnd()->setText(QStringLiteral("20"));
        back.cmdOK_Click();
        QCOMPARE(w->Graph()->Scaling(), platform::YScaling::Fixed);
        QCOMPARE(w->Graph()->YAxis().min, 50.0);
        QCOMPARE(w->Graph()->YAxis().max, 200.0);
    }
};

// Supplies main with a QApplication, which the widgets need. As the class with Q_OBJECT is
// declared in a .cpp, its moc output must be included below it, or the program would not link.
QTEST_MAIN(ChartsTest)
#include "charts_qtest.moc"
