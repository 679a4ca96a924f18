// The File commands of the main window and what the individuals dialog asks of it.
#include <QDir>
#include <QMdiArea>
#include <filesystem>
#include <system_error>

#include "app/frm_main.h"
#include "norms/reset_workspace.h"
#include "norms/raw_data.h"
#include "records/forms/frm_data.h"
#include "platform/qt/wait_cursor.h"
#include "records/file_names.h"
#include "records/forms/frm_type.h"
#include "records/merge_file.h"
#include "records/system_file.h"
#include "records/text_files.h"

namespace {

// Stands in DatabaseName while a new database has no file of its own. FileClose recognizes it and
// asks for a path instead of writing to this name.
constexpr const char* kNewDatabase = "qvnewqv";
// Captions and patterns alternate between the bars. The second pair is the one Request preselects,
// so reordering the pairs changes the default: system files for Open and Save As, text files for
// Import.
constexpr const char* kOpenFilter = "All Files (*.*)|*.*|System Files (*.qav)|*.qav";
constexpr const char* kSaveAsFilter = "All Files (*.*)|*.*|System Files (*.qav)|*.qav|Text Files (*.txt)|*.txt";
constexpr const char* kImportFilter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt";
// These repeat the positions of ItemSaveAs and ItemClose, which are local to frm_main.cpp. A
// change in the order of the File menu has to be made in both places.
constexpr int kSaveAs = 2;
constexpr int kClose = 3;

// With the error_code overload, a path that cannot be examined gives false instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Every file dialog of the File menu selects its second filter.
platform::FileDialogRequest Request(const char* filter, const char* title, platform::FileDialogMode mode,
                                    const std::string& fileName = std::string()) {
    platform::FileDialogRequest r;
    r.Filter = filter;
    r.FilterIndex = 2;
    r.Title = title;
    r.FileName = fileName;
    r.Mode = mode;
    return r;
}

// The range test relies on the text layouts standing together in the enumeration, with LayoutHtWt
// first and LayoutLabelled last.
bool TextLayout(records::FileLayout layout) {
    return layout >= records::LayoutHtWt && layout <= records::LayoutLabelled;
}

} // namespace

// Only the flags are read, so callers run CommitOpenEdit first; an edit still open in the raw-data
// window might otherwise be missed.
bool frmMain::Unsaved() const { return m_ws.DataChanged != 0 || m_ws.DatabaseChanged != 0; }

bool frmMain::MayReplace(bool untouchedNewCounts) {
    CommitOpenEdit();
    const std::string& name = m_ws.DatabaseName;
    // A database on the screen is worth the question; a new one that nobody has touched is not (Open,
    // Import). Unsaved data always is, shown or not.
    const bool shown = !name.empty() && m_ws.Windows.Open(norms::DataWindow) == 1 &&
                       (untouchedNewCounts || name != kNewDatabase);
    // With an untouched new database on the screen, New passes true and asks, while Open and
    // Import pass false and go on without a question.
    if (!shown && !Unsaved())
        return true;
    return m_dialogs.Ask("Overwrite existing data?", platform::Buttons::OkCancel) != platform::Answer::Cancel;
}

bool frmMain::MayEnd() {
    CommitOpenEdit();
    if (!Unsaved())
        return true;
    return m_dialogs.Ask("Exit without saving the modified database?", platform::Buttons::OkCancel) !=
           platform::Answer::Cancel;
}

std::string frmMain::ShowFileDialog(const platform::FileDialogRequest& request) {
    // The dialogs open where the user's files are: the folder of the last file opened or saved, at first the
    // home folder; the program folder may not be writable and holds no data.
    platform::FileDialogRequest shown = request;
    shown.Folder = m_lastFolder.empty() ? QDir::homePath().toStdString() : m_lastFolder;
    std::string path = m_fileDialogs.Show(shown);
    QDir::setCurrent(QString::fromStdString(m_folder));
    if (!path.empty()) {
        m_dialogFileName = path;
        m_lastFolder = std::filesystem::path(path).parent_path().string();
    }
    return path;
}

void frmMain::DefName() { m_dialogFileName = records::CutAtFirstDot(m_dialogFileName); }

std::string frmMain::SaveAsDialog() {
    // The extension is dropped from the proposal, so study.qav is offered as study and the user
    // can save in another format.
    DefName();
    return ShowFileDialog(Request(kSaveAsFilter, "Save As", platform::FileDialogMode::Save, m_dialogFileName));
}

bool frmMain::MayOverwrite(const std::string& path) {
    if (!FileExists(path))
        return true;
    // Only Yes permits overwriting, whereas the OK/Cancel questions above go on with any answer
    // but Cancel.
    return m_dialogs.Ask("File " + path + " exists overwrite?", platform::Buttons::YesNo) ==
           platform::Answer::Yes;
}

// Resets the name, flags, counts and menu items but does not clear the tables; FileOpen, FileClose
// and FileImport call ClearForNewData before it.
void frmMain::SetNoDatabase() {
    m_ws.DatabaseName.clear();
    m_ws.DataChanged = 0;
    m_ws.DatabaseChanged = 0;
    m_ws.Database.IndividualCount = 0;
    m_ws.Database.OccasionRowCount = 0;
    m_ws.Database.CurrentIndividual = 0;
    m_mnuFileItem[kSaveAs]->setEnabled(false);
    m_mnuFileItem[kClose]->setEnabled(false);
}

void frmMain::ClearForNewData() {
    // The dialog goes first because it works on the workspace that is emptied next.
    UnloadIndividualsDialog();
    records::ClearDatabase(m_ws.Database);
    norms::ResetWorkspace(m_ws);
}

void frmMain::UnloadIndividualsDialog() {
    if (m_frmId) {
        // reject() ends a modal exec() that may still be running. Deletion is left to the event
        // loop, so the dialog is not destroyed while its own calls are on the stack.
        m_frmId->reject();
        m_frmId->deleteLater();
        m_frmId = nullptr;
    }
}

void frmMain::FileNew() {
    if (!MayReplace(true))
        return;
    m_chosenPath.clear();
    m_ws.DatabaseName = kNewDatabase;
    m_ws.Files.LayoutCode = records::LayoutHtWt;
    m_ws.Database.IndividualCount = 0;
    m_ws.Database.OccasionRowCount = 0;
    m_ws.Database.CurrentIndividual = 0;
    m_ws.DataChanged = 0;
    m_ws.DatabaseChanged = 0;
    ClearForNewData();
    m_mnuFileItem[kClose]->setEnabled(false);
    OpenDataWindow();
}

void frmMain::FileOpen() {
    if (!MayReplace(false))
        return;
    m_chosenPath = ShowFileDialog(Request(kOpenFilter, "Open", platform::FileDialogMode::Open));
    if (m_chosenPath.empty())
        return;
    platform::WaitCursor wait;
    // Clearing waits until a path has been chosen, so a cancelled dialog keeps the current
    // database. From here on a failed read cannot bring the old data back.
    ClearForNewData();
    m_ws.Files.Delimiter = records::DelimSpace;
    const records::ReadOutcome read =
        records::ReadSystemFile(m_chosenPath, m_ws.Database, m_ws.Files, m_ws.StandardLabels, m_dialogs);
    // A failure can show in the shared flag or in the returned outcome, so both are tested. The
    // flag is reset for the next read.
    if (m_ws.Files.ReadFailed == 1 || !read.Succeeded) {
        // The reader has told the user. The tables are empty, so no name may stay that a Close would write
        // the empty database to.
        m_ws.Files.ReadFailed = 0;
        SetNoDatabase();
        m_chosenPath.clear();
        return;
    }
    m_ws.DatabaseName = m_chosenPath;
    m_ws.DatabaseChanged = 0;
    m_ws.DataChanged = 0;
    m_mnuFileItem[kSaveAs]->setEnabled(true);
    m_mnuFileItem[kClose]->setEnabled(true);
    OpenDataWindow();
    m_ws.Database.CurrentIndividual = 0;
    // A file without individuals makes index 0 out of range; ShowIndividual then returns with the
    // window open and nobody shown.
    ShowIndividual(0);
    m_chosenPath.clear();
}

void frmMain::FileSaveAs() {
    CommitOpenEdit();
    m_chosenPath = SaveAsDialog();
    if (m_chosenPath.empty())
        return;
    const std::string path = m_chosenPath;
    m_chosenPath.clear();
    if (!MayOverwrite(path))
        return;
    platform::WaitCursor wait;
    if (Unsaved()) {
        // A merge that failed has told the user; writing without the shown individual's edits would lose
        // them from the copy without a word. Save As writes a copy: the flags stay as they were.
        const std::int16_t databaseChanged = m_ws.DatabaseChanged;
        const bool merged = norms::MergeShownIndividual(m_ws, m_dialogs);
        m_ws.DatabaseChanged = databaseChanged;
        if (!merged)
            return;
        records::RemoveScratchFile();
    }
    if (records::IsSystemFileName(path)) {
        records::WriteSystemFile(path, m_ws.Database, m_ws.StandardLabels, m_dialogs);
        return;
    }
    wait.Restore();
    frmType type(m_ws.Files, m_ws.StandardLabels, m_dialogs, m_ws.WindowFontSize, this);
    if (!type.ShowModal())
        return;
    if (!TextLayout(m_ws.Files.LayoutCode)) {
        m_dialogs.Warn(MsgChooseFileType);
        return;
    }
    platform::WaitCursor writing;
    records::ExportTextFile(path, m_ws.Database, m_ws.Files, m_dialogs);
}

void frmMain::FileClose() {
    CommitOpenEdit();
    if (Unsaved()) {
        const platform::Answer a =
            m_dialogs.Ask("Save changes to " + m_ws.DatabaseName + "?", platform::Buttons::YesNo);
        // Answering No skips the whole block and drops the changes. After Yes, a cancelled dialog,
        // a refused overwrite, a failed merge or a failed write returns with the database still
        // open.
        if (a == platform::Answer::Yes) {
            std::string target = m_ws.DatabaseName;
            // A database without a file of its own gets one from the user; cancelling cancels the Close.
            if (target.empty() || target == kNewDatabase) {
                target = SaveAsDialog();
                if (target.empty() || !MayOverwrite(target))
                    return;
            }
            platform::WaitCursor wait;
            // The shown individual's edits are not in the tables until this merge, so it has to
            // come before the write.
            if (!norms::MergeShownIndividual(m_ws, m_dialogs))
                return;
            // A failed write has told the user; the database stays open so that nothing is lost.
            if (!records::WriteSystemFile(target, m_ws.Database, m_ws.StandardLabels, m_dialogs))
                return;
            m_ws.DataChanged = 0;
            m_ws.DatabaseChanged = 0;
        }
    }
    platform::WaitCursor wait;
    ClearForNewData();
    SetNoDatabase();
    m_chosenPath.clear();
}

void frmMain::FileImport() {
    if (!MayReplace(false))
        return;
    m_chosenPath = ShowFileDialog(Request(kImportFilter, "Import", platform::FileDialogMode::Open));
    if (m_chosenPath.empty())
        return;
    const std::string path = m_chosenPath;
    m_chosenPath.clear();
    frmType type(m_ws.Files, m_ws.StandardLabels, m_dialogs, m_ws.WindowFontSize, this);
    if (!type.ShowModal())
        return;
    records::FileState& fs = m_ws.Files;
    if (!TextLayout(fs.LayoutCode)) {
        m_dialogs.Warn(MsgChooseFileType);
        return;
    }
    // The separator is found before anything is cleared: a file that cannot be read leaves the
    // database as it was.
    records::DetectDelimiter(path, fs, m_dialogs);
    if (fs.ReadFailed == 1) {
        fs.ReadFailed = 0;
        return;
    }
    // A labelled file in which only one column was found is split at spaces instead. This has to
    // precede the next test, which would otherwise refuse such a file when no delimiter was found.
    if (fs.LayoutCode == records::LayoutLabelled && fs.ColumnCount == 1)
        fs.Delimiter = records::DelimSpace;
    if (fs.Delimiter == records::DelimNone) {
        m_dialogs.Warn("The file " + path +
                       " has no blank, tab or comma between its fields, so it cannot be imported.");
        return;
    }
    platform::WaitCursor wait;
    // The checks that leave the old database intact end here. If the import itself fails, the
    // window is left with no database.
    ClearForNewData();
    m_mnuFileItem[kClose]->setEnabled(false);
    const records::ReadOutcome read = records::ImportTextFile(path, m_ws.Database, fs, m_dialogs);
    if (fs.ReadFailed == 1 || !read.Succeeded) {
        fs.ReadFailed = 0;
        SetNoDatabase();
        return;
    }
    // A name delivered by the import takes precedence; without one, the path of the text file
    // serves as the name.
    m_ws.DatabaseName = read.DatabaseName.empty() ? path : read.DatabaseName;
    m_mnuFileItem[kSaveAs]->setEnabled(true);
    OpenDataWindow();
    m_ws.DataChanged = 0;
    m_ws.DatabaseChanged = 0;
    m_ws.Database.CurrentIndividual = 0;
    ShowIndividual(0);
}

void frmMain::FileExit() {
    if (!MayEnd())
        return;
    platform::WaitCursor wait;
    // The scratch file holds the children's data: it does not outlive the program.
    records::RemoveScratchFile();
    // Exit ends at once, without the closing step of the window.
    emit EndProgram();
}

frmId* frmMain::LoadIndividualsDialog() {
    // Dropping an earlier dialog first keeps at most one alive. The open edit is committed before
    // the new one is built, so the dialog starts from current data.
    UnloadIndividualsDialog();
    CommitOpenEdit();
    m_frmId = new frmId(m_ws, m_dialogs, *this, this);
    m_frmId->setAttribute(Qt::WA_DeleteOnClose);
    return m_frmId;
}

void frmMain::ShowIndividualsDialog() {
    // The dialog has WA_DeleteOnClose and may be gone when exec() returns. The guarded pointer is
    // then null, and deleteLater is not called on a dead object.
    QPointer<frmId> dialog = LoadIndividualsDialog();
    dialog->exec();
    if (dialog)
        dialog->deleteLater();
}

void frmMain::SetSaveAsEnabled(bool enabled) { m_mnuFileItem[kSaveAs]->setEnabled(enabled); }

// The raw-data window.

void frmMain::OpenDataWindow() { frmData::Load(m_ws, m_dialogs, m_mdi); }

void frmMain::CommitOpenEdit() { norms::CommitRawDataEdit(m_ws); }

std::string frmMain::ShownIdCaption() {
    const frmData* data = frmData::Find(m_mdi);
    return data ? data->IdCaption() : std::string();
}

void frmMain::ShowIndividual(int k) {
    const records::IndividualTable& ind = m_ws.Database.IndividualTable;
    // Nobody counts as shown while the window loads, and this stays so when k is out of range. The
    // window is loaded even then.
    m_ws.Shown.Individual = -1;
    frmData* data = frmData::Load(m_ws, m_dialogs, m_mdi);
    if (k < 0 || k >= m_ws.Database.IndividualCount)
        return;
    // What the entry holds now is what dropping the window's edits goes back to.
    m_ws.Shown = {k, ind.IndGender[static_cast<size_t>(k)], ind.IndBirthDate[static_cast<size_t>(k)]};
    data->ShowIndividual(static_cast<std::int16_t>(k));
}
