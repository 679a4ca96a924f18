#include "norms/reset_workspace.h"

#include "norms/workspace.h"

namespace norms {

void ResetWorkspace(Workspace& ws) {
    ws.ActiveNormKind = engine::NormKindNone;
    ws.CurrentGender = engine::GenderNone;
    ws.DataChanged = 0;
    ws.HeightResults.ResultRowCount = 0;
    ws.WeightResults.ResultRowCount = 0;
    ws.WhResults.ResultRowCount = 0;
    ws.Current.CurrentOccasionCount = 0;
    ws.Cascades = ChartCascades{};

    // Each window's own unload runs: the data window's closes its charts, the results windows' theirs.
    ws.Windows.UnloadOpenWindows();

    ws.Current.Reset();
    ws.Work.Clear();
    ws.HeightResults.Clear();
    ws.WeightResults.Clear();
    ws.WhResults.Clear();
}

} // namespace norms
