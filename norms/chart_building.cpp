#include "norms/chart_building.h"

#include <algorithm>
#include <cmath>

#include "engine/types.h"
#include "norms/workspace.h"
#include "platform/graph.h"
#include "platform/grid.h"
#include "platform/text.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

// The number in a marked cell ("12.50*"), or nothing when the cell is not marked, holds no number, or holds
// the missing value (a measurement the reference could not score: drawn it would pull the chart to -9).
bool MarkedValue(const std::string& cell, double& value) {
    if (cell.empty() || cell.back() != '*')
        return false;
    const std::string bare = cell.substr(0, cell.size() - 1);
    if (!text::IsNumber(bare))
        return false;
    const std::optional<double> v = text::ParseNumber(bare);
    if (!v || static_cast<float>(*v) == engine::MissingValue)
        return false;
    value = *v;
    return true;
}

// Both ends count as inside. When xMin lies above xMax, which the age-range dialog accepts, no age
// qualifies and the chart gets no points.
bool InRange(float age, float xMin, float xMax) {
    return xMin <= age && age <= xMax;
}

// Walks the data rows 1 to lastRow (within the grid) of column col, handing each marked number to take,
// which adds the row's point (x, y) when the row qualifies. Moves the current cell; the caller restores it.
template <typename Take>
std::vector<std::pair<double, double>> MarkedRows(platform::Grid& grid, int col, int lastRow, Take take) {
    std::vector<std::pair<double, double>> found;
    // A column outside the grid, or the heading column 0, yields no points and leaves the current
    // cell where it was.
    if (col < 1 || col >= grid.Cols())
        return found;
    grid.SetCol(static_cast<std::int16_t>(col));
    // Rows() counts row 0 as well, so the last usable row is one less. The caller's lastRow also
    // keeps r - 1 within the value table that take reads.
    const int last = std::min<int>(lastRow, grid.Rows() - 1);
    for (int r = 1; r <= last; ++r) {
        grid.SetRow(static_cast<std::int16_t>(r));
        double value = 0;
        if (MarkedValue(grid.Text(), value))
            take(r, value, found);
    }
    return found;
}

void Store(PointSeries& series, const std::vector<std::pair<double, double>>& points) {
    // Recreate adds one zero element behind the points: three points give four elements, and
    // Count() returns 3.
    series.Recreate(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        series.Y[i] = points[i].second;
        series.X[i] = points[i].first;
        series.Symbol[i] = PointSymbol;
    }
}

// The y-axis title and the fixed scale of a centile chart.
struct CentileKind {
    const char* title;
    // The fixed limits and the divisions apply only to the age range 0 to 20; any other range
    // scales the y axis automatically.
    float fixedMin;
    float fixedMax;
    std::int16_t divisions;
};
constexpr CentileKind HeightKind{"Height (cm)", 50.0f, 200.0f, 3};
constexpr CentileKind WeightKind{"Weight (kg)", 0.0f, 100.0f, 5};

constexpr double SDLineBound = 1000;

} // namespace

void PointSeries::Recreate(int k) {
    // A negative k counts as 0, so the arrays hold at least one element and data() can be passed
    // on even for an empty series.
    const size_t n = static_cast<size_t>(std::max(0, k)) + 1;
    Y.assign(n, 0.0);
    X.assign(n, 0.0);
    Symbol.assign(n, 0);
}

void DrawSDChart(platform::Graph& graph, float yMax, float yMin, float xMax, float xMin) {
    // The lines lie at 3 to -3, moved up so that the top line lies above the highest point, or down so that
    // the bottom line lies at or below the lowest (points below -3 win); points that reach past both ends
    // add lines, so that every point drawn lies within the lines and so within the window.
    double top = 3;
    if (yMax > 3)
        top = std::floor(static_cast<double>(yMax) + 1);
    if (yMin < -3)
        top = std::floor(static_cast<double>(yMin)) + 6;
    double bottom = top - 6;
    if (yMax > top)
        top = std::floor(static_cast<double>(yMax) + 1);
    if (yMin < bottom)
        bottom = std::floor(static_cast<double>(yMin));
    // No measurement lies a thousand SD from the median; the bound keeps the count of lines within the
    // control's 16-bit counts whatever a cell holds.
    const int hi = static_cast<int>(std::clamp(top, -SDLineBound + 6.0, SDLineBound));
    const int lo = static_cast<int>(std::clamp(bottom, -SDLineBound, SDLineBound - 6.0));
    const auto lines = static_cast<std::int16_t>(hi - lo + 1);

    graph.SetYScaling(platform::YScaling::Auto);
    graph.SetYTicks(5);
    graph.ApplyOpeningStyle();
    graph.SetXMin(xMin);
    graph.SetXMax(xMax);
    graph.SetDrawAction(platform::DrawAction::Begin);
    graph.SetNumPoints(2);
    graph.SetNumSets(lines);
    for (std::int16_t j = 1; j <= lines; ++j) {
        const float z = static_cast<float>(hi - j + 1);
        graph.SetThisSet(j);
        graph.SetColorData(j);
        graph.SetThisPoint(1);
        graph.SetGraphData(z);
        graph.SetXPosData(xMin);
        graph.SetThisPoint(2);
        graph.SetGraphData(z);
        graph.SetXPosData(xMax);
    }
    graph.ApplyClosingStyle();
    graph.SetLeftTitle("SD scores");
    graph.SetBottomTitle("Age (years)");
    graph.SetDrawAction(platform::DrawAction::Draw);
}

void DrawCentileChart(platform::Graph& graph, Workspace& ws, float yMax, float yMin, float xMax, float xMin) {
    // The caller must have set DataChartKind and collected DataPoints already: the kind picks the
    // curve table and the fixed scale, and the points can widen that scale.
    const PlotKind kind = ws.DataCharts.DataChartKind;
    if (kind != PlotHeight && kind != PlotWeight)
        return;
    const CentileKind& k = kind == PlotHeight ? HeightKind : WeightKind;
    CopyCurveTable(ws, kind == PlotHeight ? ws.HeightCentileCurves : ws.WeightCentileCurves);
    const engine::CurveTable& table = ws.PlotTable;

    // Row 0 of the table holds the ages. The indices that lie within the range are kept once, so
    // that the scale and every curve below use the same points.
    std::vector<int> inRange;
    for (int p = 0; p <= table.CurveLastPoint; ++p)
        if (InRange(table.Point(0, p), xMin, xMax))
            inRange.push_back(p);
    const auto n = static_cast<std::int16_t>(inRange.size());

    graph.ApplyOpeningStyle();
    graph.SetXMin(xMin);
    graph.SetXMax(xMax);
    graph.SetDrawAction(platform::DrawAction::Begin);
    graph.SetNumPoints(n);
    graph.SetNumSets(static_cast<std::int16_t>(table.CurveLastCurve + 2));

    // The comparison is exact, which works because 0 and 20 have exact float values; a range of 0
    // to 19.5 already takes the automatic scale.
    if (xMin == 0.0f && xMax == 20.0f) {
        // The fixed scale stands unless a curve or a marked point falls outside it; then it widens just
        // enough to show them.
        float lo = k.fixedMin;
        float hi = k.fixedMax;
        for (int s = 1; s <= table.CurveLastCurve; ++s)
            for (int p : inRange) {
                const float v = table.Point(s, p);
                // The code for "no point" must not enter the minimum or maximum, or it would
                // stretch the scale to a value that is no measurement.
                if (engine::IsNoPoint(v))
                    continue;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        const PointSeries& points = ws.DataCharts.DataPoints;
        for (int i = 0; i < points.Count(); ++i) {
            lo = std::min(lo, static_cast<float>(points.Y[static_cast<size_t>(i)]));
            hi = std::max(hi, static_cast<float>(points.Y[static_cast<size_t>(i)]));
        }
        // Rounding outwards keeps the extremes inside the axis: a highest height of 203.4 cm gives
        // a maximum of 204, while the minimum stays 50 if nothing lies below it.
        graph.SetYScaling(platform::YScaling::Fixed);
        graph.SetYMin(std::floor(lo));
        graph.SetYMax(std::ceil(hi));
        graph.SetYTicks(k.divisions);
    } else {
        graph.SetYScaling(platform::YScaling::Auto);
    }

    // The last two of the sets declared above are the range sets, so the curves take the sets
    // before them.
    const int curves = graph.NumSets() - 2;
    for (std::int16_t s = 1; s <= curves; ++s) {
        graph.SetThisSet(s);
        graph.SetColorData(s);
        // Points are numbered from 1 again in each set, whatever their index in the table: if ages
        // 5 to 10 are in range, the point at age 5 becomes point 1.
        std::int16_t point = 1;
        for (int p : inRange) {
            graph.SetThisPoint(point++);
            graph.SetGraphData(table.Point(s, p));
            graph.SetXPosData(table.Point(0, p));
        }
    }
    // Two sets that only widen an automatic y axis to the points' range.
    const std::int16_t sets = graph.NumSets();
    // All sets share one point count, so each range set repeats a single position n times: the
    // last but one at (xMin, yMin), the last at (xMax, yMax).
    for (std::int16_t s = static_cast<std::int16_t>(sets - 1); s <= sets && s >= 1; ++s) {
        const bool low = s == sets - 1;
        graph.SetThisSet(s);
        graph.SetColorData(s);
        for (std::int16_t point = 1; point <= n; ++point) {
            graph.SetThisPoint(point);
            graph.SetGraphData(low ? yMin : yMax);
            graph.SetXPosData(low ? xMin : xMax);
        }
    }
    graph.ApplyClosingStyle();
    graph.SetLeftTitle(k.title);
    graph.SetBottomTitle("Age (years)");
    graph.SetDrawAction(platform::DrawAction::Draw);
}

void OverlayDataPoints(platform::Graph& graph, Workspace& ws, platform::Grid& grdData, float xMax,
                       float xMin) {
    // Collecting anew is required, not just convenient: the overlay shifts the series to the
    // plot's origin, and a second shift of the same values would misplace the points.
    CollectMarkedData(ws, grdData, ws.DataCharts.DataPoints, xMax, xMin);
    OverlayResultPoints(graph, ws.DataCharts.DataPoints);
}

void OverlayResultPoints(platform::Graph& graph, PointSeries& points) {
    const int n = points.Count();
    // The sort covers only the n points; the zero element behind them stays at the end.
    SortPairsAsc(points.X, points.Y, n);
    double g[9];
    for (int i = 1; i <= 8; ++i)
        g[i] = graph.PlotGeometry(i);
    for (int i = 0; i < n; ++i) {
        // A y axis starting above 0 has its minimum taken off, while one starting at or below 0
        // leaves y as it is. On a height axis from 50 to 200, 125 becomes 75, and the scale of
        // plot height / 150 puts it halfway up. Ages always lose the axis minimum.
        points.Y[static_cast<size_t>(i)] -= std::max(g[platform::GeomYMin], 0.0);
        points.X[static_cast<size_t>(i)] -= g[platform::GeomXMin];
    }
    const double ySpan = g[platform::GeomYMax] - g[platform::GeomYMin];
    const double xSpan = g[platform::GeomXMax] - g[platform::GeomXMin];
    // A control that reports an axis without width gets no scale rather than a division by zero.
    const double yScale = ySpan > 0 ? g[platform::GeomPlotHeight] / ySpan : 0.0;
    const double xScale = xSpan > 0 ? g[platform::GeomPlotWidth] / xSpan : 0.0;
    platform::SymbolLibrary& lib = graph.Library();
    lib.GSUseView(graph.View1(), graph.View2());
    lib.GSDataDim(n, 1);
    lib.GSDataDist(n, points.X.data());
    lib.GSDataAmp(n, 1, points.Y.data());
    lib.GSDataScale(yScale);
    lib.GSXDataScale(xScale);
    lib.GSDataSym(n, points.Symbol.data());
    lib.GSSizeSymbol(14.0);
    lib.GSXYGraph(g[platform::GeomOriginX], g[platform::GeomOriginY], g[platform::GeomPlotWidth] / 5, 11, 12);
}

void CollectMarkedData(Workspace& ws, platform::Grid& grdData, PointSeries& points, float xMax, float xMin) {
    // Reading cells moves the grid's current cell, so the position is kept here and put back after
    // the collection; otherwise each redraw would shift the user's place in the grid.
    const std::int16_t savedRow = grdData.Row();
    const std::int16_t savedCol = grdData.Col();
    const PlotKind kind = ws.DataCharts.DataChartKind;
    // A PlotKind is itself the grid column, so no offset is needed.
    const std::vector<std::pair<double, double>> found =
        MarkedRows(grdData, kind, records::CurrentOccasionCapacity,
                   [&](int r, double value, std::vector<std::pair<double, double>>& out) {
                       const float age =
                           ws.Current.CurrentOccasions[static_cast<size_t>(r - 1)][records::ColAge];
                       // Grid row r belongs to occasion r - 1. A row without an age has no place
                       // on the x axis and is left out even if its cell is marked.
                       if (age != engine::MissingValue && InRange(age, xMin, xMax))
                           out.emplace_back(age, value);
                   });
    Store(points, found);
    records::SetGridCell(grdData, savedRow, savedCol);
}

void CollectMarkedResults(Workspace& ws, const ResultValueTable& values, std::int16_t rowCount,
                          platform::Grid& grid) {
    const std::int16_t savedRow = grid.Row();
    const std::int16_t savedCol = grid.Col();
    const ResultPlotKind kind = ws.NormCharts.NormChartKind;
    const int col = kind + 5;
    const std::vector<std::pair<double, double>> found =
        MarkedRows(grid, col, std::min<int>(rowCount, ResultCapacity),
                   [&](int r, double value, std::vector<std::pair<double, double>>& out) {
                       // A point is kept by the age it is drawn at: a Zv or Za point lies at its occasions'
                       // mean age, which can fall outside the range when the final age does not.
                       const float age = kind <= ChartPctZc ? values[static_cast<size_t>(r - 1)][ResFinalAge]
                                                            : MeanOccasionAge(values, r - 1);
                       if (InRange(age, ws.GraphAgeFrom, ws.GraphAgeTo))
                           out.emplace_back(age, value);
                   });
    Store(ws.NormCharts.NormPoints, found);
    records::SetGridCell(grid, savedRow, savedCol);
}

void CollectMarkedResultsWh(Workspace& ws, platform::Grid& grid) {
    const std::int16_t savedRow = grid.Row();
    const std::int16_t savedCol = grid.Col();
    const int col = ws.NormCharts.WhChartKind + 9;
    const ResultValueTable& values = ws.WhResults.ResultValues;
    const std::vector<std::pair<double, double>> found =
        MarkedRows(grid, col, std::min<int>(ws.WhResults.ResultRowCount, ResultCapacity),
                   [&](int r, double value, std::vector<std::pair<double, double>>& out) {
                       // The x value and the range test both use this one age; no mean is taken
                       // here.
                       const float age = values[static_cast<size_t>(r - 1)][WhWeightAge0];
                       if (InRange(age, ws.GraphAgeFrom, ws.GraphAgeTo))
                           out.emplace_back(age, value);
                   });
    Store(ws.NormCharts.NormPoints, found);
    records::SetGridCell(grid, savedRow, savedCol);
}

float MeanOccasionAge(const ResultValueTable& values, int row) {
    const auto& v = values[static_cast<size_t>(row)];
    int c = 0;
    // The earlier ages are counted first, then the first c + 1 elements are summed, so the ages
    // present must stand at the front without gaps. With 10, 8, 9 and a missing value, c is 2 and
    // the result is 27 / 3 = 9.
    for (int j = ResEarlierAge1; j <= ResEarlierAge3; ++j)
        if (v[static_cast<size_t>(j)] != engine::MissingValue)
            ++c;
    float sum = 0.0f;
    for (int j = 0; j <= c; ++j)
        sum += v[static_cast<size_t>(j)];
    return sum / static_cast<float>(c + 1);
}

void SeriesRange(const std::vector<double>& values, int start, float& max, float& min) {
    const int upper = static_cast<int>(values.size()) - 1;
    if (upper < 0)
        return;
    // A collected series of one point has upper bound 1, and an empty one has 0 and holds a single
    // zero, so without points the range is 0 to 0.
    if (upper <= 1) {
        max = min = static_cast<float>(values[0]);
        return;
    }
    double hi = values[static_cast<size_t>(std::max(0, start))];
    double lo = hi;
    // The loop stops before the last element because that is the spare zero behind the points: 1.2
    // and 0.8 are stored as 1.2, 0.8, 0, and the minimum has to be 0.8, not 0.
    for (int i = std::max(0, start); i < upper; ++i) {
        hi = std::max(hi, values[static_cast<size_t>(i)]);
        lo = std::min(lo, values[static_cast<size_t>(i)]);
    }
    max = static_cast<float>(hi);
    min = static_cast<float>(lo);
}

void SortPairsAsc(std::vector<double>& keys, std::vector<double>& companion, int n) {
    // n is cut to the shorter of the two vectors, so a count that is too large cannot index past
    // either.
    n = std::min<int>({n, static_cast<int>(keys.size()), static_cast<int>(companion.size())});
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (keys[static_cast<size_t>(i)] > keys[static_cast<size_t>(j)]) {
                std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
                std::swap(companion[static_cast<size_t>(i)], companion[static_cast<size_t>(j)]);
            }
}

void CopyCurveTable(Workspace& ws, const engine::CurveTable& source) {
    ws.PlotTable = source;
}

} // namespace norms
