/*
 * Declares a dialog whose two modes share one window: a panel with count, scroll bar and spacing,
 * and a grid with a floating cell editor. The constructor loads the settings itself, so the caller
 * just shows the dialog and looks at its result.
 */
#pragma once
// "Select percentiles": the centile lines of the charts, as a number of lines at equal SD spacing or as a
// list of up to 30 percentiles. It works on the centile settings directly; OK makes the active set.
#include <QDialog>
#include <cstdint>

#include "platform/dialogs.h"
#include "platform/library.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class GridControl;
class TextBoxControl;
} // namespace platform

namespace norms {
struct Workspace;
}

class frmSelCent : public QDialog {
    Q_OBJECT

public:
    // The workspace and both routines are kept by reference and used until the dialog closes, so
    // they must outlive it.
    frmSelCent(norms::Workspace& ws, platform::Dialogs& dialogs, platform::DoubleRoutine& kx,
               platform::DoubleRoutine& xk, QWidget* parent = nullptr);

    void Form_Load();
    void InitgrdE();
    void getkx();
    void getxk();
    void InitVscroll();

    void cmdOK_Click();
    void cmdCancel_Click();
    void optEqual_Click();
    void optUnequal_Click();
    void txtEqual_Change();
    void VScrollEqual_Change();
    void txtSpace_LostFocus();
    void GrdUequal_Click();
    void GrdUequal_MouseDown(std::int16_t button, std::int16_t shift, int x, int y);
    void GrdUequal_KeyDown(std::int16_t& keyCode, std::int16_t shift);
    void GrdUequal_KeyPress(int& charCode);
    void Text1_KeyDown(std::int16_t& keyCode, std::int16_t shift);
    void Text1_LostFocus();

    QRadioButton* optUnequal() const { return m_optUnequal; }
    QRadioButton* optEqual() const { return m_optEqual; }
    QFrame* picEqual() const { return m_picEqual; }
    QLineEdit* txtEqual() const { return m_txtEqual; }
    QScrollBar* VScrollEqual() const { return m_VScrollEqual; }
    QLineEdit* txtSpace() const { return m_txtSpace; }
    platform::GridControl* GrdUequal() const { return m_GrdUequal; }
    platform::TextBoxControl* Text1() const { return m_Text1; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the stored count and spacing; used both on loading and when the mode is chosen.
    void ShowEqualPanel();
    void SetCountText(const QString& text);

    norms::Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    platform::DoubleRoutine& m_kx;
    platform::DoubleRoutine& m_xk;

    QRadioButton* m_optUnequal;
    QRadioButton* m_optEqual;
    QFrame* m_picEqual;
    QLabel* m_lblEqual;
    QLineEdit* m_txtEqual;
    QScrollBar* m_VScrollEqual;
    QLabel* m_lblSpace;
    QLineEdit* m_txtSpace;
    platform::GridControl* m_GrdUequal;
    // Floats over the grid and is visible only during an edit.
    platform::TextBoxControl* m_Text1;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdOK;

    // The cell the editor was opened for, which may differ from the grid's current cell when the
    // text is committed.
    std::int16_t m_EditRow = 0;
    std::int16_t m_EditCol = 0;
    // Where the last press or key move landed; row 0 with column 1 means the header that switches
    // the view.
    std::int16_t m_PressedRow = 0;
    std::int16_t m_PressedCol = 0;
    // -1 while the count field is moving the scroll bar, otherwise 0.
    std::int16_t m_CountGuard = 0;
    // True while Text1_LostFocus is at work, so that focus changes it causes do not run it again.
    bool m_checkingEdit = false;
};
