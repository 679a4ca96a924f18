#include "norms/age_range.h"

#include "norms/chart_windows.h"
#include "norms/workspace.h"
#include "platform/text.h"

namespace norms {

bool ApplyGraphAgeRange(Workspace& ws, const std::string& start, const std::string& end) {
    const std::optional<float> from = text::ParseSingle(start);
    const std::optional<float> to = text::ParseSingle(end);
    // A start at or above the end would give an axis without width or running backwards, and no chart.
    if (!from || !to || *from < 0.0f || *to > 23.0f || !(*from < *to))
        return false;
    ws.GraphAgeFrom = *from;
    ws.GraphAgeTo = *to;
    RefreshAllDataCharts(ws);
    RefreshHtNormCharts(ws);
    RefreshWtNormCharts(ws);
    RefreshWhNormChart(ws);
    return true;
}

} // namespace norms
