#pragma once
// The raw-data window: one individual's occasions with live single-measurement SD scores and percentiles,
// edited in place (the cell editor Text2) or through the value box (Text1). An MDI child; one instance.
//
// Other windows use it through this surface only:
//   Load(ws, dialogs, area)   loads the window into the main window's MDI area (or finds the loaded one)
//   ShowIndividual(k)         shows individual k of the database (the caller has reset the workspace)
//   Grid()                    the grid GrdData, for its marked cells and the table routines
//   IdCaption(), GenderCaption(), DobCaption()   the captions of lblId, lblGender, lblDOB
//   CommitOpenEdit()          commits an edit still open in the cell editor or the value box (the workspace's
//                             CommitRawDataEdit reaches it without a pointer to the window)
//   SortByAge()               the Norms menu's sort by age that drops the occasions without an age
//   Unload()                  closes the window without asking anything (workspace reset, File menu)
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "norms/raw_data.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/qt/grid_control.h"
#include "platform/qt/text_box_control.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

class frmData : public QWidget {
    Q_OBJECT

public:
    frmData(norms::Workspace& ws, platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~frmData() override;

    // The loaded window of the area, or a new one loaded into it (empty) and shown.
    static frmData* Load(norms::Workspace& ws, platform::Dialogs& dialogs, QMdiArea* area);
    // The loaded window of the area, or nullptr.
    static frmData* Find(QMdiArea* area);

    // False when the user cancelled the question for more than 50 occasions (nothing is shown then).
    bool ShowIndividual(std::int16_t k);

    platform::Grid& Grid() { return *GrdData; }
    platform::GridControl* GridControl() const { return GrdData; }
    std::string IdCaption() const { return m_labels.Id; }
    std::string GenderCaption() const { return m_labels.Gender; }
    std::string DobCaption() const { return m_labels.Dob; }
    void CommitOpenEdit();
    // False when the user kept the occasions without an age that hold values (nothing changed then).
    bool SortByAge();
    void Unload();

    // The controls, as the window tests drive them.
    platform::TextBoxControl* ValueBox() const { return Text1; }
    platform::TextBoxControl* CellEditor() const { return Text2; }
    QPushButton* Button(const QString& caption) const;
    QLabel* lblIdLabel() const { return lblId; }
    QLabel* lblGenderLabel() const { return lblGender; }
    QLabel* lblDOBLabel() const { return lblDOB; }
    QWidget* TopBar() const { return PicTop; }
    QWidget* RightPanel() const { return PicRight; }

    // Handlers, named by control and event.
    void cmdGraph_Click();
    void cmdDelC_Click();
    void cmdDelR_Click();
    void cmdClear_Click();
    void cmdDate_Click();
    void cmdSort_Click();
    void cmdDOB_Click();
    void cmdGender_Click();
    void cmdId_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void InitLayout();
    void Form_Resize();
    void SyncLabels();
    int PanelWidth() const;
    // The inner width at which the grid shows all its columns beside the right panel.
    int WidthForAllColumns() const;
    void RefreshValueBox();
    void GridNavigate(std::int16_t& keyCode);

    void GrdData_MouseDown(int y);
    void GrdData_Click();
    void GrdData_DblClick();
    void GrdData_KeyDown(std::int16_t& keyCode);
    void GrdData_KeyPress(int charCode);
    void Text1_Change();
    void Text1_KeyDown(std::int16_t& keyCode);
    void Text1_KeyUp(std::int16_t keyCode);
    void Text1_LostFocus();
    void Text2_Change();
    void Text2_KeyDown(std::int16_t& keyCode);
    void Text2_LostFocus();
    void CommitEditor();
    void CommitValueBox();

    class LabelledDialogs;
    norms::Workspace& m_ws;
    std::unique_ptr<LabelledDialogs> m_boxes;
    platform::Dialogs& m_dialogs;
    norms::DataLabels m_labels;

    QWidget* PicTop;
    QWidget* PicRight;
    QLabel* Label1;
    platform::TextBoxControl* Text1;
    QPushButton* cmdId;
    QLabel* lblId;
    QPushButton* cmdGender;
    QLabel* lblGender;
    QPushButton* cmdDOB;
    QLabel* lblDOB;
    QPushButton* cmdGraph;
    QPushButton* cmdDelC;
    QPushButton* cmdDelR;
    QPushButton* cmdClear;
    QPushButton* cmdDate;
    QPushButton* cmdSort;
    platform::GridControl* GrdData;
    platform::TextBoxControl* Text2;

    bool m_loaded = false;
    bool m_unloading = false;
    // The cell editor is open over EditRow, EditCol; the value box holds an edit typed since its last commit.
    bool m_editorOpen = false;
    bool m_valueBoxEdited = false;
    // What the cell edited through the value box showed before the edit: typing shows in the cell at once.
    std::string m_valueBoxBefore;
    bool m_committing = false;
    // The shift state of the grid's last key down (2 Ctrl, 4 Alt).
    std::int16_t m_keyShift = 0;
};
