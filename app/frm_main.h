#pragma once
// The MDI main window: owner of the program-wide workspace, its menus and the start-up and shut-down steps.
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "app/help_window.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/library.h"
#include "records/forms/frm_id.h"

class QMdiArea;
class QMenu;
namespace norms::forms {
class NormWindows;
}

// The main window's caption while the growth reference is the build's demonstration one.
inline constexpr const char* kDemonstrationCaption = "QAVRO \u2014 demonstration reference, not for clinical use";

// The program's own icon, the one of its desktop entry.
QIcon ProgramIcon();

// Puts an image of the form's whole window, frame and caption included, on the clipboard.
void CopyWindowToClipboard(QWidget* form);

// Arranges the windows as full-width strips stacked from top to bottom, in the order given.
void TileHorizontally(QMdiArea* area);
// Steps the windows down and right from the top-left corner, each keeping its size.
void CascadeKeepingSizes(QMdiArea* area);

class frmMain : public QMainWindow, private IndividualsHost {
    Q_OBJECT
public:
    // programFolder holds the libraries and the help file; it becomes the current directory at load. The
    // first form shows the file dialogs on the screen, the second takes them from the caller (tests).
    explicit frmMain(platform::Dialogs& dialogs, std::string programFolder = platform::ProgramFolder(),
                     QWidget* parent = nullptr);
    frmMain(platform::Dialogs& dialogs, platform::FileDialogs& fileDialogs,
            std::string programFolder = platform::ProgramFolder(), QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up steps of the main window. False when the program cannot go on (the user has been told).
    bool MDIForm_Load();

    norms::Workspace& Workspace() { return m_ws; }
    platform::DoubleRoutine& Xk() { return m_xk; }
    platform::DoubleRoutine& Kx() { return m_kx; }
    QMdiArea* MdiArea() const { return m_mdi; }
    const std::string& HelpFile() const { return m_helpFile; }
    HelpWindow* Help() const { return m_help; }
    // A reference file in the program folder was, at load, the build's demonstration one.
    bool DemonstrationReference() const { return m_demonstrationReference; }

    // Items of one menu share one handler, which receives the item's index.
    void mnuFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuWindowItem_Click(int index);
    void mnuOptionItem_Click(int index);
    // The Norms menu (frm_main_norms.cpp).
    void mnuNormLItem_Click(int index);
    norms::forms::NormWindows& NormWindows() { return *m_normWindows; }
    void HContents_Click();
    void HAbout_Click();

    void QuitHelp();
    // The child window the user works in, or the main window itself when there is none.
    QWidget* ActiveForm();

    // The file name the file dialog proposes (the one it returned last), cut before its first ".".
    void DefName();
    const std::string& DialogFileName() const { return m_dialogFileName; }
    const std::string& ChosenPath() const { return m_chosenPath; }
    // File menu item 0 to 6.
    QAction* FileItem(int index) const { return m_mnuFileItem[static_cast<size_t>(index)]; }

    // The individuals dialog, built afresh from the tables; ShowIndividualsDialog shows it modally (Edit
    // menu, the raw-data window's ID button).
    frmId* LoadIndividualsDialog();
    Q_INVOKABLE void ShowIndividualsDialog();
    frmId* IndividualsDialog() const { return m_frmId; }

signals:
    // The program is to end now; main() leaves the event loop.
    void EndProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMain(platform::Dialogs& dialogs, platform::FileDialogs* fileDialogs,
            std::unique_ptr<platform::FileDialogs> own, std::string programFolder, QWidget* parent);
    void CreateMenus();
    void UpdateWindowList();

    // The File commands (frm_main_file.cpp).
    void FileNew();
    void FileOpen();
    void FileSaveAs();
    void FileClose();
    void FileImport();
    void FileExit();
    bool Unsaved() const;
    // "Overwrite existing data?" where New, Open or Import would replace something; false on Cancel.
    bool MayReplace(bool untouchedNewCounts);
    // The question of Exit and of the close box; false on Cancel.
    bool MayEnd();
    // Shows the file dialog, then sets the current directory back to the program folder.
    std::string ShowFileDialog(const platform::FileDialogRequest& request);
    std::string SaveAsDialog();
    // "File ... exists overwrite?" when the file exists; false on No.
    bool MayOverwrite(const std::string& path);
    void SetNoDatabase();
    void UnloadIndividualsDialog();
    // The individuals dialog unloaded, the tables cleared, the workspace reset.
    void ClearForNewData();

    // The raw-data window.
    void OpenDataWindow();
    void CommitOpenEdit();

    // IndividualsHost
    void SetSaveAsEnabled(bool enabled) override;
    std::string ShownIdCaption() override;
    void ShowIndividual(int k) override;

    std::unique_ptr<platform::FileDialogs> m_ownFileDialogs;
    platform::FileDialogs& m_fileDialogs;
    std::string m_chosenPath;
    std::string m_dialogFileName;
    // The folder of the last file opened or saved; "" until then.
    std::string m_lastFolder;
    QPointer<frmId> m_frmId;

    platform::Dialogs& m_dialogs;
    std::string m_folder;
    std::string m_helpFile;
    bool m_demonstrationReference = false;
    norms::Workspace m_ws;
    platform::DoubleRoutine m_xk;
    platform::DoubleRoutine m_kx;

    QMdiArea* m_mdi;
    QPointer<HelpWindow> m_help;
    std::unique_ptr<norms::forms::NormWindows> m_normWindows;

    // The index of each action is the menu item's index; separators hold their place.
    std::array<QAction*, 7> m_mnuFileItem{};
    std::array<QAction*, 2> m_mnuEditItem{};
    std::array<QAction*, 8> m_mnuNormLItem{};
    std::array<QAction*, 2> m_mnuOptionItem{};
    std::array<QAction*, 2> m_mnuWindowItem{};
    QAction* m_HContents = nullptr;
    QAction* m_HLine = nullptr;
    QAction* m_HAbout = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_windowListSeparator = nullptr;
};
