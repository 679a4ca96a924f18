#include "norms/scratch_merge.h"

#include <memory>

#include "norms/workspace.h"
#include "records/merge_file.h"
#include "records/messages.h"

namespace norms {

bool MergeShownIndividual(Workspace& ws, const std::string& scratchPath, platform::Dialogs& dialogs) {
    // Without a shown individual the database is complete as it is; a merge would replace the current
    // entry's rows by the empty window's one line of missing values.
    const int c = ws.Database.CurrentIndividual;
    if (ws.Windows.Open(DataWindow) != 1 || c < 0 || c >= ws.Database.IndividualCount)
        return true;
    if (scratchPath.empty()) {
        dialogs.Warn(records::MsgCloseError);
        return false;
    }
    if (!records::WriteMergeFile(scratchPath, ws.Database, ws.Current, dialogs))
        return false;
    // The file is read into an emptied copy, so that rows beyond the merged ones hold no old values; the
    // copy replaces the database only when the whole file was read.
    auto merged = std::make_unique<records::Database>(ws.Database);
    records::ClearDatabase(*merged);
    ws.Files.Delimiter = records::DelimSpace;
    if (!records::ReadMergeFile(scratchPath, *merged, ws.Files, dialogs))
        return false;
    ws.Database = std::move(*merged);
    return true;
}

} // namespace norms
