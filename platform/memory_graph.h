#pragma once
// A graph control without a screen, for tests: it keeps what was loaded and drawn, and its plot lies at a
// fixed place in device units, so that the symbols' placement can be checked against the axis values.
#include "platform/graph_model.h"

namespace platform {

class MemoryGraph : public GraphModel {
public:
    MemoryGraph() { SetView(1, 1); }

    void Move(int left, int top, int width, int height) override;
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

    // The plot's rectangle in device units; a size change asks the window for a redraw.
    void SetPlotRect(double left, double top, double width, double height);

protected:
    PlotRect CurrentPlotRect() const override { return m_plot; }
    void Render() override {}
    void RenderSymbols() override {}

private:
    PlotRect m_plot{60, 20, 300, 200};
    int m_left = 0;
    int m_top = 0;
    int m_width = 4400;
    int m_height = 4000;
};

} // namespace platform
