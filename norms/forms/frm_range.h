/*
 * Declares a modal-style dialog that edits the graph age range held in the workspace, with
 * accessors that expose its fields and buttons.
 */
#pragma once
// "Age range for graphs": the age span of every chart.
#include <QDialog>

#include "platform/dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace norms {
struct Workspace;
}

class frmRange : public QDialog {
    Q_OBJECT

public:
    frmRange(norms::Workspace& ws, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // The constructor already calls this; another call recentres the dialog and overwrites typed
    // text with the stored range.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtStart() const { return m_txtStart; }
    QLineEdit* txtEnd() const { return m_txtEnd; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

private:
    // Held by reference, so the workspace must outlive the dialog.
    norms::Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    QLabel* m_lblFrom;
    QLineEdit* m_txtStart;
    QLabel* m_lblTo;
    QLineEdit* m_txtEnd;
    QLabel* m_lblYears;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdOK;
};
