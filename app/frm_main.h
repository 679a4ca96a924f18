#pragma once
// The MDI main window: owner of the program-wide workspace, its menus and the start-up and shut-down steps.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "app/help_window.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/library.h"

class QMdiArea;
class QMenu;
namespace norms::forms {
class NormWindows;
}

// Puts an image of the form's whole window, frame and caption included, on the clipboard.
void CopyWindowToClipboard(QWidget* form);

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // programFolder holds the libraries and the help file; it becomes the current directory at load.
    explicit frmMain(platform::Dialogs& dialogs, std::string programFolder = platform::ProgramFolder(),
                     QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up steps of the main window. False when the program cannot go on (the user has been told).
    bool MDIForm_Load();

    norms::Workspace& Workspace() { return m_ws; }
    platform::DoubleRoutine& Xk() { return m_xk; }
    QMdiArea* MdiArea() const { return m_mdi; }
    const std::string& HelpFile() const { return m_helpFile; }
    HelpWindow* Help() const { return m_help; }

    // Items of one menu share one handler, which receives the item's index.
    void mnuFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuWindowItem_Click(int index);
    // The Norms menu (frm_main_norms.cpp).
    void mnuNormLItem_Click(int index);
    norms::forms::NormWindows& NormWindows() { return *m_normWindows; }
    void HContents_Click();
    void HAbout_Click();

    void QuitHelp();
    // The child window the user works in, or the main window itself when there is none.
    QWidget* ActiveForm();

signals:
    // The program is to end now; main() leaves the event loop.
    void EndProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void UpdateWindowList();

    platform::Dialogs& m_dialogs;
    std::string m_folder;
    std::string m_helpFile;
    norms::Workspace m_ws;
    platform::DoubleRoutine m_xk;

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
