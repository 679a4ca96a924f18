#pragma once
// frmNormHt1, frmNormHt2, frmNormWt1, frmNormWt2 and frmNormWh: one dialog class, driven by the table of
// SequentialNorms. It shows a working copy of the shown individual's occasions, lets the user delete rows
// and runs the norm over every window of consecutive rows.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "norms/norm_dialogs.h"
#include "norms/sequential_norms.h"
#include "platform/qt/grid_control.h"

namespace platform {
class Dialogs;
}
namespace norms {
struct Workspace;
}

class frmNormSequential : public QWidget {
    Q_OBJECT
public:
    frmNormSequential(norms::WindowId window, norms::Workspace& ws, platform::Dialogs& dialogs,
                      norms::NormRunHost& host, QWidget* parent = nullptr);
    ~frmNormSequential() override;

    const norms::SequentialNormDef& Def() const { return m_def; }
    platform::GridControl& Grid() { return *m_grid; }
    std::int16_t WorkRowCount() const { return m_workRowCount; }

    void Form_Load();
    void Form_Unload();
    void cmdDelR_Click();
    void cmdRun_Click();
    void cmdExit_Click();

    QPushButton* cmdDelR() const { return m_cmdDelR; }
    QPushButton* cmdRun() const { return m_cmdRun; }
    QPushButton* cmdExit() const { return m_cmdExit; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadWorkGrid();

    const norms::SequentialNormDef& m_def;
    norms::Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    norms::NormRunHost& m_host;
    QLabel* m_lblNote;
    platform::GridControl* m_grid;
    QPushButton* m_cmdDelR;
    QPushButton* m_cmdRun;
    QPushButton* m_cmdExit;
    std::int16_t m_workRowCount = 0;
    norms::IndividualBasis m_basis;
    bool m_loaded = false;
};
