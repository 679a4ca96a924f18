#pragma once
// What every graph control keeps between its settings and its drawing: the loaded sets, the axis settings,
// the axis range a drawing resolves, and the symbols the library placed. The screen control and the test
// control differ only in how they show it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graph.h"

namespace platform {

struct GraphPoint {
    double x = 0;
    double y = 0;
};

// One axis as drawn: its limits and the step between labelled ticks (anchored at 0).
struct AxisRange {
    double min = 0;
    double max = 1;
    double step = 1;
};

// A tick step of 1, 2 or 5 times a power of ten, the nearest to span / divisions.
double NiceStep(double span, int divisions);
// The y axis that automatic scaling gives for the values (NaN skipped): whole steps around them; a single
// value or none gets a span of its own.
AxisRange AutoAxis(double lo, double hi, int divisions);
// Decimals that show every tick of the step exactly.
int StepDecimals(double step);

class GraphModel : public Graph, public SymbolLibrary {
public:
    GraphModel();

    void SetNumSets(std::int16_t sets) override;
    std::int16_t NumSets() const override { return m_numSets; }
    void SetNumPoints(std::int16_t points) override;
    std::int16_t NumPoints() const override { return m_numPoints; }
    void SetThisSet(std::int16_t set) override { m_thisSet = set; }
    void SetThisPoint(std::int16_t point) override { m_thisPoint = point; }
    void SetGraphData(float value) override;
    void SetXPosData(float x) override;
    void SetColorData(std::int16_t attribute) override;

    void SetXMin(float x) override { m_xMin = x; }
    void SetXMax(float x) override { m_xMax = x; }
    void SetYScaling(YScaling scaling) override { m_yScaling = scaling; }
    void SetYMin(float y) override { m_yMin = y; }
    void SetYMax(float y) override { m_yMax = y; }
    void SetYTicks(std::int16_t divisions) override { m_yTicks = divisions; }

    void SetLeftTitle(const std::string& title) override { m_leftTitle = title; }
    void SetBottomTitle(const std::string& title) override { m_bottomTitle = title; }

    void ApplyOpeningStyle() override { ++m_openingStyles; }
    void ApplyClosingStyle() override { ++m_closingStyles; }

    void SetDrawAction(DrawAction action) override;

    double PlotGeometry(int index) const override;
    std::int16_t View1() const override { return m_view1; }
    std::int16_t View2() const override { return m_view2; }
    SymbolLibrary& Library() override { return *this; }

    void GSUseView(std::int16_t view1, std::int16_t view2) override;
    void GSDataDim(std::int32_t n, std::int32_t dims) override;
    void GSDataDist(std::int32_t n, const double* x) override;
    void GSDataAmp(std::int32_t n, std::int32_t dims, const double* y) override;
    void GSDataScale(double unitsPerY) override { m_unitsPerY = unitsPerY; }
    void GSXDataScale(double unitsPerX) override { m_unitsPerX = unitsPerX; }
    void GSDataSym(std::int32_t n, const std::int32_t* symbols) override;
    void GSSizeSymbol(double size) override { m_symbolSize = size; }
    void GSXYGraph(double originX, double originY, double fifthWidth, std::int32_t a,
                   std::int32_t b) override;

    // What was loaded, as of the last drawing: set s (from 1), its points in point order (an unloaded point
    // stays NaN), its attribute.
    const std::vector<GraphPoint>& SetPoints(int set) const;
    std::int16_t SetAttribute(int set) const;
    // The points of a set that are drawn: those with a value and an x position.
    std::vector<GraphPoint> DrawnPoints(int set) const;
    float XMin() const { return m_xMin; }
    float XMax() const { return m_xMax; }
    YScaling Scaling() const { return m_yScaling; }
    std::int16_t YTicks() const { return m_yTicks; }
    const AxisRange& XAxis() const { return m_xAxis; }
    const AxisRange& YAxis() const { return m_yAxis; }
    const std::string& LeftTitle() const { return m_leftTitle; }
    const std::string& BottomTitle() const { return m_bottomTitle; }
    // Whether the last drawing had an x axis with width; without it no set and no symbol is drawn.
    bool XRangeValid() const { return m_xMax > m_xMin; }
    int Drawings() const { return m_drawings; }
    int OpeningStyles() const { return m_openingStyles; }
    int ClosingStyles() const { return m_closingStyles; }
    // The symbols of the last overlay, in axis values: where the library's device placement falls on the
    // plot. Cleared by every drawing.
    const std::vector<GraphPoint>& Symbols() const { return m_symbols; }
    const std::vector<std::int32_t>& SymbolCodes() const { return m_symbolCodes; }
    double SymbolSize() const { return m_symbolSize; }
    int Overlays() const { return m_overlays; }

protected:
    // The plot rectangle in device units (left, top, width, height) of the drawing under way.
    struct PlotRect {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
    };
    virtual PlotRect CurrentPlotRect() const = 0;
    // Shows the drawing; the axis ranges are resolved before.
    virtual void Render() = 0;
    // Shows the symbols after GSXYGraph has placed them.
    virtual void RenderSymbols() = 0;
    void SetView(std::int16_t v1, std::int16_t v2) {
        m_view1 = v1;
        m_view2 = v2;
    }

private:
    void ResolveAxes();
    GraphPoint* CurrentPoint();

    std::int16_t m_numSets = 1;
    std::int16_t m_numPoints = 1;
    std::int16_t m_thisSet = 1;
    std::int16_t m_thisPoint = 1;
    std::vector<std::vector<GraphPoint>> m_sets;
    std::vector<std::int16_t> m_attributes;
    float m_xMin = 0;
    float m_xMax = 1;
    YScaling m_yScaling = YScaling::Auto;
    float m_yMin = 0;
    float m_yMax = 1;
    std::int16_t m_yTicks = 5;
    std::string m_leftTitle;
    std::string m_bottomTitle;
    AxisRange m_xAxis;
    AxisRange m_yAxis;
    int m_drawings = 0;
    int m_openingStyles = 0;
    int m_closingStyles = 0;
    std::int16_t m_view1 = 0;
    std::int16_t m_view2 = 0;

    // The library's calls of the overlay under way.
    bool m_viewMatches = false;
    std::vector<double> m_dist;
    std::vector<double> m_amp;
    std::vector<std::int32_t> m_pendingCodes;
    double m_unitsPerY = 0;
    double m_unitsPerX = 0;
    double m_symbolSize = 0;
    std::vector<GraphPoint> m_symbols;
    std::vector<std::int32_t> m_symbolCodes;
    int m_overlays = 0;

protected:
    const std::vector<std::vector<GraphPoint>>& Sets() const { return m_sets; }
    const std::vector<std::int16_t>& Attributes() const { return m_attributes; }
};

} // namespace platform
