/*
 * Keeps a chart's points in memory and works out what is drawn from them. The counts are set
 * first, since changing one discards loaded points; values then go in through the current set and
 * point. A drawing fixes the axes, renders and raises AfterDraw, at which point the plot geometry
 * is up to date for placing symbols. The symbol calls collect distances, heights and codes until
 * GSXYGraph turns them into axis values and renders them over the plot.
 */
#include "platform/graph_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool IsValue(double v) {
    return std::isfinite(v);
}

} // namespace

double NiceStep(double span, int divisions) {
    // Written as a negation so that a NaN span also ends here.
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / std::max(1, divisions);
    // The power of ten at or below the raw step, which leaves f from 1 up to 10.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    // The nearest of 1, 2, 5 and 10, so that a span near its divisions keeps their step (155 cm in 3: 50).
    const double nice = f < 1.5 ? 1 : f < 3.0 ? 2 : f < 7.0 ? 5 : 10;
    return nice * power;
}

// Widens the range outward to whole steps: 61 to 148 in 5 divisions has a raw step of 17.4, so
// step 20 and limits 60 and 160.
AxisRange AutoAxis(double lo, double hi, int divisions) {
    if (!IsValue(lo) || !IsValue(hi)) {
        lo = 0;
        hi = 1;
    }
    // Equal or nearly equal values would leave an axis without height; they get one unit on each
    // side.
    if (hi - lo < 1e-6 * std::max(1.0, std::fabs(hi))) {
        lo -= 1;
        hi += 1;
    }
    const double step = NiceStep(hi - lo, divisions);
    // A value that lies on a tick keeps it as the axis limit.
    AxisRange r;
    r.step = step;
    // The 1e-9 absorbs rounding in the division, which could otherwise push a limit one whole step
    // outward.
    r.min = std::floor(lo / step + 1e-9) * step;
    r.max = std::ceil(hi / step - 1e-9) * step;
    return r;
}

int StepDecimals(double step) {
    int d = 0;
    while (d < 6 && std::fabs(step * std::pow(10.0, d) - std::round(step * std::pow(10.0, d))) > 1e-6)
        ++d;
    return d;
}

GraphModel::GraphModel() {
    SetNumSets(1);
}

// Discards points and attributes even when the count stays the same. NaN marks a value not loaded
// yet.
void GraphModel::SetNumSets(std::int16_t sets) {
    m_numSets = std::max<std::int16_t>(0, sets);
    m_sets.assign(static_cast<size_t>(m_numSets),
                  std::vector<GraphPoint>(static_cast<size_t>(m_numPoints), GraphPoint{NaN, NaN}));
    m_attributes.assign(static_cast<size_t>(m_numSets), 0);
}

// Clears the points of every set but, unlike SetNumSets, keeps the attributes.
void GraphModel::SetNumPoints(std::int16_t points) {
    m_numPoints = std::max<std::int16_t>(0, points);
    for (auto& set : m_sets)
        set.assign(static_cast<size_t>(m_numPoints), GraphPoint{NaN, NaN});
}

GraphPoint* GraphModel::CurrentPoint() {
    // A set or point beyond the counts is ignored, as the control ignores an index it does not have.
    if (m_thisSet < 1 || m_thisSet > m_numSets || m_thisPoint < 1 || m_thisPoint > m_numPoints)
        return nullptr;
    return &m_sets[static_cast<size_t>(m_thisSet - 1)][static_cast<size_t>(m_thisPoint - 1)];
}

void GraphModel::SetGraphData(float value) {
    if (GraphPoint* p = CurrentPoint())
        p->y = value;
}

void GraphModel::SetXPosData(float x) {
    if (GraphPoint* p = CurrentPoint())
        p->x = x;
}

void GraphModel::SetColorData(std::int16_t attribute) {
    if (m_thisSet >= 1 && m_thisSet <= m_numSets)
        m_attributes[static_cast<size_t>(m_thisSet - 1)] = attribute;
}

// Counted from 1. A set outside the count throws from at(), whereas the setters ignore it.
const std::vector<GraphPoint>& GraphModel::SetPoints(int set) const {
    return m_sets.at(static_cast<size_t>(set - 1));
}

std::int16_t GraphModel::SetAttribute(int set) const {
    return m_attributes.at(static_cast<size_t>(set - 1));
}

// Points with a missing coordinate are left out. The x limits are not compared here, so a point
// beyond them still counts in automatic y scaling.
std::vector<GraphPoint> GraphModel::DrawnPoints(int set) const {
    std::vector<GraphPoint> out;
    if (!XRangeValid())
        return out;
    for (const GraphPoint& p : SetPoints(set))
        if (IsValue(p.x) && IsValue(p.y))
            out.push_back(p);
    return out;
}

void GraphModel::ResolveAxes() {
    if (XRangeValid()) {
        m_xAxis.min = m_xMin;
        m_xAxis.max = m_xMax;
    } else {
        // An axis without width (or reversed) shows one unit from its lower end, and nothing on it.
        m_xAxis.min = std::min(m_xMin, m_xMax);
        m_xAxis.max = m_xAxis.min + 1;
    }
    m_xAxis.step = NiceStep(m_xAxis.max - m_xAxis.min, 10);

    // Fixed limits that are equal or reversed fall through to automatic scaling.
    if (m_yScaling == YScaling::Fixed && m_yMax > m_yMin) {
        m_yAxis.min = m_yMin;
        m_yAxis.max = m_yMax;
        m_yAxis.step = NiceStep(m_yAxis.max - m_yAxis.min, std::max<int>(1, m_yTicks));
        return;
    }
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (int s = 1; s <= m_numSets; ++s)
        for (const GraphPoint& p : DrawnPoints(s)) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    // Without a drawn point lo is still +infinity; 0 and 0 then become an axis from -1 to 1.
    if (lo > hi)
        lo = hi = 0;
    m_yAxis = AutoAxis(lo, hi, m_yTicks > 0 ? m_yTicks : 5);
}

// Draw and Redraw do the same work. The axes come first because an AfterDraw handler may read them
// through PlotGeometry, and the old symbols go before the event so that those the handler adds
// survive.
void GraphModel::SetDrawAction(DrawAction action) {
    if (action == DrawAction::Begin)
        return;
    ResolveAxes();
    m_symbols.clear();
    m_symbolCodes.clear();
    ++m_drawings;
    Render();
    RaiseAfterDraw();
}

double GraphModel::PlotGeometry(int index) const {
    const PlotRect r = CurrentPlotRect();
    // For an axis from -5 to 15 on a plot with top 10 and height 200, the base is 0 and the origin
    // lies at 10 + 200 - 5 / 20 * 200 = 160.
    const double yBase = std::max(m_yAxis.min, 0.0);
    const double ySpan = m_yAxis.max - m_yAxis.min;
    switch (index) {
    case GeomXMax:
        return m_xAxis.max;
    case GeomXMin:
        return m_xAxis.min;
    case GeomYMax:
        return m_yAxis.max;
    case GeomYMin:
        return m_yAxis.min;
    case GeomPlotWidth:
        return r.width;
    case GeomPlotHeight:
        return r.height;
    case GeomOriginX:
        return r.left;
    case GeomOriginY:
        // The device point of the lower axis limit, or of 0 when the axis reaches below 0: the symbols'
        // heights are measured from there.
        return ySpan > 0 ? r.top + r.height - (yBase - m_yAxis.min) / ySpan * r.height : r.top + r.height;
    default:
        return 0;
    }
}

// Starts a new overlay by dropping the data of the last one. Values that do not match this view
// are remembered, and GSXYGraph then draws nothing.
void GraphModel::GSUseView(std::int16_t view1, std::int16_t view2) {
    m_viewMatches = view1 == m_view1 && view2 == m_view2;
    m_dist.clear();
    m_amp.clear();
    m_pendingCodes.clear();
}

// Fixes how many entries the following data calls may fill; without it they store nothing, because
// GSUseView left the arrays empty.
void GraphModel::GSDataDim(std::int32_t n, std::int32_t) {
    m_dist.assign(static_cast<size_t>(std::max(0, n)), 0.0);
    m_amp.assign(m_dist.size(), 0.0);
    m_pendingCodes.assign(m_dist.size(), 0);
}

// Copies the values, so the caller's array need not outlive the call. Entries beyond n keep their
// 0.
void GraphModel::GSDataDist(std::int32_t n, const double* x) {
    for (std::int32_t i = 0; i < n && static_cast<size_t>(i) < m_dist.size(); ++i)
        m_dist[static_cast<size_t>(i)] = x[i];
}

void GraphModel::GSDataAmp(std::int32_t n, std::int32_t, const double* y) {
    for (std::int32_t i = 0; i < n && static_cast<size_t>(i) < m_amp.size(); ++i)
        m_amp[static_cast<size_t>(i)] = y[i];
}

void GraphModel::GSDataSym(std::int32_t n, const std::int32_t* symbols) {
    for (std::int32_t i = 0; i < n && static_cast<size_t>(i) < m_pendingCodes.size(); ++i)
        m_pendingCodes[static_cast<size_t>(i)] = symbols[i];
}

// The overlay is counted and the former symbols removed even when nothing can be drawn.
void GraphModel::GSXYGraph(double originX, double originY, double, std::int32_t, std::int32_t) {
    ++m_overlays;
    m_symbols.clear();
    m_symbolCodes.clear();
    if (!m_viewMatches || !XRangeValid())
        return;
    // Back from device units to axis values through the plot as drawn.
    const PlotRect r = CurrentPlotRect();
    const double xSpan = m_xAxis.max - m_xAxis.min;
    const double ySpan = m_yAxis.max - m_yAxis.min;
    // Both spans and both sizes must be positive, as the conversion divides by the sizes.
    if (!(r.width > 0) || !(r.height > 0) || !(xSpan > 0) || !(ySpan > 0))
        return;
    for (size_t i = 0; i < m_dist.size(); ++i) {
        const double dx = originX + m_dist[i] * m_unitsPerX;
        const double dy = originY - m_amp[i] * m_unitsPerY;
        // With an x axis of 0 to 20 on a plot at left 50 and width 400, distance 5 at scale 20
        // from origin 50 gives device 150, and (150 - 50) / 400 * 20 = 5. Device y grows downward,
        // so heights are taken from the plot's bottom edge.
        const GraphPoint p{m_xAxis.min + (dx - r.left) / r.width * xSpan,
                           m_yAxis.min + (r.top + r.height - dy) / r.height * ySpan};
        // Skips the code along with the point, which keeps the two lists parallel.
        if (!IsValue(p.x) || !IsValue(p.y))
            continue;
        m_symbols.push_back(p);
        m_symbolCodes.push_back(m_pendingCodes[i]);
    }
    RenderSymbols();
}

} // namespace platform
