#pragma once
// The chart windows as one family driven by a table: where each class opens, which cascade counter and
// window table it uses, how it draws its chart and its points; and the refresh routines that redraw the
// open charts when their data, marks, centile lines or age range change.
#include <cstdint>
#include <string>

#include "norms/centile_settings.h"
#include "norms/chart_state.h"

namespace norms {

struct Workspace;

// What distinguishes the classes of chart window.
struct ChartClassInfo {
    const char* formName;  // frmCgraph, frmHgraph, frmWgraph, frmWhgraph
    const char* graphName; // cgraph, Hgraph, Wgraph, Whgraph
    int topBase;           // twips; each open window of the class adds 300 to top and left
    int leftBase;
    int slotCount;
};
const ChartClassInfo& ChartClassOf(ChartClass cls);

inline constexpr int ChartWindowWidth = 4400;
inline constexpr int ChartWindowHeight = 4000;
inline constexpr int ChartCascadeStep = 300;

// The window and the open flag of a slot; nullptr for a slot the class does not have.
ChartWindow** ChartSlotWindow(Workspace& ws, ChartClass cls, int slot);
std::int16_t* ChartSlotOpen(Workspace& ws, ChartClass cls, int slot);
std::int16_t& ChartCascade(Workspace& ws, ChartClass cls);
bool ChartOpen(Workspace& ws, ChartClass cls, int slot);

struct ChartPlacement {
    int left = 0;
    int top = 0;
    int width = ChartWindowWidth;
    int height = ChartWindowHeight;
};

// A window's load: takes the next cascade place of its class and draws its chart. The opener then records the
// window in its slot and sets the slot's flag.
ChartPlacement LoadChartWindow(Workspace& ws, ChartWindow& window);
// The window's unload: its slot's flag is cleared and its class's counter lowered.
void UnloadChartWindow(Workspace& ws, ChartWindow& window);
// The graph's AfterDraw: collects the window's marked points again and draws them over the chart.
void ChartAfterDraw(Workspace& ws, ChartWindow& window);
// Redraws one window's chart: selector to its slot, collect, range, draw (the points follow on AfterDraw).
void RedrawChart(Workspace& ws, ChartWindow& window);

// The legend of the centile charts: the active percentiles, highest first, right-aligned in 5 characters.
std::string PercentileLegend(const CentileSettings& settings);

// Closes every open window of the class and clears their flags; the counter goes to 0.
void UnloadChartClass(Workspace& ws, ChartClass cls);

// Unloads the open data charts (the raw-data window closing, its Delete All).
void UnloadDataCharts(Workspace& ws);

void RefreshCentileCharts(Workspace& ws);
// The data chart of DataChartKind, when it is open.
void RefreshDataChart(Workspace& ws);
void RefreshAllDataCharts(Workspace& ws);
// The open data charts that show the raw-data grid column: the age column all four, height its centile and
// SD-score chart, weight likewise, any other column none.
void RefreshDataChartsForColumn(Workspace& ws, std::int16_t column);
void RefreshCurrentHtNormChart(Workspace& ws);
void RefreshCurrentWtNormChart(Workspace& ws);
void RefreshHtNormCharts(Workspace& ws);
void RefreshWtNormCharts(Workspace& ws);
void RefreshWhNormChart(Workspace& ws);

} // namespace norms
