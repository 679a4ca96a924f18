#pragma once
// The individuals dialog: lists the individuals of the database, adds and removes them, and chooses the
// one the raw-data window shows.
#include <QDialog>
#include <string>

#include "platform/dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace norms {
struct Workspace;
}

inline constexpr const char* MsgSelectId = "Please select ID from the List and then click 'Select'";
inline constexpr const char* MsgRemoveIndividual = "Are you sure that you want to remove the individual?";
inline constexpr const char* MsgRemoveAll = "Are you sure you want to remove all individuals?";

// What the dialog asks of the main window and the raw-data window.
class IndividualsHost {
public:
    virtual ~IndividualsHost() = default;
    virtual void SetSaveAsEnabled(bool enabled) = 0;
    // The raw-data window's ID caption (it begins with a blank); "" when the window is not open.
    virtual std::string ShownIdCaption() = 0;
    // Loads the raw-data window again and shows individual k; the workspace has been reset.
    virtual void ShowIndividual(int k) = 0;
};

class frmId : public QDialog {
    Q_OBJECT
public:
    frmId(norms::Workspace& ws, platform::Dialogs& dialogs, IndividualsHost& host, QWidget* parent = nullptr);

    void txtId_Change();
    void cboId_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdSelect_Click();
    void cmdClear_Click();
    void cmdExit_Click();

    QLineEdit* txtId() const { return m_txtId; }
    QComboBox* cboId() const { return m_cboId; }
    QPushButton* cmdAdd() const { return m_cmdAdd; }
    QPushButton* cmdRemove() const { return m_cmdRemove; }
    QPushButton* cmdSelect() const { return m_cmdSelect; }
    QPushButton* cmdClear() const { return m_cmdClear; }
    QPushButton* cmdExit() const { return m_cmdExit; }
    QLabel* lblTotalC() const { return m_lblTotalC; }

private:
    void ShowTotal();
    void EndAdd();

    norms::Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    IndividualsHost& m_host;

    QLabel* m_lblId;
    QLineEdit* m_txtId;
    QPushButton* m_cmdAdd;
    QLabel* m_lblList;
    QComboBox* m_cboId;
    QPushButton* m_cmdRemove;
    QPushButton* m_cmdSelect;
    QPushButton* m_cmdClear;
    QPushButton* m_cmdExit;
    QLabel* m_lblTotal;
    QLabel* m_lblTotalC;
};
