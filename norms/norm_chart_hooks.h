#pragma once
// Where the results windows and the norm dialogs reach the norm charts: the workspace's ResultCharts. The
// norm windows of a main window fill them with the chart windows (InstallResultChartRoutes); an empty hook
// does nothing, which is what the core tests see. All of them name the results window by
// its WindowId (HeightResultsWindow, WeightResultsWindow or WhResultsWindow).
//
//   OpenResultChart    the Graph button of a results window, after the window's own checks: open (or
//                      replace) the chart window of `chartKind` with `caption`. chartKind is the column's
//                      chart kind: 0 Zc, 2 Zv, 4 Za for frmHb and frmWb (grid column 5, 7, 9), 0 for frmWh.
//                      The marked cells are read from ResultGrids.Of(results).
//   RefreshNormCharts  redraw every open chart of that results window (the refresh after a Run and after
//                      Delete Row).
//   RefreshNormChart   redraw the open chart of one kind, after a plot mark was toggled (frmWh has one
//                      chart: any kind redraws it when it is open).
//   CloseResultCharts  the results window closes or empties its table: unload its chart windows and
//                      clear their open flags. The window resets its cascade counter itself.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "norms/window_registry.h"
#include "platform/grid.h"

namespace norms {

struct NormChartHooks {
    std::function<void(WindowId results, std::int16_t chartKind, const std::string& caption)> OpenResultChart;
    std::function<void(WindowId results)> RefreshNormCharts;
    std::function<void(WindowId results, std::int16_t chartKind)> RefreshNormChart;
    std::function<void(WindowId results)> CloseResultCharts;

    void Open(WindowId results, std::int16_t chartKind, const std::string& caption) const {
        if (OpenResultChart)
            OpenResultChart(results, chartKind, caption);
    }
    void RefreshAll(WindowId results) const {
        if (RefreshNormCharts)
            RefreshNormCharts(results);
    }
    void Refresh(WindowId results, std::int16_t chartKind) const {
        if (RefreshNormChart)
            RefreshNormChart(results, chartKind);
    }
    void Close(WindowId results) const {
        if (CloseResultCharts)
            CloseResultCharts(results);
    }
};

// The grid of each open results window (null while it is closed), for the charts that read its marks.
class ResultGridSet {
public:
    platform::Grid* Of(WindowId results) const { return m_grids[Index(results)]; }
    void Set(WindowId results, platform::Grid* grid) { m_grids[Index(results)] = grid; }

private:
    static std::size_t Index(WindowId results) {
        return results == HeightResultsWindow ? 0 : results == WeightResultsWindow ? 1 : 2;
    }
    std::array<platform::Grid*, 3> m_grids{};
};

} // namespace norms
