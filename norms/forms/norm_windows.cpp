/*
 * Opens the norm dialogs and results windows as MDI children and connects the results windows to
 * their charts. NormWindows keeps one pointer per WindowId, and the workspace's registry of open
 * flags says whether that window counts as open; reuse, unloading and row display need both. The
 * chart routes are installed once, in the constructor, and after that work on the workspace alone,
 * apart from the MDI area needed to open a chart.
 */
#include "norms/forms/norm_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "norms/chart_windows.h"
#include "norms/forms/form_support.h"
#include "norms/forms/frm_graph.h"
#include "norms/forms/frm_norm_sequential.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/frm_select.h"
#include "norms/selection_norms.h"
#include "norms/sequential_norms.h"
#include "norms/workspace.h"
#include "platform/qt/wait_cursor.h"

namespace norms::forms {

namespace {

// UnloadNormDialogs walks this table, so a dialog left out of it stays open.
constexpr WindowId kNormDialogs[] = {SelectHtWindow, SelectWtWindow, SelectWhWindow, NormHt1Window,
                                     NormHt2Window,  NormWt1Window,  NormWt2Window,  NormWhWindow};

// An id that is neither height nor weight falls to Wh, the same rule by which ResultGridSet picks
// its grid.
ChartClass ChartClassOfResults(WindowId results) {
    return results == HeightResultsWindow   ? ChartClass::Height
           : results == WeightResultsWindow ? ChartClass::Weight
                                            : ChartClass::Wh;
}

} // namespace

// The routes keep the area pointer and a reference to the workspace, so both must outlive any call
// through them.
void InstallResultChartRoutes(QMdiArea* area, Workspace& ws) {
    NormChartHooks& routes = ws.ResultCharts;
    routes.OpenResultChart = [area, &ws](WindowId results, std::int16_t kind, const std::string& caption) {
        platform::Grid* grid = ws.ResultGrids.Of(results);
        // Without an open results window there are no marks to plot, and the stored chart kind and
        // caption stay as they were.
        if (!grid)
            return;
        ws.NormCharts.ResultChartKind = kind;
        (results == WhResultsWindow ? ws.NormCharts.WhChartKind : ws.NormCharts.NormChartKind) = kind;
        ws.NormCharts.ChartCaption = caption;
        OpenChartWindow(area, ws, ChartClassOfResults(results), kind, caption, *grid);
    };
    routes.RefreshNormCharts = [&ws](WindowId results) {
        if (results == HeightResultsWindow)
            RefreshHtNormCharts(ws);
        else if (results == WeightResultsWindow)
            RefreshWtNormCharts(ws);
        else
            RefreshWhNormChart(ws);
    };
    routes.RefreshNormChart = [&ws](WindowId results, std::int16_t kind) {
        if (results == WhResultsWindow) {
            RefreshWhNormChart(ws);
            return;
        }
        // The kind is stored before the refresh because the two refresh calls below are not given
        // one. It is stored even when that chart is closed and nothing is redrawn.
        ws.NormCharts.ResultChartKind = kind;
        ws.NormCharts.NormChartKind = kind;
        if (!ChartOpen(ws, ChartClassOfResults(results), kind))
            return;
        if (results == HeightResultsWindow)
            RefreshCurrentHtNormChart(ws);
        else
            RefreshCurrentWtNormChart(ws);
    };
    routes.CloseResultCharts = [&ws](WindowId results) {
        UnloadChartClass(ws, ChartClassOfResults(results));
    };
}

NormWindows::NormWindows(QMdiArea* area, Workspace& ws, platform::Dialogs& dialogs)
    : m_area(area), m_ws(ws), m_dialogs(dialogs) {
    InstallResultChartRoutes(area, ws);
}

// Defined here, where WaitCursor is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
NormWindows::~NormWindows() = default;

void NormWindows::UnloadNormDialogs() {
    for (WindowId w : kNormDialogs) {
        if (m_ws.Windows.Open(w) != 1)
            continue;
        if (QWidget* form = m_windows[static_cast<std::size_t>(w)])
            (form->parentWidget() ? form->parentWidget() : form)->close();
    }
}

QWidget* NormWindows::OpenNormDialog(WindowId dialog) {
    if (FindSequentialNorm(dialog)) {
        auto* form = new frmNormSequential(dialog, m_ws, m_dialogs, *this);
        QMdiSubWindow* child = AddMdiChild(m_area, form, form->windowTitle(), false);
        // The slot is filled before Form_Load, so a lookup made during loading already finds the
        // form.
        m_windows[static_cast<std::size_t>(dialog)] = form;
        form->Form_Load();
        child->show();
        return form;
    }
    if (FindSelectionNorm(dialog)) {
        auto* form = new frmSelect(dialog, m_ws, m_dialogs, *this);
        QMdiSubWindow* child = AddMdiChild(m_area, form, form->windowTitle(), false);
        m_windows[static_cast<std::size_t>(dialog)] = form;
        form->Form_Load();
        child->show();
        return form;
    }
    return nullptr;
}

// Reuses the window when its slot is filled and its flag is 1, otherwise builds a new one. The
// returned grid belongs to the form, so the reference lasts no longer than that window.
platform::Grid& NormWindows::ShowResults(WindowId results) {
    if (frmResults* open = Results(results); open && m_ws.Windows.Open(results) == 1) {
        m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        return open->Grid();
    }
    auto* form = new frmResults(results, m_ws, m_dialogs);
    QMdiSubWindow* child = AddMdiChild(m_area, form, form->windowTitle(), true);
    m_windows[static_cast<std::size_t>(results)] = form;
    // Shown first, so that the layout knows the child's frame.
    child->show();
    form->Form_Load();
    return form->Grid();
}

void NormWindows::ShowResultRow(WindowId results, std::int16_t row) {
    if (frmResults* open = Results(results); open && m_ws.Windows.Open(results) == 1)
        open->ShowRow(row);
}

// The cursor object lives as long as m_wait holds it. Calls are not counted: a second true
// replaces the object, and a single false drops it.
void NormWindows::Hourglass(bool on) {
    if (on)
        m_wait = std::make_unique<platform::WaitCursor>();
    else
        m_wait.reset();
}

// The slots hold plain widgets, so the cast gives null both for an empty slot and for a window of
// another class. A destroyed window reads as null too, because QPointer clears itself.
frmResults* NormWindows::Results(WindowId results) const {
    return qobject_cast<frmResults*>(m_windows[static_cast<std::size_t>(results)].data());
}

frmSelect* NormWindows::Selection(WindowId dialog) const {
    return qobject_cast<frmSelect*>(m_windows[static_cast<std::size_t>(dialog)].data());
}

frmNormSequential* NormWindows::Sequential(WindowId dialog) const {
    return qobject_cast<frmNormSequential*>(m_windows[static_cast<std::size_t>(dialog)].data());
}

QWidget* NormWindows::Dialog(WindowId dialog) const {
    return m_windows[static_cast<std::size_t>(dialog)].data();
}

} // namespace norms::forms
