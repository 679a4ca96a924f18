#pragma once
// Setting up the two kinds of chart on a graph control, collecting the marked points of the raw-data and
// results grids, and drawing them over the chart. Every chart is built in one order: collect the points,
// take their range, set up the chart; after each drawing the window collects again and draws the points.
#include <cstdint>
#include <vector>

#include "engine/centile_curves.h"
#include "norms/chart_state.h"
#include "norms/result_table.h"

namespace platform {
class Graph;
class Grid;
} // namespace platform

namespace norms {

struct Workspace;

// Horizontal lines at whole SD scores: seven, moved up or down to reach the points' range, and more when the
// points reach past both ends of seven.
void DrawSDChart(platform::Graph& graph, float yMax, float yMin, float xMax, float xMin);

// The centile chart of ws.DataCharts.DataChartKind (height or weight): one curve per active centile line
// within the age range, and two range sets at (xMin, yMin) and (xMax, yMax). The default age range 0 to 20
// gives a fixed y scale, widened just enough to hold every marked point and every curve outside it.
void DrawCentileChart(platform::Graph& graph, Workspace& ws, float yMax, float yMin, float xMax, float xMin);

// Collects the raw-data window's marked points of DataChartKind and draws them over the chart.
void OverlayDataPoints(platform::Graph& graph, Workspace& ws, platform::Grid& grdData, float xMax,
                       float xMin);

// Draws the given points over the chart (sorted by x, moved to the plot's origin, in place).
void OverlayResultPoints(platform::Graph& graph, PointSeries& points);

// The marked cells of column DataChartKind of the raw-data grid whose occasion has an age within the range.
void CollectMarkedData(Workspace& ws, platform::Grid& grdData, PointSeries& points, float xMax, float xMin);

// The marked cells of column NormChartKind + 5 of a height or weight results grid, into
// ws.NormCharts.NormPoints: Zc points at their final age, Zv and Za points at their rows' mean age, each kept
// when that age lies in the graph age range.
void CollectMarkedResults(Workspace& ws, const ResultValueTable& values, std::int16_t rowCount,
                          platform::Grid& grid);

// The same for the weight-on-height results (column WhChartKind + 9, at the final occasion's age).
void CollectMarkedResultsWh(Workspace& ws, platform::Grid& grid);

// The mean of the final age and the earlier ages present, in single precision.
float MeanOccasionAge(const ResultValueTable& values, int row);

// Maximum and minimum of elements start to U - 1 of a series of upper bound U; with U 0 or 1 both are
// element 0; with no elements both stay.
void SeriesRange(const std::vector<double>& values, int start, float& max, float& min);

// Exchange sort of the first n keys ascending, the companions moving with them; equal keys stay.
void SortPairsAsc(std::vector<double>& keys, std::vector<double>& companion, int n);

// PlotTable := a copy of source.
void CopyCurveTable(Workspace& ws, const engine::CurveTable& source);

} // namespace norms
