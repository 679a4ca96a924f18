#pragma once
// frmSelectHt, frmSelectWt and frmSelectWh: one selection dialog class, driven by the table of
// SelectionNorms. A measurement clicked in the raw-data grid (the workspace's Pick) is placed by a click on
// the response grid or the predictor grid; Run norms the request once.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "norms/norm_dialogs.h"
#include "norms/selection_norms.h"
#include "platform/qt/grid_control.h"

namespace platform {
class Dialogs;
}
namespace norms {
struct Workspace;
}

class frmSelect : public QWidget {
    Q_OBJECT
public:
    frmSelect(norms::WindowId window, norms::Workspace& ws, platform::Dialogs& dialogs,
              norms::NormRunHost& host, QWidget* parent = nullptr);
    ~frmSelect() override;

    const norms::SelectionNormDef& Def() const { return m_def; }
    platform::GridControl& GrdResp() { return *m_grdResp; }
    platform::GridControl& GrdPred() { return *m_grdPred; }
    std::int16_t LastFocusedGrid() const { return m_state.LastFocusedGrid; }

    void Form_Load();
    void Form_Unload();
    void Initgrd();
    void GrdResp_Click();
    void GrdPred_Click();
    void cmdDelC_Click();
    void cmdDelAll_Click();
    void cmdExit_Click();
    void cmdRun_Click();

    QPushButton* cmdDelAll() const { return m_cmdDelAll; }
    QPushButton* cmdDelC() const { return m_cmdDelC; }
    QPushButton* cmdRun() const { return m_cmdRun; }
    QPushButton* cmdExit() const { return m_cmdExit; }
    QLabel* lblNote() const { return m_lblNote; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const norms::SelectionNormDef& m_def;
    norms::Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    norms::NormRunHost& m_host;
    QLabel* m_lblNote;
    QLabel* m_lblResp;
    QLabel* m_lblPred;
    platform::GridControl* m_grdResp;
    platform::GridControl* m_grdPred;
    QPushButton* m_cmdDelAll;
    QPushButton* m_cmdDelC;
    QPushButton* m_cmdRun;
    QPushButton* m_cmdExit;
    norms::SelectionState m_state;
    bool m_loaded = false;
    int m_width = 0; // twips, the design's or wider to fit the grids
};
