// The raw-data window driven as a user drives it: clicks at cell positions, typed keys, the value box and
// the buttons, with every box answered by the scripted dialogs. Scores are checked against the reference
// read on its own and scored with LMSZScore and ZToPercentile.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

#include "app/frm_main.h"
#include "engine/reference.h"
#include "norms/raw_data.h"
#include "norms/reset_workspace.h"
#include "platform/text.h"
#include "raw_data_fixture.h"
#include "records/forms/frm_data.h"
#include "records/forms/frm_gender.h"
#include "records/forms/frm_id.h"
#include "records/grid_routines.h"
#include "records/merge_file.h"

using raw_data_test::Child;
using raw_data_test::Occasion;
using raw_data_test::CellCentre;

namespace {

// What the score cells must show, from the reference of the sex read here on its own.
struct Expected {
    // Both texts have two decimals. zValue is the score already rounded to hundredths, as the
    // window stores it, while pValue is stored unrounded.
    std::string z;
    std::string p;
    float zValue = 0;
    float pValue = 0;
};

// Reads each sex's two files once and keeps them for the whole run, so the searches below can
// score thousands of values cheaply. A value other than male reads the girls' files, so callers
// pass only male or female.
const engine::ReferenceTables& ReferenceOf(engine::Gender g) {
    static engine::ReferenceTables tables[3];
    static bool read[3] = {false, false, false};
    if (!read[g]) {
        engine::ReferenceTables& t = tables[g];
        t.HeightReferenceFile = raw_data_test::kBin + (g == engine::GenderMale ? "bhtb.dat" : "bhtg.dat");
        t.WeightReferenceFile = raw_data_test::kBin + (g == engine::GenderMale ? "bwtb.dat" : "bwtg.dat");
        // A dialog object of its own keeps messages from this reading out of the warnings a test
        // compares.
        platform::ScriptedDialogs quiet;
        if (!engine::ReadReferenceFiles(t, quiet))
            qFatal("reference files missing");
        read[g] = true;
    }
    return tables[g];
}

// The measurement is picked by its grid column: 2 is the height, anything else the weight. Age and
// measurement must be ones the reference can score, since the window's own blanking of missing
// values is not repeated here.
Expected Score(engine::Gender g, int m, float age, float x) {
    const engine::ReferenceTables& ref = ReferenceOf(g);
    const float raw = engine::LMSZScore(m == 2 ? ref.HeightReference : ref.WeightReference, age, x);
    Expected e;
    // The percentile comes from the raw score, before the rounding below. Taking it from the
    // rounded score would differ from the window in the second decimal for some values.
    e.pValue = engine::ZToPercentile(raw);
    // Rounds half up to hundredths, also below zero: 1.234 becomes floor(123.9) / 100 = 1.23, and
    // -1.236 becomes floor(-123.1) / 100 = -1.24. Widening to double first keeps the sum from
    // losing digits.
    e.zValue = static_cast<float>(std::floor((static_cast<double>(raw) + 0.005) * 100.0) / 100.0);
    e.z = text::Format(e.zValue, "##0.00");
    e.p = text::Format(e.pValue, "##0.00");
    return e;
}

// A measurement whose rounded SD score at `age` is exactly `target`.
float MeasurementWithScore(engine::Gender g, int m, float age, float target) {
    // Two decimals, as the system file keeps them.
    for (int i = 1; i < 40000; ++i) {
        // Tries 0.01, 0.02 and so on up to 399.99, so the smallest measurement that fits is
        // returned.
        const float x = static_cast<float>(i) / 100.0f;
        // Exact float equality works because both sides are the float nearest to a number of
        // hundredths, such as 3.99. An unrounded score would hardly ever match.
        if (Score(g, m, age, x).zValue == target)
            return x;
    }
    // qFatal ends the process, so the return below it only gives the function a value on paper.
    qFatal("no measurement found");
    return 0;
}

// One boy with the ID B1, the child most tests use. Without a second argument he has no date of
// birth, so an age typed for him makes no date of measurement.
Child Boy(std::vector<Occasion> occasions, std::string dob = "-9") {
    return Child{"B1", "M", std::move(dob), std::move(occasions)};
}

} // namespace

// Tests call Show, or Prepare when nobody is to be shown, then drive the window with real mouse
// and key events. They check three places: the cell texts through Cell, the shown individual's
// numbers through Value, and the database, which changes only at a merge. Messages gather in
// m_dialogs until it is cleared.
class DataWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<norms::Workspace> m_ws;
    // Declared after the workspace and the dialogs it is built on, so it is destroyed before them.
    // Here the form is a top-level window that the test owns.
    std::unique_ptr<frmData> m_form;

    norms::Workspace& Ws() { return *m_ws; }
    frmData& Form() { return *m_form; }
    platform::GridControl& Grid() { return *m_form->GridControl(); }

    // A fresh workspace with the children in its database and the window loaded empty; Show then shows
    // individual k.
    frmData& Prepare(const std::vector<Child>& children, const std::string& folder = raw_data_test::kBin) {
        // The old form goes before its workspace is replaced, for tests that call Show or Prepare
        // more than once.
        m_form.reset();
        m_ws = std::make_unique<norms::Workspace>();
        // The window reads its reference files from this folder, which lets a test hand it damaged
        // ones.
        m_ws->ProgramFolder = folder;
        raw_data_test::SetCentiles(*m_ws);
        if (!raw_data_test::FillDatabase(*m_ws, children, m_dir.path()))
            qFatal("could not fill the database");
        // Runs before the form is made, as a reset closes the raw-data window.
        norms::ResetWorkspace(*m_ws);
        // A fresh object drops the messages and the scripted answers left by an earlier window in
        // the same test.
        m_dialogs = platform::ScriptedDialogs();
        m_form = std::make_unique<frmData>(*m_ws, m_dialogs);
        m_form->show();
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            qWarning("window not active");
        return *m_form;
    }

    // Index k counts from 0. Warnings raised while the child is shown, for extreme values say,
    // stay in m_dialogs, so a test that counts later ones clears it first. The result of
    // ShowIndividual is not checked here.
    frmData& Show(const std::vector<Child>& children, std::int16_t k = 0) {
        Prepare(children);
        m_ws->Database.CurrentIndividual = k;
        m_form->ShowIndividual(k);
        return *m_form;
    }

    std::string Cell(int row, int col) {
        platform::GridControl& g = Grid();
        // The grid gives the text of its current cell only, so the current cell is moved to the
        // one asked for and then put back. Without that, reading a cell would change where the
        // next key goes.
        const std::int16_t r = g.Row(), c = g.Col();
        records::SetGridCell(g, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
        const std::string t = g.Text();
        records::SetGridCell(g, r, c);
        return t;
    }

    // Takes the grid's row, counted from 1, but the stored column, which is one less than the grid
    // column: the height is grid column 2 and stored column 1. A missing number is -9.
    float Value(int row, int column) {
        return Ws()
            .Current.CurrentOccasions[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
    }

    void ClickCell(int row, int col) {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(Grid(), row, col));
    }

    void DoubleClickCell(int row, int col) {
        const QPoint at = CellCentre(Grid(), row, col);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Texts of rows 1 to rows; the header in row 0 is left out and is read with Cell(0, col).
    std::vector<std::string> Column(int col, int rows) {
        std::vector<std::string> out;
        for (int r = 1; r <= rows; ++r)
            out.push_back(Cell(r, col));
        return out;
    }

    // The gender dialog opened by the Gender button, answered by a click on `option` (nullptr: none) and
    // then OK, or closed with Escape.
    void ChooseGender(const char* option, bool escape = false) {
        bool seen = false;
        // Queued before the press, because the press returns only when the modal dialog has
        // closed. The lambda refers to locals of this function, so it has to run before the
        // function ends, which the dialog's event loop sees to.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmGender*>(QApplication::activeModalWidget());
            // With no dialog open seen stays false, and the check after the press fails the test.
            if (!dialog)
                return;
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Gender"));
            if (escape) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // With nullptr neither sex is clicked, so OK is pressed with the dialog's choice as it
            // was opened.
            if (option)
                QTest::mouseClick(QString(option) == "Male" ? dialog->optBoy : dialog->optGirl,
                                  Qt::LeftButton);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        Press("Gender");
        QVERIFY(seen);
    }

    // Clicks the cell, types the text (its first key opens the cell editor), and leaves the editor with Enter
    // unless told otherwise.
    void TypeIntoCell(int row, int col, const QString& typed, bool enter = true) {
        // A modal dialog that has just closed may have taken the activation with it; in an inactive window
        // the focus moves without a focus-out, and Enter would commit nothing.
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        ClickCell(row, col);
        // Only the first character goes to the grid, where it opens the editor; the rest must go
        // to the editor itself. For 105* the grid gets 1 and the editor 05*.
        QTest::keyClicks(&Grid(), typed.left(1));
        QVERIFY(Form().CellEditor()->isVisible());
        QTest::keyClicks(Form().CellEditor(), typed.mid(1));
        // Without Enter the text stays uncommitted in the open editor, which some tests need as
        // their starting point.
        if (enter)
            QTest::keyClick(Form().CellEditor(), Qt::Key_Return);
    }

    // The caption has to match the button's exactly, including the blank at the end of "Age / Date
    // ". A wrong caption fails here with its name instead of clicking a null button.
    void Press(const char* caption) {
        QPushButton* b = Form().Button(QString::fromUtf8(caption));
        QVERIFY2(b, caption);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Runs after each test and data row, the form before the workspace it refers to.
    void cleanup() {
        m_form.reset();
        m_ws.reset();
    }

    void showsTheChildWithLiveScores() {
        // The three rows cover the cases: complete, without a weight, and with both measurements
        // but no age.
        Show({Boy({{2.5f, 91.3f, 13.2f}, {5.25f, 110.4f, -9}, {-9, 120, 21}})});
        QCOMPARE(Form().IdCaption(), std::string(" B1"));
        QCOMPARE(Form().lblGenderLabel()->text(), QStringLiteral(" Male"));
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(3));
        // Ages are padded on the left with blanks, while heights and weights are not; the expected
        // texts depend on it.
        QCOMPARE(Cell(1, 1), std::string("    2.50"));
        QCOMPARE(Cell(2, 2), std::string("110.40"));
        QCOMPARE(Cell(2, 3), std::string());
        QCOMPARE(Cell(3, 1), std::string());
        QCOMPARE(Cell(2, 0), std::string(" 2"));
        const Expected h1 = Score(engine::GenderMale, 2, 2.5f, 91.3f);
        const Expected w1 = Score(engine::GenderMale, 3, 2.5f, 13.2f);
        const Expected h2 = Score(engine::GenderMale, 2, 5.25f, 110.4f);
        QCOMPARE(Cell(1, 4), h1.z);
        QCOMPARE(Cell(1, 6), h1.p);
        QCOMPARE(Cell(1, 5), w1.z);
        QCOMPARE(Cell(1, 7), w1.p);
        QCOMPARE(Cell(2, 4), h2.z);
        // The stored Z is the rounded one and the stored percentile the unrounded one, which is
        // why Expected holds both numbers besides the texts.
        QCOMPARE(Value(1, records::ColZHeight), h1.zValue);
        QCOMPARE(Value(1, records::ColPWeight), w1.pValue);
        // No score without a measurement, and none without an age.
        QCOMPARE(Cell(2, 5), std::string());
        QCOMPARE(Value(2, records::ColZWeight), -9.0f);
        QCOMPARE(Cell(3, 4), std::string());
        QCOMPARE(Value(3, records::ColZHeight), -9.0f);
        QVERIFY(m_dialogs.Warnings().empty());
        QCOMPARE(Grid().Row(), std::int16_t(1));
        QCOMPARE(Grid().Col(), std::int16_t(1));
    }

    void typedMarkAndLettersInAHeight() {
        Show({Boy({{4, 100, 16}, {6, 115, 20}})});
        // A star at the end is the plot mark. It stays in the cell's text but is not part of the
        // number, so 105.00* is shown and 105 is stored and scored.
        TypeIntoCell(1, 2, QStringLiteral("105*"));
        QCOMPARE(Cell(1, 2), std::string("105.00*"));
        QCOMPARE(Value(1, records::ColHeight), 105.0f);
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, 4, 105).z);
        QVERIFY(m_dialogs.Warnings().empty());
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        // Enter moved the current cell one row down.
        QCOMPARE(Grid().Row(), std::int16_t(2));
        QVERIFY(!Form().CellEditor()->isVisible());

        // Letters are refused: the cell goes on showing the height it holds, with its scores.
        Ws().DataChanged = 0;
        TypeIntoCell(2, 2, QStringLiteral("abc"));
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"This is not a numeric value. Please try again."});
        QCOMPARE(Cell(2, 2), std::string("115.00"));
        QCOMPARE(Value(2, records::ColHeight), 115.0f);
        QCOMPARE(Cell(2, 4), Score(engine::GenderMale, 2, 6, 115).z);
        QCOMPARE(Cell(2, 6), Score(engine::GenderMale, 2, 6, 115).p);
        QCOMPARE(Value(2, records::ColZHeight), Score(engine::GenderMale, 2, 6, 115).zValue);
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        // Enter moves down even after a refusal, to row 3, which lies below the two occasions. The
        // box is therefore empty because its new cell is.
        QCOMPARE(Form().ValueBox()->text(), QString());
        QCOMPARE(Grid().Row(), std::int16_t(3));
        // The weight of the row is not touched.
        QCOMPARE(Cell(2, 5), Score(engine::GenderMale, 3, 6, 20).z);
    }

    void extremeValuesGiveOneSummaryMessage_data() {
        QTest::addColumn<int>("extremes");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1
                             << QStringLiteral(
                                    "This individual contains an extreme value. Please check the data.");
        QTest::newRow("three") << 3
                               << QStringLiteral(
                                      "This individual contains extreme values. Please check the data.");
    }
    void extremeValuesGiveOneSummaryMessage() {
        QFETCH(int, extremes);
        QFETCH(QString, message);
        // Height 200 cm at two years, a weight of 80 kg at two years and a height of 40 cm at ten are far
        // beyond any reference.
        std::vector<Occasion> occ = {{2, 88, 12}, {10, 138, 32}};
        if (extremes >= 1)
            occ[0].height = 200;
        if (extremes >= 3) {
            occ[0].weight = 80;
            occ[1].height = 40;
        }
        // Showing a child checks all its scores first and then speaks once, in the singular for
        // one extreme score and in the plural for more. Three extremes must not give three
        // messages.
        Show({Boy(occ)});
        const std::vector<std::string> warnings = m_dialogs.Warnings();
        if (message.isEmpty()) {
            QVERIFY(warnings.empty());
        } else {
            QCOMPARE(warnings, std::vector<std::string>{message.toStdString()});
        }
    }

    void scoresOfExactlyFourAreExtreme() {
        // The limits are part of the extreme range, so the test needs measurements that round to
        // exactly 4.00, -4.00 and 3.99. They are searched for, as no simple formula gives them.
        const float at4 = MeasurementWithScore(engine::GenderMale, 2, 8, 4.0f);
        const float atMinus4 = MeasurementWithScore(engine::GenderMale, 2, 8, -4.0f);
        const float at399 = MeasurementWithScore(engine::GenderMale, 2, 8, 3.99f);
        Show({Boy({{8, at4, -9}, {8, atMinus4, -9}, {8, at399, -9}})});
        QCOMPARE(Column(4, 3), (std::vector<std::string>{"4.00", "-4.00", "3.99"}));
        // Plural, for two extremes: 4.00 and -4.00 count and 3.99 does not.
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"This individual contains extreme values. Please check the data."});
        // One message per extreme cell on an edit, after the cell was written.
        m_dialogs.Clear();
        TypeIntoCell(3, 2, QString::fromStdString(text::Format(at4, "##0.00")));
        const Expected e = Score(engine::GenderMale, 2, 8, at4);
        QCOMPARE(Cell(3, 4), std::string("4.00"));
        // An edit words its message differently from showing a child: it names the measurement and
        // the age, and gives z and p with one decimal, so 4.00 reads 4.0.
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Extreme value of height at age of year 8.\nz = 4.0; p = " +
                                          text::Format(e.pValue, "###0.0") + "."});
        m_dialogs.Clear();
        TypeIntoCell(3, 2, QString::fromStdString(text::Format(at399, "##0.00")));
        QVERIFY(m_dialogs.Warnings().empty());
    }

    void theAgeWindowKeepsItsBounds() {
        // Rows 1 and 2 lie exactly on the bounds, -0.13 and 23 years, and are scored. Rows 3 and 4
        // lie just outside, at -0.14 and 23.1, and get neither scores nor warnings.
        Show({Boy({{-0.13f, 50, 3.5f}, {23, 176, 70}, {-0.14f, 50, 3.5f}, {23.1f, 176, 70}})});
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, -0.13f, 50).z);
        QCOMPARE(Cell(1, 7), Score(engine::GenderMale, 3, -0.13f, 3.5f).p);
        QCOMPARE(Cell(2, 4), Score(engine::GenderMale, 2, 23, 176).z);
        QCOMPARE(Cell(2, 5), Score(engine::GenderMale, 3, 23, 70).z);
        for (int row : {3, 4}) {
            for (int col = 4; col <= 7; ++col)
                QCOMPARE(Cell(row, col), std::string());
            for (int c = records::ColZHeight; c <= records::ColPWeight; ++c)
                QCOMPARE(Value(row, c), -9.0f);
        }
        // A cleared score cell keeps its plot mark alone.
        DoubleClickCell(2, 4);
        QCOMPARE(Cell(2, 4), Score(engine::GenderMale, 2, 23, 176).z + "*");
        // Moves the marked row out of the age range, so its number disappears and the star is all
        // that is left in the cell.
        TypeIntoCell(2, 1, QStringLiteral("23.1"));
        QCOMPARE(Cell(2, 4), std::string("*"));
        QCOMPARE(Cell(2, 6), std::string());
        QCOMPARE(Value(2, records::ColZHeight), -9.0f);
    }

    void aMeasurementOfZero() {
        // Zero is a measurement, not a missing one. It scores -9 with a percentile of 0, and the
        // cells show those numbers, whereas a missing weight leaves them empty. The stored Z of -9
        // is the same number in both cases, so only the cell and the message tell them apart.
        Show({Boy({{4, 105, 17}})});
        TypeIntoCell(1, 3, QStringLiteral("0"));
        QCOMPARE(Cell(1, 3), std::string("0.00"));
        QCOMPARE(Cell(1, 5), std::string("-9.00"));
        QCOMPARE(Cell(1, 7), std::string("0.00"));
        QCOMPARE(Value(1, records::ColZWeight), -9.0f);
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Extreme value of weight at age of year 4.\nz = -9.0; p = 0.0."});
    }

    void withoutGenderNothingIsScored() {
        // A sex other than M or F counts as none, so the scores stay empty from the start.
        Show({Child{"X1", "X", "-9", {{4, 105, 17}}}});
        QCOMPARE(Form().GenderCaption(), std::string());
        QCOMPARE(Ws().CurrentGender, engine::GenderNone);
        QCOMPARE(Cell(1, 4), std::string());
        TypeIntoCell(1, 2, QStringLiteral("104"));
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'Gender' first!"});
        // The warning does not refuse the height: it is stored, and only the scoring is left out.
        QCOMPARE(Value(1, records::ColHeight), 104.0f);
        QCOMPARE(Cell(1, 4), std::string());
        QCOMPARE(Cell(1, 6), std::string());
        QCOMPARE(Value(1, records::ColZHeight), -9.0f);
    }

    void anAgeEditScoresTheHeightThenTheWeight() {
        Show({Boy({{8, 128, 26}})});
        m_dialogs.Clear();
        // Half a year makes both 128 cm and 26 kg extreme, so the one edit of the age gives two
        // messages. Their order shows that the height is scored before the weight.
        TypeIntoCell(1, 1, QStringLiteral("0.5"));
        QCOMPARE(Cell(1, 1), std::string("    0.50"));
        QCOMPARE(Value(1, records::ColAge), 0.5f);
        const Expected h = Score(engine::GenderMale, 2, 0.5f, 128);
        const Expected w = Score(engine::GenderMale, 3, 0.5f, 26);
        QCOMPARE(Cell(1, 4), h.z);
        QCOMPARE(Cell(1, 5), w.z);
        QCOMPARE(Cell(1, 7), w.p);
        const std::vector<std::string> warnings = m_dialogs.Warnings();
        QCOMPARE(warnings.size(), std::size_t(2));
        QVERIFY(
            QString::fromStdString(warnings[0]).startsWith("Extreme value of height at age of year 0.5."));
        QVERIFY(
            QString::fromStdString(warnings[1]).startsWith("Extreme value of weight at age of year 0.5."));
        // Without a date of birth no date of measurement is made up.
        QCOMPARE(Ws().Current.CurrentDates[0], std::string("-9"));
    }

    void editingBelowTheLastOccasionAddsOccasions() {
        Show({Boy({{4, 105, 17}, {5, 110, 19}})});
        // Row 5 with only two occasions present makes three new ones. Rows 3 and 4 come into being
        // with all values missing, and row 5 holds the height alone.
        TypeIntoCell(5, 2, QStringLiteral("130"));
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(5));
        QCOMPARE(Value(3, records::ColHeight), -9.0f);
        QCOMPARE(Value(4, records::ColAge), -9.0f);
        QCOMPARE(Value(5, records::ColHeight), 130.0f);
        // Without an age the height has no score.
        QCOMPARE(Cell(5, 4), std::string());
        const std::string merged = records::MergeFileText(Ws().Database, Ws().Current);
        // One line for each of the five occasions: the two empty rows in between are written as
        // well, so the row numbers stay in step.
        QCOMPARE(QString::fromStdString(merged).count("\r\n"), 5);
    }

    void dateModeEditing() {
        Show({Boy({{4, 105, 17, "01/07/2004"}, {5, 110, 19, "01/07/2005"}}, "01/07/2000")});
        QCOMPARE(Cell(1, 1), std::string("    4.00"));
        // Switches column 1 from ages to dates. The header and the cell texts change, while the
        // stored ages stay as they are.
        Press("Age / Date ");
        QCOMPARE(Ws().DateColumnMode, std::int16_t(1));
        QCOMPARE(Cell(0, 1), std::string("   Date"));
        QCOMPARE(Column(1, 2), (std::vector<std::string>{"01/07/2004", "01/07/2005"}));
        // A date makes the age the days since birth over 365.25, rounded half up to two decimals.
        TypeIntoCell(1, 1, QStringLiteral("15/03/2003"));
        // From 1 July 2000 to 15 March 2003 are 987 days. Over 365.25 that is 2.7023, which rounds
        // to 2.70.
        const double days = QDate(2000, 7, 1).daysTo(QDate(2003, 3, 15));
        const float years = static_cast<float>(days / 365.25);
        QCOMPARE(Value(1, records::ColAge), static_cast<float>(std::floor((years + 0.005) * 100.0) / 100.0));
        QCOMPARE(Ws().Current.CurrentDates[0], std::string("15/03/2003"));
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, Value(1, records::ColAge), 105).z);
        // An emptied date is refused and the age is lost.
        m_dialogs.Clear();
        // Typing one letter and deleting it is the way to an empty editor. Unlike a wrong date,
        // which leaves the row alone, an empty one clears the stored date and with it the age and
        // the scores.
        TypeIntoCell(2, 1, QStringLiteral("x"), false);
        QTest::keyClick(Form().CellEditor(), Qt::Key_Backspace);
        QTest::keyClick(Form().CellEditor(), Qt::Key_Return);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Invalid date, please try again."});
        QCOMPARE(Value(2, records::ColAge), -9.0f);
        QCOMPARE(Ws().Current.CurrentDates[1], std::string("-9"));
        QCOMPARE(Cell(2, 4), std::string());
        // An empty date cell starts its editor with today's date selected: the first key typed replaces it.
        ClickCell(4, 1);
        QTest::keyClicks(&Grid(), QStringLiteral("7"));
        QCOMPARE(Form().CellEditor()->text(), QStringLiteral("7"));
        // Escape drops the edit, so today's date is not left in row 4 and no occasion is added.
        QTest::keyClick(Form().CellEditor(), Qt::Key_Escape);
    }

    // A date typed into an empty date cell is the date typed, not today's date followed by it.
    void aDateTypedIntoAnEmptyDateCell_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a whole date") << "15/12/2021";
        // Day and month may be given without leading zeros, and the day comes first: 1/2/2022 is 1
        // February.
        QTest::newRow("a short date") << "1/2/2022";
    }

    void aDateTypedIntoAnEmptyDateCell() {
        QFETCH(QString, typed);
        Show({Boy({{4, 105, 17, "01/07/2004"}}, "01/07/2000")});
        Press("Age / Date ");
        m_dialogs.Clear();
        TypeIntoCell(3, 1, typed);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>());
        // The text is kept as typed, in the cell and in the stored dates, without padding to two
        // digits.
        QCOMPARE(QString::fromStdString(Cell(3, 1)), typed);
        QCOMPARE(QString::fromStdString(Ws().Current.CurrentDates[2]), typed);
        const double days = QDate(2000, 7, 1).daysTo(QDate::fromString(typed, "d/M/yyyy"));
        // The stored age is rounded to hundredths, so it may be up to 0.005 off the exact
        // quotient; the rest of the tolerance is for single precision.
        QVERIFY(std::fabs(Value(3, records::ColAge) - days / 365.25) <= 0.0051);
    }

    // Backspace on an empty date cell means "no date": today's date offered in the editor goes with it.
    void backspaceOnAnEmptyDateCellLeavesNoDate() {
        Show({Boy({{4, 105, 17, "01/07/2004"}}, "01/07/2000")});
        Press("Age / Date ");
        m_dialogs.Clear();
        ClickCell(2, 1);
        // The key goes to the grid, not to an editor: it must open the editor empty, without the
        // date that a typed character would replace.
        QTest::keyClick(&Grid(), Qt::Key_Backspace);
        QVERIFY(Form().CellEditor()->isVisible());
        QCOMPARE(Form().CellEditor()->text(), QString());
        QTest::keyClick(Form().CellEditor(), Qt::Key_Return);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Invalid date, please try again."});
        QCOMPARE(Cell(2, 1), std::string());
        QCOMPARE(Ws().Current.CurrentDates[1], std::string("-9"));
        QCOMPARE(Value(2, records::ColAge), -9.0f);
    }

    void anAgeWithADateOfBirthSetsTheDate() {
        Show({Boy({{4, 105, 17}}, "15/06/2001")});
        TypeIntoCell(1, 1, QStringLiteral("2"));
        QCOMPARE(Value(1, records::ColAge), 2.0f);
        // Two years are 2 * 365.25 = 730.5 days, rounded up to 731, which gives 16/06/2003 and not
        // the birthday itself.
        QCOMPARE(Ws().Current.CurrentDates[0],
                 QDate(2001, 6, 15).addDays(731).toString("dd/MM/yyyy").toStdString());
    }

    void doubleClicksMarkAndUnmark() {
        Show({Boy({{4, 105, 17}, {5, 110, -9}, {6, 116, 21}})});
        DoubleClickCell(0, 3);
        QCOMPARE(Cell(0, 3), std::string("Weight*"));
        // The header's mark goes to every occasion, also to the one without a weight, which then
        // shows the star alone. Row 4 is no occasion and stays empty.
        QCOMPARE(Column(3, 4), (std::vector<std::string>{"17.00*", "*", "21.00*", ""}));
        DoubleClickCell(0, 3);
        QCOMPARE(Cell(0, 3), std::string("Weight"));
        QCOMPARE(Column(3, 3), (std::vector<std::string>{"17.00", "", "21.00"}));
        // Unmarking one cell of a marked column unmarks its header.
        DoubleClickCell(0, 3);
        // The header's star stands for a fully marked column, so it has to go as soon as one row
        // loses its mark. The other rows keep theirs.
        DoubleClickCell(3, 3);
        QCOMPARE(Cell(3, 3), std::string("21.00"));
        QCOMPARE(Cell(0, 3), std::string("Weight"));
        QCOMPARE(Cell(1, 3), std::string("17.00*"));
        // Below the last occasion, and in columns 1, 6 and 7, a double click changes nothing.
        DoubleClickCell(4, 2);
        DoubleClickCell(1, 1);
        DoubleClickCell(1, 6);
        QCOMPARE(Cell(4, 2), std::string());
        QCOMPARE(Cell(1, 1), std::string("    4.00"));
        QCOMPARE(Cell(1, 6), Score(engine::GenderMale, 2, 4, 105).p);
        // A marked height is read without its mark and keeps it.
        DoubleClickCell(1, 2);
        // The edit of the age scores the height again. The star in the height's cell must be left
        // out when the number is read and still be there afterwards.
        TypeIntoCell(1, 1, QStringLiteral("4.5"));
        QCOMPARE(Cell(1, 2), std::string("105.00*"));
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, 4.5f, 105).z);
    }

    void deleteRowMovesTheRowsBelowUp() {
        Show({Boy({{4, 105, 17, "01/07/2004"}, {5, 110, 19, "01/07/2005"}, {6, 116, 21, "01/07/2006"}})});
        // The mark on row 3 shows that a star moves up with its measurement when row 2 is deleted.
        DoubleClickCell(3, 2);
        ClickCell(2, 2);
        Press("Delete Row");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
        QCOMPARE(Cell(2, 2), std::string("116.00*"));
        QCOMPARE(Ws().Current.CurrentDates[1], std::string("01/07/2006"));
        // The occasion numbers belong to the rows and not to the data, so they do not move up.
        QCOMPARE(Column(0, 3), (std::vector<std::string>{" 1", " 2", " 3"}));
        QCOMPARE(Cell(3, 2), std::string());
        QCOMPARE(Value(3, records::ColHeight), -9.0f);
        // A row below the last occasion is no occasion to delete.
        ClickCell(3, 2);
        Press("Delete Row");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
    }

    void deleteCellOfAnAge() {
        Show({Boy({{4, 105, 17, "01/07/2004"}}, "01/07/2000")});
        ClickCell(1, 1);
        // Without an age there is no score, so all four score cells go along with the date. The
        // height and the weight stay, and a new age would score them again.
        Press("Delete Cell");
        QCOMPARE(Cell(1, 1), std::string());
        QCOMPARE(Ws().Current.CurrentDates[0], std::string("-9"));
        for (int col = 4; col <= 7; ++col)
            QCOMPARE(Cell(1, col), std::string());
        QCOMPARE(Value(1, records::ColHeight), 105.0f);
        QCOMPARE(Cell(1, 3), std::string("17.00"));
        // Scores are derived values: only the age and the two measurements can be deleted.
        ClickCell(1, 5);
        Press("Delete Cell");
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Please click on the cell containing the measurement."});
    }

    // Delete Cell on a measurement clears its own two scores and leaves the other measurement's.
    void deleteCellOfAMeasurement_data() {
        QTest::addColumn<int>("col");
        QTest::newRow("height") << 2;
        QTest::newRow("weight") << 3;
    }
    void deleteCellOfAMeasurement() {
        QFETCH(int, col);
        Show({Boy({{4, 105, 17, "01/07/2004"}, {5, 110, 19}}, "01/07/2000")});
        const int other = col == 2 ? 3 : 2;
        const Expected kept = other == 2 ? Score(engine::GenderMale, 2, 4, 105) : Score(engine::GenderMale, 3, 4, 17);
        // The texts of the neighbouring row are taken before the deletion, to show that it touches
        // one row only.
        const std::vector<std::string> row2{Cell(2, 2), Cell(2, 3), Cell(2, 4), Cell(2, 5), Cell(2, 6), Cell(2, 7)};
        ClickCell(1, col);
        // Cleared after the click, so that the flag checked below can come only from Delete Cell.
        Ws().DataChanged = 0;
        Press("Delete Cell");
        QCOMPARE(Cell(1, col), std::string());
        QCOMPARE(Value(1, col - 1), -9.0f);
        // Its Z and P: columns 4 and 6 for the height, 5 and 7 for the weight.
        for (const int score : {col + 2, col + 4}) {
            QCOMPARE(Cell(1, score), std::string());
            QCOMPARE(Value(1, score - 1), -9.0f);
        }
        QCOMPARE(Cell(1, other), std::string(other == 2 ? "105.00" : "17.00"));
        QCOMPARE(Cell(1, other + 2), kept.z);
        QCOMPARE(Cell(1, other + 4), kept.p);
        // Value takes the stored column, one below the grid column: the Z in grid column other + 2
        // is stored at other + 1, the percentile at other + 3.
        QCOMPARE(Value(1, other + 1), kept.zValue);
        QCOMPARE(Value(1, other + 3), kept.pValue);
        QCOMPARE(Cell(1, 1), std::string("    4.00"));
        QCOMPARE(Ws().Current.CurrentDates[0], std::string("01/07/2004"));
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        QCOMPARE(Grid().Row(), std::int16_t(1));
        QCOMPARE(Grid().Col(), std::int16_t(col));
        QCOMPARE(Form().ValueBox()->text(), QString());
        QCOMPARE((std::vector<std::string>{Cell(2, 2), Cell(2, 3), Cell(2, 4), Cell(2, 5), Cell(2, 6), Cell(2, 7)}),
                 row2);
    }

    // The last of the fifty rows is reached by the keys, shows its occasion number and takes a value.
    void theFiftiethRowShowsItsOccasionNumber() {
        std::vector<Occasion> fifty;
        // Heights run from 80 in row 1 to 129 in row 50, so a text tells which row it came from.
        for (int i = 0; i < 50; ++i)
            fifty.push_back({1.0f + 0.25f * static_cast<float>(i), 80.0f + static_cast<float>(i), -9});
        Show({Boy(fifty)});
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(50));
        QCOMPARE(Column(0, 50).back(), std::string(" 50"));
        QCOMPARE(Column(0, 50)[48], std::string(" 49"));
        ClickCell(1, 2);
        // 49 steps lead from row 1 to row 50. The surplus presses show that the last row holds the
        // current cell instead of letting it run out of the grid.
        for (int i = 0; i < 60; ++i)
            QTest::keyClick(&Grid(), Qt::Key_Down);
        QCOMPARE(Grid().Row(), std::int16_t(50));
        QCOMPARE(Form().ValueBox()->text(), QStringLiteral("129.00"));
        // The whole row is in view: a click on its occasion number and on its height lands on row 50.
        const QPoint label = CellCentre(Grid(), 50, 0);
        // The centre plus half the row's height is its lower edge, which must not lie below the
        // viewport. A row cut off there could not be clicked reliably.
        QVERIFY(label.y() + Grid().RowHeight(50) / 30 <= Grid().viewport()->height());
        QCOMPARE(Grid().RowAt(label.y() + Grid().viewport()->y()), 50);
        TypeIntoCell(50, 2, QStringLiteral("131"));
        QCOMPARE(Value(50, records::ColHeight), 131.0f);
        // Enter normally moves one row down, but from the last row there is nowhere to go.
        QCOMPARE(Grid().Row(), std::int16_t(50));
        QCOMPARE(Column(0, 50).back(), std::string(" 50"));
        Press("Delete Row");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(49));
        QCOMPARE(Cell(50, 2), std::string());
        QCOMPARE(Column(0, 50).back(), std::string(" 50"));
        // Row 49 held 80 + 48 = 128 before row 50 was deleted, and still does.
        QCOMPARE(Cell(49, 2), std::string("128.00"));
    }

    void sortDropsMissingAges() {
        // The middle occasion has no value at all, so it is dropped without a question. The other
        // two change places, and their scores move with them.
        Show({Boy({{5, 110, 19}, {}, {2, 88, 12}})});
        Press("Sort");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
        QCOMPARE(Column(1, 3), (std::vector<std::string>{"    2.00", "    5.00", ""}));
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, 2, 88).z);
        QVERIFY(m_dialogs.Questions().empty());
        // One occasion with a missing age stays.
        Show({Boy({{-9, 100, 16}})});
        Press("Sort");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(1));
    }

    void sortAsksBeforeItDropsRowsThatHoldValues() {
        // Two rows lack an age. One holds a height and the other only a date of measurement, and
        // both count, hence the 2 in the question.
        Show({Boy({{5, 110, 19}, {-9, 100, -9}, {-9, -9, -9, "01/01/2005"}, {2, 88, 12}})});
        m_dialogs.ScriptAnswer(platform::Answer::Cancel);
        Press("Sort");
        QCOMPARE(m_dialogs.Questions(),
                 std::vector<std::string>{
                     "Sorting by age removes the occasions without an age and those aged below -0.13 "
                     "years. 2 such occasions hold a height, a weight or a date of measurement. Remove them?"});
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(4));
        // Cancel stops the whole sort, not just the removal: the rows keep their old order and
        // nothing counts as changed.
        QCOMPARE(Column(2, 4), (std::vector<std::string>{"110.00", "100.00", "", "88.00"}));
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        // No answer is scripted this time, and the sort goes ahead, dropping both rows.
        Press("Sort");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
        QCOMPARE(Column(2, 2), (std::vector<std::string>{"88.00", "110.00"}));
    }

    // Only ages below the youngest the reference knows (-0.13 years) go with the missing ones: -0.1 and
    // -0.13 stay, -1 typed into the age column is counted in the question and removed.
    void sortKeepsAgesFromTheYoungestOn() {
        Show({Boy({{-0.1f, 50, 3.4f}, {2, 88, 12}, {-0.13f, 49, -9}})});
        // The first key on row 4 adds a fourth occasion. At -1 year it lies below the bound and
        // holds a height, so the question counts it.
        TypeIntoCell(4, 1, QStringLiteral("-1"));
        TypeIntoCell(4, 2, QStringLiteral("48"));
        QCOMPARE(Cell(4, 1), std::string("    -1.00"));
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(platform::Answer::Ok);
        Press("Sort");
        QCOMPARE(m_dialogs.Questions(),
                 std::vector<std::string>{
                     "Sorting by age removes the occasions without an age and those aged below -0.13 "
                     "years. 1 such occasion holds a height, a weight or a date of measurement. Remove it?"});
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(3));
        // Sorted by age the order is -0.13, -0.1, 2, so the heights read 49, 50, 88.
        QCOMPARE(Column(2, 4), (std::vector<std::string>{"49.00", "50.00", "88.00", ""}));
        QCOMPARE(Value(1, records::ColAge), -0.13f);
        QCOMPARE(Value(2, records::ColAge), -0.1f);
    }

    // Ages from dates count 365.25 days a year. Worked by hand: 7305 days from 01/01/2000 to 01/01/2020
    // are 20.00 years (365 days a year would give 20.01); 3652 days from 01/07/2000 to 01/07/2010 are
    // 9.9986, 10.00 (365 would give 10.01).
    void agesFromTypedDatesCountAQuarterDayAYear_data() {
        QTest::addColumn<bool>("typedBirth");
        QTest::addColumn<QString>("dob");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<float>("age");
        QTest::newRow("date typed, 20 years") << false << "01/01/2000" << "01/01/2020" << 20.0f;
        QTest::newRow("date typed, 3652 days") << false << "01/07/2000" << "01/07/2010" << 10.0f;
        QTest::newRow("birth typed, 20 years") << true << "01/01/2000" << "01/01/2020" << 20.0f;
        QTest::newRow("birth typed, 3652 days") << true << "01/07/2000" << "01/07/2010" << 10.0f;
    }
    void agesFromTypedDatesCountAQuarterDayAYear() {
        QFETCH(bool, typedBirth);
        QFETCH(QString, dob);
        QFETCH(QString, measured);
        QFETCH(float, age);
        if (typedBirth) {
            // Here the occasion already has its date but the child has no date of birth. Entering
            // one has to replace the age of 5 by the one the two dates give.
            Show({Boy({{5, 110, 19, measured.toStdString()}})});
            m_dialogs.ScriptInput(dob.toStdString());
            Press("Date of Birth");
        } else {
            // The other way round: the birth is known and the date of measurement is typed over
            // the old one.
            Show({Boy({{5, 110, 19, "01/01/2001"}}, dob.toStdString())});
            Press("Age / Date ");
            TypeIntoCell(1, 1, measured);
        }
        QCOMPARE(Ws().Current.CurrentDates[0], measured.toStdString());
        // An exact comparison, because a year of 365 days would be off by only 0.01.
        QCOMPARE(Value(1, records::ColAge), age);
    }

    void ageDateNeedsAValidDateOfBirth_data() {
        QTest::addColumn<QString>("dob");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "-9"
                                 << "Please click on the button 'Date of Birth'.";
        QTest::newRow("invalid") << "31/02/2000"
                                 << "The date of birth is not a valid date, please check it.";
    }
    void ageDateNeedsAValidDateOfBirth() {
        QFETCH(QString, dob);
        QFETCH(QString, message);
        Show({Boy({{4, 105, 17}})});
        // The file readers keep only dates they can read; the window checks the date all the same.
        Ws().Database.IndividualTable.IndBirthDate[0] = dob.toStdString();
        Press("Age / Date ");
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{message.toStdString()});
        // The refusal comes before the switch, so the column still shows ages under its old
        // header.
        QCOMPARE(Ws().DateColumnMode, std::int16_t(0));
        QCOMPARE(Cell(0, 1), std::string("    Age"));
    }

    void ageDateFillsMissingDatesAndSwitchesBack() {
        Show({Boy({{2, 88, 12}, {4, 105, 17, "02/01/2004"}, {-9, 110, -9}}, "01/01/2000")});
        Press("Age / Date ");
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        // The age of 2 gives 730.5 days, rounded to 731: 01/01/2002. The second occasion keeps its
        // own date, although its age of 4 would give 01/01/2004, and the third has no age to make
        // a date from.
        const std::string filled = QDate(2000, 1, 1).addDays(731).toString("dd/MM/yyyy").toStdString();
        QCOMPARE(Column(1, 3), (std::vector<std::string>{filled, "02/01/2004", ""}));
        QCOMPARE(Ws().Current.CurrentDates[0], filled);
        // Back in age mode the texts come from the stored ages, and a row without one is empty in
        // both modes.
        Press("Age / Date ");
        QCOMPARE(Cell(0, 1), std::string("    Age"));
        QCOMPARE(Column(1, 3), (std::vector<std::string>{"    2.00", "    4.00", ""}));
    }

    void dateOfBirthReplacesAndRescores() {
        // The first two rows are stored with an age of 9, but their dates give 5 and 6 years, and
        // the dates win when the child is shown. The third row has no date and keeps its age.
        Show({Boy({{9, 105, 17, "01/01/2005"}, {9, 112, 19, "01/01/2006"}, {3, 95, 14}}, "01/01/2000")});
        QCOMPARE(Column(1, 2), (std::vector<std::string>{"    5.00", "    6.00"}));
        QCOMPARE(Form().lblDOBLabel()->text(), QStringLiteral(" 01/01/2000"));
        m_dialogs.Clear();
        // The answer to the input box is laid ready before the press, because the press runs the
        // whole exchange.
        m_dialogs.ScriptInput("01/01/2001");
        Press("Date of Birth");
        QCOMPARE(m_dialogs.Questions(),
                 std::vector<std::string>{"Date of birth already exists. Do you want to replace it?"});
        QCOMPARE(Form().lblDOBLabel()->text(), QStringLiteral("01/01/2001"));
        QCOMPARE(Ws().Database.IndividualTable.IndBirthDate[0], std::string("01/01/2001"));
        // With the birth a year later, 1461 days give 4.00 and 1826 days 4.9993, rounded to 5.00.
        // The row without a date still has its age of 3.
        QCOMPARE(Column(1, 3), (std::vector<std::string>{"    4.00", "    5.00", "    3.00"}));
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, 4, 105).z);
        QCOMPARE(Cell(2, 5), Score(engine::GenderMale, 3, 5, 19).z);
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        // Cancel on the question keeps the date of birth.
        m_dialogs.ScriptInput("01/01/1999");
        m_dialogs.ScriptAnswer(platform::Answer::Cancel);
        Press("Date of Birth");
        QCOMPARE(Ws().Database.IndividualTable.IndBirthDate[0], std::string("01/01/2001"));
        m_dialogs.Clear();
        // Dates are read with the day first, so 13 stands where the month belongs.
        m_dialogs.ScriptInput("1/13/2000");
        Press("Date of Birth");
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Invalid date, please enter again."});
    }

    void dateOfBirthNeedsIdAndGender() {
        // The child has an ID; a missing gender alone is enough for the message, which names both.
        Show({Child{"X1", "-9", "-9", {{4, 105, 17}}}});
        m_dialogs.Clear();
        Press("Date of Birth");
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'ID' and 'Gender'!"});
    }

    void theGenderDialogStoresTheSex() {
        Show({Child{"G1", "-9", "-9", {{4, 105, 17}}}});
        QCOMPARE(Cell(1, 4), std::string());
        ChooseGender("Female");
        QCOMPARE(Ws().Database.IndividualTable.IndGender[0], std::string("F"));
        QCOMPARE(Ws().CurrentGender, engine::GenderFemale);
        QCOMPARE(Form().lblGenderLabel()->text(), QStringLiteral(" Female"));
        QCOMPARE(Cell(1, 4), Score(engine::GenderFemale, 2, 4, 105).z);
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        // A second choice replaces the first in the table, and the scores are worked out again
        // from the other reference.
        ChooseGender("Male");
        QCOMPARE(Ws().Database.IndividualTable.IndGender[0], std::string("M"));
        QCOMPARE(Cell(1, 5), Score(engine::GenderMale, 3, 4, 17).z);
    }

    void closingTheGenderDialogWithoutAChoiceChangesNothing() {
        Show({Child{"G1", "-9", "-9", {{4, 105, 17}}}});
        // First OK without a choice, then Escape: neither may store a sex or raise the changed
        // flag.
        ChooseGender(nullptr);
        ChooseGender(nullptr, true);
        QCOMPARE(Ws().Database.IndividualTable.IndGender[0], std::string("-9"));
        QCOMPARE(Ws().CurrentGender, engine::GenderNone);
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        QCOMPARE(Form().lblGenderLabel()->text(), QString());
        // Choosing the sex the individual already has is no change.
        Show({Boy({{4, 105, 17}})});
        ChooseGender("Male");
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
    }

    void closingWithUnmergedEditsAsks() {
        const std::vector<Child> children = {Boy({{4, 105, 17}, {5, 110, 19}}),
                                             Child{"G2", "F", "-9", {{3, 95, 14}}}};
        // The question names the individual whose edits are at stake.
        const std::string question = "Save changes for individual 'B1'?";
        // Cancel keeps the window open with the edit.
        Show(children);
        TypeIntoCell(1, 2, QStringLiteral("106"));
        m_dialogs.ScriptAnswer(platform::Answer::Cancel);
        // A close that is called off returns false, and the window must then still count as open
        // and hold the edit.
        QVERIFY(!Form().close());
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{question});
        QCOMPARE(Ws().Windows.Open(norms::DataWindow), std::int16_t(1));
        QCOMPARE(Value(1, records::ColHeight), 106.0f);
        // No throws the edit away; the closed window shows nobody, so a merge keeps the stored rows.
        m_dialogs.ScriptAnswer(platform::Answer::No);
        QVERIFY(Form().close());
        QCOMPARE(Ws().Windows.Open(norms::DataWindow), std::int16_t(0));
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 105.0f);
        QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
        QCOMPARE(Ws().Database.IndividualTable.IndRowCount[0], std::int16_t(2));
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 105.0f);
        QCOMPARE(Ws().Database.OccasionTable.OccWeight[1], 19.0f);
        // Individuals lie one after another in the occasion table. B1 has rows 0 and 1, so G2
        // starts at row 2; a merge that dropped or added rows would move it.
        QCOMPARE(Ws().Database.IndividualTable.IndFirstRow[1], std::int16_t(2));
        // Yes merges the edit into the database.
        Show(children);
        TypeIntoCell(2, 3, QStringLiteral("19.5"));
        m_dialogs.ScriptAnswer(platform::Answer::Yes);
        QVERIFY(Form().close());
        QCOMPARE(Ws().Database.OccasionTable.OccWeight[1], 19.5f);
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        // Without edits nothing is asked.
        Show(children);
        m_dialogs.Clear();
        QVERIFY(Form().close());
        QVERIFY(m_dialogs.Questions().empty());
    }

    void moreThanFiftyOccasionsKeepTheirRows() {
        Child many{"L1", "M", "-9", {}};
        // Heights run from 50 to 101, so rows 50 and 51, the two beyond what the window can hold,
        // have 100 and 101.
        for (int i = 0; i < 52; ++i)
            many.occasions.push_back({static_cast<float>(i) * 0.25f, 50.0f + static_cast<float>(i), -9});
        const std::vector<Child> children = {many, Child{"G2", "F", "-9", {{3, 95, 14}}}};
        Prepare(children);
        Form().ShowIndividual(0);
        // A question and not a warning, because the user may call it off. Unanswered by the script
        // it goes ahead, with the first 50 occasions.
        QCOMPARE(m_dialogs.Questions(),
                 std::vector<std::string>{"Maximum number of occasions for an individual is 50."});
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(50));
        TypeIntoCell(1, 2, QStringLiteral("51"));
        QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
        const records::Database& db = Ws().Database;
        // The merge writes the 50 shown rows back over the first 50 and has to keep the two hidden
        // ones behind them. Otherwise G2's row would no longer be at 52.
        QCOMPARE(db.IndividualTable.IndRowCount[0], std::int16_t(52));
        QCOMPARE(db.OccasionTable.OccHeight[0], 51.0f);
        QCOMPARE(db.OccasionTable.OccHeight[50], 100.0f);
        QCOMPARE(db.OccasionTable.OccHeight[51], 101.0f);
        QCOMPARE(db.IndividualTable.IndFirstRow[1], std::int16_t(52));
        QCOMPARE(db.OccasionTable.OccHeight[52], 95.0f);
        // After Cancel nothing is shown, and a merge keeps all the rows.
        Prepare(children);
        m_dialogs.ScriptAnswer(platform::Answer::Cancel);
        // False tells the caller that nobody is shown. The merge after it succeeds without
        // writing, since an empty window must not be taken for a child without occasions.
        QVERIFY(!Form().ShowIndividual(0));
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(0));
        QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
        QCOMPARE(Ws().Database.IndividualTable.IndRowCount[0], std::int16_t(52));
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 50.0f);
    }

    void anOpenEditIsCommittedBeforeOtherCommands() {
        Show({Boy({{6, 116, 21}, {3, 95, 14}})});
        // The age typed into occasion 1 stays with occasion 1 through the sort the Norms menu makes.
        TypeIntoCell(1, 1, QStringLiteral("2"), false);
        QVERIFY(Form().CellEditor()->isVisible());
        // Were the open edit not committed first, the old age of 6 would sort this row last, and
        // the typed 2 would land on the wrong occasion.
        QVERIFY(Form().SortByAge());
        QVERIFY(!Form().CellEditor()->isVisible());
        QCOMPARE(Column(1, 2), (std::vector<std::string>{"    2.00", "    3.00"}));
        QCOMPARE(Column(2, 2), (std::vector<std::string>{"116.00", "95.00"}));
        // Another window's command reaches the open edit through the workspace.
        TypeIntoCell(2, 3, QStringLiteral("15"), false);
        norms::CommitRawDataEdit(Ws());
        QCOMPARE(Value(2, records::ColWeight), 15.0f);
        // So does a button of the window itself, and its closing.
        ClickCell(1, 3);
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        Form().ValueBox()->selectAll();
        QTest::keyClicks(Form().ValueBox(), QStringLiteral("22"));
        // Called directly instead of clicked, so no change of focus commits the value box; the
        // command has to do it itself.
        Form().cmdSort_Click();
        QCOMPARE(Value(1, records::ColWeight), 22.0f);
        // Leaves the editor open, so the close must commit 117 before it asks, and Yes then has
        // something to merge.
        TypeIntoCell(1, 2, QStringLiteral("117"), false);
        m_dialogs.ScriptAnswer(platform::Answer::Yes);
        QVERIFY(Form().close());
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 117.0f);
    }

    void theValueBoxCommitsOnlyItsOwnEdits() {
        Show({Boy({{4, 105, 17}, {5, 110, 19}})});
        ClickCell(1, 2);
        QCOMPARE(Form().ValueBox()->text(), QStringLiteral("105.00"));
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        Form().ValueBox()->selectAll();
        QTest::keyClicks(Form().ValueBox(), QStringLiteral("101"));
        // Typing shows at once in the cell.
        QCOMPARE(Cell(1, 2), std::string("101"));
        ClickCell(2, 3);
        QCOMPARE(Value(1, records::ColHeight), 101.0f);
        QCOMPARE(Cell(1, 2), std::string("101.00"));
        // An in-place edit of another cell, then a visit to the value box without typing: the cell edited
        // through the box keeps its value.
        TypeIntoCell(2, 3, QStringLiteral("25"));
        // A visit without typing must not commit again: the box's last edit was of cell (1, 2),
        // and its text now belongs to another cell.
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        ClickCell(2, 2);
        QCOMPARE(Value(1, records::ColHeight), 101.0f);
        QCOMPARE(Cell(1, 2), std::string("101.00"));
        QCOMPARE(Value(2, records::ColWeight), 25.0f);
        // Enter in the value box commits and moves down.
        ClickCell(1, 3);
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        Form().ValueBox()->selectAll();
        QTest::keyClicks(Form().ValueBox(), QStringLiteral("18"));
        QTest::keyClick(Form().ValueBox(), Qt::Key_Return);
        QCOMPARE(Value(1, records::ColWeight), 18.0f);
        QCOMPARE(Grid().Row(), std::int16_t(2));
        // After Enter the box follows the current cell to row 2 and shows the weight typed there
        // earlier.
        QCOMPARE(Form().ValueBox()->text(), QStringLiteral("25.00"));
    }

    void aClickPublishesThePickForASelectionDialog() {
        Show({Boy({{4, 105, 17}, {5.5f, 110, 19}})});
        Ws().SelectDialogOpen = 1;
        // Marks the height, so the cell reads 110.00*, while the pick below has to give the text
        // without the star.
        DoubleClickCell(2, 2);
        ClickCell(2, 2);
        // A reference, so the later checks see what each further click publishes.
        const norms::PickedMeasurement& pick = Ws().Pick;
        QCOMPARE(pick.PickKind, std::int16_t(norms::PickHeight));
        QCOMPARE(pick.PickHeightText, std::string("110.00"));
        QCOMPARE(pick.PickHeightZ, Score(engine::GenderMale, 2, 5.5f, 110).zValue);
        QCOMPARE(pick.PickAgeText, std::string("5.50"));
        QCOMPARE(pick.PickLabel, std::string(" 2"));
        // A pick holds one measurement: the fields of the other are emptied, here and again after
        // the click on the weight.
        QCOMPARE(pick.PickWeightText, std::string());
        ClickCell(1, 3);
        QCOMPARE(pick.PickKind, std::int16_t(norms::PickWeight));
        QCOMPARE(pick.PickWeightText, std::string("17.00"));
        QCOMPARE(pick.PickHeightZ, -9.0f);
        ClickCell(1, 1);
        // The age is no measurement to pick, so the earlier pick is withdrawn instead of staying
        // behind.
        QCOMPARE(pick.PickKind, std::int16_t(norms::PickNone));
        QCOMPARE(pick.PickLabel, std::string());
        // Without a selection dialog a click publishes nothing.
        Ws().SelectDialogOpen = 0;
        ClickCell(2, 2);
        QCOMPARE(pick.PickKind, std::int16_t(norms::PickNone));
    }

    // A refused text changes nothing: the cell shows the height it holds, and so does a save. An emptied cell
    // is no refusal. Typed into the cell and into the value box alike.
    void badInputInAMeasurementCell_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letters") << "abc"
                                 << "105.00" << 105.0f << true;
        QTest::newRow("a digit and a letter") << "9a"
                                              << "105.00" << 105.0f << true;
        QTest::newRow("nan") << "nan"
                             << "105.00" << 105.0f << true;
        QTest::newRow("inf") << "inf"
                             << "105.00" << 105.0f << true;
        // The largest single-precision number is about 3.4e38, so 1e39 would become infinite and
        // is refused like letters.
        QTest::newRow("beyond single precision") << "1e39"
                                                 << "105.00" << 105.0f << true;
        QTest::newRow("decimal comma") << "105,5"
                                       << "105.00" << 105.0f << true;
        QTest::newRow("letters and the mark") << "abc*"
                                              << "105.00" << 105.0f << true;
        // The star without a number is an emptied cell with a mark: the height is stored as
        // missing and no message comes.
        QTest::newRow("lone mark") << "*"
                                   << "*" << -9.0f << false;
        QTest::newRow("blanks") << "   "
                                << "   " << -9.0f << false;
        // A negative height is a number and is stored; the window does not judge its size here.
        QTest::newRow("negative") << "-5"
                                  << "-5.00" << -5.0f << false;
    }
    void badInputInAMeasurementCell() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, stored);
        QFETCH(bool, refused);
        // Left with Up from the value box or the cell editor, or by a click from the editor into the value box.
        for (const char* road : {"value box", "cell editor", "editor, then the value box"}) {
            // A new window for each of the three ways, as the accepted texts change the child. In
            // the database B1 has rows 0 and 1, and G2 has row 2.
            Show({Boy({{4, 105, 17}, {5, 110, 19}}), Child{"G2", "F", "-9", {{3, 95, 14}}}});
            const Expected before = Score(engine::GenderMale, 2, 4, 105);
            m_dialogs.Clear();
            if (road == std::string("value box")) {
                ClickCell(1, 2);
                QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
                Form().ValueBox()->selectAll();
                QTest::keyClicks(Form().ValueBox(), typed);
                // Up rather than Enter, so that the current cell stays in row 1 and the box goes
                // on showing the edited cell.
                QTest::keyClick(Form().ValueBox(), Qt::Key_Up);
            } else {
                TypeIntoCell(1, 2, typed, false);
                if (road == std::string("cell editor"))
                    QTest::keyClick(Form().CellEditor(), Qt::Key_Up);
                else
                    QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
                QVERIFY(!Form().CellEditor()->isVisible());
            }
            // Up from row 1 stays there: the value box shows the cell as it now stands.
            QCOMPARE(Grid().Row(), std::int16_t(1));
            QCOMPARE(Form().ValueBox()->text(), shown);
            QCOMPARE(Cell(1, 2), shown.toStdString());
            QCOMPARE(Value(1, records::ColHeight), stored);
            const std::vector<std::string> warnings = m_dialogs.Warnings();
            // Only the first warning is compared: an accepted text may bring a message about an
            // extreme score, which is no refusal.
            QCOMPARE(!warnings.empty() && warnings[0] == "This is not a numeric value. Please try again.",
                     refused);
            QCOMPARE(Ws().DataChanged, std::int16_t(refused ? 0 : 1));
            if (refused) {
                QCOMPARE(Cell(1, 4), before.z);
                QCOMPARE(Cell(1, 6), before.p);
                QCOMPARE(Value(1, records::ColZHeight), before.zValue);
            }
            // Nothing else changes: the weight, the other occasion, the other individual.
            QCOMPARE(Cell(1, 3), std::string("17.00"));
            QCOMPARE(Cell(1, 5), Score(engine::GenderMale, 3, 4, 17).z);
            QCOMPARE(Column(2, 2)[1], std::string("110.00"));
            QCOMPARE(Ws().Database.OccasionTable.OccHeight[2], 95.0f);
            // Still the old height, even for an accepted text: edits live in the shown individual
            // until the merge below.
            QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 105.0f);
            for (int c = records::ColZHeight; c <= records::ColPWeight; ++c)
                QVERIFY(std::isfinite(Value(1, c)));
            // What the merge writes is what the cell shows.
            QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
            // For a refused text this is the old height of 105, and for an emptied cell -9.
            QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], stored);
        }
    }

    void aVeryLongPasteAndHugeMeasurements() {
        Show({Boy({{4, 105, 17}})});
        ClickCell(1, 2);
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        // Raised because the box would otherwise cut the text at its limit, and a shorter number
        // might be accepted.
        Form().ValueBox()->setMaxLength(200000);
        Form().ValueBox()->selectAll();
        Form().ValueBox()->insert(QString(100000, QLatin1Char('7')));
        ClickCell(1, 3);
        QCOMPARE(Value(1, records::ColHeight), 105.0f);
        QCOMPARE(Cell(1, 2), std::string("105.00"));
        QCOMPARE(m_dialogs.Warnings().back(), std::string("This is not a numeric value. Please try again."));
        // Within single precision, but far beyond the reference: the score is never infinite or NaN.
        for (const char* huge : {"3e38", "3.4e38"}) {
            for (int col : {2, 3}) {
                TypeIntoCell(1, col, QString::fromUtf8(huge));
                // The stored Z lies at col + 1 and the percentile at col + 3, while the grid shows
                // Z at col + 2.
                const float z = Value(1, col + 1);
                QVERIFY(std::isfinite(z));
                // A score this far out may be held at some bound, so only its being extreme is
                // asked for, not a certain number.
                QVERIFY(z <= -4 || z >= 4);
                QVERIFY(std::isfinite(Value(1, col + 3)));
                QVERIFY(!QString::fromStdString(Cell(1, col + 2)).contains("inf"));
                QVERIFY(!QString::fromStdString(Cell(1, col + 2)).contains("nan"));
            }
        }
    }

    // A refused date changes nothing: the cell shows the date the row holds, also after Age / Date is switched
    // twice, and the age and its scores stay. Typed into the cell and into the value box alike.
    void badDatesInDateMode() {
        for (const bool valueBox : {false, true}) {
            Show({Boy({{4, 105, 17, "01/07/2004"}, {-9, 110, 19}}, "01/07/2000")});
            Press("Age / Date ");
            const Expected h = Score(engine::GenderMale, 2, 4, 105);
            // A day that does not exist, a 13th month, two dates with the year first, plain
            // letters and a lone number.
            for (const char* bad : {"31/02/2000", "1/13/2000", "2017-03-05", "2000-01-01", "abc", "5"}) {
                // Row 1 has a date to go back to, while row 2 has neither date nor age and must
                // come out empty, without today's date left in it.
                for (const int row : {1, 2}) {
                    m_dialogs.Clear();
                    Ws().DataChanged = 0;
                    if (valueBox) {
                        ClickCell(row, 1);
                        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
                        Form().ValueBox()->selectAll();
                        QTest::keyClicks(Form().ValueBox(), QString::fromUtf8(bad));
                        QTest::keyClick(Form().ValueBox(), Qt::Key_Return);
                    } else {
                        TypeIntoCell(row, 1, QString::fromUtf8(bad));
                    }
                    QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Invalid date, please try again."});
                    QCOMPARE(Ws().DataChanged, std::int16_t(0));
                }
                QCOMPARE(Column(1, 2), (std::vector<std::string>{"01/07/2004", ""}));
                QCOMPARE(Value(1, records::ColAge), 4.0f);
                QCOMPARE(Value(2, records::ColAge), -9.0f);
                QCOMPARE(Ws().Current.CurrentDates[0], std::string("01/07/2004"));
                QCOMPARE(Ws().Current.CurrentDates[1], std::string("-9"));
                QCOMPARE(Cell(1, 4), h.z);
                QCOMPARE(Cell(2, 4), std::string());
            }
            // Switching to ages and back rebuilds the texts from the stored values, so a wrong
            // date that survived anywhere would show up here.
            Press("Age / Date ");
            QCOMPARE(Column(1, 2), (std::vector<std::string>{"    4.00", ""}));
            Press("Age / Date ");
            QCOMPARE(Column(1, 2), (std::vector<std::string>{"01/07/2004", ""}));
            QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
            // The merge hands on the missing date and age as -9, not the text that was refused.
            QCOMPARE(Ws().Database.OccasionTable.OccMeasureDate[1], std::string("-9"));
            QCOMPARE(Ws().Database.OccasionTable.OccAge[1], -9.0f);
            QCOMPARE(Ws().Database.OccasionTable.OccMeasureDate[0], std::string("01/07/2004"));
        }
    }

    void anEditSurvivesTheMerge() {
        const std::vector<Child> children = {Child{"A1", "M", "-9", {{2, 88, 12}}},
                                             Child{"B2", "F", "-9", {{4, 104, 16}, {5, 110, 18}}},
                                             Child{"C3", "M", "-9", {{6, 116, 21}, {7, 122, 23}}}};
        // The middle child is the telling one: it gains a row, so the one after it has to move
        // while the one before stays.
        Show(children, 1);
        QCOMPARE(Form().IdCaption(), std::string(" B2"));
        TypeIntoCell(2, 2, QStringLiteral("111"));
        TypeIntoCell(3, 1, QStringLiteral("6"));
        TypeIntoCell(3, 2, QStringLiteral("117"));
        QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
        const records::Database& db = Ws().Database;
        QCOMPARE(db.IndividualCount, std::int16_t(3));
        QCOMPARE(db.IndividualTable.IndRowCount[1], std::int16_t(3));
        // C3 started at row 3, after one row of A1 and two of B2. With a third row for B2 it
        // starts at 4.
        QCOMPARE(db.IndividualTable.IndFirstRow[2], std::int16_t(4));
        QCOMPARE(db.OccasionTable.OccHeight[4], 116.0f);
        QCOMPARE(db.OccasionTable.OccHeight[5], 122.0f);
        QCOMPARE(db.OccasionTable.OccId[5], std::string("C3"));
        // Shown again, the child has the edits.
        m_form.reset();
        // The form is gone before the reset, and a new one reads the child from the database, so
        // nothing left in the old window can pass for the merged data.
        norms::ResetWorkspace(Ws());
        m_form = std::make_unique<frmData>(Ws(), m_dialogs);
        m_form->show();
        Ws().Database.CurrentIndividual = 1;
        QVERIFY(m_form->ShowIndividual(1));
        QCOMPARE(Column(2, 3), (std::vector<std::string>{"104.00", "111.00", "117.00"}));
        QCOMPARE(Cell(3, 4), Score(engine::GenderFemale, 2, 6, 117).z);
    }

    void aSingleRowWithoutGenderIsShownWithItsValues() {
        // A lone occasion without a sex must not be taken for an individual without occasions: its
        // values are shown and survive the merge.
        Show({Child{"N1", "-9", "01/01/2000", {{3, 95, 14, "01/01/2003"}}}});
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(1));
        QCOMPARE(Cell(1, 2), std::string("95.00"));
        QCOMPARE(Value(1, records::ColWeight), 14.0f);
        QVERIFY(norms::MergeShownIndividual(Ws(), m_dialogs));
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 95.0f);
    }

    void aRefusedReferenceFileIsReported_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << QByteArray() << true;
        QByteArray noise(3000, '\0');
        // The bytes look random but are the same on each run, so a failure can be repeated.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 256);
        QTest::newRow("random bytes") << noise << false;
        QTest::newRow("too few records") << QByteArray("0,1,50,0.04\n1,1,75,0.04\n") << false;
    }
    void aRefusedReferenceFileIsReported() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QTemporaryDir folder;
        // All four files are copied and only the boys' height file is then removed or replaced, so
        // any difference comes from that one.
        for (const char* name : {"bhtb.dat", "bwtb.dat", "bhtg.dat", "bwtg.dat"})
            QVERIFY(QFile::copy(QString::fromStdString(raw_data_test::kBin + name), folder.filePath(name)));
        QFile::remove(folder.filePath("bhtb.dat"));
        if (!missing) {
            QFile f(folder.filePath("bhtb.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Prepare({Boy({{4, 105, 17}})}, folder.path().toStdString());
        Form().ShowIndividual(0);
        const std::vector<std::string> warnings = m_dialogs.Warnings();
        QCOMPARE(warnings.size(), std::size_t(1));
        // One message, and it names the file, so the user can tell which of the four to look at.
        QVERIFY2(QString::fromStdString(warnings[0]).contains("bhtb.dat"), warnings[0].c_str());
        QCOMPARE(Form().GenderCaption(), std::string(" Male"));
        QCOMPARE(Cell(1, 4), std::string());
        // The boys' weight file is intact, but the two files of a sex are taken together: when one
        // is refused, neither measurement is scored.
        QCOMPARE(Cell(1, 5), std::string());
        // The girls' reference is sound: choosing Female scores the child.
        ChooseGender("Female");
        QCOMPARE(Cell(1, 4), Score(engine::GenderFemale, 2, 4, 105).z);
        // Back to Male: refused again; the girls' scores go, so that none is read as the boy's, and an edit is
        // never scored against the other sex's reference.
        m_dialogs.Clear();
        ChooseGender("Male");
        QCOMPARE(m_dialogs.Warnings().size(), std::size_t(1));
        for (int col = 4; col <= 7; ++col)
            QCOMPARE(Cell(1, col), std::string());
        QCOMPARE(Value(1, records::ColZHeight), engine::MissingValue);
        QCOMPARE(Value(1, records::ColPWeight), engine::MissingValue);
        TypeIntoCell(1, 3, QStringLiteral("18"));
        QCOMPARE(Value(1, records::ColWeight), 18.0f);
        // The girls' tables were read last, so the danger is an edit scored from them under the
        // label Male.
        QVERIFY(Cell(1, 5) != Score(engine::GenderFemale, 3, 4, 18).z);
        QVERIFY(Value(1, records::ColZWeight) != Score(engine::GenderFemale, 3, 4, 18).zValue);
    }

    void copyInATextBoxCopiesText() {
        // Uses a main window of its own instead of the fixture's form, as the menus and the
        // individuals dialog belong to it. The dialogs are declared first so that they outlive it.
        platform::ScriptedDialogs dialogs;
        frmMain main(dialogs, raw_data_test::kBin);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        norms::Workspace& ws = main.Workspace();
        raw_data_test::SetCentiles(ws);
        QVERIFY(raw_data_test::FillDatabase(ws, {Boy({{4, 105, 17}})}, m_dir.path()));
        norms::ResetWorkspace(ws);
        frmData* form = frmData::Load(ws, dialogs, main.MdiArea());
        QVERIFY(form);
        // A second Load returns the window already open and does not make another.
        QCOMPARE(frmData::Load(ws, dialogs, main.MdiArea()), form);
        QCOMPARE(ws.Windows.Open(norms::DataWindow), std::int16_t(1));
        QVERIFY(form->ShowIndividual(0));
        records::SetGridCell(form->Grid(), 1, 2);
        form->ValueBox()->setText(QStringLiteral("105.00"));
        form->ValueBox()->setFocus();
        form->ValueBox()->setSelection(0, 3);
        // Emptied first, so that a text left from before cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(form->ValueBox(), Qt::Key_C, Qt::ControlModifier);
        // Three characters of 105.00 were selected, and just those are copied. An image on the
        // clipboard would mean that Ctrl+C had gone to a command of the window instead of the text
        // box.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("105"));
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
        // ID shows the main window's individuals dialog.
        bool idShown = false;
        // Queued before the click on ID, which blocks until the modal dialog is closed; reject
        // closes it without a choice.
        QTimer::singleShot(0, &main, [&] {
            if (auto* dialog = qobject_cast<frmId*>(QApplication::activeModalWidget())) {
                idShown = true;
                dialog->reject();
            }
        });
        QTest::mouseClick(form->Button(QStringLiteral("ID")), Qt::LeftButton);
        QVERIFY(idShown);
        // The workspace reset closes the window without a question.
        form->ValueBox()->setText(QStringLiteral("104"));
        norms::ResetWorkspace(ws);
        QCOMPARE(ws.Windows.Open(norms::DataWindow), std::int16_t(0));
        QVERIFY(dialogs.Questions().empty());
        // The form is no longer found in the MDI area, so a later Load makes a new one.
        QCOMPARE(frmData::Find(main.MdiArea()), static_cast<frmData*>(nullptr));
    }

    // Home, End and the page keys move the current cell as the arrows do: the value box follows it, so that
    // what is typed there goes into the cell shown, not the old cell's text with the keys appended.
    void pageAndEndKeysKeepTheValueBoxOnTheCurrentCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << 2 << 1;
        QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier) << 2 << 7;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 1 << 1;
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << 50 << 7;
        // How many rows a page covers depends on the window's height, so -1 stands for any row
        // below the starting one.
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << -1 << 2;
    }

    void pageAndEndKeysKeepTheValueBoxOnTheCurrentCell() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(int, col);
        Show({Boy({{4, 105, 17}, {5, 110, 19}})});
        ClickCell(2, 2);
        QCOMPARE(Form().ValueBox()->text(), QStringLiteral("110.00"));
        QTest::keyClick(&Grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (row < 0)
            QVERIFY(Grid().Row() > 2);
        else
            QCOMPARE(int(Grid().Row()), row);
        QCOMPARE(int(Grid().Col()), col);
        QCOMPARE(Form().ValueBox()->text(), QString::fromStdString(Grid().Text()));
        // Only Ctrl+Home leads to row 1, the first age; the other keys are done here.
        if (row != 1)
            return;
        // Typed into the value box, a new age replaces the first age; the height keeps its value.
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        QTest::keyClick(Form().ValueBox(), Qt::Key_End);
        // Added to the end of 4.00 this gives 4.005. A typed age is stored as it is, without
        // rounding to hundredths, and it goes to row 1, not into the height where the test began.
        QTest::keyClicks(Form().ValueBox(), QStringLiteral("5"));
        QTest::keyClick(Form().ValueBox(), Qt::Key_Tab);
        QCOMPARE(Value(1, records::ColAge), 4.005f);
        QCOMPARE(Value(2, records::ColHeight), 110.0f);
    }

    void aControlKeyOnACellKeepsItsValue() {
        Show({Boy({{4, 105, 17}})});
        ClickCell(1, 2);
        // Escape and Ctrl+S are keys without a character for the cell. If either opened the
        // editor, leaving it would overwrite the height.
        QTest::keyClick(&Grid(), Qt::Key_Escape);
        QTest::keyClick(&Grid(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!Form().CellEditor()->isVisible());
        ClickCell(1, 3);
        QCOMPARE(Value(1, records::ColHeight), 105.0f);
        QCOMPARE(Cell(1, 2), std::string("105.00"));
        // Backspace empties the cell.
        ClickCell(1, 2);
        QTest::keyClick(&Grid(), Qt::Key_Backspace);
        // Opened empty and closed with Enter, it stores the height as missing without a message,
        // unlike an emptied date, which is refused.
        QVERIFY(Form().CellEditor()->isVisible());
        QTest::keyClick(Form().CellEditor(), Qt::Key_Return);
        QCOMPARE(Value(1, records::ColHeight), -9.0f);
        QVERIFY(m_dialogs.Warnings().empty());
    }

    void graphChecksTheColumnBeforeItOpensAChart() {
        Show({Boy({{4, 105, 17}})});
        std::vector<norms::PlotKind> opened;
        std::vector<std::string> captions;
        // Stands in for the chart windows and notes what would be opened. It refers to two locals
        // of this test, and the Show at the end replaces the workspace that holds it.
        Ws().DataCharts.Open = [&](norms::PlotKind k, const std::string& caption, platform::Grid&) {
            opened.push_back(k);
            captions.push_back(caption);
        };
        // A marked header gives its caption without the mark.
        DoubleClickCell(0, 2);
        struct Case {
            int col;
            const char* message;
        };
        for (const Case& c : {Case{1, "Select plot required please."},
                              Case{6, "Graphs are not available for plotting by percentile values."},
                              Case{7, "Graphs are not available for plotting by percentile values."},
                              Case{2, nullptr}, Case{5, nullptr}}) {
            m_dialogs.Clear();
            ClickCell(1, c.col);
            Press("Graph");
            if (c.message)
                QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{c.message});
            else
                QVERIFY(m_dialogs.Warnings().empty());
            // The kind is set to the clicked column even when the plot is refused, so on its own
            // it does not mean that a chart was opened.
            QCOMPARE(Ws().DataCharts.DataChartKind, std::int16_t(c.col));
        }
        QCOMPARE(opened, (std::vector<norms::PlotKind>{2, 5}));
        QCOMPARE(captions, (std::vector<std::string>{"Height Norms", "Z(weight) Norms"}));
        Show({Child{"X1", "-9", "-9", {{4, 105, 17}}}});
        // The new child has no sex, which is checked ahead of the column: the current cell is in
        // the age column, yet the message asks for the gender.
        Press("Graph");
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'gender'."});
    }

    void deleteAllEmptiesTheWindowAndTheResults() {
        Show({Boy({{4, 105, 17, "01/07/2004"}, {5, 110, 19}})});
        int resultsClosed = 0;
        Ws().Windows.Open(norms::HeightResultsWindow) = 1;
        Ws().Windows.Register(norms::HeightResultsWindow, [&] {
            ++resultsClosed;
            Ws().Windows.Open(norms::HeightResultsWindow) = 0;
        });
        Ws().ActiveNormKind = engine::NormKindHeight;
        // Left-over results in the work area and in the height results; both have to be emptied,
        // as they refer to occasions that are about to go.
        Ws().Work.WorkLabels[0] = " 1";
        Ws().HeightResults.ResultLabels[0] = " 2";
        ClickCell(2, 3);
        Press("Delete All");
        QCOMPARE(resultsClosed, 1);
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(0));
        QCOMPARE(Ws().ActiveNormKind, engine::NormKindNone);
        QCOMPARE(Ws().Work.WorkLabels[0], std::string());
        QCOMPARE(Ws().HeightResults.ResultLabels[0], std::string());
        // The dates are kept beside the numbers, so they have to be cleared on their own.
        QCOMPARE(Ws().Current.CurrentDates[0], std::string("-9"));
        QCOMPARE(Column(2, 2), (std::vector<std::string>{"", ""}));
        QCOMPARE(Column(0, 2), (std::vector<std::string>{" 1", " 2"}));
        QCOMPARE(Grid().Row(), std::int16_t(1));
        QCOMPARE(Grid().Col(), std::int16_t(1));
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        // The labels and the sex stay.
        QCOMPARE(Form().IdCaption(), std::string(" B1"));
        QCOMPARE(Ws().CurrentGender, engine::GenderMale);
    }

    void deleteRowAfterAPressOnTheHeaderChangesNothing() {
        Show({Boy({{4, 105, 17}, {5, 110, 19}})});
        ClickCell(1, 2);
        // The press on the header leaves no occasion chosen. Delete Row must not fall back on row
        // 1, which was clicked before.
        ClickCell(0, 2);
        Press("Delete Row");
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
        QCOMPARE(Cell(1, 2), std::string("105.00"));
    }

    // A key the value box refuses leaves no text in it: the box and the cell go on showing what is stored,
    // whichever label is missing and however the text came in, and each refused key says its message once.
    void theValueBoxRefusesWithoutALabel_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("message");
        QTest::newRow("no gender") << "no gender" << "Please enter 'Gender' first!";
        QTest::newRow("no ID") << "no ID" << "Please enter 'ID' first!";
        QTest::newRow("nobody shown") << "nobody" << "Please enter 'ID' and 'Gender' first!";
        QTest::newRow("nobody shown, a gender chosen") << "nobody, male" << "Please enter 'ID' first!";
    }
    void theValueBoxRefusesWithoutALabel() {
        QFETCH(QString, who);
        QFETCH(QString, message);
        const bool nobody = who.startsWith("nobody");
        // An empty ID stands for the missing one and X for a sex that is not known; the other
        // label is valid in each case.
        const std::vector<Child> children{
            Child{who == "no ID" ? "" : "B1", who == "no gender" ? "X" : "M", "-9", {{4, 105, 17}}}};
        // Prepare leaves the window loaded with nobody in it, so the grid is empty and its labels
        // are missing.
        if (nobody)
            Prepare(children);
        else
            Show(children);
        if (who == "nobody, male")
            ChooseGender("Male");
        const std::string shown = nobody ? "" : "105.00";
        ClickCell(1, 2);
        Ws().DataChanged = 0;
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        const std::vector<std::string> once{message.toStdString()};
        // End comes first, while the box is as the click left it; the three after it would change
        // the text.
        for (const auto& key : {Qt::Key_End, Qt::Key_9, Qt::Key_Backspace, Qt::Key_A}) {
            m_dialogs.Clear();
            QTest::keyClick(Form().ValueBox(), key);
            // End types nothing, and nothing is refused.
            QCOMPARE(m_dialogs.Warnings(), key == Qt::Key_End || (nobody && key == Qt::Key_Backspace)
                                               ? std::vector<std::string>()
                                               : once);
            // A click that failed the labels check left the box as it was; a refusal shows the cell in it.
            if (key != Qt::Key_End)
                QCOMPARE(Form().ValueBox()->text().toStdString(), shown);
            QCOMPARE(Cell(1, 2), shown);
        }
        // Nor does a paste stand in it.
        m_dialogs.Clear();
        // insert changes the text without a key press, as a paste does, so a check on keys alone
        // would miss it.
        Form().ValueBox()->insert(QStringLiteral("120"));
        QCOMPARE(m_dialogs.Warnings(), once);
        QCOMPARE(Form().ValueBox()->text().toStdString(), shown);
        m_dialogs.Clear();
        QTest::keyClick(Form().ValueBox(), Qt::Key_Return);
        // Enter has nothing to commit after the refusals: it just moves down, with no second
        // message.
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>());
        QCOMPARE(Grid().Row(), std::int16_t(2));
        QCOMPARE(Cell(1, 2), shown);
        QCOMPARE(Value(1, records::ColHeight), nobody ? -9.0f : 105.0f);
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        // The refused keys in row 1 have not made an occasion for nobody.
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(nobody ? 0 : 1));
    }

    // The commit itself takes nothing while nobody is shown: the next merge would drop it.
    void aCommitWhileNobodyIsShownStoresNothing() {
        Prepare({Boy({{4, 105, 17}})});
        for (const int col : {1, 2, 3}) {
            // Calls the commit itself, past the value box and its checks, since other callers
            // reach it too. It returns false and gives no message.
            QVERIFY(!norms::StoreCellValue(Ws(), Grid(), m_dialogs, 2, static_cast<std::int16_t>(col), "95"));
            QCOMPARE(Cell(2, col), std::string());
            QCOMPARE(Value(2, col - 1), -9.0f);
        }
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(0));
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>());
        // Shown, the same commit is taken.
        Form().ShowIndividual(0);
        QVERIFY(norms::StoreCellValue(Ws(), Grid(), m_dialogs, 2, 2, "95"));
        QCOMPARE(Value(2, records::ColHeight), 95.0f);
        // The commit in row 2 makes a second occasion, which shows that the refusals above came
        // from nobody being shown and not from the row.
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
    }

    void theValueBoxWithoutIdAndGender() {
        // The window as File > New leaves it: loaded, nobody shown.
        Prepare({Boy({{4, 105, 17}})});
        records::SetGridCell(Grid(), 1, 2);
        // Set by hand, as no click has chosen a cell yet: this is the cell that the value box
        // writes to.
        Ws().DataForm.SavedRow = 1;
        Ws().DataForm.SavedCol = 2;
        QTest::mouseClick(Form().ValueBox(), Qt::LeftButton);
        QTest::keyClicks(Form().ValueBox(), QStringLiteral("9"));
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'ID' and 'Gender' first!"});
        // The box and the cell are emptied, and leaving the box stores the height as missing.
        QCOMPARE(Form().ValueBox()->text(), QString());
        QCOMPARE(Cell(1, 2), std::string());
        // Leaving the box commits nothing new: the height is still missing, and the refused 9 is
        // nowhere.
        ClickCell(1, 3);
        QCOMPARE(Value(1, records::ColHeight), -9.0f);
    }
};

// Supplies main with a QApplication, which the widgets and the clipboard need. The moc include
// below it has to stay, since the class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(DataWindowTest)
#include "data_window_qtest.moc"
