// The Options menu: the percentiles dialog and the age range for graphs, both modal.
#include "app/frm_main.h"
#include "norms/data_links.h"
#include "norms/forms/frm_range.h"
#include "norms/forms/frm_sel_cent.h"

void frmMain::mnuOptionItem_Click(int index) {
    // An edit still open in the raw-data window lands before the dialogs read or redraw the charts.
    norms::CommitRawDataEdit(m_ws);
    if (index == 0) {
        frmSelCent dialog(m_ws, m_dialogs, m_kx, m_xk, this);
        dialog.exec();
    } else if (index == 1) {
        frmRange dialog(m_ws, m_dialogs, this);
        dialog.exec();
    }
}
