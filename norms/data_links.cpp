#include "norms/data_links.h"

#include <initializer_list>

#include "norms/workspace.h"

namespace norms {

namespace {

void RedrawOpen(Workspace& ws, std::initializer_list<PlotKind> slots) {
    DataChartLinks& links = ws.DataCharts;
    for (PlotKind slot : slots) {
        if (links.DataChartOpen[static_cast<std::size_t>(slot)] == 1 && links.Redraw)
            links.Redraw(slot);
    }
}

} // namespace

void RefreshAllDataCharts(Workspace& ws) {
    RedrawOpen(ws, {PlotHeight, PlotWeight, PlotZHeight, PlotZWeight});
}

void RefreshDataChartsForColumn(Workspace& ws, std::int16_t column) {
    switch (column) {
    case 1:
        RedrawOpen(ws, {PlotHeight, PlotWeight, PlotZHeight, PlotZWeight});
        break;
    case 2:
        RedrawOpen(ws, {PlotHeight, PlotZHeight});
        break;
    case 3:
        RedrawOpen(ws, {PlotWeight, PlotZWeight});
        break;
    default:
        break;
    }
}

void RefreshDataChart(Workspace& ws) {
    const PlotKind kind = ws.DataCharts.DataChartKind;
    if (kind >= PlotHeight && kind <= PlotZWeight)
        RedrawOpen(ws, {kind});
}

void UnloadDataCharts(Workspace& ws) {
    if (ws.DataCharts.UnloadAll)
        ws.DataCharts.UnloadAll();
    ws.DataCharts.DataChartOpen.fill(0);
    ws.Cascades.DataChartCascade = 0;
}

void CommitRawDataEdit(Workspace& ws) {
    if (ws.CommitOpenEdit)
        ws.CommitOpenEdit();
}

} // namespace norms
