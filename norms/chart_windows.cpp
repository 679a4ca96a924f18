/*
 * Manages the chart windows of the four classes: their slots, open flags and cascade counters, and
 * the drawing of each. A window's class and tag lead to its slot and to the selector that the
 * collecting and drawing routines read. RedrawChart sets up the chart, and ChartAfterDraw puts the
 * points on it once it has been drawn. The refresh functions go through the slot tables, so closed
 * charts are skipped.
 */
#include "norms/chart_windows.h"

#include <cmath>

#include "norms/chart_building.h"
#include "norms/workspace.h"
#include "platform/text.h"

namespace norms {

namespace {

// The rows follow the order of ChartClass, whose value is the index. The last number must match
// the size of that class's slot arrays (9, 6, 6 and 2).
constexpr ChartClassInfo Classes[ChartClassCount] = {
    {"frmCgraph", "cgraph", 1000, 6000, 9},
    {"frmHgraph", "Hgraph", 3000, 6000, 6},
    {"frmWgraph", "Wgraph", 3000, 6000, 6},
    {"frmWhgraph", "Whgraph", 3000, 6000, 2},
};

// A slot outside the table gives null instead of a reference, so callers can pass an unchecked
// tag.
template <typename T, std::size_t N> T* Slot(std::array<T, N>& table, int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < N ? &table[static_cast<std::size_t>(slot)] : nullptr;
}

bool IsCentileKind(int kind) {
    return kind == PlotHeight || kind == PlotWeight;
}

// A results chart's selector to its slot, and its marked points into the norm point series.
void CollectNormPoints(Workspace& ws, ChartWindow& window) {
    if (window.Class() == ChartClass::Wh) {
        // The selector has to be set before the call, since the collection derives its grid column
        // from it.
        ws.NormCharts.WhChartKind = window.Tag();
        CollectMarkedResultsWh(ws, window.SourceGrid());
        return;
    }
    ws.NormCharts.NormChartKind = window.Tag();
    const ResultTable& t = window.Class() == ChartClass::Height ? ws.HeightResults : ws.WeightResults;
    CollectMarkedResults(ws, t.ResultValues, t.ResultRowCount, window.SourceGrid());
}

void RedrawSlot(Workspace& ws, ChartClass cls, int slot) {
    if (!ChartOpen(ws, cls, slot))
        return;
    // An open flag of 1 proves that the slot exists, and the window table has the same size, so
    // the slot pointer is not null here; the window in it still may be.
    if (ChartWindow* w = *ChartSlotWindow(ws, cls, slot))
        RedrawChart(ws, *w);
}

} // namespace

const ChartClassInfo& ChartClassOf(ChartClass cls) {
    return Classes[static_cast<int>(cls)];
}

ChartWindow** ChartSlotWindow(Workspace& ws, ChartClass cls, int slot) {
    switch (cls) {
    case ChartClass::Data:
        return Slot(ws.DataCharts.DataChartWindows, slot);
    case ChartClass::Height:
        return Slot(ws.NormCharts.HeightChartWindows, slot);
    case ChartClass::Weight:
        return Slot(ws.NormCharts.WeightChartWindows, slot);
    case ChartClass::Wh:
        return Slot(ws.NormCharts.WhChartWindows, slot);
    }
    return nullptr;
}

std::int16_t* ChartSlotOpen(Workspace& ws, ChartClass cls, int slot) {
    switch (cls) {
    case ChartClass::Data:
        return Slot(ws.DataCharts.DataChartOpen, slot);
    case ChartClass::Height:
        return Slot(ws.NormCharts.HeightChartOpen, slot);
    case ChartClass::Weight:
        return Slot(ws.NormCharts.WeightChartOpen, slot);
    case ChartClass::Wh:
        return Slot(ws.NormCharts.WhChartOpen, slot);
    }
    return nullptr;
}

std::int16_t& ChartCascade(Workspace& ws, ChartClass cls) {
    switch (cls) {
    case ChartClass::Height:
        return ws.Cascades.HeightChartCascade;
    case ChartClass::Weight:
        return ws.Cascades.WeightChartCascade;
    case ChartClass::Wh:
        return ws.Cascades.WhChartCascade;
    // Data shares the final return, because a reference result needs some counter for every value.
    case ChartClass::Data:
        break;
    }
    return ws.Cascades.DataChartCascade;
}

bool ChartOpen(Workspace& ws, ChartClass cls, int slot) {
    const std::int16_t* open = ChartSlotOpen(ws, cls, slot);
    return open && *open == 1;
}

ChartPlacement LoadChartWindow(Workspace& ws, ChartWindow& window) {
    const ChartClassInfo& info = ChartClassOf(window.Class());
    std::int16_t& cascade = ChartCascade(ws, window.Class());
    // Counted before use, so the first window already stands one step away from the base position.
    ++cascade;
    ChartPlacement place;
    place.top = info.topBase + ChartCascadeStep * cascade;
    place.left = info.leftBase + ChartCascadeStep * cascade;
    RedrawChart(ws, window);
    return place;
}

void UnloadChartWindow(Workspace& ws, ChartWindow& window) {
    ChartWindow** slot = ChartSlotWindow(ws, window.Class(), window.Tag());
    // A window that its opener has already replaced leaves the slot to its successor.
    if (slot && (*slot == &window || *slot == nullptr)) {
        *slot = nullptr;
        *ChartSlotOpen(ws, window.Class(), window.Tag()) = 0;
    }
    // The counter goes down even when the slot belongs to a successor, because LoadChartWindow
    // counted this window when it was loaded.
    --ChartCascade(ws, window.Class());
}

void RedrawChart(Workspace& ws, ChartWindow& window) {
    const std::int16_t tag = window.Tag();
    platform::Graph& graph = window.ChartGraph();
    float yMax = 0;
    float yMin = 0;
    switch (window.Class()) {
    case ChartClass::Data:
        // The selector, the collection, the range and the chart depend on each other in this
        // order: the range is taken from the points, and the centile chart reads both the selector
        // and the points.
        ws.DataCharts.DataChartKind = tag;
        CollectMarkedData(ws, window.SourceGrid(), ws.DataCharts.DataPoints, ws.GraphAgeTo, ws.GraphAgeFrom);
        if (IsCentileKind(tag))
            window.SetLegendText(PercentileLegend(ws.Centiles));
        SeriesRange(ws.DataCharts.DataPoints.Y, 0, yMax, yMin);
        if (IsCentileKind(tag))
            DrawCentileChart(graph, ws, yMax, yMin, ws.GraphAgeTo, ws.GraphAgeFrom);
        else if (tag == PlotZHeight || tag == PlotZWeight)
            DrawSDChart(graph, yMax, yMin, ws.GraphAgeTo, ws.GraphAgeFrom);
        return;
    default:
        break;
    }
    CollectNormPoints(ws, window);
    // Without marked points both limits are 0, which leaves the SD lines at their usual 3 to -3.
    SeriesRange(ws.NormCharts.NormPoints.Y, 0, yMax, yMin);
    DrawSDChart(graph, yMax, yMin, ws.GraphAgeTo, ws.GraphAgeFrom);
}

void ChartAfterDraw(Workspace& ws, ChartWindow& window) {
    const std::int16_t tag = window.Tag();
    platform::Graph& graph = window.ChartGraph();
    switch (window.Class()) {
    case ChartClass::Data:
        // The selectors and point series are shared by all windows, and another chart may have
        // been handled since this one was set up, so both are set again before drawing.
        ws.DataCharts.DataChartKind = tag;
        OverlayDataPoints(graph, ws, window.SourceGrid(), ws.GraphAgeTo, ws.GraphAgeFrom);
        return;
    default:
        break;
    }
    CollectNormPoints(ws, window);
    OverlayResultPoints(graph, ws.NormCharts.NormPoints);
}

std::string PercentileLegend(const CentileSettings& s) {
    std::string out = "\r\n     P\r\n\r\n";
    // The count is limited by the legend's real length, whose element 0 is unused.
    const int n = std::min<int>(s.CentileCount, static_cast<int>(s.CentileLegend.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const float v = s.CentileLegend[static_cast<size_t>(i)];
        // Half up to one decimal, in single precision.
        const float rounded =
            static_cast<float>(std::floor(static_cast<float>((v + 0.05f) * 10.0f))) * static_cast<float>(0.1);
        // For example 97.72 becomes 97.77, then 977.7, cut to 977, and is shown as 97.7. Spaces
        // then fill values to five characters, so 2.3, 97.7 and 100.0 line up.
        std::string value = text::Format(rounded, "#0.0");
        if (value.size() == 3)
            value = "  " + value;
        else if (value.size() == 4)
            value = " " + value;
        out += " - " + value + "\r\n";
    }
    return out;
}

void UnloadChartClass(Workspace& ws, ChartClass cls) {
    const int slots = ChartClassOf(cls).slotCount;
    for (int slot = 0; slot < slots; ++slot) {
        if (!ChartOpen(ws, cls, slot))
            continue;
        // The window is unloaded while its slot still points to it, so that its own unload finds
        // it there. The slot is cleared afterwards as well, which also covers an open flag without
        // a window.
        if (ChartWindow* w = *ChartSlotWindow(ws, cls, slot))
            w->Unload();
        *ChartSlotOpen(ws, cls, slot) = 0;
        *ChartSlotWindow(ws, cls, slot) = nullptr;
    }
    // Reset after the loop, since UnloadChartWindow takes one off the counter for each window; the
    // next chart starts the cascade afresh.
    ChartCascade(ws, cls) = 0;
}

void UnloadDataCharts(Workspace& ws) {
    UnloadChartClass(ws, ChartClass::Data);
}

void RefreshCentileCharts(Workspace& ws) {
    for (int slot : {PlotHeight, PlotWeight})
        RedrawSlot(ws, ChartClass::Data, slot);
}

void RefreshDataChart(Workspace& ws) {
    // This is the kind of the data chart last redrawn or overlaid, unless other code has set the
    // selector since.
    const PlotKind kind = ws.DataCharts.DataChartKind;
    if (kind >= PlotHeight && kind <= PlotZWeight)
        RedrawSlot(ws, ChartClass::Data, kind);
}

void RefreshAllDataCharts(Workspace& ws) {
    for (int slot : {PlotHeight, PlotWeight, PlotZHeight, PlotZWeight})
        RedrawSlot(ws, ChartClass::Data, slot);
}

// A column of measurements affects two charts, its own and that of its SD scores; column 1 affects
// all four, and other columns none.
void RefreshDataChartsForColumn(Workspace& ws, std::int16_t column) {
    switch (column) {
    case 1:
        RefreshAllDataCharts(ws);
        break;
    case 2:
        RedrawSlot(ws, ChartClass::Data, PlotHeight);
        RedrawSlot(ws, ChartClass::Data, PlotZHeight);
        break;
    case 3:
        RedrawSlot(ws, ChartClass::Data, PlotWeight);
        RedrawSlot(ws, ChartClass::Data, PlotZWeight);
        break;
    default:
        break;
    }
}

void RefreshCurrentHtNormChart(Workspace& ws) {
    // Height and weight charts share NormChartKind, so this may be the slot last handled for a
    // weight chart; if no height chart is open there, nothing happens.
    RedrawSlot(ws, ChartClass::Height, ws.NormCharts.NormChartKind);
}

void RefreshCurrentWtNormChart(Workspace& ws) {
    RedrawSlot(ws, ChartClass::Weight, ws.NormCharts.NormChartKind);
}

void RefreshHtNormCharts(Workspace& ws) {
    // Each redraw sets NormChartKind to its slot, so afterwards the selector names the last open
    // chart of the loop rather than the one chosen before.
    for (int slot = 0; slot < 6; ++slot)
        RedrawSlot(ws, ChartClass::Height, slot);
}

void RefreshWtNormCharts(Workspace& ws) {
    for (int slot = 0; slot < 6; ++slot)
        RedrawSlot(ws, ChartClass::Weight, slot);
}

void RefreshWhNormChart(Workspace& ws) {
    // The selector returns to 0 even when no weight-on-height chart is open.
    ws.NormCharts.WhChartKind = 0;
    RedrawSlot(ws, ChartClass::Wh, 0);
}

} // namespace norms
