// The file-type and variable-label dialogs, offscreen, with scripted message boxes.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "modal_script.h"
#include "platform/dialogs.h"
#include "platform/qt/grid_control.h"
#include "records/file_state.h"
#include "records/forms/frm_type.h"
#include "records/forms/frm_var.h"
#include "records/grid_routines.h"
#include "records/labels.h"

namespace {

const std::vector<std::string> kNone;

// The grid reads and writes text through its current cell, so this moves to the wanted cell, reads
// it, and moves back. Without the return, checks on Row() and Col(), and the next Insert or
// Delete, would work on the cell read last.
std::string CellText(platform::GridControl& grid, int row, int col) {
    const std::int16_t r = grid.Row(), c = grid.Col();
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    const std::string t = grid.Text();
    records::SetGridCell(grid, r, c);
    return t;
}

} // namespace

// Every test builds its dialog over the same three members, acts through the dialog's own
// controls, and then reads the outcome from m_fs and from the warnings logged in m_dialogs.
class FileTypeTest : public QObject {
    Q_OBJECT

private:
    platform::ScriptedDialogs m_dialogs;
    records::FileState m_fs;
    records::LabelSet m_labels;

    // Names a data column as a user would: choose the row in the grid, pick the variable in the
    // list, press Insert Name. The row has to be set first, because the name goes into the current
    // row. The variable code serves as the list index, so the codes must keep the order of the
    // list entries (0 is ID, 1 is GENDER).
    void Name(frmVar& var, int row, int variable) {
        records::SetGridCell(*var.GrdVar(), static_cast<std::int16_t>(row), 1);
        var.cboVar()->setCurrentIndex(variable);
        var.cmdName()->click();
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so warnings or a
    // layout left by one case cannot reach the next.
    void init() {
        m_dialogs = platform::ScriptedDialogs();
        m_fs = records::FileState();
        records::InitColumnLabels(m_labels);
    }

    void fileTypeControls() {
        frmType type(m_fs, m_labels, m_dialogs, 8);
        QCOMPARE(type.windowTitle(), QStringLiteral("File Type"));
        const QStringList captions = {"ID, Gender, Age, Ht, Wt", "ID, Gender, Age, Wt, Ht", "ID, Gender, Age, Ht",
                                      "ID, Gender, Age, Wt", "Other type"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(type.optType(i)->text(), captions[i]);
        QCOMPARE(type.cmdOK()->text(), QStringLiteral("OK"));
        QCOMPARE(type.cmdCancel()->text(), QStringLiteral("Cancel"));
        QCOMPARE(type.font().pointSize(), 8);
        // Every caption fits.
        type.show();
        // Widths are compared after show(), since the layout gives the buttons their final sizes
        // then.
        for (int i = 0; i < 5; ++i)
            QVERIFY(type.optType(i)->width() >= type.optType(i)->sizeHint().width());
    }

    // "checked" is the index of the button expected to be on, with -1 for none. Codes 0 to 4 match
    // a button; 5 and -9 do not.
    void opensWithTheCurrentLayoutChosen_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("checked");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("labelled") << 4 << 4;
        QTest::newRow("system file") << 5 << -1;
        QTest::newRow("unknown") << -9 << -1;
    }

    void opensWithTheCurrentLayoutChosen() {
        QFETCH(int, layout);
        QFETCH(int, checked);
        m_fs.LayoutCode = static_cast<records::FileLayout>(layout);
        // Set to 1 beforehand so that the 0 checked below can only come from opening the dialog,
        // not from the reset in init().
        m_fs.TypeCancelled = 1;
        frmType type(m_fs, m_labels, m_dialogs, 8);
        QCOMPARE(m_fs.TypeCancelled, std::int16_t(0));
        // With checked at -1 the right side is false for all five buttons, so one loop covers both
        // the chosen and the unchosen case.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(type.optType(i)->isChecked(), i == checked);
        type.show();
        type.cmdOK()->click();
        if (checked >= 0) {
            // OK keeps the shown layout.
            QVERIFY(!type.isVisible());
            QCOMPARE(int(m_fs.LayoutCode), layout);
            QVERIFY(m_dialogs.Log().empty());
        } else {
            // Nothing chosen: OK asks for a choice and the dialog stays.
            QVERIFY(type.isVisible());
            QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please choose a file type."});
            // The refused OK must leave the dialog usable: choosing button 1 now and pressing OK
            // again closes it with LayoutWtHt.
            type.optType(1)->click();
            type.cmdOK()->click();
            QVERIFY(!type.isVisible());
            QCOMPARE(m_fs.LayoutCode, records::LayoutWtHt);
        }
    }

    void optionSetsTheLayoutAtOnceAndCancelCancels() {
        frmType type(m_fs, m_labels, m_dialogs, 8);
        type.show();
        // The click alone writes the layout, before any OK. A caller therefore has to look at
        // TypeCancelled, not at LayoutCode, to learn whether the choice was confirmed.
        type.optType(2)->click();
        QCOMPARE(m_fs.LayoutCode, records::LayoutHt);
        QVERIFY(type.isVisible());
        type.cmdCancel()->click();
        QCOMPARE(m_fs.TypeCancelled, std::int16_t(1));
        QVERIFY(!type.isVisible());
    }

    void escapeIsCancel() {
        frmType type(m_fs, m_labels, m_dialogs, 8);
        bool result = true;
        // ShowModal() blocks until the dialog closes, so the key press is queued first and is
        // delivered from inside the modal loop.
        QTimer::singleShot(0, [&] { QTest::keyClick(&type, Qt::Key_Escape); });
        result = type.ShowModal();
        QVERIFY(!result);
        QCOMPARE(m_fs.TypeCancelled, std::int16_t(1));
    }

    void otherTypeAcceptedClosesTheFileType() {
        frmType type(m_fs, m_labels, m_dialogs, 8);
        ModalScript modal;
        // The script has one step per modal dialog, in the order in which they come up. The
        // file-type dialog is the first and needs no action here; the second is the variable-label
        // dialog opened by "Other type".
        modal.Then([](QWidget*) {}) // the file-type dialog itself
            .Then([&](QWidget* w) {
                auto* var = qobject_cast<frmVar*>(w);
                QVERIFY(var);
                Name(*var, 1, records::VarId);
                Name(*var, 2, records::VarHeight);
                var->cmdOK()->click();
            });
        // The click is delayed until the file-type dialog is running its own loop. It then stays
        // inside the nested variable-label dialog until the script's second step closes that one.
        QTimer::singleShot(20, [&] { type.optType(4)->click(); });
        QVERIFY(type.ShowModal());
        QVERIFY(modal.Done());
        QCOMPARE(m_fs.LayoutCode, records::LayoutLabelled);
        QCOMPARE(m_fs.ColumnCount, std::int16_t(2));
        // Grid rows count from 1 and the column map from 0, so the name given in row 2 is found at
        // index 1.
        QCOMPARE(m_fs.ColumnVariable[1], std::int16_t(records::VarHeight));
        QCOMPARE(m_fs.ColumnLabels[1], m_labels[records::VarHeight]);
    }

    // A Cancel in the variable-label dialog keeps the file-type dialog open, and its OK then counts.
    void cancelInVariableLabelsKeepsTheFileType() {
        m_fs.LayoutCode = records::LayoutWt;
        frmType type(m_fs, m_labels, m_dialogs, 8);
        bool stillOpen = false;
        ModalScript modal;
        modal.Then([](QWidget*) {})
            .Then([&](QWidget* w) {
                if (auto* var = qobject_cast<frmVar*>(w))
                    var->cmdCancel()->click();
            })
            .Then([&](QWidget* w) {
                // Once the label dialog is cancelled, the modal window seen by the script must be
                // the file-type dialog again, not a new one or none.
                stillOpen = w == &type;
                type.cmdOK()->click();
            });
        QTimer::singleShot(20, [&] { type.optType(4)->click(); });
        QVERIFY(type.ShowModal());
        QVERIFY(modal.Done());
        QVERIFY(stillOpen);
        // Cancel in the label dialog sets this flag, as cancelKeepsTheColumnMap() shows, so it has
        // to be cleared again for the later OK to count.
        QCOMPARE(m_fs.TypeCancelled, std::int16_t(0));
        // The choice after a cancelled label dialog is the first button, not the LayoutWt that was
        // set before opening. OK therefore yields LayoutHtWt.
        QVERIFY(type.optType(0)->isChecked());
        QCOMPARE(m_fs.LayoutCode, records::LayoutHtWt);
    }

    void variableLabelControls() {
        frmVar var(m_fs, m_labels, m_dialogs);
        QCOMPARE(var.windowTitle(), QStringLiteral("Give variable labels to the data"));
        QCOMPARE(var.font().pointSizeF(), 8.25);
        QCOMPARE(var.lblInstruction()->text(),
                 QStringLiteral("Please insert a name for each column of your data from the variable list below."));
        QStringList labels;
        // The two headings are looked up by text among all labels, so their order and object names
        // do not matter.
        for (const QLabel* l : var.findChildren<QLabel*>())
            labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("Data Variables:")));
        QVERIFY(labels.contains(QStringLiteral("Variable list:")));
        QCOMPARE(var.cmdName()->text(), QStringLiteral("Insert Name"));
        QCOMPARE(var.cmdDelete()->text(), QStringLiteral("Delete Name"));
        QCOMPARE(var.cmdOK()->text(), QStringLiteral("OK"));
        QCOMPARE(var.cmdCancel()->text(), QStringLiteral("Cancel"));

        platform::GridControl& grid = *var.GrdVar();
        // One header row plus seven data rows, one for each variable in the list.
        QCOMPARE(grid.Rows(), std::int16_t(8));
        QCOMPARE(grid.Cols(), std::int16_t(2));
        QCOMPARE(CellText(grid, 0, 0), std::string("Column"));
        QCOMPARE(CellText(grid, 0, 1), std::string("Variable Label"));
        QCOMPARE(grid.Row(), std::int16_t(1));
        QCOMPARE(grid.Col(), std::int16_t(1));
        const QFontMetrics m(var.font());
        // Column widths are in twips, 15 to a pixel. Dividing by 15 lets them be compared with the
        // width of 14 or 8 zeros in the dialog's font.
        QCOMPARE(grid.ColWidth(1) / 15, m.horizontalAdvance(QString(14, '0')));
        QCOMPARE(grid.ColWidth(0) / 15, m.horizontalAdvance(QString(8, '0')));

        QStringList entries;
        for (int i = 0; i < var.cboVar()->count(); ++i)
            entries << var.cboVar()->itemText(i);
        QCOMPARE(entries, (QStringList{"ID", "GENDER", "AGE", "HEIGHT", "WEIGHT", "DOB: date of birth(dd/mm/yyyy)",
                                       "DOM: date of measurement(dd/mm/yyyy)"}));
        QCOMPARE(var.cboVar()->currentIndex(), -1);
    }

    void insertAndDeleteNames() {
        frmVar var(m_fs, m_labels, m_dialogs);
        platform::GridControl& grid = *var.GrdVar();
        // Nothing chosen in the list: nothing happens.
        var.cmdName()->click();
        QCOMPARE(CellText(grid, 1, 1), std::string());

        Name(var, 1, records::VarId);
        QCOMPARE(CellText(grid, 1, 1), m_labels[records::VarId]);
        // Column 0 holds the row number, which inserting a name must leave alone.
        QCOMPARE(CellText(grid, 1, 0), std::string("1"));
        QCOMPARE(grid.Col(), std::int16_t(1));
        Name(var, 3, records::VarId);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"This name is already used. Please select another!"});
        QCOMPARE(CellText(grid, 3, 1), std::string());
        // Its own variable again, and a new one for a named column, are allowed.
        m_dialogs.Clear();
        // The duplicate check must skip the current row, or naming row 1 ID a second time would be
        // refused as already used.
        Name(var, 1, records::VarId);
        Name(var, 2, records::VarAge);
        // Replacing AGE by WEIGHT in row 2 overwrites the old name; no Delete is needed in
        // between.
        Name(var, 2, records::VarWeight);
        QVERIFY(m_dialogs.Warnings().empty());
        QCOMPARE(CellText(grid, 2, 1), m_labels[records::VarWeight]);

        // Delete Name works on the current row, so row 2 is chosen first. Afterwards its number
        // and the current row must be unchanged.
        records::SetGridCell(grid, 2, 1);
        var.cmdDelete()->click();
        QCOMPARE(CellText(grid, 2, 1), std::string());
        QCOMPARE(CellText(grid, 2, 0), std::string("2"));
        QCOMPARE(grid.Row(), std::int16_t(2));
        // The deleted variable is free again.
        Name(var, 3, records::VarWeight);
        QVERIFY(m_dialogs.Warnings().empty());
    }

    void okRules_data() {
        QTest::addColumn<QList<int>>("named"); // variable per row 1 to 7, -1 = none
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing named") << QList<int>{} << "Please insert a name for each column of your data." << 0;
        QTest::newRow("no ID") << QList<int>{records::VarAge, records::VarHeight}
                               << "'ID' is required. Please try again." << 0;
        QTest::newRow("ID second") << QList<int>{records::VarGender, records::VarId, records::VarAge} << "" << 3;
        // The numbers are the variable codes themselves, 0 for ID up to 6 for DOM, which fills all
        // seven rows.
        QTest::newRow("all seven") << QList<int>{0, 1, 2, 3, 4, 5, 6} << "" << 7;
        // A named column after an empty one would not be read.
        QTest::newRow("gap") << QList<int>{records::VarId, records::VarAge, records::VarHeight, -1, records::VarWeight}
                             << "Please insert a name for each column of your data." << 0;
        // AGE in row 1, nothing in row 2, ID in row 3: the message is the one about missing names,
        // not the one about ID. The gap thus takes precedence over the ID rule.
        QTest::newRow("ID only after the gap") << QList<int>{records::VarAge, -1, records::VarId}
                                               << "Please insert a name for each column of your data." << 0;
    }

    void okRules() {
        QFETCH(QList<int>, named);
        QFETCH(QString, warning);
        QFETCH(int, count);
        // A layout other than LayoutLabelled to start from, so that both outcomes show: an
        // accepted OK changes it, a refused one leaves it.
        m_fs.LayoutCode = records::LayoutHt;
        frmVar var(m_fs, m_labels, m_dialogs);
        var.show();
        // Index i stands for grid row i + 1. Entries of -1 are skipped, which leaves that row
        // empty and makes the gap.
        for (int i = 0; i < named.size(); ++i)
            if (named[i] >= 0)
                Name(var, i + 1, named[i]);
        var.cmdOK()->click();
        if (warning.isEmpty()) {
            QVERIFY(m_dialogs.Log().empty());
            QVERIFY(!var.isVisible());
            QCOMPARE(var.result(), int(QDialog::Accepted));
            QCOMPARE(m_fs.LayoutCode, records::LayoutLabelled);
            QCOMPARE(int(m_fs.ColumnCount), count);
            // The map must follow the order of the rows, not the order of the variable list:
            // GENDER, ID, AGE is stored as 1, 0, 2.
            for (int i = 0; i < count; ++i)
                QCOMPARE(int(m_fs.ColumnVariable[static_cast<size_t>(i)]), named[i]);
        } else {
            QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{warning.toStdString()});
            QVERIFY(var.isVisible());
            QCOMPARE(m_fs.LayoutCode, records::LayoutHt);
        }
    }

    // Cancel leaves the column map of the last accepted labels, so that a later labelled export or import
    // still has it.
    void cancelKeepsTheColumnMap() {
        m_fs.LayoutCode = records::LayoutLabelled;
        m_fs.ColumnCount = 2;
        m_fs.ColumnVariable[0] = records::VarId;
        m_fs.ColumnVariable[1] = records::VarWeight;
        m_fs.ColumnLabels[0] = m_labels[0];
        m_fs.ColumnLabels[1] = m_labels[4];
        // A copy taken before the dialog exists, so a change made on opening would be noticed as
        // well as one made by Cancel.
        const records::FileState before = m_fs;
        frmVar var(m_fs, m_labels, m_dialogs);
        var.show();
        // The dialog starts empty all the same.
        QCOMPARE(CellText(*var.GrdVar(), 1, 1), std::string());
        Name(var, 1, records::VarAge);
        var.cmdCancel()->click();
        QCOMPARE(m_fs.TypeCancelled, std::int16_t(1));
        QCOMPARE(m_fs.ColumnCount, before.ColumnCount);
        QVERIFY(m_fs.ColumnVariable == before.ColumnVariable);
        QVERIFY(m_fs.ColumnLabels == before.ColumnLabels);
    }
};

// Supplies main() with the application object that widgets need. The test class is declared in a
// .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(FileTypeTest)
#include "file_type_qtest.moc"
