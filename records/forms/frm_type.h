#pragma once
// The file-type dialog: which of the text layouts a file to import or export has.
#include <QDialog>
#include <array>

#include "platform/dialogs.h"
#include "records/file_state.h"
#include "records/labels.h"

class QRadioButton;
class QPushButton;

inline constexpr const char* MsgChooseFileType = "Please choose a file type.";

class frmType : public QDialog {
    Q_OBJECT
public:
    frmType(records::FileState& fs, const records::LabelSet& standardLabels, platform::Dialogs& dialogs,
            int fontSize, QWidget* parent = nullptr);

    // Shows the dialog modally. False when it was cancelled (TypeCancelled = 1).
    bool ShowModal();

    void optType_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    QRadioButton* optType(int index) const { return m_optType[static_cast<size_t>(index)]; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

protected:
    void reject() override; // Escape and the close box are Cancel

private:
    records::FileState& m_fs;
    const records::LabelSet& m_standardLabels;
    platform::Dialogs& m_dialogs;
    int m_fontSize;
    std::array<QRadioButton*, 5> m_optType{};
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    // The layout the user has chosen in this showing (the current one counts when it is 0 to 4).
    bool m_chosen = false;
};
