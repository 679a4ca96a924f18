/*
 * Checks how growth charts are drawn, scaled, marked and refreshed, using in-memory graphs and
 * grids instead of a screen. A star at the end of a grid cell marks a score; collecting turns the
 * marked rows inside the age range into a point series, drawing lays down the lines and sets the
 * axes, and the overlay then adds the symbols. The workspace is the shared state: it holds ages,
 * curves, the selected chart kind and the slots of open windows. A chart must be drawn before its
 * points are overlaid, because symbol positions depend on the axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/centile_curves.h"
#include "norms/chart_building.h"
#include "norms/chart_windows.h"
#include "norms/percentiles.h"
#include "norms/workspace.h"
#include "platform/library.h"
#include "platform/memory_graph.h"
#include "platform/memory_grid.h"

namespace {

using platform::GraphPoint;
using platform::MemoryGraph;
using platform::MemoryGrid;

// A chart window without a screen.
class FakeChartWindow : public norms::ChartWindow {
public:
    // Workspace and grid are held by reference, so both must outlive the window. The tests keep
    // them in the fixture or declare them earlier in the same scope.
    FakeChartWindow(norms::Workspace& ws, norms::ChartClass cls, std::int16_t tag, platform::Grid& grid)
        : m_ws(ws), m_class(cls), m_tag(tag), m_grid(grid) {
        // Runs after every drawing of the graph, so the points can be put back each time. The
        // lambda captures this, so a window must stay at one address for its whole life.
        graph.AfterDraw = [this] { norms::ChartAfterDraw(m_ws, *this); };
    }
    norms::ChartClass Class() const override { return m_class; }
    std::int16_t Tag() const override { return m_tag; }
    platform::Graph& ChartGraph() override { return graph; }
    platform::Grid& SourceGrid() override { return m_grid; }
    void SetLegendText(const std::string& text) override { legend = text; }
    void Unload() override {
        // Counting here lets a test tell a window closed through its own method from one whose
        // slot was merely cleared.
        ++unloads;
        norms::UnloadChartWindow(m_ws, *this);
    }
    // The opener's steps.
    norms::ChartPlacement Open() {
        // Loading comes first and yields the position. Only after the two assignments below can
        // the refresh and class-unload functions reach the window, since they are given nothing
        // but the workspace and its slots.
        const norms::ChartPlacement p = norms::LoadChartWindow(m_ws, *this);
        *norms::ChartSlotWindow(m_ws, m_class, m_tag) = this;
        *norms::ChartSlotOpen(m_ws, m_class, m_tag) = 1;
        return p;
    }

    MemoryGraph graph;
    std::string legend;
    int unloads = 0;

private:
    norms::Workspace& m_ws;
    norms::ChartClass m_class;
    std::int16_t m_tag;
    platform::Grid& m_grid;
};

// gtest builds a new fixture for each test, so marks, ages, curves and open slots never carry
// over. Windows declared inside a test body are destroyed before these members, which keeps their
// references valid.
struct Charts : ::testing::Test {
    Charts() : grdData(51, 8), grdHb(501, 11), grdWh(501, 11) {}

    // Occasion r (grid row r + 1) at an age, with a cell text in a column.
    void Occasion(int r, float age) { ws.Current.CurrentOccasions[r][records::ColAge] = age; }
    // The text is stored as given. A star at its end marks the score, and the number before the
    // star becomes the value of the point.
    void Mark(MemoryGrid& grid, int row, int col, const std::string& text) { grid.SetCell(row, col, text); }

    // A curve table of `curves` lines whose points lie at ages 0, 0.5, ..., 23 with values base + curve.
    static engine::CurveTable Curves(int curves, float base) {
        engine::CurveTable t;
        // Both bounds are inclusive: points 0 to 46 and curves 1 to the given number, with row 0
        // holding the ages. Curves(3, 60) therefore starts at 60 + 1 + 0 = 61 and ends at 60 + 3 +
        // 46 = 109.
        t.Recreate(46, static_cast<std::int16_t>(curves));
        for (int p = 0; p <= 46; ++p) {
            t.Point(0, p) = 0.5f * static_cast<float>(p);
            for (int k = 1; k <= curves; ++k)
                t.Point(k, p) = base + static_cast<float>(k) + static_cast<float>(p);
        }
        return t;
    }

    norms::Workspace ws;
    MemoryGrid grdData;
    MemoryGrid grdHb;
    MemoryGrid grdWh;
    MemoryGraph graph;
};

// The chart shows whole SD lines, at least seven of them. When points pass one end, the seven
// lines shift that way; when they pass both ends, lines are added. For 3.5 and -3.2 the lines run
// from 4 to -4, which makes nine. A maximum of exactly 5.0 is expected to get a line above it, at
// 6.
TEST_F(Charts, SDChartLinesFollowThePointsRange) {
    struct Case {
        float yMax, yMin;
        int top, bottom;
    } cases[] = {
        {0, 0, 3, -3}, // no points: 3 to -3
        {3.0f, -3.0f, 3, -3},
        {3.4f, 0.5f, 4, -2},  // up to 3.4: 4 to -2
        {1.0f, -3.2f, 2, -4}, // down to -3.2: 2 to -4
        {5.0f, 4.2f, 6, 0},
        // Points past both ends of seven lines: the lines take in both.
        {3.5f, -3.2f, 4, -4},
        {3.5f, -2.5f, 4, -3},
        {2.5f, -3.5f, 3, -4},
        {2.0f, -3.5f, 2, -4}, // on the top line
    };
    for (const Case& c : cases) {
        MemoryGraph g;
        norms::DrawSDChart(g, c.yMax, c.yMin, 20.0f, 0.0f);
        const int lines = c.top - c.bottom + 1;
        ASSERT_EQ(g.NumSets(), lines) << c.yMax << " " << c.yMin;
        ASSERT_EQ(g.NumPoints(), 2);
        // The automatic axis spans the lines, and so every point.
        EXPECT_LE(g.YAxis().min, c.yMin);
        EXPECT_GE(g.YAxis().max, c.yMax);
        // Sets are numbered from 1, starting at the top line: with top 4, set 7 lies at 4 - 7 + 1
        // = -2. Each line is horizontal, so one point at each age limit is enough.
        for (int j = 1; j <= lines; ++j) {
            const auto& pts = g.SetPoints(j);
            const double z = c.top - j + 1;
            EXPECT_EQ(pts[0].y, z) << c.yMax << " " << c.yMin << " set " << j;
            EXPECT_EQ(pts[1].y, z);
            EXPECT_EQ(pts[0].x, 0.0);
            EXPECT_EQ(pts[1].x, 20.0);
            EXPECT_EQ(g.SetAttribute(j), j);
        }
        EXPECT_EQ(g.LeftTitle(), "SD scores");
        EXPECT_EQ(g.BottomTitle(), "Age (years)");
        EXPECT_EQ(g.Scaling(), platform::YScaling::Auto);
        EXPECT_EQ(g.YTicks(), 5);
        EXPECT_EQ(g.Drawings(), 1);
    }
}

// Each row tests one reason to keep or drop a point. Both age limits are inclusive, so 2 and 12
// pass while 1.99 and 12.01 fail. A point also needs a star, a readable number before it, a score
// other than -9 and a known age, which leaves two of the rows.
TEST_F(Charts, MarkedPointsAreDrawnAtTheirAgesAndValuesIncludingTheRangeEnds) {
    ws.GraphAgeFrom = 2.0f;
    ws.GraphAgeTo = 12.0f;
    const struct {
        float age;
        const char* cell;
        bool drawn;
    } rows[] = {
        {2.0f, "   -1.50*", true},  // exactly GraphAgeFrom
        {12.0f, "    2.25*", true}, // exactly GraphAgeTo
        {12.01f, "    1.00*", false}, {1.99f, "    1.00*", false},
        {5.0f, "    0.75", false},  // not marked
        {6.0f, "*", false},         // a cleared score keeps its mark
        {7.0f, "   -9.00*", false}, // a score the reference could not give is never drawn
        {8.0f, "-9*", false},         {engine::MissingValue, "    0.50*", false}, // no age
        {9.0f, "  abc*", false},
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        Occasion(i, rows[i].age);
        Mark(grdData, i + 1, norms::PlotZHeight, rows[i].cell);
    }
    // Gives the current cell a known position, so the check at the end can show that the overlay
    // restores it.
    grdData.SetRow(3);
    grdData.SetCol(1);
    // The kind is both the choice of chart and the grid column from which the marks are read, so
    // it must be set before the overlay.
    ws.DataCharts.DataChartKind = norms::PlotZHeight;
    norms::DrawSDChart(graph, 2.25f, -1.5f, ws.GraphAgeTo, ws.GraphAgeFrom);
    norms::OverlayDataPoints(graph, ws, grdData, ws.GraphAgeTo, ws.GraphAgeFrom);
    ASSERT_EQ(graph.Symbols().size(), 2u);
    EXPECT_NEAR(graph.Symbols()[0].x, 2.0, 1e-9);
    EXPECT_NEAR(graph.Symbols()[0].y, -1.5, 1e-9);
    EXPECT_NEAR(graph.Symbols()[1].x, 12.0, 1e-9);
    EXPECT_NEAR(graph.Symbols()[1].y, 2.25, 1e-9);
    EXPECT_EQ(graph.SymbolCodes(), (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(graph.SymbolSize(), 14.0);
    // The grid's current cell is put back.
    EXPECT_EQ(grdData.Row(), 3);
    EXPECT_EQ(grdData.Col(), 1);
}

// A star in row 0 describes the column and is not a score. The one filled data row has a value
// without a star, so nothing is collected. An empty series still holds one zero element, hence a Y
// of {0.0} with a count of 0.
TEST_F(Charts, AMarkedHeaderAloneMakesNoPoint) {
    Occasion(0, 3.0f);
    Mark(grdData, 0, norms::PlotHeight, "HEIGHT*");
    Mark(grdData, 1, norms::PlotHeight, "   95.00");
    ws.DataCharts.DataChartKind = norms::PlotHeight;
    norms::CollectMarkedData(ws, grdData, ws.DataCharts.DataPoints, 20.0f, 0.0f);
    EXPECT_EQ(ws.DataCharts.DataPoints.Count(), 0);
    EXPECT_EQ(ws.DataCharts.DataPoints.Y, std::vector<double>{0.0});
}

TEST_F(Charts, CollectedPointsLieInRowOrderWithAZeroElementAfterThem) {
    Occasion(0, 9.0f);
    Occasion(1, 4.0f);
    Mark(grdData, 1, norms::PlotWeight, "   30.50*");
    Mark(grdData, 2, norms::PlotWeight, "   16.25*");
    ws.DataCharts.DataChartKind = norms::PlotWeight;
    norms::PointSeries& s = ws.DataCharts.DataPoints;
    norms::CollectMarkedData(ws, grdData, s, 20.0f, 0.0f);
    EXPECT_EQ(s.Y, (std::vector<double>{30.5, 16.25, 0}));
    EXPECT_EQ(s.X, (std::vector<double>{9.0, 4.0, 0}));
    EXPECT_EQ(s.Symbol, (std::vector<std::int32_t>{3, 3, 0}));
    float hi = -1, lo = -1;
    // The arrays are one element longer than the count, and the range leaves that last element
    // out. With Y = {30.5, 16.25, 0} the minimum is 16.25; including the closing zero would give 0
    // and stretch the chart for no point.
    norms::SeriesRange(s.Y, 0, hi, lo);
    EXPECT_EQ(hi, 30.5f);
    EXPECT_EQ(lo, 16.25f);
    // The overlay sorts by age, the values moving with them.
    norms::DrawSDChart(graph, 0, 0, 20.0f, 0.0f);
    norms::OverlayResultPoints(graph, s);
    EXPECT_NEAR(graph.Symbols()[0].x, 4.0, 1e-9);
    EXPECT_NEAR(graph.Symbols()[0].y, 16.25, 1e-9);
}

// The last element is left out when there is more than one: {2.5, 0.0} gives 2.5 for both results.
// {0.0} has nothing else to offer, so it gives 0. For an empty array hi is not written and keeps
// the 7 it started with.
TEST(SeriesRange, UpperBoundsZeroAndOneGiveElementZero) {
    float hi = 7, lo = 7;
    norms::SeriesRange({}, 0, hi, lo);
    EXPECT_EQ(hi, 7.0f);
    norms::SeriesRange({0.0}, 0, hi, lo);
    EXPECT_EQ(hi, 0.0f);
    EXPECT_EQ(lo, 0.0f);
    norms::SeriesRange({2.5, 0.0}, 0, hi, lo);
    EXPECT_EQ(hi, 2.5f);
    EXPECT_EQ(lo, 2.5f);
    norms::SeriesRange({2.5, -1.0, 4.0, 0.0}, 0, hi, lo);
    EXPECT_EQ(hi, 4.0f);
    EXPECT_EQ(lo, -1.0f);
}

// Only the first four pairs are sorted. The fifth has the smallest key, 0, and still stays last,
// which is what the zero element behind a point series needs. The two keys of 1 keep their order,
// so 10 remains before 11.
TEST(SortPairsAsc, SortsByTheKeysAndLeavesEqualKeysInPlace) {
    std::vector<double> keys{3, 1, 2, 1, 0};
    std::vector<double> comp{30, 10, 20, 11, 99};
    norms::SortPairsAsc(keys, comp, 4);
    EXPECT_EQ(keys, (std::vector<double>{1, 1, 2, 3, 0}));
    EXPECT_EQ(comp, (std::vector<double>{10, 11, 20, 30, 99}));
}

// The fixed scale belongs to ages 0 to 20 exactly; starting at 0.5 or ending at 20.5 is enough to
// switch to the automatic axis. In the cases that are not fixed, the zeros for minimum, maximum
// and ticks are fillers and are not compared.
TEST_F(Charts, CentileChartScalesAreFixedOnlyForTheDefaultAgeRange) {
    ws.HeightCentileCurves = Curves(3, 60.0f); // 61 .. 109 cm: inside 50 to 200
    ws.WeightCentileCurves = Curves(3, 3.0f);  // 4 .. 52 kg: inside 0 to 100
    struct Case {
        norms::PlotKind kind;
        float from, to;
        bool fixed;
        float yMin, yMax;
        int ticks;
        const char* title;
    } cases[] = {
        {norms::PlotHeight, 0, 20, true, 50, 200, 3, "Height (cm)"},
        {norms::PlotWeight, 0, 20, true, 0, 100, 5, "Weight (kg)"},
        {norms::PlotHeight, 0, 20.5f, false, 0, 0, 0, "Height (cm)"},
        {norms::PlotWeight, 0, 20.5f, false, 0, 0, 0, "Weight (kg)"},
        {norms::PlotHeight, 0.5f, 20, false, 0, 0, 0, "Height (cm)"},
    };
    for (const Case& c : cases) {
        MemoryGraph g;
        ws.DataCharts.DataChartKind = c.kind;
        ws.DataCharts.DataPoints.Recreate(0);
        norms::DrawCentileChart(g, ws, 0, 0, c.to, c.from);
        EXPECT_EQ(g.LeftTitle(), c.title);
        if (c.fixed) {
            // The range passed in is 0 to 0, yet height keeps its minimum of 50: with no points in
            // the series, that range does not widen a fixed scale.
            ASSERT_EQ(g.Scaling(), platform::YScaling::Fixed) << c.kind;
            EXPECT_EQ(g.YAxis().min, c.yMin);
            EXPECT_EQ(g.YAxis().max, c.yMax);
            EXPECT_EQ(g.YTicks(), c.ticks);
        } else {
            EXPECT_EQ(g.Scaling(), platform::YScaling::Auto) << c.kind << " " << c.to;
            // Without points the range sets lie at 0, so the automatic axis reaches 0.
            EXPECT_LE(g.YAxis().min, 0.0);
        }
    }
}

// Each end moves on its own to the next whole unit outside the data. The lowest height curve
// starts at 46.5 + 1 = 47.5, so the minimum drops from 50 to 47, and the point at 203.2 lifts the
// maximum from 200 to 204. For weight only the top moves, 112.4 giving 113, since the curves start
// at 4 kg.
TEST_F(Charts, AFixedScaleWidensJustEnoughForCurvesAndPointsOutsideIt) {
    ws.HeightCentileCurves = Curves(2, 46.5f); // lowest 47.5 cm at birth
    ws.WeightCentileCurves = Curves(2, 3.0f);
    ws.DataCharts.DataChartKind = norms::PlotHeight;
    ws.DataCharts.DataPoints.Recreate(1);
    // The value goes into the series and is also passed as both range limits, matching what
    // collecting a single point and taking its range would give.
    ws.DataCharts.DataPoints.Y[0] = 203.2;
    norms::DrawCentileChart(graph, ws, 203.2f, 203.2f, 20.0f, 0.0f);
    EXPECT_EQ(graph.Scaling(), platform::YScaling::Fixed);
    EXPECT_EQ(graph.YAxis().min, 47.0);
    EXPECT_EQ(graph.YAxis().max, 204.0);
    // A weight point above 100 kg.
    MemoryGraph w;
    ws.DataCharts.DataChartKind = norms::PlotWeight;
    ws.DataCharts.DataPoints.Y[0] = 112.4;
    norms::DrawCentileChart(w, ws, 112.4f, 112.4f, 20.0f, 0.0f);
    EXPECT_EQ(w.YAxis().min, 0.0);
    EXPECT_EQ(w.YAxis().max, 113.0);
}

TEST_F(Charts, CentileChartDrawsTheCurvesWithinTheAgeRangeAndTwoRangeSets) {
    ws.HeightCentileCurves = Curves(3, 60.0f);
    ws.DataCharts.DataChartKind = norms::PlotHeight;
    // Ages 5 and 10 are table ages: both ends are drawn.
    norms::DrawCentileChart(graph, ws, 130.0f, 90.0f, 10.0f, 5.0f);
    ASSERT_EQ(graph.NumSets(), 5);
    // Steps of 0.5 from 5 to 10 give 11 points. Age 5 is table index 10, so curve s starts at 60 +
    // s + 10, for example 71 for the first.
    ASSERT_EQ(graph.NumPoints(), 11);
    for (int s = 1; s <= 3; ++s) {
        const auto& pts = graph.SetPoints(s);
        EXPECT_EQ(pts.front().x, 5.0);
        EXPECT_EQ(pts.back().x, 10.0);
        EXPECT_EQ(pts.front().y, 60.0 + s + 10);
        EXPECT_EQ(graph.SetAttribute(s), s);
    }
    // The range sets have as many points as the curves, all on one spot: the lowest value at the
    // first age, the highest at the last. They trace no line, but they make an automatic axis take
    // in the marked points. Here the curves stop at 60 + 3 + 20 = 83 while the points reach 130.
    for (const GraphPoint& p : graph.SetPoints(4)) {
        EXPECT_EQ(p.x, 5.0);
        EXPECT_EQ(p.y, 90.0);
    }
    for (const GraphPoint& p : graph.SetPoints(5)) {
        EXPECT_EQ(p.x, 10.0);
        EXPECT_EQ(p.y, 130.0);
    }
    EXPECT_EQ(ws.PlotTable.CurveLastCurve, 3);
    EXPECT_EQ(graph.BottomTitle(), "Age (years)");
}

TEST_F(Charts, ALinePastThePoleOfTheTransformationHasNoPointDrawn) {
    // L = 1, S = 0.5: at z = -2, 1 + L S z is exactly 0 and no height has that SD score.
    engine::ReferenceTables ref;
    // Every row gets the same L, M and S, so the expected lines are flat: with M = 100, a z of 0
    // gives 100 at every age.
    for (auto* t : {&ref.HeightReference, &ref.WeightReference})
        for (int k = 0; k < t->Capacity(); ++k)
            t->rows[static_cast<size_t>(k)] = {static_cast<float>(k) * 0.1f, 1.0f, 100.0f, 0.5f};
    const std::vector<float> z{0.0f, -2.0f, 0.0f};
    ASSERT_TRUE(engine::BuildCentileTables(ref, 2, z, ws.HeightCentileCurves, ws.WeightCentileCurves));
    ws.DataCharts.DataChartKind = norms::PlotHeight;
    ws.GraphAgeTo = 20.5f; // automatic: the axis must not reach down to a value the line does not have
    norms::DrawCentileChart(graph, ws, 100.0f, 100.0f, 20.5f, 0.0f);
    EXPECT_TRUE(graph.DrawnPoints(1).empty());
    EXPECT_FALSE(graph.DrawnPoints(2).empty());
    EXPECT_GT(graph.YAxis().min, 0.0);
}

TEST_F(Charts, AnAgeRangeWithoutWidthShowsAnEmptyPlot) {
    ws.HeightCentileCurves = Curves(3, 60.0f);
    Occasion(0, 10.0f);
    Mark(grdData, 1, norms::PlotHeight, "  140.00*");
    Mark(grdData, 1, norms::PlotZHeight, "    0.50*");
    // The first pair runs backwards, and the occasion at age 10 satisfies neither limit. In the
    // second pair both limits are 10, so an age test alone would let the point through and the
    // empty plot has to come from the missing width.
    for (auto [from, to] : {std::pair{15.0f, 5.0f}, std::pair{10.0f, 10.0f}}) {
        for (norms::PlotKind kind : {norms::PlotHeight, norms::PlotZHeight}) {
            MemoryGraph g;
            ws.DataCharts.DataChartKind = kind;
            norms::CollectMarkedData(ws, grdData, ws.DataCharts.DataPoints, to, from);
            float hi = 0, lo = 0;
            norms::SeriesRange(ws.DataCharts.DataPoints.Y, 0, hi, lo);
            if (kind == norms::PlotHeight)
                norms::DrawCentileChart(g, ws, hi, lo, to, from);
            else
                norms::DrawSDChart(g, hi, lo, to, from);
            norms::OverlayDataPoints(g, ws, grdData, to, from);
            for (int s = 1; s <= g.NumSets(); ++s)
                EXPECT_TRUE(g.DrawnPoints(s).empty()) << from << " " << to << " set " << s;
            EXPECT_TRUE(g.Symbols().empty());
            // Symbol heights are worked out from this origin. An age range without width invites a
            // division by zero, and the origin has to stay finite all the same.
            EXPECT_TRUE(std::isfinite(g.PlotGeometry(platform::GeomOriginY)));
            EXPECT_EQ(g.LeftTitle().empty(), false);
        }
    }
}

TEST_F(Charts, ZvAndZaPointsLieAtTheMeanAgeAndAreKeptByIt) {
    auto& row = ws.HeightResults.ResultValues[0];
    row.fill(engine::MissingValue);
    // Ages 10, 9 and 8 have a mean of 27 / 3 = 9. Final and mean age differ, so the cases below
    // can tell which one a chart uses.
    row[norms::ResFinalAge] = 10.0f;
    row[norms::ResEarlierAge1] = 9.0f;
    row[norms::ResEarlierAge2] = 8.0f;
    ws.HeightResults.ResultRowCount = 1;
    Mark(grdHb, 1, 5, "    1.20*"); // Zc
    Mark(grdHb, 1, 7, "   -0.80*"); // Zv
    Mark(grdHb, 1, 9, "    0.10*"); // Za
    EXPECT_EQ(norms::MeanOccasionAge(ws.HeightResults.ResultValues, 0), 9.0f);
    struct Case {
        norms::ResultPlotKind kind;
        float from, to;
        int points;
        double x;
    } cases[] = {
        {norms::ChartZv, 0, 20, 1, 9.0},
        {norms::ChartZv, 0, 9.5f, 1, 9.0}, // mean age 9 inside, final age 10 outside: kept at 9
        {norms::ChartZv, 9.5f, 20, 0, 0},  // mean age 9 outside, final age 10 inside: dropped
        {norms::ChartZc, 0, 20, 1, 10.0},
        {norms::ChartZc, 0, 9.5f, 0, 0},
        {norms::ChartZa, 9.0f, 9.0f, 1, 9.0},
    };
    for (const Case& c : cases) {
        // Collecting reads the age limits and the kind from the workspace, so they must be set
        // before the call. The range from 9 to 9 still keeps its Za point, because both limits are
        // inclusive.
        ws.GraphAgeFrom = c.from;
        ws.GraphAgeTo = c.to;
        ws.NormCharts.NormChartKind = c.kind;
        norms::CollectMarkedResults(ws, ws.HeightResults.ResultValues, 1, grdHb);
        ASSERT_EQ(ws.NormCharts.NormPoints.Count(), c.points) << c.kind << " " << c.from << " " << c.to;
        if (c.points) {
            EXPECT_EQ(ws.NormCharts.NormPoints.X[0], c.x);
        }
    }
}

TEST_F(Charts, WeightOnHeightPointsLieAtTheFinalOccasion) {
    auto& row = ws.WhResults.ResultValues[0];
    row.fill(engine::MissingValue);
    // The two ages differ, so taking the earlier occasion would show up as 6.5.
    row[norms::WhWeightAge0] = 7.5f;
    row[norms::WhWeightAge1] = 6.5f;
    ws.WhResults.ResultRowCount = 1;
    Mark(grdWh, 1, 9, "    0.30*");
    Mark(grdWh, 2, 9, "    0.90*"); // beyond the row count
    norms::CollectMarkedResultsWh(ws, grdWh);
    ASSERT_EQ(ws.NormCharts.NormPoints.Count(), 1);
    EXPECT_EQ(ws.NormCharts.NormPoints.X[0], 7.5);
    // The comparison with the double 0.3 is exact. A value that had passed through a float would
    // be about 0.30000001 and fail here.
    EXPECT_EQ(ws.NormCharts.NormPoints.Y[0], 0.3);
}

TEST_F(Charts, OverlayPlacesPointsOnTheirValuesWhateverThePlot) {
    // The origin of the symbols' heights is 0 when the axis reaches below it, else the axis minimum.
    norms::PointSeries s;
    // The two plots differ in position and size. Getting the same values from both shows that
    // neither leaks into where a symbol lies on the axes.
    for (auto rect : {std::array<double, 4>{60, 20, 300, 200}, std::array<double, 4>{5, 7, 123, 77}}) {
        graph.SetPlotRect(rect[0], rect[1], rect[2], rect[3]);
        norms::DrawSDChart(graph, 0, 0, 18.0f, 2.0f);
        // Recreate sets the count. The arrays assigned next carry one more element than that, the
        // closing zero.
        s.Recreate(2);
        s.X = {3.0, 17.5, 0};
        s.Y = {-2.5, 1.75, 0};
        norms::OverlayResultPoints(graph, s);
        ASSERT_EQ(graph.Symbols().size(), 2u);
        EXPECT_NEAR(graph.Symbols()[0].x, 3.0, 1e-9);
        EXPECT_NEAR(graph.Symbols()[0].y, -2.5, 1e-9);
        EXPECT_NEAR(graph.Symbols()[1].y, 1.75, 1e-9);
    }
    ws.HeightCentileCurves = Curves(3, 60.0f);
    ws.DataCharts.DataChartKind = norms::PlotHeight;
    // The height axis starts at 50, so the origin is now the axis minimum; the SD charts above
    // reach below 0 and use 0.
    norms::DrawCentileChart(graph, ws, 0, 0, 20.0f, 0.0f);
    s.Recreate(1);
    s.X = {4.25, 0};
    s.Y = {101.5, 0};
    norms::OverlayResultPoints(graph, s);
    ASSERT_EQ(graph.Symbols().size(), 1u);
    EXPECT_NEAR(graph.Symbols()[0].x, 4.25, 1e-9);
    EXPECT_NEAR(graph.Symbols()[0].y, 101.5, 1e-9);
}

TEST(PercentileLegend, DefaultLinesListedHighestFirstRightAligned) {
    norms::CentileSettings s;
    platform::DoubleRoutine xk("libxk.so", "XK", QAVRO_BIN_DIR);
    // The default percentiles depend on a routine loaded from a library. If it can't be loaded,
    // the test stops here with the loader's error instead of a confusing difference in the legend
    // text.
    ASSERT_TRUE(norms::InitCentileDefaults(s, xk)) << xk.Error();
    // Values are right-aligned in five places with one decimal, so 9.1 gets two leading spaces and
    // 100.0 fills the width.
    EXPECT_EQ(norms::PercentileLegend(s), "\r\n     P\r\n\r\n"
                                          " -  99.6\r\n -  97.7\r\n -  90.9\r\n -  74.8\r\n -  50.0\r\n"
                                          " -  25.2\r\n -   9.1\r\n -   2.3\r\n -   0.4\r\n");
    s.CentileCount = 2;
    // Element 0 is skipped: a count of 2 prints elements 1 and 2.
    s.CentileLegend = {0, 100.0f, 3.0f};
    EXPECT_EQ(norms::PercentileLegend(s), "\r\n     P\r\n\r\n - 100.0\r\n -   3.0\r\n");
}

// A new window is offset by 300 in both directions for each open window of its class, so the
// second opens at 6300 + 300 = 6600 and 1300 + 300 = 1600.
TEST_F(Charts, ChartWindowsCascadeAndReuseTheHighestOpenOffset) {
    FakeChartWindow a(ws, norms::ChartClass::Data, norms::PlotHeight, grdData);
    FakeChartWindow b(ws, norms::ChartClass::Data, norms::PlotZHeight, grdData);
    FakeChartWindow c(ws, norms::ChartClass::Data, norms::PlotWeight, grdData);
    FakeChartWindow h(ws, norms::ChartClass::Height, norms::ChartZc, grdHb);
    const norms::ChartPlacement pa = a.Open();
    EXPECT_EQ(pa.left, 6300);
    EXPECT_EQ(pa.top, 1300);
    EXPECT_EQ(pa.width, 4400);
    EXPECT_EQ(pa.height, 4000);
    const norms::ChartPlacement pb = b.Open();
    EXPECT_EQ(pb.left, 6600);
    EXPECT_EQ(pb.top, 1600);
    a.Unload();
    EXPECT_EQ(ws.DataCharts.DataChartOpen[norms::PlotHeight], 0);
    EXPECT_EQ(ws.Cascades.DataChartCascade, 1);
    // Closing the first chart brought the count down to 1, so this one opens at 1300 + 300 = 1600,
    // level with the second chart, which is still open.
    EXPECT_EQ(c.Open().top, 1600);
    // Each class counts on its own; the norm charts start lower.
    const norms::ChartPlacement ph = h.Open();
    EXPECT_EQ(ph.left, 6300);
    EXPECT_EQ(ph.top, 3300);
    // Closing a class goes through each open window's own Unload, so the counters of the two
    // remaining data charts reach 1. The height class keeps its count.
    norms::UnloadChartClass(ws, norms::ChartClass::Data);
    EXPECT_EQ(ws.Cascades.DataChartCascade, 0);
    EXPECT_EQ(b.unloads, 1);
    EXPECT_EQ(c.unloads, 1);
    EXPECT_EQ(ws.DataCharts.DataChartOpen[norms::PlotZHeight], 0);
    EXPECT_EQ(ws.Cascades.HeightChartCascade, 1);
}

TEST_F(Charts, RefreshesRedrawOnlyTheOpenChartsTheyServe) {
    ws.HeightCentileCurves = Curves(3, 60.0f);
    ws.WeightCentileCurves = Curves(3, 3.0f);
    // Slots and after-draw hooks hold plain pointers to the windows. With unique_ptr each window
    // keeps its address while the vector grows.
    std::vector<std::unique_ptr<FakeChartWindow>> data;
    for (norms::PlotKind k : {norms::PlotHeight, norms::PlotWeight, norms::PlotZHeight, norms::PlotZWeight}) {
        data.push_back(std::make_unique<FakeChartWindow>(ws, norms::ChartClass::Data, k, grdData));
        data.back()->Open();
    }
    // Returns the counts in the order the windows were created, so comparing two results shows
    // which charts a refresh touched.
    auto drawings = [&] {
        std::vector<int> d;
        for (auto& w : data)
            d.push_back(w->graph.Drawings());
        return d;
    };
    EXPECT_EQ(drawings(), (std::vector<int>{1, 1, 1, 1}));
    // A mark toggled in the height column redraws that chart alone.
    ws.DataCharts.DataChartKind = norms::PlotHeight;
    // Redraws the chart named by DataChartKind, which is why the kind is set first.
    norms::RefreshDataChart(ws);
    EXPECT_EQ(drawings(), (std::vector<int>{2, 1, 1, 1}));
    norms::RefreshDataChartsForColumn(ws, 1); // an age
    EXPECT_EQ(drawings(), (std::vector<int>{3, 2, 2, 2}));
    // Column 2 serves the height chart and its SD score chart, column 3 the weight pair, so two of
    // the four counts rise each time.
    norms::RefreshDataChartsForColumn(ws, 2);
    EXPECT_EQ(drawings(), (std::vector<int>{4, 2, 3, 2}));
    norms::RefreshDataChartsForColumn(ws, 3);
    EXPECT_EQ(drawings(), (std::vector<int>{4, 3, 3, 3}));
    // Both calls are covered by one check. Only the height and weight charts gain a drawing, and
    // those are the charts with centile curves; column 5 adds nothing.
    norms::RefreshDataChartsForColumn(ws, 5);
    norms::RefreshCentileCharts(ws);
    EXPECT_EQ(drawings(), (std::vector<int>{5, 4, 3, 3}));
    EXPECT_NE(data[0]->legend.find("     P"), std::string::npos);
    // Closed windows are left alone.
    data[3]->Unload();
    norms::RefreshAllDataCharts(ws);
    EXPECT_EQ(drawings(), (std::vector<int>{6, 5, 4, 3}));
    // The norm charts: nothing open, nothing drawn; then only the open one.
    norms::RefreshHtNormCharts(ws);
    norms::RefreshWhNormChart(ws);
    FakeChartWindow zv(ws, norms::ChartClass::Height, norms::ChartZv, grdHb);
    zv.Open();
    // Opening drew the chart once, the height refresh adds one drawing and the weight refresh
    // none, which gives 2.
    norms::RefreshHtNormCharts(ws);
    norms::RefreshWtNormCharts(ws);
    EXPECT_EQ(zv.graph.Drawings(), 2);
    ws.NormCharts.NormChartKind = norms::ChartZv;
    norms::RefreshCurrentHtNormChart(ws);
    EXPECT_EQ(zv.graph.Drawings(), 3);
}

TEST_F(Charts, EveryDrawingIsFollowedByTheWindowsPointsAndARedrawKeepsThem) {
    Occasion(0, 4.0f);
    Mark(grdData, 1, norms::PlotZWeight, "    1.25*");
    FakeChartWindow w(ws, norms::ChartClass::Data, norms::PlotZWeight, grdData);
    // Answers each draw notice with a request to redraw. It is set before Open so that it covers
    // the first drawing as well.
    w.graph.DrawNotify = [&] { w.graph.SetDrawAction(platform::DrawAction::Redraw); };
    w.Open();
    ASSERT_EQ(w.graph.Symbols().size(), 1u);
    EXPECT_NEAR(w.graph.Symbols()[0].x, 4.0, 1e-9);
    EXPECT_NEAR(w.graph.Symbols()[0].y, 1.25, 1e-9);
    w.graph.SetPlotRect(10, 10, 500, 400); // a resize asks for a redraw
    EXPECT_EQ(w.graph.Drawings(), 2);
    // One symbol after two drawings means that a redraw drops the old symbols and the hook adds
    // them again. Keeping the old ones would give 2, and skipping the hook would give 0.
    ASSERT_EQ(w.graph.Symbols().size(), 1u);
    EXPECT_NEAR(w.graph.Symbols()[0].y, 1.25, 1e-9);
}

} // namespace

namespace {

TEST(FinishCentileLines, RebuildsTheCurvesAndRedrawsTheCentileChartsOnlyWithASex) {
    // Sorting the lines happens in both rounds; building the curves and redrawing happen only in
    // the second.
    for (engine::Gender gender : {engine::GenderNone, engine::GenderMale}) {
        norms::Workspace ws;
        for (auto* t : {&ws.Reference.HeightReference, &ws.Reference.WeightReference})
            for (int k = 0; k < t->Capacity(); ++k)
                t->rows[static_cast<size_t>(k)] = {static_cast<float>(k) * 0.1f, 1.0f, 100.0f, 0.1f};
        ws.CurrentGender = gender;
        ws.Centiles.CentileCount = 2;
        // The lines are given lowest first in elements 1 and 2. The expected legend {0, 84.13,
        // 15.87} shows them turned to highest first, with element 0 left in place.
        ws.Centiles.CentileZ = {0.0f, -1.0f, 1.0f};
        ws.Centiles.CentileP = {0.0f, 15.87f, 84.13f};
        ws.Centiles.CentileLegend = ws.Centiles.CentileP;
        MemoryGrid grid(51, 8);
        FakeChartWindow chart(ws, norms::ChartClass::Data, norms::PlotHeight, grid);
        chart.Open();
        const int before = chart.graph.Drawings();
        norms::FinishCentileLines(ws);
        EXPECT_EQ(ws.Centiles.CentileLegend, (std::vector<float>{0.0f, 84.13f, 15.87f}));
        if (gender == engine::GenderNone) {
            EXPECT_EQ(ws.HeightCentileCurves.CurveLastCurve, -1); // the new lines wait for a sex
            EXPECT_EQ(chart.graph.Drawings(), before);
        } else {
            EXPECT_EQ(ws.HeightCentileCurves.CurveLastCurve, 2);
            EXPECT_EQ(chart.graph.Drawings(), before + 1);
            // Two curves plus the two range sets.
            EXPECT_EQ(chart.graph.NumSets(), 4);
            EXPECT_NE(chart.legend.find(" -  84.1"), std::string::npos);
        }
    }
}

} // namespace
