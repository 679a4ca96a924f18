// The Options menu: the percentiles dialog and the age range for graphs, both modal.
#include "app/frm_main.h"
#include "norms/forms/frm_range.h"

void frmMain::mnuOptionItem_Click(int index) {
    if (index == 1) {
        frmRange dialog(m_ws, m_dialogs, this);
        dialog.exec();
    }
}
