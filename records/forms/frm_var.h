#pragma once
// The variable-label dialog: the user names the variable of each data column of a text file.
#include <QDialog>
#include <array>

#include "platform/dialogs.h"
#include "records/file_state.h"
#include "records/labels.h"

class QComboBox;
class QLabel;
class QPushButton;
namespace platform {
class GridControl;
}

inline constexpr const char* MsgNameUsed = "This name is already used. Please select another!";
inline constexpr const char* MsgNameEachColumn = "Please insert a name for each column of your data.";
inline constexpr const char* MsgIdRequired = "'ID' is required. Please try again.";

class frmVar : public QDialog {
    Q_OBJECT
public:
    frmVar(records::FileState& fs, const records::LabelSet& standardLabels, platform::Dialogs& dialogs,
           QWidget* parent = nullptr);

    // Shows the dialog modally. True when the user named the columns (LayoutCode = 4); false when it was
    // cancelled (TypeCancelled = 1), and the file state's column map is then as it was.
    bool ShowModal();

    void Initgd();
    void Varlist();
    // Names the current grid row's column with the variable chosen in the list.
    void GetVar();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    platform::GridControl* GrdVar() const { return m_grdVar; }
    QComboBox* cboVar() const { return m_cboVar; }
    QPushButton* cmdName() const { return m_cmdName; }
    QPushButton* cmdDelete() const { return m_cmdDelete; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QLabel* lblInstruction() const { return m_lblInstruction; }

protected:
    void reject() override; // Escape and the close box are Cancel

private:
    records::FileState& m_fs;
    const records::LabelSet& m_standardLabels;
    platform::Dialogs& m_dialogs;
    // The column map being edited; it reaches the file state only with OK.
    records::LabelSet m_labels;
    std::array<std::int16_t, 7> m_variables{};

    platform::GridControl* m_grdVar;
    QComboBox* m_cboVar;
    QLabel* m_lblData;
    QLabel* m_lblList;
    QLabel* m_lblInstruction;
    QPushButton* m_cmdName;
    QPushButton* m_cmdDelete;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
};
