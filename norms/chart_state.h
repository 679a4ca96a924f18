#pragma once
// The program-wide state of the charts: which chart the shared routines serve (the selectors), the marked
// points collected for the overlay, the open chart windows of each class, and the copy of the curve table
// being drawn.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/centile_curves.h"

namespace platform {
class Graph;
class Grid;
} // namespace platform

namespace norms {

// The raw-data grid column a data chart plots.
using PlotKind = std::int16_t;
inline constexpr PlotKind PlotHeight = 2;
inline constexpr PlotKind PlotWeight = 3;
inline constexpr PlotKind PlotZHeight = 4;
inline constexpr PlotKind PlotZWeight = 5;

// The result column of a height or weight results chart (grid column = kind + 5); only the even kinds are
// SD scores and are charted.
using ResultPlotKind = std::int16_t;
inline constexpr ResultPlotKind ChartZc = 0;
inline constexpr ResultPlotKind ChartPctZc = 1;
inline constexpr ResultPlotKind ChartZv = 2;
inline constexpr ResultPlotKind ChartPctZv = 3;
inline constexpr ResultPlotKind ChartZa = 4;
inline constexpr ResultPlotKind ChartPctZa = 5;

// The symbol code of every marked point.
inline constexpr std::int32_t PointSymbol = 3;

// The four chart window classes: frmCgraph (raw data), frmHgraph, frmWgraph, frmWhgraph (results).
enum class ChartClass : int { Data = 0, Height = 1, Weight = 2, Wh = 3 };
inline constexpr int ChartClassCount = 4;

// A chart window as the chart routines see it. Its tag is its slot; its source grid is the grid whose marked
// cells it plots (GrdData, GrdHb, GrdWb or GrdWh).
class ChartWindow {
public:
    virtual ~ChartWindow() = default;
    virtual ChartClass Class() const = 0;
    virtual std::int16_t Tag() const = 0;
    virtual platform::Graph& ChartGraph() = 0;
    virtual platform::Grid& SourceGrid() = 0;
    // The legend strip of a centile chart; the SD-score charts have none and ignore it.
    virtual void SetLegendText(const std::string& text) = 0;
    // Closes the window; its unload clears its slot.
    virtual void Unload() = 0;
};

// A point series: after a collection of k points, elements 0 to k - 1 hold them and element k stays 0.
struct PointSeries {
    std::vector<double> Y = std::vector<double>(1, 0.0);
    std::vector<double> X = std::vector<double>(1, 0.0);
    std::vector<std::int32_t> Symbol = std::vector<std::int32_t>(1, 0);
    int Count() const { return static_cast<int>(Y.size()) - 1; }
    void Recreate(int k);
};

// The window table of one class: a window and an open flag per slot.
template <std::size_t N>
struct ChartSlots {
    std::array<ChartWindow*, N> Windows{};
    std::array<std::int16_t, N> Open{};
};

struct DataChartSet {
    ChartSlots<9> DataCharts; // DataChartWindows, DataChartOpen: slots 2 to 5 used
    PlotKind DataChartKind = 0;
    PointSeries DataPoints; // DataPointY, DataPointX, DataPointSymbol
};

struct NormChartSet {
    ChartSlots<6> HeightCharts; // HeightChartWindows, HeightChartOpen
    ChartSlots<6> WeightCharts; // WeightChartWindows, WeightChartOpen
    ChartSlots<2> WhCharts;     // WhChartWindows, WhChartOpen: slot 0 used
    ResultPlotKind NormChartKind = 0;
    std::int16_t WhChartKind = 0;
    ResultPlotKind ResultChartKind = 0;
    PointSeries NormPoints; // NormPointY, NormPointX, NormPointSymbol
    std::string ChartCaption;
};

} // namespace norms
