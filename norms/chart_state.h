#pragma once
// The program-wide state of the charts: which chart the shared routines serve (the selectors), the marked
// points collected for the overlay, the open chart windows of each class, and the copy of the curve table
// being drawn.
#include <array>
#include <cstdint>
#include <functional>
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

inline constexpr int DataChartSlots = 9;

// The raw-data window's charts: a window and an open flag per PlotKind (slots 2 to 5 used).
struct DataChartSet {
    std::array<ChartWindow*, DataChartSlots> DataChartWindows{};
    std::array<std::int16_t, DataChartSlots> DataChartOpen{};
    PlotKind DataChartKind = 0;
    PointSeries DataPoints; // DataPointY, DataPointX, DataPointSymbol
    // Opens (or replaces) the chart of a slot with its caption, plotting the marked cells of grid; the
    // raw-data window's Graph has checked the column. Filled by the program's chart windows.
    std::function<void(PlotKind slot, const std::string& caption, platform::Grid& grid)> Open;
};

struct NormChartSet {
    std::array<ChartWindow*, 6> HeightChartWindows{};
    std::array<std::int16_t, 6> HeightChartOpen{};
    std::array<ChartWindow*, 6> WeightChartWindows{};
    std::array<std::int16_t, 6> WeightChartOpen{};
    std::array<ChartWindow*, 2> WhChartWindows{}; // slot 0 used
    std::array<std::int16_t, 2> WhChartOpen{};
    ResultPlotKind NormChartKind = 0;
    std::int16_t WhChartKind = 0;
    ResultPlotKind ResultChartKind = 0;
    PointSeries NormPoints; // NormPointY, NormPointX, NormPointSymbol
    std::string ChartCaption;
};

} // namespace norms
