// The Norms menu: the occasions in time order, then the one norm dialog chosen.
#include <array>

#include "app/frm_main.h"
#include "norms/data_links.h"
#include "norms/forms/norm_windows.h"
#include "records/forms/frm_data.h"

namespace {

struct NormItem {
    norms::WindowId dialog;
    engine::NormKind kind;
};

// By the menu item's index.
constexpr std::array<NormItem, 8> kNormItems = {{
    {norms::SelectHtWindow, engine::NormKindHeight},
    {norms::SelectWtWindow, engine::NormKindWeight},
    {norms::SelectWhWindow, engine::NormKindWeightOnHeight},
    {norms::NormHt1Window, engine::NormKindHeight},
    {norms::NormHt2Window, engine::NormKindHeight},
    {norms::NormWt1Window, engine::NormKindWeight},
    {norms::NormWt2Window, engine::NormKindWeight},
    {norms::NormWhWindow, engine::NormKindWeightOnHeight},
}};

} // namespace

void frmMain::mnuNormLItem_Click(int index) {
    norms::CommitRawDataEdit(m_ws);
    if (index < 0 || index >= static_cast<int>(kNormItems.size()))
        return;
    // Without a raw-data window, asking for its labels opens it, empty.
    frmData* data = frmData::Find(m_mdi);
    if (!data)
        data = frmData::Load(m_ws, m_dialogs, m_mdi);
    if (data->IdCaption().empty() || data->GenderCaption().empty()) {
        m_dialogs.Warn("Please enter 'ID' and 'Gender'!");
        return;
    }
    // Sorted by age, without the occasions that have none; Cancel of its question keeps everything.
    if (!data->SortByAge())
        return;
    // The rows moved: a measurement picked before names another occasion now.
    m_ws.Pick.Reset();
    m_normWindows->UnloadNormDialogs();
    const NormItem& item = kNormItems[static_cast<std::size_t>(index)];
    m_normWindows->OpenNormDialog(item.dialog);
    m_ws.ActiveNormKind = item.kind;
}
