/*
 * Checks which data chart windows get redrawn or closed when the raw data changes. Charts fills a
 * workspace with Recorder windows, and each Recorder appends its slot to one shared log whenever
 * its graph is drawn. The tests call the refresh functions on that workspace and compare the log
 * with the expected slots, order included. The last test runs the same calls with open flags set
 * but no windows behind them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "norms/data_links.h"
#include "norms/workspace.h"
#include "platform/memory_graph.h"
#include "platform/memory_grid.h"

using namespace norms;

namespace {

// A chart window that records its redraws in the order they come.
struct Recorder : ChartWindow {
    Recorder(PlotKind slot, std::vector<PlotKind>& log) : m_slot(slot), m_grid(51, 8) {
        // The callback keeps this and a reference to the log, so the Recorder must stay at its
        // address and the log must outlive it.
        m_graph.AfterDraw = [this, &log] { log.push_back(m_slot); };
    }
    ChartClass Class() const override { return ChartClass::Data; }
    std::int16_t Tag() const override { return m_slot; }
    platform::Graph& ChartGraph() override { return m_graph; }
    platform::Grid& SourceGrid() override { return m_grid; }
    void SetLegendText(const std::string&) override {}
    void Unload() override {}
    PlotKind m_slot;
    platform::MemoryGraph m_graph;
    platform::MemoryGrid m_grid;
};

// A workspace whose open chart windows record what they are asked to redraw.
struct Charts {
    explicit Charts(std::vector<PlotKind> open) {
        for (PlotKind k : open) {
            // Held by pointer because the workspace keeps the raw address, which must survive
            // growth of the vector.
            windows.push_back(std::make_unique<Recorder>(k, redrawn));
            ws.DataCharts.DataChartWindows[static_cast<std::size_t>(k)] = windows.back().get();
            ws.DataCharts.DataChartOpen[static_cast<std::size_t>(k)] = 1;
        }
    }
    Workspace ws;
    std::vector<PlotKind> redrawn;
    std::vector<std::unique_ptr<Recorder>> windows;
};

} // namespace

TEST(DataChartRefresh, EachRefreshRedrawsOnlyTheOpenChartsItConcerns) {
    struct Case {
        const char* what;
        std::vector<PlotKind> open;
        void (*refresh)(Workspace&);
        std::vector<PlotKind> redrawn;
    };
    const std::vector<Case> cases = {
        {"all, in slot order", {5, 2, 4, 3}, [](Workspace& ws) { RefreshAllDataCharts(ws); }, {2, 3, 4, 5}},
        {"all, some closed", {3, 5}, [](Workspace& ws) { RefreshAllDataCharts(ws); }, {3, 5}},
        {"age column", {2, 3, 4, 5}, [](Workspace& ws) { RefreshDataChartsForColumn(ws, 1); }, {2, 3, 4, 5}},
        {"height column", {2, 3, 4, 5}, [](Workspace& ws) { RefreshDataChartsForColumn(ws, 2); }, {2, 4}},
        {"weight column", {2, 3, 4, 5}, [](Workspace& ws) { RefreshDataChartsForColumn(ws, 3); }, {3, 5}},
        {"score column", {2, 3, 4, 5}, [](Workspace& ws) { RefreshDataChartsForColumn(ws, 4); }, {}},
        {"none open", {}, [](Workspace& ws) { RefreshDataChartsForColumn(ws, 1); }, {}},
    };
    for (const Case& c : cases) {
        // A new Charts for each case starts with an empty log. In the first case windows open as
        // 5, 2, 4, 3 but must redraw as 2, 3, 4, 5.
        Charts charts(c.open);
        c.refresh(charts.ws);
        EXPECT_EQ(charts.redrawn, c.redrawn) << c.what;
    }
}

TEST(DataChartRefresh, TheChartOfTheKindOnlyWhenOpen) {
    // Only slot 4 is open, so kinds 2 and 7 must add nothing and the log ends as a single 4.
    Charts charts({4});
    charts.ws.DataCharts.DataChartKind = 4;
    RefreshDataChart(charts.ws);
    charts.ws.DataCharts.DataChartKind = 2;
    RefreshDataChart(charts.ws);
    charts.ws.DataCharts.DataChartKind = 7;
    RefreshDataChart(charts.ws);
    EXPECT_EQ(charts.redrawn, std::vector<PlotKind>{4});
}

TEST(DataChartRefresh, WithoutChartWindowsNothingHappens) {
    Workspace ws;
    // The flags claim open charts although no window was registered, so each call below has to
    // cope with a flag that has no window.
    ws.DataCharts.DataChartOpen.fill(1);
    RefreshAllDataCharts(ws);
    RefreshDataChartsForColumn(ws, 1);
    ws.DataCharts.DataChartKind = 2;
    RefreshDataChart(ws);
    CommitRawDataEdit(ws);
    ws.Cascades.DataChartCascade = 3;
    UnloadDataCharts(ws);
    EXPECT_EQ(ws.Cascades.DataChartCascade, 0);
    for (std::int16_t open : ws.DataCharts.DataChartOpen)
        EXPECT_EQ(open, 0);
}
