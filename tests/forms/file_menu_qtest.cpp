// The File menu, the Edit menu's individuals dialog and the Window menu's Tile, driven as a user would:
// scripted message boxes and file dialogs, files in a folder of the test's own.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/frm_main.h"
#include "modal_script.h"
#include "raw_data_fixture.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/qt/grid_control.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/text_box_control.h"
#include "norms/reset_workspace.h"
#include "records/file_names.h"
#include "records/forms/frm_data.h"
#include "records/forms/frm_gender.h"
#include "records/forms/frm_id.h"
#include "records/forms/frm_type.h"
#include "records/forms/frm_var.h"
#include "records/grid_routines.h"
#include "records/merge_file.h"
#include "records/safe_write.h"
#include "records/system_file.h"

namespace {

using platform::Answer;
using raw_data_test::kBin;
// Typed like the lists that Questions() and Warnings() return, because QCOMPARE needs the same
// type on both sides.
const std::vector<std::string> kNone;

using raw_data_test::Child;
using raw_data_test::DatabaseOf;
using raw_data_test::CellCentre;

// Five rows in all, 2 + 2 + 1, so the individuals start at rows 0, 2 and 4. Several tests rely on
// these numbers: the text export counts five line ends, and the removal test expects B2 to move
// from row 2 to row 0. The numbers in a row are age, height and weight.
const std::vector<Child> kChildren = {
    {"A1", "M", "01/02/2010", {{1.00f, 80.0f, 10.5f}, {2.00f, 88.5f, 12.75f}}},
    {"B2", "F", "-9", {{3.50f, 97.25f, 14.0f}, {4.25f, 101.0f, -9.0f}}},
    {"C3", "m", "-9", {{5.00f, 110.0f, 18.5f}}},
};

// Binary mode keeps the \r\n pairs, so files compare byte for byte. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// program can open the file right afterwards. An existing file is replaced.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry and row in use, as one text, so that two databases compare cell for cell.
std::string Dump(const records::Database& db) {
    // Floats are written with the stream's default of six significant digits, so two values that
    // differ only beyond that count as equal here.
    std::ostringstream out;
    out << db.IndividualCount << " individuals, " << db.OccasionRowCount << " rows\n";
    const auto& ind = db.IndividualTable;
    // The loop ends at the count, not at the table's size: what lies in entries beyond it does not
    // take part in the comparison. First row and row count are included, so a database with the
    // same values but rows in another place differs too.
    for (int k = 0; k < db.IndividualCount; ++k)
        out << ind.IndId[k] << '|' << ind.IndGender[k] << '|' << ind.IndFirstRow[k] << '|' << ind.IndRowCount[k]
            << '|' << ind.IndBirthDate[k] << '\n';
    const auto& occ = db.OccasionTable;
    for (int r = 0; r < db.OccasionRowCount; ++r)
        out << occ.OccId[r] << '|' << occ.OccGender[r] << '|' << occ.OccAge[r] << '|' << occ.OccHeight[r] << '|'
            << occ.OccWeight[r] << '|' << occ.OccBirthDate[r] << '|' << occ.OccMeasureDate[r] << '\n';
    return out.str();
}

// Steps for the file-type and variable-label dialogs.
ModalScript::Step ChooseType(int option) {
    // The step runs later, while the command is blocked in the modal dialog, so the option is
    // captured by value. A widget of another type is left alone.
    return [option](QWidget* w) {
        auto* type = qobject_cast<frmType*>(w);
        if (!type)
            return;
        type->optType(option)->click();
        // OK is pressed just for the layouts below LayoutLabelled. For the labelled one the script
        // goes on with NameColumns, which works on the frmVar dialog.
        if (option < records::LayoutLabelled)
            type->cmdOK()->click();
    };
}

ModalScript::Step NameColumns(std::vector<int> variables) {
    // The list is copied into the step, because the caller's vector is gone by the time the dialog
    // appears.
    return [variables](QWidget* w) {
        auto* var = qobject_cast<frmVar*>(w);
        if (!var)
            return;
        for (std::size_t i = 0; i < variables.size(); ++i) {
            // Grid positions start at 1 here: variable 0 goes to position 1, and the sixth of six
            // to position 6. The cell must be set before the combo box and the Name button are
            // used, as neither of them is told a position.
            records::SetGridCell(*var->GrdVar(), static_cast<std::int16_t>(i + 1), 1);
            var->cboVar()->setCurrentIndex(variables[i]);
            var->cmdName()->click();
        }
        // OK comes once, after the last column has its name.
        var->cmdOK()->click();
    };
}

// The gender dialog answered with Male or Female, then OK.
ModalScript::Step ChooseGender(bool male) {
    return [male](QWidget* w) {
        auto* gender = qobject_cast<frmGender*>(w);
        if (!gender)
            return;
        (male ? gender->optBoy : gender->optGirl)->click();
        gender->cmdOK->click();
    };
}

// Closes the file-type dialog without a choice, so that a test can follow the command's way out
// after a cancel.
ModalScript::Step CancelType() {
    return [](QWidget* w) {
        if (auto* type = qobject_cast<frmType*>(w))
            type->cmdCancel()->click();
    };
}

} // namespace

class FileMenuTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // A runtime folder of this test's own: its scratch files must not meet those of tests running beside it.
    QTemporaryDir m_runtime;
    platform::ScriptedDialogs m_dialogs;
    // The message boxes on the screen, for the tests that answer them by keys as a user does.
    platform::QtDialogs m_screenDialogs;
    platform::ScriptedFileDialogs m_files;
    std::unique_ptr<frmMain> m_main;

    frmMain& Started(platform::Dialogs* dialogs = nullptr) {
        m_main.reset();
        m_dialogs = platform::ScriptedDialogs();
        m_files = platform::ScriptedFileDialogs();
        m_main = std::make_unique<frmMain>(dialogs ? *dialogs : m_dialogs, m_files, kBin);
        if (!m_main->MDIForm_Load())
            qFatal("the main window did not start");
        m_main->resize(1000, 760);
        m_main->showNormal();
        m_main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_main.get()))
            qWarning("main window not active");
        return *m_main;
    }
    norms::Workspace& Ws() { return m_main->Workspace(); }

    // Builds the name but creates nothing: a test that wants a subfolder has to make it first, as
    // defNameCutsAtTheFirstDot does.
    std::string Path(const std::string& name) const { return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString(); }

    // Writes a system file with the program's own writer and the initial column labels. The
    // content depends on the children and not on the name, so a second file written with the same
    // children can serve as the expected bytes of the first.
    std::string WriteChildren(const std::string& name, const std::vector<Child>& children = kChildren) {
        records::LabelSet labels;
        records::InitColumnLabels(labels);
        // Dialogs of its own keep anything the writer reports out of m_dialogs, whose log the
        // tests compare exactly.
        platform::ScriptedDialogs quiet;
        const std::string path = Path(name);
        if (!records::WriteSystemFile(path, DatabaseOf(children), labels, quiet))
            qFatal("cannot write %s", path.c_str());
        return path;
    }

    void Command(int item) { m_main->mnuFileItem_Click(item); }
    void Open(const std::string& path) {
        m_files.ScriptPath(path);
        Command(1);
    }
    // File > Import (command 4) or Save As (2) of `path` in a fixed layout, or in "Other type" with the
    // columns named; true when the dialogs were all shown.
    bool ThroughFileType(int command, const std::string& path, int layout, const std::vector<int>& columns = {}) {
        m_files.ScriptPath(path);
        ModalScript modal;
        modal.Then(ChooseType(layout));
        if (layout == records::LayoutLabelled)
            modal.Then(NameColumns(columns));
        Command(command);
        return modal.Done();
    }
    frmData* Data() { return frmData::Find(m_main->MdiArea()); }
    bool Enabled(int item) { return m_main->FileItem(item)->isEnabled(); }

    // Types into a cell of the raw-data grid as the user does: the first key opens the cell editor.
    void TypeIntoCell(int row, int col, const QString& typed) {
        frmData* data = Data();
        QVERIFY(data);
        // A modal dialog that has just closed may have taken the activation with it.
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        platform::GridControl* grid = data->GridControl();
        // The click goes to the viewport, because in a scroll area the cells are drawn there and
        // mouse positions are relative to it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, row, col));
        // The text is split between two widgets: of "91.5" the grid gets "9", which opens the
        // editor, and the editor gets "1.5". The editor has to be visible before the rest is sent.
        QTest::keyClicks(grid, typed.left(1));
        QVERIFY(data->CellEditor()->isVisible());
        QTest::keyClicks(data->CellEditor(), typed.mid(1));
    }
    // Row 1, column 2 is the height of the first occasion shown, which the workspace holds as
    // CurrentOccasions[0][ColHeight]. After this the edit is in the working rows and DataChanged
    // is 1, but the database table still has the old height until a command merges it.
    void EditHeight(const QString& typed) {
        TypeIntoCell(1, 2, typed);
        QTest::keyClick(Data()->CellEditor(), Qt::Key_Return);
        // Polls until the flag is set, so the caller goes on only after the edit has been taken.
        QTRY_COMPARE(Ws().DataChanged, std::int16_t(1));
    }

    // The ways a question is closed without a button: the scripted Escape, and on the screen Escape and the
    // close box.
    static void ClosingWays() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("screen");
        QTest::newRow("Escape, scripted") << "Escape" << false;
        QTest::newRow("Escape on the screen") << "Escape" << true;
        QTest::newRow("close box on the screen") << "close box" << true;
    }

    // Runs File menu item `item`, whose one question, a Yes/No box, is closed as `how` says, on the screen
    // or through the scripted boxes; checks the question and, where scripted, what it says closing means.
    void CloseTheQuestion(int item, const QString& how, bool screen, const std::string& question,
                          Answer escape) {
        QString asked;
        QMessageBox::StandardButtons buttons;
        {
            ModalScript modal;
            if (screen)
                modal.Then(CloseBox(how, asked, buttons));
            else
                m_dialogs.ScriptEscape();
            Command(item);
            QVERIFY(modal.Done() || !screen);
        }
        if (screen) {
            QCOMPARE(asked, QString::fromStdString(question));
            QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        } else {
            QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{question});
            QCOMPARE(m_dialogs.Log()[0].buttons, platform::Buttons::YesNo);
            QCOMPARE(m_dialogs.Log()[0].escape, escape);
        }
    }

    // A step for the next message box on the screen: records its text and buttons, then closes it as `how`
    // says: "Escape" or "Enter" typed where the focus is, or "close box".
    static ModalScript::Step CloseBox(const QString& how, QString& text, QMessageBox::StandardButtons& buttons) {
        return [how, &text, &buttons](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box)
                return;
            text = box->text();
            buttons = box->standardButtons();
            // The key goes where the user's would: to the box's button with the focus, once the box is active.
            (void)QTest::qWaitForWindowActive(box);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !box->isAncestorOf(focus))
                focus = box;
            if (how == "close box")
                box->close();
            else
                QTest::keyClick(focus, how == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        };
    }

    // The individuals dialog of the Edit menu, loaded but not shown modally, so the test can press its buttons.
    frmId* Individuals() {
        frmId* id = m_main->LoadIndividualsDialog();
        id->show();
        return id;
    }
    void Add(frmId* id, const QString& typed) {
        id->txtId()->setText(typed);
        id->cmdAdd()->click();
    }
    void Choose(frmId* id, int k) {
        id->cboId()->setCurrentIndex(k);
        id->cboId_Click();
    }
    // Remove ID of list entry k, answered OK.
    void Remove(frmId* id, int k) {
        Choose(id, k);
        m_dialogs.ScriptAnswer(Answer::Ok);
        id->cmdRemove()->click();
    }
    // The database a system file holds, read as Open reads it.
    std::string DumpOfFile(const std::string& path) {
        norms::Workspace ws;
        records::InitColumnLabels(ws.StandardLabels);
        records::ClearDatabase(ws.Database);
        platform::ScriptedDialogs quiet;
        ws.Files.Delimiter = records::DelimSpace;
        if (!records::ReadSystemFile(path, ws.Database, ws.Files, ws.StandardLabels, quiet).Succeeded)
            return "unreadable " + path;
        return Dump(ws.Database);
    }

    // Leaves nobody shown, by Remove ID of the shown entry 0 or by the raw-data window's close box, then
    // lets the Norms menu open the window empty and chooses a gender in it.
    void EmptyWindowWithGender(bool removeShown, bool male) {
        if (removeShown) {
            frmId* id = Individuals();
            Remove(id, 0);
            id->reject();
        } else {
            QVERIFY(Data()->parentWidget()->close());
        }
        QVERIFY(!Data());
        m_dialogs.Clear();
        m_main->mnuNormLItem_Click(0);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'ID' and 'Gender'!"});
        QVERIFY(Data());
        QCOMPARE(Data()->IdCaption(), std::string());
        ModalScript modal;
        modal.Then(ChooseGender(male));
        Data()->Button(QStringLiteral("Gender"))->click();
        QVERIFY(modal.Done());
    }

    // The text of a raw-data grid cell; the current cell stays.
    std::string DataCell(int row, int col) {
        platform::GridControl* grid = Data()->GridControl();
        const std::int16_t r = grid->Row(), c = grid->Col();
        records::SetGridCell(*grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
        const std::string t = grid->Text();
        records::SetGridCell(*grid, r, c);
        return t;
    }

    // Every key typed into the raw-data grid is refused with `message`, once for each key: no cell editor
    // opens, and the cell and the value box stay empty.
    void KeysAreRefused(const QString& keys, const std::string& message) {
        platform::GridControl* grid = Data()->GridControl();
        const std::int16_t row = grid->Row(), col = grid->Col();
        for (const QChar key : keys) {
            m_dialogs.Clear();
            QTest::keyClicks(grid, QString(key));
            QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{message});
            QVERIFY(!Data()->CellEditor()->isVisible());
            QCOMPARE(DataCell(row, col), std::string());
            QCOMPARE(Data()->ValueBox()->text(), QString());
        }
    }

    // The roads of the issue into a window that shows nobody: a click on the age, height and weight cells of
    // occasion 1 with a value typed into each and Enter, then the keys alone. Nothing is taken anywhere.
    void TypingIntoNobodyIsRefused(const std::string& message) {
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        platform::GridControl* grid = Data()->GridControl();
        const std::pair<int, QString> byMouse[] = {{1, "3"}, {2, "95"}, {3, "14"}};
        for (const auto& [col, typed] : byMouse) {
            m_dialogs.Clear();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 1, col));
            QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{message});
            KeysAreRefused(typed, message);
            if (QTest::currentTestFailed())
                return;
            m_dialogs.Clear();
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(m_dialogs.Warnings(), kNone);
            QCOMPARE(grid->Row(), std::int16_t(2));
        }
        // By the keys alone: Tab from the value box to the grid, an age, Enter, Right and a height.
        Data()->ValueBox()->setFocus();
        for (int i = 0; i < 20 && QApplication::focusWidget() != grid; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        m_dialogs.Clear();
        records::SetGridCell(*grid, 1, 1);
        KeysAreRefused("23", message);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->Row(), std::int16_t(2));
        QCOMPARE(grid->Col(), std::int16_t(2));
        KeysAreRefused("104", message);
        for (int row = 1; row <= 2; ++row)
            for (int col = 1; col <= 7; ++col)
                QCOMPARE(DataCell(row, col), std::string());
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(0));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid() && m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void cleanup() {
        m_main.reset();
        // A read-only scratch file of one test, or a folder in its place, must not stand in the way of the
        // next, which starts without one as a program does.
        if (const auto folder = records::PrivateScratchFolder()) {
            const std::string scratch = records::ScratchPath(*folder);
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        }
        records::RemoveScratchFile();
    }

    // File > New chosen by keys: Enter is pressed in the menu and released over the value box, which has the
    // focus once the raw-data window is open. Only a key whose press the box received counts; so also the
    // Enter or Escape that closes a message is not the box's.
    void fileNewByKeysShowsNoMessage() {
        Started();
        QTest::keyClick(m_main.get(), Qt::Key_F, Qt::AltModifier);
        auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(file);
        QCOMPARE(file->activeAction(), m_main->FileItem(0));
        QTest::keyPress(file, Qt::Key_Return);
        QVERIFY(Data());
        platform::TextBoxControl* box = Data()->ValueBox();
        QCOMPARE(QApplication::focusWidget(), box);
        const std::int16_t row = Data()->Grid().Row();
        QTest::keyRelease(box, Qt::Key_Return);
        QCOMPARE(m_dialogs.Warnings(), kNone);
        QCOMPARE(Data()->Grid().Row(), row);

        // A key typed into the box is checked on its release; the message's own keys are not.
        QTest::keyClick(box, Qt::Key_5);
        const std::vector<std::string> once{"Please enter 'ID' and 'Gender' first!"};
        QCOMPARE(m_dialogs.Warnings(), once);
        for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Return}) {
            QTest::keyRelease(box, closing);
            QCOMPARE(m_dialogs.Warnings(), once);
            QCOMPARE(Data()->Grid().Row(), row);
        }
        // Arrows pressed in the box still move the current cell, once each.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(Data()->Grid().Row(), std::int16_t(row + 1));
    }

    // File > New shows nobody: until an ID is selected the grid takes no value, so none stands in a cell that
    // the file would not hold. Then the README's road: Add ID, Select ID, and the values typed are saved.
    void aNewDatabaseTakesNoValueBeforeAnIdIsSelected() {
        Started();
        Command(0);
        QVERIFY(Data());
        TypingIntoNobodyIsRefused("Please enter 'ID' and 'Gender' first!");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        frmId* id = Individuals();
        Add(id, "K1");
        id->reject();
        const std::string first = Path("first.qav");
        std::filesystem::remove(first);
        m_files.ScriptPath(first);
        Command(2);
        const records::Database k1 = DatabaseOf({Child{"K1", "-9", "-9", {{}}}});
        QCOMPARE(DumpOfFile(first), Dump(k1));

        id = Individuals();
        Choose(id, 0);
        id->cmdSelect()->click();
        QCOMPARE(Data()->IdCaption(), std::string(" K1"));
        ModalScript modal;
        modal.Then(ChooseGender(true));
        Data()->Button(QStringLiteral("Gender"))->click();
        QVERIFY(modal.Done());
        m_dialogs.Clear();
        for (const auto& [col, typed] : {std::pair<int, QString>{1, "3"}, {2, "95"}, {3, "14"}}) {
            TypeIntoCell(1, col, typed);
            QTest::keyClick(Data()->CellEditor(), Qt::Key_Return);
        }
        QCOMPARE(DataCell(1, 1), std::string("    3.00"));
        QCOMPARE(DataCell(1, 2), std::string("95.00"));
        QCOMPARE(DataCell(1, 3), std::string("14.00"));
        const std::string second = Path("second.qav");
        std::filesystem::remove(second);
        m_files.ScriptPath(second);
        Command(2);
        QCOMPARE(DumpOfFile(second), Dump(DatabaseOf({Child{"K1", "M", "-9", {{3, 95, 14}}}})));
    }

    // A window that shows nobody holds nothing to delete: Delete Cell, Delete Row and Delete All leave the new
    // database untouched, so that File > Open replaces it without a question about unsaved data.
    void deletingInAWindowThatShowsNobodyChangesNothing() {
        Started();
        Command(0);
        QVERIFY(Data());
        m_dialogs.Clear();
        platform::GridControl* grid = Data()->GridControl();
        for (int col = 1; col <= 3; ++col) {
            records::SetGridCell(*grid, 1, static_cast<std::int16_t>(col));
            Data()->Button(QStringLiteral("Delete Cell"))->click();
        }
        Data()->Button(QStringLiteral("Delete Row"))->click();
        Data()->Button(QStringLiteral("Delete All"))->click();
        QCOMPARE(m_dialogs.Warnings(), kNone);
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        const std::string kids = WriteChildren("kids.qav");
        m_files.ScriptPath(kids);
        Command(1);
        QCOMPARE(m_dialogs.Questions(), kNone);
        QCOMPARE(Ws().DatabaseName, kids);
    }

    // The window the Norms menu opens after Remove ID of the shown child shows nobody either: nothing typed
    // into it is taken, and Close writes the others' rows as they are.
    void theEmptyWindowAfterRemoveIdTakesNoValue() {
        Started();
        const std::string own = WriteChildren("kids.qav");
        const std::string expected = DumpOfFile(WriteChildren("expected.qav", {kChildren[1], kChildren[2]}));
        Open(own);
        frmId* id = Individuals();
        Remove(id, 0);
        id->reject();
        QVERIFY(!Data());
        m_dialogs.Clear();
        m_main->mnuNormLItem_Click(3);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please enter 'ID' and 'Gender'!"});
        QVERIFY(Data());
        TypingIntoNobodyIsRefused("Please enter 'ID' and 'Gender' first!");
        if (QTest::currentTestFailed())
            return;
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3);
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Save changes to " + own + "?"});
        QCOMPARE(DumpOfFile(own), expected);
    }

    void openShowsTheFirstIndividual() {
        frmMain& w = Started();
        const std::string path = WriteChildren("kids.qav");
        // Save As and Close have nothing to work on until a database is open.
        QVERIFY(!Enabled(2) && !Enabled(3));
        Open(path);

        QCOMPARE(m_files.Log().size(), size_t(1));
        const platform::FileDialogRequest& r = m_files.Log()[0];
        QCOMPARE(r.Filter, std::string("All Files (*.*)|*.*|System Files (*.qav)|*.qav"));
        // Filters count from 1, so 2 is the second pair, the system files.
        QCOMPARE(r.FilterIndex, 2);
        QCOMPARE(r.Title, std::string("Open"));
        QCOMPARE(r.FileName, std::string());
        QCOMPARE(r.Mode, platform::FileDialogMode::Open);
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(Ws().DatabaseName, path);
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(3));
        QVERIFY(Enabled(2) && Enabled(3));
        QVERIFY(Data());
        // The caption puts a blank before the ID, as the other caption checks and the Select
        // question also expect.
        QCOMPARE(Data()->IdCaption(), std::string(" A1"));
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(2));
        QCOMPARE(w.ChosenPath(), std::string());
        // The current directory is the program folder again after the dialog.
        QCOMPARE(QDir::current().canonicalPath(), QDir(QString::fromStdString(kBin)).canonicalPath());
    }

    void fileDialogSetsTheProgramFolderBack() {
        Started();
        // The scripted dialog changes the current directory as a side effect. No path is queued,
        // so this covers the cancelled way out, where the folder must be set back as well.
        m_files.SetDirectoryToSet(m_dir.path().toStdString());
        Command(1); // cancelled
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(QDir::current().canonicalPath(), QDir(QString::fromStdString(kBin)).canonicalPath());
        QCOMPARE(Ws().DatabaseName, std::string());
    }

    // The test reads the words in "before" by their beginnings and parts: "new" runs New, "named"
    // opens a file, and "closed" both unloads the window and sets the changed flag.
    void openAsksWhereSomethingWouldBeReplaced_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing open") << "none" << false;
        QTest::newRow("new, untouched") << "new" << false;
        QTest::newRow("new, an individual added") << "new+add" << true;
        QTest::newRow("named") << "named" << true;
        QTest::newRow("named, window closed, edits merged") << "named+closed+changed" << true;
    }

    void openAsksWhereSomethingWouldBeReplaced() {
        QFETCH(QString, before);
        QFETCH(bool, asks);
        for (const bool cancel : {true, false}) {
            // Cancel and OK each get a fresh window, so the first pass cannot leave a database or
            // an unused answer for the second.
            Started();
            const std::string first = WriteChildren("first.qav");
            // One child instead of three, so an individual count of 1 shows that the second file
            // was really read.
            const std::string second = WriteChildren("second.qav", {kChildren[2]});
            if (before.startsWith("new")) {
                Command(0);
                QVERIFY(Data());
            }
            if (before == "new+add")
                Add(Individuals(), "Z9");
            if (before.startsWith("named"))
                Open(first);
            if (before.contains("closed")) {
                Data()->Unload();
                // Set by hand to stand for edits that were already merged when the window closed.
                Ws().DatabaseChanged = 1;
            }
            // The preparation may have asked something itself; from here the log holds just what
            // the tested command asks.
            m_dialogs.Clear();
            const std::string dump = Dump(Ws().Database);
            const std::string name = Ws().DatabaseName;
            // Queued for the rows without a question too. There it stays unused, and the
            // comparison of the questions would show it if one were asked after all.
            m_dialogs.ScriptAnswer(cancel ? Answer::Cancel : Answer::Ok);
            m_files.ScriptPath(second);
            Command(1);
            QCOMPARE(m_dialogs.Questions(), asks ? std::vector<std::string>{"Overwrite existing data?"} : kNone);
            if (asks && cancel) {
                QCOMPARE(Dump(Ws().Database), dump);
                QCOMPARE(Ws().DatabaseName, name);
                // In the "named" rows the opening of the first file has already logged one
                // request. At most one in total therefore means that the cancelled question came
                // before any second file dialog.
                QVERIFY(m_files.Log().size() <= 1);
            } else {
                QCOMPARE(Ws().DatabaseName, second);
                QCOMPARE(Ws().Database.IndividualCount, std::int16_t(1));
            }
        }
    }

    void newAndImportAskWhenAnythingIsUnsaved() {
        // The raw-data window is closed and the database was changed: the edits are still unsaved.
        for (int command : {0, 4}) {
            Started();
            Open(WriteChildren("kids.qav"));
            // D4 is the fourth individual, so a count of 4 after the cancelled command proves that
            // the unsaved addition is still there.
            Add(Individuals(), "D4");
            Data()->Unload();
            QCOMPARE(Ws().Windows.Open(norms::DataWindow), std::int16_t(0));
            m_dialogs.Clear();
            m_dialogs.ScriptAnswer(Answer::Cancel);
            Command(command);
            QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Overwrite existing data?"});
            QCOMPARE(Ws().Database.IndividualCount, std::int16_t(4));
            QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        }
    }

    void newOpensAnEmptyDatabase() {
        Started();
        Open(WriteChildren("kids.qav"));
        // A layout other than the default, so the check below can tell a reset from a value that
        // was never touched.
        Ws().Files.LayoutCode = records::LayoutWt;
        Command(0);
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Overwrite existing data?"});
        // The name a new database carries until it is saved. closeOfANewDatabaseAsksForAName
        // checks that no file of this name is ever written.
        QCOMPARE(Ws().DatabaseName, std::string("qvnewqv"));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(0));
        QCOMPARE(Ws().Database.OccasionRowCount, std::int16_t(0));
        QCOMPARE(Ws().Files.LayoutCode, records::LayoutHtWt);
        QVERIFY(Data());
        QCOMPARE(Data()->IdCaption(), std::string());
        QVERIFY(!Enabled(3));
        // The count is 0, yet the first entry is not blank: the reset table holds "-9" there.
        QCOMPARE(Ws().Database.IndividualTable.IndId[0], std::string("-9"));
    }

    void failedOpenLeavesNoDatabase() {
        Started();
        const std::string good = WriteChildren("kids.qav");
        const std::string bad = Path("notes.qav");
        WriteText(bad, "these are notes\r\n");
        Open(good);
        // Unsaved work in the old database, which is dropped once the overwrite question is
        // passed. The user's file on disk must not be touched by that.
        Add(Individuals(), "D4");
        m_dialogs.Clear();
        m_files.ScriptPath(bad);
        Command(1);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"The file is not a system file, check the data please."});
        // The old database is not brought back after a failed read. Name, flags, counts, menu
        // items and window all go back to the state with nothing open.
        QCOMPARE(Ws().DatabaseName, std::string());
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(0));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(0));
        QCOMPARE(Ws().Database.OccasionRowCount, std::int16_t(0));
        QVERIFY(!Enabled(2) && !Enabled(3));
        QVERIFY(!Data());
        // Nothing is left that a Close could write over the user's file.
        m_dialogs.Clear();
        Command(3);
        QVERIFY(m_dialogs.Questions().empty());
        // The second file is written from the same three children, so equal bytes mean that
        // neither D4 nor an emptied database reached the good file.
        QCOMPARE(ReadAll(good), ReadAll(WriteChildren("again.qav")));
    }

    // An Open that fails keeps the layout that the next Import offers: the file's first line, read as a
    // header, leaves neither its layout nor its column names behind, whatever made the read fail.
    void failedOpenKeepsTheImportLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("otherType");
        const QString system = "ID          GENDER  AGE    HEIGHT  WEIGHT  DOB         DOM         \r\n";
        QTest::newRow("fixed layout's header") << "ID GENDER AGE HEIGHT\r\nA1 M 1 80\r\n" << false;
        QTest::newRow("labelled header") << "WEIGHT ID\r\n12 A1\r\n" << false;
        QTest::newRow("labelled header, after Other type") << "AGE ID GENDER\r\n1 A1 M\r\n" << true;
        QTest::newRow("system header, no rows") << system << false;
        QTest::newRow("system header, a number too large") << system + "A1 M 1 1e40 10 -9 -9\r\n" << true;
    }

    void failedOpenKeepsTheImportLayout() {
        QFETCH(QString, text);
        QFETCH(bool, otherType);
        Started();
        const std::string data = Path("kids.txt");
        WriteText(data, "A1 M 1.5 10 80\r\nB2 F 2.5 12 88\r\n");
        const std::vector<int> columns = {records::VarId, records::VarGender, records::VarAge, records::VarWeight};
        QVERIFY(otherType ? ThroughFileType(4, data, records::LayoutLabelled, columns)
                          : ThroughFileType(4, data, records::LayoutWtHt));
        const records::FileState before = Ws().Files;
        const std::string imported = Dump(Ws().Database);
        QCOMPARE(Ws().Database.OccasionTable.OccWeight[0], 10.0f);

        const std::string bad = Path("bad.qav");
        WriteText(bad, text.toStdString());
        m_dialogs.Clear();
        Open(bad);
        QCOMPARE(m_dialogs.Warnings().size(), std::size_t(1));
        QVERIFY(!Data());
        QCOMPARE(Ws().Files.LayoutCode, before.LayoutCode);
        QCOMPARE(Ws().Files.ColumnCount, before.ColumnCount);
        QVERIFY(Ws().Files.ColumnVariable == before.ColumnVariable);
        QVERIFY(Ws().Files.ColumnLabels == before.ColumnLabels);

        // The File Type dialog shows the layout of the last import, and OK reads the file in it again.
        m_files.ScriptPath(data);
        int checked = -1;
        ModalScript modal;
        modal.Then([&](QWidget* w) {
            auto* type = qobject_cast<frmType*>(w);
            if (!type)
                return;
            for (int i = 0; i < 5; ++i)
                if (type->optType(i)->isChecked())
                    checked = i;
            type->cmdOK()->click();
        });
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(checked, int(before.LayoutCode));
        QCOMPARE(Dump(Ws().Database), imported);
    }

    void saveAsChoosesTheFormatByTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("system");
        QTest::newRow("QAV") << "copy.QAV" << true;
        QTest::newRow("qav") << "copy.qav" << true;
        // The ending counts when written wholly in capitals or wholly in small letters. A mixed
        // one such as "Qav" is saved as text.
        QTest::newRow("Qav") << "copy.Qav" << false;
        QTest::newRow("txt") << "copy.txt" << false;
    }

    void saveAsChoosesTheFormatByTheName() {
        QFETCH(QString, name);
        QFETCH(bool, system);
        frmMain& w = Started();
        const std::string source = WriteChildren("kids.qav");
        Open(source);
        // Drops the request from Open, so that entry 0 of the log is the one from Save As.
        m_files.Clear();
        const std::string target = Path(name.toStdString());
        // The folder is shared by the data rows and tests; a file left there would bring up the
        // overwrite question and spoil the check for an empty log.
        std::filesystem::remove(target);
        m_files.ScriptPath(target);
        ModalScript modal;
        // Queued for both formats. A system file must not ask for a layout, so there the step has
        // to be still waiting at the end.
        modal.Then(ChooseType(records::LayoutHt));
        Command(2);

        const platform::FileDialogRequest& r = m_files.Log().at(0);
        QCOMPARE(r.Filter, std::string("All Files (*.*)|*.*|System Files (*.qav)|*.qav|Text Files (*.txt)|*.txt"));
        QCOMPARE(r.FilterIndex, 2);
        QCOMPARE(r.Title, std::string("Save As"));
        QCOMPARE(r.Mode, platform::FileDialogMode::Save);
        // The name proposed is the database's path without its ending, cut by the same routine the
        // program uses.
        QCOMPARE(r.FileName, records::CutAtFirstDot(source));
        QVERIFY(m_dialogs.Log().empty());
        const std::string written = ReadAll(target);
        if (system) {
            QCOMPARE(written, ReadAll(source));
            QVERIFY(!modal.Done());
        } else {
            QVERIFY(modal.Done());
            // Layout 2: ID, gender, age and height, fixed widths, no header.
            QVERIFY2(written.rfind("A1          M       1.00   80.00   \r\n", 0) == 0, written.c_str());
            // One line per row, 2 + 2 + 1. The literal is a long because std::count returns a
            // signed difference type and QCOMPARE wants equal types.
            QCOMPARE(std::count(written.begin(), written.end(), '\n'), 5L);
        }
        // A copy: the database keeps its name and flags.
        QCOMPARE(Ws().DatabaseName, source);
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(0));
        QCOMPARE(w.DialogFileName(), target);
    }

    void saveAsAsksBeforeOverwriting() {
        Started();
        Open(WriteChildren("kids.qav"));
        const std::string target = Path("exists.qav");
        WriteText(target, "keep me");
        // No has to come first: after Yes the words "keep me" are gone and could no longer show
        // that a file was spared.
        for (const Answer a : {Answer::No, Answer::Yes}) {
            m_dialogs.Clear();
            m_dialogs.ScriptAnswer(a);
            m_files.ScriptPath(target);
            Command(2);
            QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"File " + target + " exists overwrite?"});
            QCOMPARE(m_dialogs.Log()[0].buttons, platform::Buttons::YesNo);
            // Both sides are truth values: the old text must be there after No and must be gone
            // after Yes.
            QCOMPARE(ReadAll(target) == "keep me", a == Answer::No);
        }
    }

    // The cut is made at the first dot of the whole path and not of the file name, so
    // "my.data/kids.qav" becomes "my". The expected values also need a temporary folder whose own
    // path has no dot.
    void defNameCutsAtTheFirstDot_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain folder") << "data" << "data/kids";
        QTest::newRow("folder with a dot") << "my.data" << "my";
    }

    void defNameCutsAtTheFirstDot() {
        QFETCH(QString, folder);
        QFETCH(QString, proposed);
        frmMain& w = Started();
        // The folder must exist before the file is written, as neither Path() nor the writer call
        // here creates it.
        QVERIFY(QDir(m_dir.path()).mkpath(folder));
        const std::string path = WriteChildren(folder.toStdString() + "/kids.qav");
        Open(path);
        w.DefName();
        QCOMPARE(w.DialogFileName(), Path(proposed.toStdString()));
        // A name without a dot stays.
        w.DefName();
        QCOMPARE(w.DialogFileName(), Path(proposed.toStdString()));
    }

    void closeAfterSaveAsStillAsks() {
        Started();
        const std::string own = WriteChildren("kids.qav");
        Open(own);
        EditHeight("91.5");
        m_files.ScriptPath(Path("copy.qav"));
        Command(2);
        // Save As wrote the edit to the copy but left the flag set, because the database's own
        // file does not have it yet.
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3);
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Save changes to " + own + "?"});
        QCOMPARE(m_dialogs.Log()[0].buttons, platform::Buttons::YesNo);
        // Saved to the database's own name, with the edit.
        QCOMPARE(ReadAll(own), ReadAll(Path("copy.qav")));
        QVERIFY(ReadAll(own).find("91.50") != std::string::npos);
        QCOMPARE(Ws().DatabaseName, std::string());
        QVERIFY(!Enabled(2) && !Enabled(3));
        QVERIFY(!Data());
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(0));
    }

    // Close's question has Yes and No, and No drops the edits: closing it without a button, by Escape or by
    // its close box, cancels the Close. Enter takes the default button, Yes.
    void closingTheCloseQuestionCancelsTheClose_data() {
        ClosingWays();
        QTest::newRow("Enter on the screen") << "Enter" << true;
    }

    void closingTheCloseQuestionCancelsTheClose() {
        QFETCH(QString, how);
        QFETCH(bool, screen);
        Started(screen ? &m_screenDialogs : nullptr);
        const std::string own = WriteChildren("kids.qav");
        Open(own);
        EditHeight("82");
        const std::string file = ReadAll(own);
        CloseTheQuestion(3, how, screen, "Save changes to " + own + "?", Answer::Cancel);
        if (QTest::currentTestFailed())
            return;
        if (how == "Enter") {
            QVERIFY(ReadAll(own).find("82.00") != std::string::npos);
            QCOMPARE(Ws().DatabaseName, std::string());
            QVERIFY(!Data());
            return;
        }
        // Nothing written, nothing closed: the edit is still on the screen, and still unsaved.
        QCOMPARE(ReadAll(own), file);
        QCOMPARE(Ws().DatabaseName, own);
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(kChildren.size()));
        QVERIFY(Data());
        QCOMPARE(Data()->IdCaption(), std::string(" A1"));
        QCOMPARE(Ws().Current.CurrentOccasions[0][records::ColHeight], 82.0f);
        QVERIFY(Enabled(2) && Enabled(3));
    }

    // On "File ... exists overwrite?" No is the answer that keeps the file, and closing the question
    // without a button still gives it.
    void closingTheOverwriteQuestionKeepsTheFile_data() { ClosingWays(); }

    void closingTheOverwriteQuestionKeepsTheFile() {
        QFETCH(QString, how);
        QFETCH(bool, screen);
        Started(screen ? &m_screenDialogs : nullptr);
        Open(WriteChildren("kids.qav"));
        const std::string target = Path("exists.qav");
        WriteText(target, "keep me");
        m_files.ScriptPath(target);
        CloseTheQuestion(2, how, screen, "File " + target + " exists overwrite?", Answer::No);
        QCOMPARE(ReadAll(target), std::string("keep me"));
    }

    void closeOfANewDatabaseAsksForAName() {
        Started();
        Command(0);
        frmId* id = Individuals();
        Add(id, "N1");
        // The dialog is dismissed first, so that Close starts with just the main window and the
        // raw-data window.
        id->reject();
        // Yes to saving, but no path is queued for the Save As dialog that follows, which makes it
        // a cancel.
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3); // the file dialog is cancelled: nothing closes
        QCOMPARE(m_files.Log().back().Title, std::string("Save As"));
        QCOMPARE(Ws().DatabaseName, std::string("qvnewqv"));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(1));
        // The path is joined without a separator, so kBin has to end with one.
        QVERIFY(!std::filesystem::exists(kBin + "qvnewqv"));

        const std::string target = Path("new.qav");
        // The first Yes was used up by the cancelled attempt, so the second attempt needs its own.
        m_dialogs.ScriptAnswer(Answer::Yes);
        m_files.ScriptPath(target);
        Command(3);
        QCOMPARE(Ws().DatabaseName, std::string());
        QVERIFY(!std::filesystem::exists(kBin + "qvnewqv"));
        QVERIFY(ReadAll(target).find("N1") != std::string::npos);
    }

    void closeWhoseWriteFailsKeepsTheDatabase() {
        Started();
        const std::string own = WriteChildren("kids.qav");
        Open(own);
        Add(Individuals(), "D4");
        // The file can no longer be written: a folder of that name stands in its place.
        QVERIFY(std::filesystem::remove(own));
        QVERIFY(std::filesystem::create_directory(own));
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Error occurred trying to close file, please retry."});
        // The failed write must not have removed or replaced what stands under that name.
        QVERIFY(std::filesystem::is_directory(own));
        // Clears the way for later tests, which write a file of the same name into the shared
        // folder.
        std::filesystem::remove(own);
        QCOMPARE(Ws().DatabaseName, own);
        // Three from the file and D4. Everything stays in memory with the changed flag set, so the
        // user can try again.
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(4));
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        QVERIFY(Enabled(3));
    }

    // A scratch file that cannot be written is not read back (the read would report a second failure, or
    // bring back an older file's rows), and the Close stops with everything in place.
    void failedScratchWriteReadsNothingBack() {
        Started();
        const std::string own = WriteChildren("kids.qav");
        Open(own);
        EditHeight("82");
        const auto folder = records::PrivateScratchFolder();
        // The scratch folder is an optional value and is dereferenced on the next line, so it must
        // be checked here.
        QVERIFY(folder);
        const std::string scratch = records::ScratchPath(*folder);
        // Whatever is there goes first; the folder made next then blocks the name, and opening it
        // as a file for writing fails.
        std::filesystem::remove_all(scratch);
        QVERIFY(std::filesystem::create_directory(scratch));
        const std::string before = Dump(Ws().Database);
        const std::string file = ReadAll(own);
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3);
        // Done before the comparisons, since a failed one leaves the test at once.
        std::filesystem::remove_all(scratch);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Error occurred trying to close file, please retry."});
        // The edit was not merged, so the table still has the old height, while the working row
        // below keeps the 82.
        QCOMPARE(Dump(Ws().Database), before);
        QCOMPARE(ReadAll(own), file);
        QVERIFY(Data());
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
        QCOMPARE(Ws().Current.CurrentOccasions[0][records::ColHeight], 82.0f);
    }

    // A merge that fails has told the user; Save As then writes nothing, neither a new file nor over an
    // existing one.
    void saveAsAfterAFailedMergeWritesNothing_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("new file") << false;
        QTest::newRow("existing file, overwrite") << true;
    }
    void saveAsAfterAFailedMergeWritesNothing() {
        QFETCH(bool, exists);
        Started();
        Open(WriteChildren("kids.qav"));
        EditHeight("82");
        const auto folder = records::PrivateScratchFolder();
        QVERIFY(folder);
        const std::string scratch = records::ScratchPath(*folder);
        std::filesystem::remove_all(scratch);
        QVERIFY(std::filesystem::create_directory(scratch));
        const std::string target = Path("copy.qav");
        std::filesystem::remove(target);
        if (exists)
            WriteText(target, "keep me");
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::Yes);
        m_files.ScriptPath(target);
        Command(2);
        std::filesystem::remove_all(scratch);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Error occurred trying to close file, please retry."});
        QCOMPARE(std::filesystem::exists(target), exists);
        if (exists)
            QCOMPARE(ReadAll(target), std::string("keep me"));
        QCOMPARE(Ws().DataChanged, std::int16_t(1));
    }

    // A database without a file of its own gets one only after asking before an existing file is replaced:
    // a new one by Save As (Close stays disabled after New), one whose individuals were all removed by Close.
    void aDatabaseWithoutItsOwnFileAsksBeforeOverwriting_data() {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<int>("answer");
        QTest::newRow("new, Save As, No") << true << int(Answer::No);
        QTest::newRow("new, Save As, Yes") << true << int(Answer::Yes);
        QTest::newRow("removed all, Close, No") << false << int(Answer::No);
        QTest::newRow("removed all, Close, Yes") << false << int(Answer::Yes);
    }
    void aDatabaseWithoutItsOwnFileAsksBeforeOverwriting() {
        QFETCH(bool, fresh);
        QFETCH(int, answer);
        const Answer a = static_cast<Answer>(answer);
        Started();
        const std::string target = WriteChildren("exists.qav");
        const std::string before = ReadAll(target);
        if (fresh) {
            Command(0);
        } else {
            Open(WriteChildren("kids.qav"));
            frmId* all = Individuals();
            m_dialogs.ScriptAnswer(Answer::Ok);
            all->cmdClear()->click();
            all->reject();
            QCOMPARE(Ws().DatabaseName, std::string());
        }
        frmId* id = Individuals();
        Add(id, "N1");
        id->reject();
        QCOMPARE(Enabled(3), !fresh);
        m_dialogs.Clear();
        m_files.ScriptPath(target);
        if (fresh) {
            m_dialogs.ScriptAnswer(a);
            Command(2);
        } else {
            m_dialogs.ScriptAnswer(Answer::Yes);
            m_dialogs.ScriptAnswer(a);
            m_main->FileItem(3)->trigger();
        }
        const std::string overwrite = "File " + target + " exists overwrite?";
        const std::vector<std::string> asked =
            fresh ? std::vector<std::string>{overwrite} : std::vector<std::string>{"Save changes to ?", overwrite};
        QCOMPARE(m_dialogs.Questions(), asked);
        QCOMPARE(m_dialogs.Log().back().buttons, platform::Buttons::YesNo);
        if (a == Answer::No) {
            QCOMPARE(ReadAll(target), before);
            QCOMPARE(Ws().Database.IndividualCount, std::int16_t(1));
        } else {
            QCOMPARE(DumpOfFile(target), DumpOfFile(WriteChildren("expected.qav", {Child{"N1", "-9", "-9", {{}}}})));
        }
    }

    // Delete All empties the 50 shown occasions only: those after the 50th stay through the save.
    void deleteAllKeepsTheOccasionsAfterTheFiftieth() {
        Child many{"L1", "M", "-9", {}};
        for (int i = 0; i < 53; ++i)
            many.occasions.push_back({static_cast<float>(i) * 0.25f, 50.0f + static_cast<float>(i), -9});
        Child rest = many;
        rest.occasions.erase(rest.occasions.begin(), rest.occasions.begin() + 50);
        Started();
        const std::string own = WriteChildren("many.qav", {many, kChildren[2]});
        const std::string expected = DumpOfFile(WriteChildren("expected.qav", {rest, kChildren[2]}));
        m_dialogs.ScriptAnswer(Answer::Ok);
        Open(own);
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Maximum number of occasions for an individual is 50."});
        QCOMPARE(Ws().Current.CurrentOccasionCount, std::int16_t(50));
        Data()->Button(QStringLiteral("Delete All"))->click();
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3);
        QCOMPARE(DumpOfFile(own), expected);
    }

    // The gender codes 1 and 2 of a text file name the sexes as M and F do.
    void importedGenderCodesOneAndTwo() {
        Started();
        const std::string path = Path("codes.txt");
        WriteText(path, "K1\t1\t2.5\t90\t13\r\nK2\t2\t3.5\t97\t15\r\n");
        m_files.ScriptPath(path);
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(Data()->IdCaption(), std::string(" K1"));
        QCOMPARE(Data()->GenderCaption(), std::string(" Male"));
        QCOMPARE(Ws().CurrentGender, engine::GenderMale);
        QVERIFY(Ws().Current.CurrentOccasions[0][records::ColZHeight] != -9.0f);
        frmId* id = Individuals();
        Choose(id, 1);
        id->cmdSelect()->click();
        QCOMPARE(Data()->IdCaption(), std::string(" K2"));
        QCOMPARE(Data()->GenderCaption(), std::string(" Female"));
        QCOMPARE(Ws().CurrentGender, engine::GenderFemale);
        QVERIFY(Ws().Current.CurrentOccasions[0][records::ColZHeight] != -9.0f);
    }

    // The file dialogs open in the user's home folder first, then in the folder of the last file opened or
    // saved; the program still finds its own files in its own folder.
    void fileDialogsOpenWhereTheLastFileWas() {
        Started();
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("saved")));
        Command(1); // cancelled
        Open(WriteChildren("kids.qav"));
        m_files.ScriptPath(Path("saved/copy.qav"));
        Command(2);
        Command(4); // cancelled
        const std::vector<platform::FileDialogRequest>& log = m_files.Log();
        QCOMPARE(log.size(), size_t(4));
        QCOMPARE(QString::fromStdString(log[0].Folder), QDir::homePath());
        QCOMPARE(QString::fromStdString(log[1].Folder), QDir::homePath());
        QCOMPARE(log[2].Folder, m_dir.path().toStdString());
        QCOMPARE(log[3].Folder, Path("saved"));
        QVERIFY(QFile::exists(QString::fromStdString(Path("saved/copy.qav"))));
        QCOMPARE(QDir::current().canonicalPath(), QDir(QString::fromStdString(kBin)).canonicalPath());
    }

    // Save As on the screen's file dialog: a name typed without an extension takes the chosen filter's, so
    // "System Files (*.qav)" writes a system file; the dialog opens in the home folder the first time.
    void saveAsTakesTheChosenFiltersExtension_data() {
        QTest::addColumn<int>("filterMoves");
        QTest::addColumn<QString>("written");
        QTest::newRow("System Files") << 0 << "kids2.qav";
        QTest::newRow("Text Files") << 1 << "kids2.txt";
        QTest::newRow("All Files") << -1 << "kids2";
    }

    void saveAsTakesTheChosenFiltersExtension() {
        QFETCH(int, filterMoves);
        QFETCH(QString, written);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        m_main.reset();
        m_dialogs = platform::ScriptedDialogs();
        platform::QtFileDialogs screen;
        m_main = std::make_unique<frmMain>(m_dialogs, screen, kBin);
        QVERIFY(m_main->MDIForm_Load());
        m_main->show();
        QVERIFY(raw_data_test::FillDatabase(Ws(), kChildren, m_dir.path()));
        Ws().DatabaseName = Path("children.qav");

        QString opened;
        ModalScript modal;
        modal.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                return;
            opened = dialog->directory().absolutePath();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!types || !name)
                return dialog->reject();
            types->setFocus();
            for (int i = 0; i < std::abs(filterMoves); ++i)
                QTest::keyClick(types, filterMoves > 0 ? Qt::Key_Down : Qt::Key_Up);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QStringLiteral("kids2"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // A system file asks for no text layout: a layout dialog that comes anyway is cancelled and counted.
        const bool system = written.endsWith(QLatin1String(".qav"));
        modal.Then(system ? CancelType() : ChooseType(records::LayoutHt));
        Command(2);
        qputenv("HOME", oldHome);

        QCOMPARE(modal.Handled(), system ? 1 : 2);
        QCOMPARE(opened, QDir(home.path()).absolutePath());
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{written});
        const std::string content = ReadAll(QDir(home.path()).filePath(written).toStdString());
        // A system file starts with its labels line; the text export of layout 2 with the first child.
        if (written.endsWith(QLatin1String(".qav")))
            QCOMPARE(content, ReadAll(WriteChildren("expected.qav")));
        else
            QVERIFY2(content.rfind("A1          M       1.00   80.00   \r\n", 0) == 0, content.c_str());
    }

    // Exit, and the close box, take the scratch file with the children's data with them.
    void endingRemovesTheScratchFile_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Exit") << false;
        QTest::newRow("close box") << true;
    }

    void endingRemovesTheScratchFile() {
        QFETCH(bool, closeBox);
        Started();
        Open(WriteChildren("kids.qav"));
        EditHeight("82");
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3); // Close with Yes: the merge writes the scratch file, which stays
        const auto folder = records::PrivateScratchFolder();
        QVERIFY(folder);
        const std::string scratch = records::ScratchPath(*folder);
        QVERIFY(std::filesystem::exists(scratch));
        m_dialogs.Clear();
        if (closeBox)
            QVERIFY(m_main->close());
        else
            Command(6);
        QVERIFY(m_dialogs.Log().empty());
        QVERIFY(!std::filesystem::exists(scratch));
    }

    // Exit, or the close box, answered Cancel leaves the program as it was: the scratch file of its last
    // merge stays, byte for byte, until an Exit that goes through takes it.
    void endingCancelledKeepsTheScratchFile_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Exit") << false;
        QTest::newRow("close box") << true;
    }

    void endingCancelledKeepsTheScratchFile() {
        QFETCH(bool, closeBox);
        frmMain& w = Started();
        Open(WriteChildren("kids.qav"));
        EditHeight("82");
        // Selecting the next child merges the edit: the scratch file is written, the database has changed.
        m_dialogs.ScriptAnswer(Answer::Yes);
        frmId* id = Individuals();
        Choose(id, 1);
        id->cmdSelect()->click();
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        const auto folder = records::PrivateScratchFolder();
        QVERIFY(folder);
        const std::string scratch = records::ScratchPath(*folder);
        QVERIFY(std::filesystem::exists(scratch));
        const std::string bytes = ReadAll(scratch);
        QVERIFY2(bytes.find("\t82.00\t") != std::string::npos, bytes.c_str());
        const auto end = [&] {
            if (closeBox)
                return w.close();
            w.FileItem(6)->trigger();
            return true;
        };
        QSignalSpy ended(&w, &frmMain::EndProgram);
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::Cancel);
        end();
        QCOMPARE(m_dialogs.Questions(),
                 std::vector<std::string>{"Exit without saving the modified database?"});
        QCOMPARE(ended.count(), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(ReadAll(scratch), bytes);
        m_dialogs.ScriptAnswer(Answer::Ok);
        QVERIFY(end());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!std::filesystem::exists(scratch));
    }

    void importAsksForTheLayoutAndReads() {
        Started();
        const std::string path = Path("kids.txt");
        // Tab-separated ID, gender, age, height and weight. The three rows give two individuals,
        // as both K1 rows belong together, and row 1 is K1's second one with weight 15.
        WriteText(path, "K1\tf\t2.5\t90\t13\r\nK1\tf\t3.5\t97\t15\r\nK2\tm\t1\t75\t10\r\n");
        m_files.ScriptPath(path);
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(modal.Done());
        const platform::FileDialogRequest& r = m_files.Log().at(0);
        QCOMPARE(r.Filter, std::string("All Files (*.*)|*.*|Text Files (*.txt)|*.txt"));
        QCOMPARE(r.FilterIndex, 2);
        QCOMPARE(r.Title, std::string("Import"));
        QCOMPARE(r.FileName, std::string());
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(Ws().DatabaseName, path);
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(2));
        QCOMPARE(Ws().Database.OccasionTable.OccWeight[1], 15.0f);
        // An imported database takes the text file's path as its name. It can be saved under
        // another name, but Close stays disabled, as it does after New.
        QVERIFY(Enabled(2) && !Enabled(3));
        QCOMPARE(Data()->IdCaption(), std::string(" K1"));
    }

    // A file whose separator the import cannot take is refused before anything is cleared, saying why.
    void importWithoutSeparatorKeepsTheDatabase_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("idAndHeight"); // the layout: "Other type", ID and height
        QTest::addColumn<QString>("told");
        QTest::newRow("no separator") << "one column.txt" << "A1\r\nA2\r\nA3\r\n" << false
                                      << " has no blank, tab or comma between its fields, so it cannot be imported.";
        QTest::newRow("semicolons") << "decimal_comma_semicolon.csv" << "" << false
                                    << " has semicolons between its fields, which QAVRO does not read, so it was not "
                                       "imported. Save it with commas or tabs between the fields and a point as the "
                                       "decimal mark (1.5, not 1,5), then import it again.";
        QTest::newRow("blanks or commas")
            << "ids ending in commas.txt" << "C,          82.00   \r\nE,          83.00   \r\n" << true
            << " read as well with blanks or commas between their fields, so QAVRO cannot tell which separate them "
               "and did not import it. Save it with tabs between its fields, then import it again.";
    }
    void importWithoutSeparatorKeepsTheDatabase() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(bool, idAndHeight);
        QFETCH(QString, told);
        Started();
        Open(WriteChildren("kids.qav"));
        const std::string before = Dump(Ws().Database);
        const std::string name = Ws().DatabaseName;
        std::string path = std::string(QAVRO_RECORDS_DATA_DIR) + "/" + file.toStdString();
        if (!text.isEmpty()) {
            path = Path(file.toStdString());
            WriteText(path, text.toStdString());
        }
        m_dialogs.Clear();
        if (idAndHeight)
            QVERIFY(ThroughFileType(4, path, records::LayoutLabelled, {records::VarId, records::VarHeight}));
        else
            QVERIFY(ThroughFileType(4, path, records::LayoutHtWt));
        const std::string lead = told.startsWith(" read") ? "The first lines of the file " : "The file ";
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{lead + path + told.toStdString()});
        QCOMPARE(Dump(Ws().Database), before);
        QCOMPARE(Ws().DatabaseName, name);
        QVERIFY(Data());
        QVERIFY(Enabled(3));
    }

    // Files saved by a spreadsheet: read as they are meant, and the user told when numbers were not numbers.
    void importReadsSpreadsheetFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("told");
        QTest::newRow("byte-order mark") << "bom_comma.csv" << QStringList{"A1", "B2"} << "B2|F|1|75|9" << "";
        QTest::newRow("quoted fields") << "quoted_fields.csv" << QStringList{"A1", "Smith, J", "O\"Neil"}
                                       << "O\"Neil|F|3|90|13" << "";
        QTest::newRow("blanks after commas")
            << "blanks_after_commas.csv" << QStringList{"A1", "B2"} << "B2|F|1|75|9" << "";
        QTest::newRow("blanks inside IDs")
            << "blanks_inside_ids.csv" << QStringList{"A1", "Anna B"} << "Anna B|F|2.5|88|12.5" << "";
        QTest::newRow("an empty line early")
            << "empty_line_early.csv" << QStringList{"A1", "B2"} << "B2|F|3|95|14" << "";
        QTest::newRow("empty lines first")
            << "empty_lines_first.csv" << QStringList{"A1", "B2"} << "B2|F|3|95|14" << "";
        QTest::newRow("rows of empty fields") << "empty_rows.csv" << QStringList{"A1", "B2"} << "B2|F|1|75|9" << "";
        QTest::newRow("decimal commas, tabs")
            << "decimal_comma_tab.txt" << QStringList{"A1", "B2"} << "B2|F|1|-9|9"
            << "4 values are not numbers and were read as missing, the first on line 1: '1,5'.";
        QTest::newRow("header line")
            << "header_comma.csv" << QStringList{"ID", "A1", "B2"} << "B2|F|1|75|9"
            << "3 values are not numbers and were read as missing, the first on line 1: 'AGE'.";
        QTest::newRow("lines ended by a CR alone") << "cr_line_endings.txt" << QStringList{"A1", "B2"} << "B2|F|3|95|14"
                                                   << "";
        QTest::newRow("mixed line ends") << "mixed_line_endings.txt" << QStringList{"A1", "B2"} << "B2|F|4|101|16"
                                                << "";
        QTest::newRow("a column more than the file type")
            << "more_fields_than_layout.csv" << QStringList{"A1", "B2"} << "B2|F|4|101|16"
            << "2 lines hold more fields than the file type reads; their further fields were left out, the first on "
               "line 1: 'first visit'.";
    }
    void importReadsSpreadsheetFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, ids);
        QFETCH(QString, last);
        QFETCH(QString, told);
        Started();
        const std::string path = std::string(QAVRO_RECORDS_DATA_DIR) + "/" + file.toStdString();
        QVERIFY(ThroughFileType(4, path, records::LayoutHtWt));
        QCOMPARE(m_dialogs.Warnings(), told.isEmpty() ? kNone : std::vector<std::string>{told.toStdString()});
        QCOMPARE(Ws().DatabaseName, path);
        QStringList got;
        for (int k = 0; k < Ws().Database.IndividualCount; ++k)
            got << QString::fromStdString(Ws().Database.IndividualTable.IndId[k]);
        QCOMPARE(got, ids);
        // The last row, every field in its column.
        const auto& o = Ws().Database.OccasionTable;
        const int r = Ws().Database.OccasionRowCount - 1;
        QCOMPARE(QString::fromStdString(o.OccId[r] + "|" + o.OccGender[r]) + QString("|%1|%2|%3")
                                                                                   .arg(double(o.OccAge[r]))
                                                                                   .arg(double(o.OccHeight[r]))
                                                                                   .arg(double(o.OccWeight[r])),
                 last);
        QVERIFY(Data());
        QCOMPARE(Data()->IdCaption(), " " + Ws().Database.IndividualTable.IndId[0]);
    }

    // Files read in a layout of fewer columns than the numbers: a tab file whose numbers all have decimal
    // commas, and IDs with blanks beside genders alone. Each is read at its own separator.
    void importInALayoutWithoutEnoughNumbers_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("decimal commas only, tabs, ID Gender Age Ht")
            << "decimal_commas_only_tab.txt" << int(records::LayoutHt) << QStringList{"A1", "B2"}
            << QStringList{"6 values are not numbers and were read as missing, the first on line 1: '1,5'.",
                           "3 lines hold more fields than the file type reads; their further fields were left "
                           "out, the first on line 1: '10,5'."};
        QTest::newRow("blanks inside IDs, an ID and a gender")
            << "ids_and_genders_blanks.csv" << int(records::LayoutLabelled) << QStringList{"Anna B", "Carl D"}
            << QStringList{};
    }
    void importInALayoutWithoutEnoughNumbers() {
        QFETCH(QString, file);
        QFETCH(int, layout);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, told);
        Started();
        const std::string path = std::string(QAVRO_RECORDS_DATA_DIR) + "/" + file.toStdString();
        QVERIFY(ThroughFileType(4, path, layout, {records::VarId, records::VarGender}));
        QStringList warned;
        for (const std::string& w : m_dialogs.Warnings())
            warned << QString::fromStdString(w);
        QCOMPARE(warned, told);
        QStringList got;
        for (int k = 0; k < Ws().Database.IndividualCount; ++k)
            got << QString::fromStdString(Ws().Database.IndividualTable.IndId[k]);
        QCOMPARE(got, ids);
        QCOMPARE(Ws().Database.OccasionRowCount, std::int16_t(3));
        QCOMPARE(Ws().Database.OccasionTable.OccGender[2], std::string(layout == records::LayoutHt ? "F" : "m"));
        QVERIFY(Data());
    }

    // A, B, "C," and D saved as text with their heights and imported again: the same four children, each
    // with its height.
    void anIdWithACommaComesBackFromItsExport() {
        Started();
        const std::string source = Path("commas.csv");
        WriteText(source, "A,M,1,80,10\r\nB,F,2,81,11\r\n\"C,\",M,3,82,12\r\nD,F,4,83,13\r\n");
        QVERIFY(ThroughFileType(4, source, records::LayoutHtWt));
        QCOMPARE(Ws().Database.IndividualTable.IndId[2], std::string("C,"));
        const std::string saved = Path("heights.txt");
        const std::vector<int> idAndHeight = {records::VarId, records::VarHeight};
        QVERIFY(ThroughFileType(2, saved, records::LayoutLabelled, idAndHeight));
        QCOMPARE(ReadAll(saved), ReadAll(std::string(QAVRO_RECORDS_DATA_DIR) + "/comma_inside_id.txt"));
        m_dialogs.ScriptAnswer(Answer::No);
        Command(3);
        m_dialogs.Clear();
        QVERIFY(ThroughFileType(4, saved, records::LayoutLabelled, idAndHeight));
        QCOMPARE(m_dialogs.Log().size(), std::size_t(0));
        QCOMPARE(Ws().DatabaseName, saved);
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(4));
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(Ws().Database.IndividualTable.IndId[k], (std::vector<std::string>{"A", "B", "C,", "D"})[k]);
            QCOMPARE(Ws().Database.OccasionTable.OccHeight[k], 80.0f + float(k));
        }
    }


    // A UTF-16 file, or one with a NUL byte below the lines the separator is found from, is refused before
    // anything is cleared: the loaded database stays as it was.
    void importRefusesAFileThatIsNotText_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-16") << "utf16.csv";
        QTest::newRow("a NUL byte after the first lines") << "nul_after_first_lines.csv";
    }
    void importRefusesAFileThatIsNotText() {
        QFETCH(QString, file);
        Started();
        Open(WriteChildren("kids.qav"));
        const std::string before = Dump(Ws().Database);
        const std::string name = Ws().DatabaseName;
        m_dialogs.Clear();
        m_files.ScriptPath(std::string(QAVRO_RECORDS_DATA_DIR) + "/" + file.toStdString());
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"The file holds NUL bytes, so it is not a text file of the kind QAVRO reads "
                                          "(plain text or UTF-8). Save it as plain text or UTF-8 and try again."});
        QCOMPARE(Dump(Ws().Database), before);
        QCOMPARE(Ws().DatabaseName, name);
        QVERIFY(Data());
        QVERIFY(Enabled(3));
    }

    // A line longer than the readers take, after the lines the separator is told from, is refused before
    // the import clears anything, as the lines that are not text are.
    void importRefusesALongLineBeforeClearing() {
        Started();
        Open(WriteChildren("kids.qav"));
        const std::string before = Dump(Ws().Database);
        const std::string name = Ws().DatabaseName;
        const std::string path = Path("long.txt");
        WriteText(path, "A1 M 1 80 10\r\nA1 M 2 88 12\r\nB2 F 1 75 9\r\n\r\nB2 F 2 80 10\r\n" +
                            std::string(65537, 'x') + "\r\n");
        m_dialogs.Clear();
        QVERIFY(ThroughFileType(4, path, records::LayoutHtWt));
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Line 6 of the file is longer than 65536 characters, check the data please."});
        QCOMPARE(Dump(Ws().Database), before);
        QCOMPARE(Ws().DatabaseName, name);
        QVERIFY(Data());
        QVERIFY(Enabled(3));
    }

    // The example study imported without its weight column: the heights are read, and the user is told
    // that the weights were left out instead of finding them missing later.
    void importTellsOfFieldsBeyondTheFileType() {
        Started();
        m_files.ScriptPath(QAVRO_EXAMPLES_DIR "/small_study.txt");
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHt));
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"29 lines hold more fields than the file type reads; their further fields "
                                          "were left out, the first on line 1: '7.9'."});
        const records::Database& db = Ws().Database;
        QCOMPARE(db.IndividualCount, std::int16_t(6));
        QCOMPARE(db.OccasionRowCount, std::int16_t(29));
        QCOMPARE(db.OccasionTable.OccHeight[28], 149.0f);
        QCOMPARE(db.OccasionTable.OccWeight[0], -9.0f);
        QVERIFY(Data());
        QCOMPARE(Data()->IdCaption(), std::string(" S01"));
        // In the layout that reads every column, nothing is said.
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::Ok);
        m_files.ScriptPath(QAVRO_EXAMPLES_DIR "/small_study.txt");
        ModalScript again;
        again.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(again.Done());
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Overwrite existing data?"});
        QCOMPARE(m_dialogs.Warnings(), kNone);
        QCOMPARE(Ws().Database.OccasionTable.OccWeight[0], 7.9f);
    }

    void cancelledFileTypeEndsImport() {
        Started();
        Open(WriteChildren("kids.qav"));
        const std::string before = Dump(Ws().Database);
        // The content is of no interest here, because the import ends at the cancelled type dialog
        // and takes no rows from the file.
        m_files.ScriptPath(WriteChildren("other.qav"));
        ModalScript modal;
        modal.Then(CancelType());
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(Dump(Ws().Database), before);
    }

    // Nothing chosen (the layout left by a system file) and OK: the dialog asks for a choice instead of
    // writing an empty file.
    void saveAsTextWithoutAChosenLayout() {
        Started();
        Open(WriteChildren("kids.qav"));
        QCOMPARE(Ws().Files.LayoutCode, records::LayoutSystem);
        const std::string target = Path("nothing.txt");
        m_files.ScriptPath(target);
        // Captured by reference, which works because Command(2) does not return before the step
        // has run. If the step never ran, this would stay false and the check below would fail.
        bool noneChecked = false;
        ModalScript modal;
        modal.Then([&](QWidget* w) {
            auto* type = qobject_cast<frmType*>(w);
            for (int i = 0; i < 5; ++i)
                noneChecked = noneChecked || type->optType(i)->isChecked();
            // Up to here the flag means "some option is checked", gathered over the five buttons,
            // and this turns it round. With no button checked it goes from false to true; with any
            // one checked it ends as false.
            noneChecked = !noneChecked;
            type->cmdOK()->click();
            // OK without a choice leaves the dialog open after its warning, so Cancel is needed
            // for the command to return.
            type->cmdCancel()->click();
        });
        Command(2);
        QVERIFY(noneChecked);
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please choose a file type."});
        QVERIFY(!std::filesystem::exists(target));
    }

    // A user's round trip: a labelled text file imported, a child edited, saved as a system file, closed and
    // opened again.
    void roundTripThroughASystemFile() {
        Started();
        const std::string text = Path("labelled.txt");
        // The fields stand in the order given to NameColumns below: ID, date of birth, date of
        // measurement, gender, height, weight. There is no age column.
        WriteText(text,
                  "K1,01/03/2012,01/03/2014,F,86.5,12.25\r\n"
                  "K1,01/03/2012,01/09/2014,F,90,13\r\n"
                  "K2,15/06/2011,15/06/2015,M,105.75,17.5\r\n");
        m_files.ScriptPath(text);
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutLabelled))
            .Then(NameColumns({records::VarId, records::VarDob, records::VarDom, records::VarGender,
                               records::VarHeight, records::VarWeight}));
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(2));
        // The age comes from the two dates: from 01/03/2012 to 01/03/2014 is exactly two years.
        QCOMPARE(Ws().Database.OccasionTable.OccAge[0], 2.0f);
        QCOMPARE(Ws().Files.ColumnCount, std::int16_t(6));

        EditHeight("87.25");
        const std::string saved = Path("roundtrip.qav");
        m_files.ScriptPath(saved);
        Command(2);
        // Taken after Save As, which has merged the edit: the table now holds 87.25 instead of
        // 86.5. This text is what the reopened file must give again.
        const std::string merged = Dump(Ws().Database);
        QVERIFY(merged.find("87.25") != std::string::npos);

        m_dialogs.ScriptAnswer(Answer::No); // saved already
        Command(3);
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(0));
        Open(saved);
        QCOMPARE(Dump(Ws().Database), merged);
        QVERIFY(m_dialogs.Warnings().empty());
    }

    // Imported, saved as a system file, closed and opened again: the same children come back, and a change
    // that the file makes is asked about first.
    void importedChildrenComeBackFromTheSystemFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("individuals");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<QString>("question");
        QTest::newRow("the only ID empty") << ",M,1.5,80,10\n,M,2.5,85,12\n" << 1 << 2 << "-9" << "";
        QString joined;
        for (int k = 0; k < 100; ++k)
            joined += QStringLiteral("K%1,M,1,80,10\n-9,M,2,85,11\nK%1,M,3,90,12\n").arg(k);
        QTest::newRow("rows without an ID joined the child before them") << joined << 100 << 300 << "K0" << "";
        QTest::newRow("an ID wider than its column")
            << "ABCDEFGHIJKLMN,M,1,80,10\nABCDEFGHIJK,M,2,85,11\n" << 2 << 2 << "ABCDEFGHIJKLMN" << "";
        QTest::newRow("a blank inside an ID")
            << "Anna Maria\tF\t1\t80\t10\nAnna Maria\tF\t2\t85\t11\nB\tM\t3\t90\t12\n" << 2 << 3 << "Anna_Maria"
            << "The ID 'Anna Maria' is written as 'Anna_Maria' in this file, as a blank inside it would split it "
               "into two fields when it is read. Do you want to save anyway?";
    }
    void importedChildrenComeBackFromTheSystemFile() {
        QFETCH(QString, text);
        QFETCH(int, individuals);
        QFETCH(int, rows);
        QFETCH(QString, firstId);
        QFETCH(QString, question);
        Started();
        const std::string imported = Path("children.txt");
        WriteText(imported, text.toStdString());
        m_files.ScriptPath(imported);
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(int(Ws().Database.IndividualCount), individuals);
        const std::string saved = Path("children.qav");
        std::filesystem::remove(saved);
        m_files.ScriptPath(saved);
        Command(2);
        QCOMPARE(m_dialogs.Questions(),
                 question.isEmpty() ? kNone : std::vector<std::string>{question.toStdString()});
        QCOMPARE(m_dialogs.Warnings(), kNone);
        Command(3);
        Open(saved);
        QCOMPARE(m_dialogs.Warnings(), kNone);
        QCOMPARE(Ws().DatabaseName, saved);
        QCOMPARE(int(Ws().Database.IndividualCount), individuals);
        QCOMPARE(int(Ws().Database.OccasionRowCount), rows);
        QCOMPARE(Ws().Database.IndividualTable.IndId[0], firstId.toStdString());
        // Every number is back in its own column.
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[1], 85.0f);
        QCOMPARE(int(Ws().Current.CurrentOccasionCount), int(Ws().Database.IndividualTable.IndRowCount[0]));
    }

    // Two children of one ID that a removal made neighbours: Save As asks, naming them, and Cancel writes
    // nothing.
    void saveAsAsksBeforeNeighboursBecomeOne() {
        Started();
        const std::string imported = Path("aba.txt");
        WriteText(imported, "A,M,1,80,10\nB,F,2,85,11\nA,M,3,90,12\n");
        m_files.ScriptPath(imported);
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(modal.Done());
        frmId* id = Individuals();
        Choose(id, 1);
        m_dialogs.ScriptAnswer(Answer::Ok);
        id->cmdRemove()->click();
        id->reject();
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(2));
        m_dialogs.Clear();
        const std::string question = "The individuals 'A' and 'A' follow one another in this file, so they become "
                                     "one individual when it is read. Do you want to save anyway?";
        const std::string saved = Path("aa.qav");
        m_files.ScriptPath(saved);
        m_dialogs.ScriptAnswer(Answer::Cancel);
        Command(2);
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{question});
        QVERIFY(!std::filesystem::exists(saved));
        // Both are still there, apart.
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(2));
        QCOMPARE(Ws().Database.IndividualTable.IndRowCount[1], std::int16_t(1));
    }

    // A file larger than the database: Open reads what fits and says so, once.
    void openSaysWhenTheFileIsReadInPart() {
        Started();
        std::string text = "ID          GENDER  AGE    HEIGHT  WEIGHT  DOB         DOM         \r\n";
        for (int k = 0; k < 202; ++k)
            text.append("P").append(std::to_string(k)).append(" F 1.00 80.00 10.00 -9 -9\r\n");
        const std::string path = Path("many.qav");
        WriteText(path, text);
        Open(path);
        QCOMPARE(m_dialogs.Warnings(),
                 std::vector<std::string>{"Only 201 individuals with 201 occasions could be read, as the database "
                                          "holds at most 201 individuals and 10001 occasions. The rest of the file "
                                          "was left out."});
        QCOMPARE(Ws().DatabaseName, path);
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(201));
        QVERIFY(Data());
    }

    // Every command that could drop an unmerged edit asks first or saves it.
    void unsavedEditsAreNeverLostWithoutAQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::newRow("Exit") << "exit" << "Exit without saving the modified database?";
        QTest::newRow("close box") << "closebox" << "Exit without saving the modified database?";
        QTest::newRow("Close") << "close" << "Save changes to %1?";
        QTest::newRow("Open") << "open" << "Overwrite existing data?";
        QTest::newRow("Import") << "import" << "Overwrite existing data?";
        QTest::newRow("New") << "new" << "Overwrite existing data?";
        QTest::newRow("Select") << "select" << "Save changes for individual 'A1'?";
    }

    void unsavedEditsAreNeverLostWithoutAQuestion() {
        QFETCH(QString, command);
        QFETCH(QString, question);
        frmMain& w = Started();
        const std::string own = WriteChildren("kids.qav");
        Open(own);
        // The edit is still open in the cell editor: the command must take it too.
        TypeIntoCell(1, 2, QStringLiteral("99"));
        // arg() is called only where there is a marker to fill; on a text without one Qt prints a
        // warning.
        const QString expected = question.contains("%1") ? question.arg(QString::fromStdString(own)) : question;
        // Cancel where there is one; Close's question has none, and No there must close without saving.
        m_dialogs.ScriptAnswer(command == "close" ? Answer::No : Answer::Cancel);
        // Open and Import would find this file if they went on despite the Cancel, and the checks
        // of name and caption would then fail. The other commands leave it unused.
        m_files.ScriptPath(WriteChildren("other.qav"));
        // Must exist before the command, as a spy records just the signals sent after it was made.
        QSignalSpy ended(&w, &frmMain::EndProgram);
        if (command == "exit")
            Command(6);
        else if (command == "closebox")
            QVERIFY(!w.close());
        else if (command == "close")
            Command(3);
        else if (command == "open")
            Command(1);
        else if (command == "import")
            Command(4);
        else if (command == "new")
            Command(0);
        else if (command == "select") {
            frmId* id = Individuals();
            Choose(id, 1);
            id->cmdSelect()->click();
        }
        // Compares the whole list, so a second question or a missing one fails as well.
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{expected.toStdString()});
        QCOMPARE(ended.count(), 0);
        // Close was answered with No and has dropped the database, so there is nothing left to
        // compare.
        if (command != "close") {
            QCOMPARE(Ws().DatabaseName, own);
            QCOMPARE(Ws().DataChanged, std::int16_t(1));
            // The 99 was never confirmed with Return. Finding it in the working rows shows that
            // the command took the open editor's text before it asked, and that Cancel did not
            // throw it away.
            QCOMPARE(Ws().Current.CurrentOccasions[0][records::ColHeight], 99.0f);
            QCOMPARE(Data()->IdCaption(), std::string(" A1"));
        }
    }

    void individualsDialogFromTheMenus() {
        frmMain& w = Started();
        Open(WriteChildren("kids.qav"));
        bool shown = false;
        ModalScript modal;
        // The step runs inside the modal call, where a failed QCOMPARE would leave just the
        // lambda. It therefore gathers its findings in one flag, which is checked after the dialog
        // has closed.
        modal.Then([&](QWidget* dialog) {
            auto* id = qobject_cast<frmId*>(dialog);
            shown = id && id->isModal() && id->windowTitle() == QStringLiteral("Database of Individuals") &&
                    id->cboId()->count() == 3 && id->lblTotalC()->text() == QStringLiteral("3");
            // Without this the dialog would stay open and trigger() would not return.
            if (id)
                id->cmdExit()->click();
        });
        QAction* item = nullptr;
        for (QAction* a : w.menuBar()->actions())
            if (a->text() == QStringLiteral("&Edit"))
                item = a->menu()->actions().at(1);
        // Stays null if no menu has that title, so it is checked before use. The dialog is the
        // second entry of the Edit menu.
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QVERIFY(shown);

        // The raw-data window's ID button shows the same dialog.
        shown = false;
        modal.Then([&](QWidget* dialog) {
            auto* id = qobject_cast<frmId*>(dialog);
            shown = id && id->cboId()->count() == 3;
            if (id)
                id->cmdExit()->click();
        });
        QPushButton* idButton = Data()->Button(QStringLiteral("ID"));
        QVERIFY(idButton);
        idButton->click();
        QVERIFY(shown);
    }

    void theCommandsUnloadTheIndividualsDialog() {
        Started();
        const std::string path = WriteChildren("kids.qav");
        for (int command : {0, 1, 3}) {
            Open(path);
            // A QPointer turns null when its object is deleted, so the check after the command
            // works whether the dialog was destroyed or just hidden.
            QPointer<frmId> id = Individuals();
            QVERIFY(id->isVisible());
            // Needed by Open alone. After New it may still be waiting at the next round, which
            // does no harm because each path queued here is the same.
            m_files.ScriptPath(path);
            Command(command);
            QVERIFY(!id || !id->isVisible());
            // Shown again, the list is the database's as it is now.
            frmId* again = Individuals();
            // New and Close leave 0 individuals, Open leaves 3. The cast is there because the two
            // counts have different integer types.
            QCOMPARE(again->cboId()->count(), int(Ws().Database.IndividualCount));
            again->reject();
        }
    }

    void addIdLimitsAndCase() {
        Started();
        Command(0);
        frmId* id = Individuals();
        QVERIFY(!id->cmdAdd()->isEnabled());
        id->txtId()->setText("a");
        QVERIFY(id->cmdAdd()->isEnabled());
        id->cmdAdd()->click();
        // IDs are compared with regard to case, so "a" and "A" are two individuals.
        Add(id, "A"); // differs only in case
        QCOMPARE(m_dialogs.Warnings(), kNone);
        QCOMPARE(id->cboId()->count(), 2);
        QCOMPARE(id->lblTotalC()->text(), QStringLiteral("2"));
        QVERIFY(Enabled(2));
        // The blanks around the text are dropped before the comparison, so this is "a" again. A
        // refused ID clears the field, which disables the button.
        Add(id, " a ");
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"This ID already exists. Please use another ID."});
        QCOMPARE(id->txtId()->text(), QString());
        QVERIFY(!id->cmdAdd()->isEnabled());

        // Adds K2 to K199, which is 198 IDs; with "a" and "A" that makes 200, the limit.
        for (int i = 2; i < 200; ++i)
            Add(id, QStringLiteral("K%1").arg(i));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(200));
        m_dialogs.Clear();
        Add(id, "K201");
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Total number of individuals is limited to 200."});
        QCOMPARE(id->cboId()->count(), 200);
        QCOMPARE(id->txtId()->text(), QString());
        QVERIFY(!id->cmdAdd()->isEnabled());
        // Each new individual comes with one row of its own, so 200 individuals have 200 rows, and
        // the refused one added none.
        QCOMPARE(Ws().Database.OccasionRowCount, std::int16_t(200));
    }

    void removingTheShownIndividualClosesItsWindows() {
        Started();
        Open(WriteChildren("kids.qav"));
        // Makes B2 the shown individual by setting the state directly: the current index first,
        // then the workspace reset, then the window loaded for index 1.
        Ws().Database.CurrentIndividual = 1;
        norms::ResetWorkspace(Ws());
        frmData::Load(Ws(), m_dialogs, m_main->MdiArea())->ShowIndividual(1);
        frmId* id = Individuals();
        Choose(id, 0);
        QVERIFY(id->cmdRemove()->isEnabled());
        m_dialogs.ScriptAnswer(Answer::Ok);
        id->cmdRemove()->click();
        // Another one: the window stays and still shows B2, now individual 0.
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Are you sure that you want to remove the individual?"});
        QVERIFY(Data());
        QCOMPARE(Data()->IdCaption(), std::string(" B2"));
        // The current index follows its individual: with A1 gone, B2 moves from 1 to 0, and its
        // first row from 2 to 0, because A1 had two rows.
        QCOMPARE(Ws().Database.CurrentIndividual, std::int16_t(0));
        QCOMPARE(Ws().Database.IndividualTable.IndFirstRow[0], std::int16_t(0));
        // A removal uses up the choice in the list, so a second click cannot take the next
        // individual unasked.
        QVERIFY(!id->cmdRemove()->isEnabled());

        // Index 0 is now B2, the one on show, so this time its window has to close.
        Choose(id, 0);
        m_dialogs.ScriptAnswer(Answer::Ok);
        id->cmdRemove()->click();
        QVERIFY(!Data());
        QCOMPARE(Ws().Windows.Open(norms::DataWindow), std::int16_t(0));
        QCOMPARE(id->lblTotalC()->text(), QStringLiteral("1"));
        QCOMPARE(Ws().Database.IndividualTable.IndId[0], std::string("C3"));
        // Five rows less two of A1 and two of B2 leave the one of C3.
        QCOMPARE(Ws().Database.OccasionRowCount, std::int16_t(1));
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        QVERIFY(Enabled(2));

        Choose(id, 0);
        m_dialogs.ScriptAnswer(Answer::Ok);
        id->cmdRemove()->click();
        // With the last individual gone there is nothing to write, so Save As is disabled again.
        QVERIFY(!Enabled(2));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(0));
    }

    // Once the shown individual is removed nobody is shown: every later save keeps the others' rows as
    // they are, also when the raw-data window was closed by its close box before.
    void removingTheShownIndividualKeepsTheOthersRows_data() {
        QTest::addColumn<bool>("closeBoxFirst");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Close") << false << false;
        QTest::newRow("Save As") << false << true;
        QTest::newRow("close box, then Close") << true << false;
        QTest::newRow("close box, then Save As") << true << true;
    }
    void removingTheShownIndividualKeepsTheOthersRows() {
        QFETCH(bool, closeBoxFirst);
        QFETCH(bool, saveAs);
        Started();
        const std::string own = WriteChildren("kids.qav");
        const std::string expected = DumpOfFile(WriteChildren("expected.qav", {kChildren[1], kChildren[2]}));
        Open(own);
        if (closeBoxFirst) {
            QVERIFY(Data()->parentWidget()->close());
            QVERIFY(!Data());
        }
        frmId* id = Individuals();
        Remove(id, 0);
        id->reject();
        QVERIFY(!Data());
        std::string target = own;
        if (saveAs) {
            target = Path("copy.qav");
            std::filesystem::remove(target);
            m_files.ScriptPath(target);
            Command(2);
        } else {
            m_dialogs.Clear();
            m_dialogs.ScriptAnswer(Answer::Yes);
            Command(3);
            QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Save changes to " + own + "?"});
        }
        QCOMPARE(DumpOfFile(target), expected);
    }

    // The raw-data window that the Norms menu opens empty shows nobody: its gender choice is the window's
    // alone, whichever individual CurrentIndividual names.
    void theGenderOfAnEmptyWindowChangesNoStoredEntry_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("after Remove ID") << true;
        QTest::newRow("after the close box") << false;
    }
    void theGenderOfAnEmptyWindowChangesNoStoredEntry() {
        QFETCH(bool, removed);
        Started();
        const std::string own = WriteChildren("kids.qav");
        const std::vector<Child> kept = removed ? std::vector<Child>{kChildren[1], kChildren[2]} : kChildren;
        const std::string expected = DumpOfFile(WriteChildren("expected.qav", kept));
        Open(own);
        // After Remove ID, B2 (F) is entry 0; after the close box, A1 (M) stays entry 0.
        EmptyWindowWithGender(removed, removed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Data()->GenderCaption(), std::string(removed ? " Male" : " Female"));
        QCOMPARE(Ws().Database.IndividualTable.IndGender[0], std::string(removed ? "F" : "M"));
        m_dialogs.ScriptAnswer(Answer::Yes);
        Command(3);
        QCOMPARE(DumpOfFile(own), expected);
    }

    // Nor does it take the date of birth of the individual CurrentIndividual names: the window has none, so
    // the age column cannot become dates and a typed date gives no age.
    void anEmptyWindowHasNoDateOfBirth_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("after Remove ID") << true;
        QTest::newRow("after the close box") << false;
    }
    void anEmptyWindowHasNoDateOfBirth() {
        QFETCH(bool, removed);
        Started();
        const Child born{"Y2", "F", "01/02/2010", {{3.50f, 97.25f, 14.0f}}};
        Open(WriteChildren("kids.qav", {removed ? kChildren[1] : born, born}));
        // Either way Y2, born 01/02/2010, is entry 0.
        EmptyWindowWithGender(removed, true);
        if (QTest::currentTestFailed())
            return;
        m_dialogs.Clear();
        Data()->Button(QStringLiteral("Age / Date "))->click();
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please click on the button 'Date of Birth'."});
        QCOMPARE(Ws().DateColumnMode, std::int16_t(0));
    }

    // The entry kept to restore the shown individual on No moves with it when an earlier one is removed.
    void droppedEditsAfterAnEarlierRemovalRestoreTheShownEntry() {
        Started();
        Open(WriteChildren("kids.qav"));
        frmId* id = Individuals();
        Choose(id, 1);
        id->cmdSelect()->click();
        QCOMPARE(Data()->IdCaption(), std::string(" B2"));
        ModalScript modal;
        modal.Then(ChooseGender(true));
        Data()->Button(QStringLiteral("Gender"))->click();
        QVERIFY(modal.Done());
        m_dialogs.ScriptInput("05/05/2011");
        Data()->Button(QStringLiteral("Date of Birth"))->click();
        const records::IndividualTable& ind = Ws().Database.IndividualTable;
        QCOMPARE(ind.IndGender[1], std::string("M"));
        QCOMPARE(ind.IndBirthDate[1], std::string("05/05/2011"));

        id = Individuals();
        Remove(id, 0); // A1, listed before the shown B2
        QCOMPARE(Data()->IdCaption(), std::string(" B2"));
        QCOMPARE(ind.IndId[0], std::string("B2"));
        Choose(id, 1); // C3
        m_dialogs.Clear();
        m_dialogs.ScriptAnswer(Answer::No);
        id->cmdSelect()->click();
        QCOMPARE(Data()->IdCaption(), std::string(" C3"));
        QCOMPARE(ind.IndGender[0], std::string("F"));
        QCOMPARE(ind.IndBirthDate[0], std::string("-9"));
        QCOMPARE(ind.IndGender[1], std::string("m"));
        // The question quotes the ID, not the label with its leading blank.
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Save changes for individual 'B2'?"});
    }

    void removeAllDisablesSaveAs() {
        Started();
        Open(WriteChildren("kids.qav"));
        frmId* id = Individuals();
        // Cancel first, while there are still three individuals to keep; the same click with OK
        // then empties the list.
        m_dialogs.ScriptAnswer(Answer::Cancel);
        id->cmdClear()->click();
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(3));
        m_dialogs.ScriptAnswer(Answer::Ok);
        id->cmdClear()->click();
        // The outer parentheses keep the comma inside the braces from being read as a separator
        // between macro arguments.
        QCOMPARE(m_dialogs.Questions(), (std::vector<std::string>{"Are you sure you want to remove all individuals?",
                                                                  "Are you sure you want to remove all individuals?"}));
        QVERIFY(!Enabled(2));
        QCOMPARE(id->cboId()->count(), 0);
        QCOMPARE(id->lblTotalC()->text(), QStringLiteral("0"));
        QVERIFY(id->isVisible());
        QCOMPARE(Ws().DatabaseName, std::string());
        // The name is cleared but the changed flag is set, so the emptied database still counts as
        // changed.
        QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        QCOMPARE(Ws().Database.IndividualCount, std::int16_t(0));
        QVERIFY(!Data());
        // An ID added afterwards gets the first row, never one below 0.
        Add(id, "N1");
        QCOMPARE(Ws().Database.IndividualTable.IndFirstRow[0], std::int16_t(0));
        QCOMPARE(Ws().Database.OccasionRowCount, std::int16_t(1));
    }

    void selectWithUnmergedEdits_data() {
        QTest::addColumn<int>("answer");
        // Passed as int, which Qt already knows as a data column type; the enum would have to be
        // declared to its type system first.
        QTest::newRow("Yes") << int(Answer::Yes);
        QTest::newRow("No") << int(Answer::No);
        QTest::newRow("Cancel") << int(Answer::Cancel);
    }

    void selectWithUnmergedEdits() {
        QFETCH(int, answer);
        const Answer a = static_cast<Answer>(answer);
        Started();
        Open(WriteChildren("kids.qav"));
        EditHeight("85");
        // The gender and date of birth of the shown individual are edited too.
        records::IndividualTable& ind = Ws().Database.IndividualTable;
        ind.IndGender[0] = "F";
        ind.IndBirthDate[0] = "05/05/2011";
        frmId* id = Individuals();
        Choose(id, 2);
        m_dialogs.ScriptAnswer(a);
        id->cmdSelect()->click();
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Save changes for individual 'A1'?"});
        QCOMPARE(m_dialogs.Log()[0].buttons, platform::Buttons::YesNoCancel);
        QVERIFY(!id->isVisible());
        const records::OccasionTable& occ = Ws().Database.OccasionTable;
        if (a == Answer::Cancel) {
            QCOMPARE(Data()->IdCaption(), std::string(" A1"));
            QCOMPARE(Ws().DataChanged, std::int16_t(1));
            QCOMPARE(Ws().Current.CurrentOccasions[0][records::ColHeight], 85.0f);
            return;
        }
        QCOMPARE(Data()->IdCaption(), std::string(" C3"));
        QCOMPARE(Ws().Database.CurrentIndividual, std::int16_t(2));
        QCOMPARE(Ws().DataChanged, std::int16_t(0));
        if (a == Answer::Yes) {
            QCOMPARE(occ.OccHeight[0], 85.0f);
            QCOMPARE(ind.IndGender[0], std::string("F"));
            QCOMPARE(Ws().DatabaseChanged, std::int16_t(1));
        } else {
            QCOMPARE(occ.OccHeight[0], 80.0f);
            QCOMPARE(ind.IndGender[0], std::string("M"));
            QCOMPARE(ind.IndBirthDate[0], std::string("01/02/2010"));
            QCOMPARE(Ws().DatabaseChanged, std::int16_t(0));
        }
    }

    // A child without an ID shows an empty ID label; its edits are asked about all the same, on every road
    // by which it goes.
    void editsOfAChildWithoutAnIdAreAskedAbout_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Select ID") << false;
        QTest::newRow("close box") << true;
    }
    void editsOfAChildWithoutAnIdAreAskedAbout() {
        QFETCH(bool, closeBox);
        Started();
        const std::string path = Path("noid.txt");
        WriteText(path, "-9,M,1,80,10\r\n,F,2,85,11\r\nB,M,3,90,12\r\n");
        m_files.ScriptPath(path);
        ModalScript modal;
        modal.Then(ChooseType(records::LayoutHtWt));
        Command(4);
        QVERIFY(modal.Done());
        QCOMPARE(Data()->IdCaption(), std::string());
        EditHeight("95");
        m_dialogs.ScriptAnswer(Answer::Yes);
        if (closeBox) {
            Data()->parentWidget()->close();
        } else {
            frmId* id = Individuals();
            Choose(id, Ws().Database.IndividualCount - 1);
            id->cmdSelect()->click();
            QCOMPARE(Data()->IdCaption(), std::string(" B"));
        }
        QCOMPARE(m_dialogs.Questions(), std::vector<std::string>{"Save changes for individual '-9'?"});
        QCOMPARE(Ws().Database.OccasionTable.OccHeight[0], 95.0f);
    }

    void selectWithoutAChoice() {
        Started();
        Open(WriteChildren("kids.qav"));
        frmId* id = Individuals();
        id->cmdSelect()->click();
        QCOMPARE(m_dialogs.Warnings(), std::vector<std::string>{"Please select ID from the List and then click 'Select'"});
        // The dialog stays open after the warning, so the user can choose an ID and press Select
        // again.
        QVERIFY(id->isVisible());
    }

    void tileGivesFullWidthStrips_data() {
        QTest::addColumn<int>("windows");
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }

    void tileGivesFullWidthStrips() {
        QFETCH(int, windows);
        frmMain& w = Started();
        QList<QMdiSubWindow*> children;
        for (int i = 0; i < windows; ++i) {
            QMdiSubWindow* child = w.MdiArea()->addSubWindow(new QLabel(QStringLiteral("w%1").arg(i)));
            // Placed so that the windows overlap and none has the full width, which means that the
            // command has to move and resize them.
            child->setGeometry(30 * i, 20 * i, 200, 150);
            child->show();
            children << child;
        }
        w.mnuWindowItem_Click(0);
        const QRect room = w.MdiArea()->viewport()->rect();
        int top = 0;
        // The strips are expected from top to bottom in the order the windows were added, each
        // starting where the one before ends.
        for (QMdiSubWindow* child : children) {
            QCOMPARE(child->x(), 0);
            QCOMPARE(child->width(), room.width());
            QCOMPARE(child->y(), top);
            // The height rarely divides evenly, so a few pixels of difference are allowed: 3 for
            // two windows, 4 for three.
            QVERIFY(std::abs(child->height() - room.height() / windows) <= 1 + windows);
            top += child->height();
        }
        // The strips together must fill the area exactly, so the pixels left over by the division
        // have to go to some window.
        QCOMPARE(top, room.height());
    }
};

// Supplies main() with a QApplication. As the Q_OBJECT class stands in a .cpp file, the moc output
// has to be included after it.
QTEST_MAIN(FileMenuTest)
#include "file_menu_qtest.moc"
