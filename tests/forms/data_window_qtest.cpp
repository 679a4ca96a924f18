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
#include "records/grid_routines.h"
#include "records/merge_file.h"

using raw_data_test::Child;
using raw_data_test::Occasion;

namespace {

// What the score cells must show, from the reference of the sex read here on its own.
struct Expected {
    std::string z;
    std::string p;
    float zValue = 0;
    float pValue = 0;
};

const engine::ReferenceTables& ReferenceOf(engine::Gender g) {
    static engine::ReferenceTables tables[3];
    static bool read[3] = {false, false, false};
    if (!read[g]) {
        engine::ReferenceTables& t = tables[g];
        t.HeightReferenceFile = raw_data_test::kBin + (g == engine::GenderMale ? "bhtb.dat" : "bhtg.dat");
        t.WeightReferenceFile = raw_data_test::kBin + (g == engine::GenderMale ? "bwtb.dat" : "bwtg.dat");
        platform::ScriptedDialogs quiet;
        if (!engine::ReadReferenceFiles(t, quiet))
            qFatal("reference files missing");
        read[g] = true;
    }
    return tables[g];
}

Expected Score(engine::Gender g, int m, float age, float x) {
    const engine::ReferenceTables& ref = ReferenceOf(g);
    const float raw = engine::LMSZScore(m == 2 ? ref.HeightReference : ref.WeightReference, age, x);
    Expected e;
    e.pValue = engine::ZToPercentile(raw);
    e.zValue = static_cast<float>(std::floor((static_cast<double>(raw) + 0.005) * 100.0) / 100.0);
    e.z = text::Format(e.zValue, "##0.00");
    e.p = text::Format(e.pValue, "##0.00");
    return e;
}

// A measurement with three decimals whose rounded SD score at `age` is exactly `target`.
float MeasurementWithScore(engine::Gender g, int m, float age, float target) {
    for (int i = 1; i < 400000; ++i) {
        const float x = static_cast<float>(i) / 1000.0f;
        if (Score(g, m, age, x).zValue == target)
            return x;
    }
    qFatal("no measurement found");
    return 0;
}

QPoint CellCentre(const platform::GridControl& grid, int row, int col) {
    const QPoint inGrid(grid.ColPos(static_cast<std::int16_t>(col)) / 15 +
                            grid.ColWidth(static_cast<std::int16_t>(col)) / 30,
                        grid.RowPos(static_cast<std::int16_t>(row)) / 15 +
                            grid.RowHeight(static_cast<std::int16_t>(row)) / 30);
    return inGrid - grid.viewport()->pos();
}

Child Boy(std::vector<Occasion> occasions, std::string dob = "-9") {
    return Child{"B1", "M", std::move(dob), std::move(occasions)};
}

} // namespace

class DataWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<norms::Workspace> m_ws;
    std::unique_ptr<frmData> m_form;

    norms::Workspace& Ws() { return *m_ws; }
    frmData& Form() { return *m_form; }
    platform::GridControl& Grid() { return *m_form->GridControl(); }

    // A fresh workspace with the children in its database and individual k shown.
    frmData& Show(const std::vector<Child>& children, std::int16_t k = 0) {
        m_form.reset();
        m_ws = std::make_unique<norms::Workspace>();
        m_ws->ProgramFolder = raw_data_test::kBin;
        raw_data_test::SetCentiles(*m_ws);
        if (!raw_data_test::FillDatabase(*m_ws, children, m_dir.path()))
            qFatal("could not fill the database");
        norms::ResetWorkspace(*m_ws);
        m_dialogs = platform::ScriptedDialogs();
        m_form = std::make_unique<frmData>(*m_ws, m_dialogs);
        m_form->show();
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            qWarning("window not active");
        m_ws->Database.CurrentIndividual = k;
        m_form->ShowIndividual(k);
        return *m_form;
    }

    std::string Cell(int row, int col) {
        platform::GridControl& g = Grid();
        const std::int16_t r = g.Row(), c = g.Col();
        records::SetGridCell(g, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
        const std::string t = g.Text();
        records::SetGridCell(g, r, c);
        return t;
    }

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

    // Clicks the cell, types the text (its first key opens the cell editor), and leaves the editor with Enter
    // unless told otherwise.
    void TypeIntoCell(int row, int col, const QString& typed, bool enter = true) {
        ClickCell(row, col);
        QTest::keyClicks(&Grid(), typed.left(1));
        QVERIFY(Form().CellEditor()->isVisible());
        QTest::keyClicks(Form().CellEditor(), typed.mid(1));
        if (enter)
            QTest::keyClick(Form().CellEditor(), Qt::Key_Return);
    }

    void Press(const char* caption) {
        QPushButton* b = Form().Button(QString::fromUtf8(caption));
        QVERIFY2(b, caption);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup() {
        m_form.reset();
        m_ws.reset();
    }

    void showsTheChildWithLiveScores() {
        Show({Boy({{2.5f, 91.3f, 13.2f}, {5.25f, 110.4f, -9}, {-9, 120, 21}})});
        QCOMPARE(Form().IdCaption(), std::string(" B1"));
        QCOMPARE(Form().lblGenderLabel()->text(), QStringLiteral(" Male"));
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(3));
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
        TypeIntoCell(1, 2, QStringLiteral("105*"));
        QCOMPARE(Cell(1, 2), std::string("105.00*"));
        QCOMPARE(Value(1, records::ColHeight), 105.0f);
        QCOMPARE(Cell(1, 4), Score(engine::GenderMale, 2, 4, 105).z);
        QVERIFY(m_dialogs.Warnings().empty());
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        // Enter moved the current cell one row down.
        QCOMPARE(Grid().Row(), std::int16_t(2));
        QVERIFY(!Form().CellEditor()->isVisible());

        TypeIntoCell(2, 2, QStringLiteral("abc"));
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"This is not a numeric value. Please try again."});
        QCOMPARE(Cell(2, 2), std::string("abc"));
        QCOMPARE(Value(2, records::ColHeight), -9.0f);
        QCOMPARE(Cell(2, 4), std::string());
        QCOMPARE(Cell(2, 6), std::string());
        QCOMPARE(Value(2, records::ColZHeight), -9.0f);
        // The weight of the row is not touched.
        QCOMPARE(Cell(2, 5), Score(engine::GenderMale, 3, 6, 20).z);
    }
};

QTEST_MAIN(DataWindowTest)
#include "data_window_qtest.moc"
