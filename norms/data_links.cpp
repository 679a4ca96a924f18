/*
 * Runs the workspace's CommitOpenEdit callback, or does nothing when none is set.
 */
#include "norms/data_links.h"

#include "norms/workspace.h"

namespace norms {

void CommitRawDataEdit(Workspace& ws) {
    if (ws.CommitOpenEdit)
        ws.CommitOpenEdit();
}

} // namespace norms
