#include "norms/forms/norm_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "norms/forms/form_support.h"
#include "norms/forms/frm_norm_sequential.h"
#include "norms/forms/frm_results.h"
#include "norms/forms/frm_select.h"
#include "norms/selection_norms.h"
#include "norms/sequential_norms.h"
#include "norms/workspace.h"
#include "platform/qt/wait_cursor.h"

namespace norms::forms {

namespace {

constexpr WindowId kNormDialogs[] = {SelectHtWindow, SelectWtWindow, SelectWhWindow, NormHt1Window,
                                     NormHt2Window,  NormWt1Window,  NormWt2Window,  NormWhWindow};

} // namespace

NormWindows::NormWindows(QMdiArea* area, Workspace& ws, platform::Dialogs& dialogs)
    : m_area(area), m_ws(ws), m_dialogs(dialogs) {}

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

void NormWindows::Hourglass(bool on) {
    if (on)
        m_wait = std::make_unique<platform::WaitCursor>();
    else
        m_wait.reset();
}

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
