/*
 * Stores the position and plot rectangle it is given, and calls DrawNotify, if set, after a new
 * plot rectangle.
 */
#include "platform/memory_graph.h"

namespace platform {

void MemoryGraph::Move(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void MemoryGraph::SetPlotRect(double left, double top, double width, double height) {
    m_plot = PlotRect{left, top, width, height};
    if (DrawNotify)
        DrawNotify();
}

} // namespace platform
