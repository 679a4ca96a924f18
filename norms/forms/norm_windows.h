#pragma once
// The norm dialogs and results windows of one main window: opens them as MDI children, gives an open
// results window the focus, and sets the hourglass for a Run. The main window owns one.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "norms/norm_dialogs.h"
#include "norms/window_registry.h"

class QMdiArea;
class frmResults;
class frmNormSequential;
class frmSelect;
namespace platform {
class Dialogs;
class WaitCursor;
} // namespace platform
namespace norms {
struct Workspace;
}

namespace norms::forms {

// Fills the workspace's ResultCharts routes with the chart windows of the MDI area: the Graph button opens a
// frmHgraph, frmWgraph or frmWhgraph of the column, the refreshes redraw them, the unload closes them.
void InstallResultChartRoutes(QMdiArea* area, Workspace& ws);

class NormWindows : public NormRunHost {
public:
    NormWindows(QMdiArea* area, Workspace& ws, platform::Dialogs& dialogs);
    ~NormWindows() override;

    // Unloads every open norm dialog (the eight of the Norms menu).
    void UnloadNormDialogs();
    // Loads a norm dialog: one of the sequential five or the selection three. Null for another window.
    QWidget* OpenNormDialog(WindowId dialog);

    platform::Grid& ShowResults(WindowId results) override;
    void ShowResultRow(WindowId results, std::int16_t row) override;
    void Hourglass(bool on) override;

    // The open window, or null.
    frmResults* Results(WindowId results) const;
    frmNormSequential* Sequential(WindowId dialog) const;
    frmSelect* Selection(WindowId dialog) const;
    QWidget* Dialog(WindowId dialog) const;

private:
    QMdiArea* m_area;
    Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    std::array<QPointer<QWidget>, WindowCount> m_windows;
    std::unique_ptr<platform::WaitCursor> m_wait;
};

} // namespace norms::forms
