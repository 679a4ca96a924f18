// The percentiles dialog offscreen, typed into as a user types, with KX and XK loaded from the program
// folder.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <memory>

#include "norms/forms/frm_sel_cent.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/qt/grid_control.h"
#include "platform/qt/text_box_control.h"
#include "records/grid_routines.h"

namespace {

// The standard normal deviate of p, by bisection on erfc: independent of both libraries.
double Deviate(double p) {
    // The share of the normal curve below x, 0.5 * erfc(-x / sqrt 2), rises with x, so each step
    // keeps the half that still holds the answer. For p = 0.97 the first mid is 0, whose share 0.5
    // is too small, so lo becomes 0. A p whose deviate lies outside -10 to 10 would end at one of
    // the bounds.
    double lo = -10, hi = 10;
    // Halving a width of 20 two hundred times goes far beyond the precision of a double, so the
    // loop needs no test for convergence.
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Gives the middle of a cell in viewport pixels. The grid measures in units of which 15 make a
// pixel, so a position is divided by 15 and half a width or height by 30: a column 900 units wide
// adds 900 / 30 = 30 pixels to its left edge. The grid takes 16-bit indexes, hence the casts.
QPoint CellCentre(const platform::GridControl& grid, int row, int col) {
    return QPoint(grid.ColPos(static_cast<std::int16_t>(col)) / 15 +
                      grid.ColWidth(static_cast<std::int16_t>(col)) / 30,
                  grid.RowPos(static_cast<std::int16_t>(row)) / 15 +
                      grid.RowHeight(static_cast<std::int16_t>(row)) / 30);
}

} // namespace

// Drives the dialog through its own widgets and then reads the outcome from three places: the
// cells of the grid, the log of the scripted dialogs and the centile settings of the workspace.
// QtTest calls init before and cleanup after each test function and each of its data rows, so a
// test starts from the start-up settings whatever the one before it did. The helpers work on the
// dialog that Open made last, so a test has to call Open before it uses them.
class PercentilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<norms::Workspace> m_ws;
    // Both routines are handed to the dialog by reference, as are the workspace and the scripted
    // dialogs, so they are declared above m_dlg: members are destroyed in reverse order and the
    // dialog goes first.
    std::unique_ptr<platform::DoubleRoutine> m_kx;
    std::unique_ptr<platform::DoubleRoutine> m_xk;
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmSelCent> m_dlg;

    // Builds a new dialog on the current workspace. A second call within a test destroys the
    // dialog before it, so a reference returned earlier must not be used after that.
    frmSelCent& Open() {
        m_dlg = std::make_unique<frmSelCent>(*m_ws, m_dialogs, *m_kx, *m_xk);
        m_dlg->show();
        m_dlg->activateWindow();
        // The tests move the focus and send keys, which depends on an active window. A timeout
        // here is only logged, and the test goes on to show whether it mattered.
        if (!QTest::qWaitForWindowActive(m_dlg.get()))
            qWarning("dialog not active");
        return *m_dlg;
    }

    // Reads column 1 of a row; row 0 is the header. The grid gives out only the text of its
    // current cell, so the current cell is moved for the reading and then put back, which lets a
    // test look at a cell without changing where the user stands.
    std::string Cell(int row) {
        platform::GridControl& g = *m_dlg->GrdUequal();
        const std::int16_t r = g.Row(), c = g.Col();
        records::SetGridCell(g, static_cast<std::int16_t>(row), 1);
        const std::string t = g.Text();
        records::SetGridCell(g, r, c);
        return t;
    }

    // The click is sent to the viewport because a scrolling widget receives its mouse events
    // there, and the cell positions are relative to it.
    void Click(int row, int col) {
        platform::GridControl& g = *m_dlg->GrdUequal();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(g, row, col));
    }

    // Clicks the cell, types the text (its first key opens the editor) and leaves with Enter.
    void Type(int row, const QString& typed) {
        // The keys go to two widgets: for "97" the grid gets the 9, which opens Text1, and Text1
        // gets the 7. A text of one character leaves nothing for the second call, and Enter
        // follows at once.
        Click(row, 1);
        QTest::keyClicks(m_dlg->GrdUequal(), typed.left(1));
        // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
        // test carries on with its next line.
        QVERIFY(m_dlg->Text1()->isVisible());
        QTest::keyClicks(m_dlg->Text1(), typed.mid(1));
        QTest::keyClick(m_dlg->Text1(), Qt::Key_Return);
    }

    // Empties a row as a user does: a key opens the editor, Backspace takes it away, Enter leaves.
    void Empty(int row) {
        Click(row, 1);
        // The 0 serves only to open the editor. Backspace removes it before Enter, so the row is
        // left with an empty text and not with a percentile of 0, which would be refused.
        QTest::keyClicks(m_dlg->GrdUequal(), QStringLiteral("0"));
        QVERIFY(m_dlg->Text1()->isVisible());
        QTest::keyClick(m_dlg->Text1(), Qt::Key_Backspace);
        QTest::keyClick(m_dlg->Text1(), Qt::Key_Return);
    }

    // The header of the value column: a click toggles the view.
    void ToggleView() { Click(0, 1); }

    // Every active line strictly between the 0th and the 100th percentile, with a finite SD score.
    bool LinesWithinPercentiles() const {
        // The lists are counted from 1 and slot 0 is a filler, so the loop runs from 1 up to and
        // including CentileCount. The range test is written as a negated "inside" so that a NaN
        // percentile, which fails both comparisons, also gives false.
        const norms::CentileSettings& s = m_ws->Centiles;
        for (int i = 1; i <= s.CentileCount; ++i) {
            const auto k = static_cast<size_t>(i);
            if (!(s.CentileP[k] > 0 && s.CentileP[k] < 100) || !std::isfinite(s.CentileZ[k]))
                return false;
        }
        return true;
    }

    // Empties every row through the editor's Delete: selects all and types nothing.
    void ClearList() {
        // Covers the 30 rows a list can have. The text is set on the grid itself with no key
        // events, and the current cell ends on row 30, so what follows has to click its own cell
        // first, as Type does.
        for (int i = 1; i <= 30; ++i) {
            platform::GridControl& g = *m_dlg->GrdUequal();
            records::SetGridCell(g, static_cast<std::int16_t>(i), 1);
            g.SetText("");
        }
    }

private slots:
    // The order matters: the start-up lines are computed with XK, so the library has to be loaded
    // before InitCentileDefaults is called. A fresh ScriptedDialogs drops the messages logged by
    // the test before.
    void init() {
        m_ws = std::make_unique<norms::Workspace>();
        m_kx = std::make_unique<platform::DoubleRoutine>("libkx.so", "KX", QAVRO_BIN_DIR);
        m_xk = std::make_unique<platform::DoubleRoutine>("libxk.so", "XK", QAVRO_BIN_DIR);
        QVERIFY(norms::InitCentileDefaults(m_ws->Centiles, *m_xk));
        m_dialogs = platform::ScriptedDialogs();
    }
    // Runs after a failed test too. The dialog has to go here, because the next init replaces the
    // workspace and the routines it was built on.
    void cleanup() { m_dlg.reset(); }

    void opensInEqualSpacingWithTheStartUpLines() {
        frmSelCent& d = Open();
        QCOMPARE(d.windowTitle(), QStringLiteral("Select percentiles"));
        QVERIFY(d.optEqual()->isChecked());
        QVERIFY(d.picEqual()->isVisible());
        QVERIFY(!d.GrdUequal()->isVisible());
        QCOMPARE(d.txtEqual()->text(), QStringLiteral("9"));
        QCOMPARE(d.txtSpace()->text(), QStringLiteral("0.6667"));
        // The scroll bar runs against the count, value = 31 - count, so 9 lines stand at 22, the
        // maximum of 30 at 1 and a single line at 30.
        QCOMPARE(d.VScrollEqual()->value(), 22);
        QVERIFY(m_dialogs.Log().empty());
    }

    // The field is checked at each change and not only when it is left: the 4 of "45" passes as a
    // count of 4, and the 5 then makes it too large.
    void countFieldKeepsItsLimits() {
        frmSelCent& d = Open();
        d.txtEqual()->selectAll();
        QTest::keyClicks(d.txtEqual(), QStringLiteral("45"));
        // The whole list is compared, so this also proves that writing the corrected 30 back into
        // the field raises no second warning.
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"The maxmum number of percentiles is 30."});
        QCOMPARE(d.txtEqual()->text(), QStringLiteral("30"));
        QCOMPARE(d.VScrollEqual()->value(), 1);
        m_dialogs.Clear();
        d.txtEqual()->setText(QStringLiteral("0"));
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"The minimum number of percentiles is 1."});
        QCOMPARE(d.txtEqual()->text(), QStringLiteral("1"));
        // Cleared: the scroll bar goes to count 1 without a message, and OK asks for the number.
        m_dialogs.Clear();
        d.txtEqual()->clear();
        QCOMPARE(d.VScrollEqual()->value(), 30);
        QVERIFY(m_dialogs.Log().empty());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'number of centiles'."});
        QVERIFY(d.isVisible());
        // A refused OK has written nothing: the workspace still has its nine start-up lines.
        QCOMPARE(m_ws->Centiles.CentileCount, std::int16_t(9));
        // The scroll bar writes the count back.
        d.VScrollEqual()->setValue(26);
        // The same rule read backwards: 31 - 26 = 5.
        QCOMPARE(d.txtEqual()->text(), QStringLiteral("5"));
    }

    // With one line there is nothing to space, so the default spacing of 0.6667 plays no part and
    // the line falls on an SD score of 0, the 50th percentile. The first 0 in each expected list
    // is the filler in slot 0.
    void equalSpacingWithOneLineIsTheMedian() {
        frmSelCent& d = Open();
        d.txtEqual()->setText(QStringLiteral("1"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const norms::CentileSettings& s = m_ws->Centiles;
        QCOMPARE(s.CentileCount, std::int16_t(1));
        QCOMPARE(s.CentileZ, (std::vector<float>{0, 0}));
        QCOMPARE(s.CentileP, (std::vector<float>{0, 50}));
        QCOMPARE(s.CentileLegend, (std::vector<float>{0, 50}));
        QCOMPARE(s.CentEqualCount, std::int16_t(1));
    }

    void aSpacingNotAboveZeroIsRefused_data() {
        QTest::addColumn<QString>("spacing");
        QTest::newRow("0") << "0";
        QTest::newRow("-0.5") << "-0.5";
    }

    // The spacing is checked at two points, on leaving the field and on OK. The second is needed
    // because a text set just before the click need not have passed the first.
    void aSpacingNotAboveZeroIsRefused() {
        QFETCH(QString, spacing);
        const std::string message = "Please enter a positive value for 'spacing'.";
        frmSelCent& d = Open();
        // Typed and left with Tab: the field is emptied.
        d.txtSpace()->setFocus();
        d.txtSpace()->selectAll();
        QTest::keyClicks(d.txtSpace(), spacing);
        QTest::keyClick(d.txtSpace(), Qt::Key_Tab);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{message});
        QCOMPARE(d.txtSpace()->text(), QString());
        // Typed and confirmed with OK at once: the dialog stays open.
        m_dialogs.Clear();
        d.txtSpace()->setText(spacing);
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        // Only the last warning is compared here, so a further one logged before it would not fail
        // the test.
        QCOMPARE(m_dialogs.Warnings().back(), message);
        QVERIFY(d.isVisible());
        QCOMPARE(m_ws->Centiles.CentSpacing, 0.6667);
        QCOMPARE(m_ws->Centiles.CentileCount, std::int16_t(9));
    }

    void equalSpacingLinesLieSymmetricAboutTheMedian_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
        QTest::newRow("30") << 30;
    }

    // Line i of n lies at spacing * (i - 1) - spacing * (n - 1) / 2. With 0.25 and 4 lines that
    // gives -0.375, -0.125, 0.125 and 0.375; with 5 lines it gives -0.5, -0.25, 0, 0.25 and 0.5.
    // An even count therefore has no line on the median.
    void equalSpacingLinesLieSymmetricAboutTheMedian() {
        QFETCH(int, count);
        frmSelCent& d = Open();
        d.txtEqual()->setFocus();
        d.txtEqual()->selectAll();
        QTest::keyClicks(d.txtEqual(), QString::number(count));
        d.txtSpace()->setText(QStringLiteral("0.25"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const norms::CentileSettings& s = m_ws->Centiles;
        QCOMPARE(int(s.CentileCount), count);
        QCOMPARE(s.CentileZ.size(), size_t(count + 1));
        for (int i = 1; i <= count; ++i) {
            const auto k = static_cast<size_t>(i), m = static_cast<size_t>(count + 1 - i);
            // In rising order, a spacing apart, the mirror of the line at the other end.
            QCOMPARE(s.CentileZ[k], static_cast<float>(0.25 * (i - 1) - 0.125 * (count - 1)));
            QCOMPARE(s.CentileZ[k], -s.CentileZ[m]);
            // The percentile is worked out again from the SD score with erfc, so the two lists are
            // checked against each other without KX or XK.
            QVERIFY(std::abs(s.CentileP[k] - 100 * 0.5 * std::erfc(-s.CentileZ[k] / std::sqrt(2.0))) < 1e-4);
            QVERIFY(std::abs(s.CentileP[k] + s.CentileP[m] - 100) < 1e-4);
        }
        // An odd count has the median among its lines.
        if (count % 2 == 1) {
            // Integer division finds the middle line: 5 / 2 + 1 = 3.
            QCOMPARE(s.CentileZ[static_cast<size_t>(count / 2 + 1)], 0.0f);
            QCOMPARE(s.CentileP[static_cast<size_t>(count / 2 + 1)], 50.0f);
        }
    }

    void aListOfPercentilesKeepsItsOrderAndGoesThroughKx() {
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        // Choosing the option writes the mode to the workspace at once, before OK.
        QCOMPARE(m_ws->Centiles.CentEqualMode, std::int16_t(0));
        QVERIFY(d.GrdUequal()->isVisible());
        QCOMPARE(Cell(0), std::string("Percentile"));
        QCOMPARE(Cell(1), std::string("3"));
        QCOMPARE(Cell(7), std::string("97"));
        ClearList();
        Type(1, QStringLiteral("97"));
        Type(2, QStringLiteral("3"));
        Type(3, QStringLiteral("50"));
        QCOMPARE(Cell(1), std::string("97"));
        QCOMPARE(Cell(3), std::string("50"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QVERIFY(m_dialogs.Log().empty());
        const norms::CentileSettings& s = m_ws->Centiles;
        QCOMPARE(s.CentileCount, std::int16_t(3));
        QCOMPARE(s.CentileP, (std::vector<float>{0, 97, 3, 50}));
        // The lines keep the order in which they were typed, but the legend runs from the highest
        // percentile to the lowest, so the two lists must not be read with the same index.
        QCOMPARE(s.CentileLegend, (std::vector<float>{0, 97, 50, 3}));
        // SD scores are checked against Deviate, which shares no code with the libraries under
        // test.
        QVERIFY(std::abs(s.CentileZ[1] - Deviate(0.97)) < 1e-6);
        QVERIFY(std::abs(s.CentileZ[2] - Deviate(0.03)) < 1e-6);
        QCOMPARE(s.CentileZ[3], 0.0f);
    }

    void percentilesOfZeroAndHundredAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("0") << "0";
        QTest::newRow("100") << "100";
        QTest::newRow("below 0") << "-1";
        QTest::newRow("above 100") << "100.5";
    }

    // The limits themselves are refused along with the values beyond them, since 0 and 100 have no
    // finite SD score. Row 2 holds 10 at the start, which shows whether a refused text replaced
    // it.
    void percentilesOfZeroAndHundredAreRefused() {
        QFETCH(QString, typed);
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        Type(2, typed);
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Invalid value(s) for percentile(s), please try again."});
        QCOMPARE(Cell(2), std::string("10")); // the old text stays
        QVERIFY(!d.Text1()->isVisible());
    }

    void anSDScoreViewTakesNegativeScores() {
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        ToggleView();
        // The start-up list fills rows 1 to 7, so row 8 is the first free one and a score typed
        // there adds an eighth line.
        Type(8, QStringLiteral("-1.5"));
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(Cell(8), std::string("-1.5"));
        ToggleView();
        // The share below -1.5 is 6.6807 percent, shown with two decimals.
        QCOMPARE(Cell(8), std::string("6.68"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        const norms::CentileSettings& s = m_ws->Centiles;
        QCOMPARE(s.CentileCount, std::int16_t(8));
        // OK after the switch back takes the percentile as shown, 6.68, and not the longer value
        // behind -1.5.
        QCOMPARE(s.CentileP[8], 6.68f);
    }

    // A score whose percentile shows as 0 or 100 is refused in the SD-score view as a percentile of 0 or 100
    // is in the percentile view; one that shows as a percentile goes through both views to its line.
    void scoresThatShowAsZeroOrHundredAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("percentile"); // empty: refused
        QTest::newRow("4") << "4"
                           << "";
        QTest::newRow("-4") << "-4"
                            << "";
        QTest::newRow("9") << "9"
                           << "";
        QTest::newRow("3") << "3"
                           << "99.87";
        QTest::newRow("-3.5") << "-3.5"
                              << "0.02";
    }

    // What counts is the percentile at two decimals. A score of 3 is 99.865 percent and shows as
    // 99.87, and -3.5 is 0.023 percent and shows as 0.02, so both pass. A score of 4 is 99.997
    // percent and would show as 100, so it is refused although its SD score is finite.
    void scoresThatShowAsZeroOrHundredAreRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, percentile);
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        ToggleView();
        Type(8, typed);
        const bool refused = percentile.isEmpty();
        QCOMPARE(m_dialogs.Warnings(), refused
                                           ? std::vector<std::string>{"Invalid value(s) for percentile(s), "
                                                                      "please try again."}
                                           : std::vector<std::string>{});
        // Row 8 was empty before, so a refusal leaves it empty in this view and, after the toggle,
        // in the other one.
        QCOMPARE(Cell(8), refused ? std::string() : typed.toStdString());
        ToggleView();
        QCOMPARE(Cell(8), percentile.toStdString());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(int(m_ws->Centiles.CentileCount), refused ? 7 : 8);
        QVERIFY(LinesWithinPercentiles());
    }

    void percentilesThatShowAsZeroOrHundredAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("99.999") << "99.999";
        QTest::newRow("99.999999") << "99.999999";
        QTest::newRow("0.004") << "0.004";
    }

    // These values lie strictly between 0 and 100 but would round to a limit at two decimals:
    // 99.999 to 100 and 0.004 to 0. They meet the same refusal as the limits, and OK then gives
    // the seven lines of the start-up list.
    void percentilesThatShowAsZeroOrHundredAreRefused() {
        QFETCH(QString, typed);
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        Type(8, typed);
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Invalid value(s) for percentile(s), please try again."});
        QCOMPARE(Cell(8), std::string());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QCOMPARE(m_ws->Centiles.CentileCount, std::int16_t(7));
        QVERIFY(LinesWithinPercentiles());
    }

    // Rows below the list hold SD scores when the spacing option is switched in the SD-score view; the list
    // shown then holds percentiles only.
    void aSwitchOfOptionLeavesNoSDScoresBehind_data() {
        QTest::addColumn<bool>("throughEqual");
        QTest::newRow("equal, then unequal") << true;
        QTest::newRow("unequal again") << false;
    }

    void aSwitchOfOptionLeavesNoSDScoresBehind() {
        QFETCH(bool, throughEqual);
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        Type(8, QStringLiteral("80"));
        ToggleView();
        QCOMPARE(Cell(8), std::string("0.8416"));
        // The two data rows take different ways to the same state: one leaves the list and comes
        // back, the other clicks the option that is already chosen.
        if (throughEqual)
            QTest::mouseClick(d.optEqual(), Qt::LeftButton);
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        QCOMPARE(Cell(0), std::string("Percentile"));
        QCOMPARE(Cell(1), std::string("3"));
        QCOMPARE(Cell(7), std::string("97"));
        // The row typed by the test must come back as 80; a leftover 0.8416 would be read as a
        // percentile below 1.
        QCOMPARE(Cell(8), std::string("80"));
        QCOMPARE(Cell(9), std::string());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QVERIFY(m_dialogs.Log().empty());
        const norms::CentileSettings& s = m_ws->Centiles;
        QCOMPARE(s.CentileCount, std::int16_t(8));
        // The limits leave room for a percentile rebuilt from the four decimals shown: 0.8416
        // gives about 79.9994, and the exact score is 0.84162.
        QVERIFY(std::abs(s.CentileP[8] - 80) < 1e-3);
        QVERIFY(std::abs(s.CentileZ[8] - Deviate(0.8)) < 1e-4);
    }

    // Emptying rows raises no message, even for the last one; the count is checked on OK. Unlike
    // the empty count field, which keeps the dialog open, an empty list is warned about and then
    // accepted with a single line at the median.
    void okOnAnEmptyListGivesTheMedian() {
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        for (int row = 1; row <= 7; ++row)
            Empty(row);
        for (int row = 1; row <= 30; ++row)
            QCOMPARE(Cell(row), std::string());
        QVERIFY(m_dialogs.Log().empty());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"The minimum number of percentiles is 1."});
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const norms::CentileSettings& s = m_ws->Centiles;
        QCOMPARE(s.CentileCount, std::int16_t(1));
        QCOMPARE(s.CentileZ, (std::vector<float>{0, 0}));
        QCOMPARE(s.CentileP, (std::vector<float>{0, 50}));
        QCOMPARE(s.CentListCount, std::int16_t(1));
    }

    void toggledViewsBringAPercentileBack() {
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        ClearList();
        Type(1, QStringLiteral("25"));
        Click(0, 1); // the header of column 1
        QCOMPARE(Cell(0), std::string("SD scores"));
        QCOMPARE(Cell(1), std::string("-0.6745"));
        // An empty row stays empty in both views. Were it converted as a number, it would turn
        // into a score or percentile that nobody typed.
        QCOMPARE(Cell(2), std::string());
        // The view is kept in the workspace as soon as it is toggled, without OK.
        QCOMPARE(m_ws->Centiles.CentListScale, std::int16_t(2));
        Click(0, 1);
        QCOMPARE(Cell(0), std::string("Percentile"));
        QCOMPARE(Cell(1), std::string("25"));
        QCOMPARE(Cell(2), std::string());
        QVERIFY(m_dialogs.Log().empty());
    }

    // The lines are copied before the dialog opens, so the comparison does not depend on the
    // object the dialog works on.
    void cancelKeepsTheActiveLines() {
        const std::vector<float> before = m_ws->Centiles.CentileZ;
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        Type(1, QStringLiteral("40"));
        QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(m_ws->Centiles.CentileZ, before);
        QCOMPARE(m_ws->Centiles.CentileCount, std::int16_t(9));
        // The mode chosen stays: the next opening shows the list.
        frmSelCent& again = Open();
        QVERIFY(again.optUnequal()->isChecked());
        QVERIFY(again.GrdUequal()->isVisible());
        // The 40 typed before Cancel is gone: row 1 shows the percentile the list started with.
        QCOMPARE(Cell(1), std::string("3"));
    }

    // Typing a character on the grid opens the editor, so Escape has to be left out, or it would
    // open an editor over the cell and put its text at risk.
    void escapeOpensNoEditor() {
        frmSelCent& d = Open();
        QTest::mouseClick(d.optUnequal(), Qt::LeftButton);
        Click(2, 1);
        QTest::keyClick(d.GrdUequal(), Qt::Key_Escape);
        QVERIFY(!d.Text1()->isVisible());
        QCOMPARE(Cell(2), std::string("10"));
    }
};

// Supplies main with a QApplication and runs the private slots. The .moc include below it is
// needed because a class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(PercentilesTest)
#include "percentiles_qtest.moc"
