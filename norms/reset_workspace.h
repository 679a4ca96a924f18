#pragma once
// Back to an empty workspace: no individual shown, no open data, results or norm window, empty working and
// results tables. The database, the current individual, the centile settings and the graph age range stay.

namespace norms {

struct Workspace;

void ResetWorkspace(Workspace& workspace);

} // namespace norms
