#pragma once
// The graph control as the charts see it: sets of points loaded one value at a time through a current set and
// a current point, drawn as curves when the draw action says so; axis limits, fixed or automatic y scaling,
// titles; the plot geometry read back for the symbol overlay; and the symbol library that draws the marked
// points over the plot, placed by distances and scales from the plot origin in device units.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Draw actions: Begin before the sets are loaded, Draw to draw them, Redraw to draw again what is loaded
// (the action a window sets when the control raises DrawNotify).
enum class DrawAction { Begin, Draw, Redraw };

// Y-axis scaling: Auto covers every set; Fixed uses the minimum, maximum and divisions set.
enum class YScaling { Auto, Fixed };

// Indices of the plot geometry.
enum GraphGeometry : int {
    GeomXMax = 1,
    GeomXMin = 2,
    GeomYMax = 3,
    GeomYMin = 4,
    GeomPlotWidth = 5,
    GeomPlotHeight = 6,
    GeomOriginX = 7,
    GeomOriginY = 8
};

// The drawing library that puts symbols over what the control drew. The calls come in the order declared;
// GSXYGraph draws point i at (originX + dist[i] * xScale, originY - amp[i] * yScale) in device units.
class SymbolLibrary {
public:
    virtual ~SymbolLibrary() = default;
    virtual void GSUseView(std::int16_t view1, std::int16_t view2) = 0;
    virtual void GSDataDim(std::int32_t n, std::int32_t dims) = 0;
    virtual void GSDataDist(std::int32_t n, const double* x) = 0;
    virtual void GSDataAmp(std::int32_t n, std::int32_t dims, const double* y) = 0;
    virtual void GSDataScale(double unitsPerY) = 0;
    virtual void GSXDataScale(double unitsPerX) = 0;
    virtual void GSDataSym(std::int32_t n, const std::int32_t* symbols) = 0;
    virtual void GSSizeSymbol(double size) = 0;
    virtual void GSXYGraph(double originX, double originY, double fifthWidth, std::int32_t a,
                           std::int32_t b) = 0;
};

class Graph {
public:
    virtual ~Graph() = default;

    virtual void SetNumSets(std::int16_t sets) = 0;
    virtual std::int16_t NumSets() const = 0;
    virtual void SetNumPoints(std::int16_t points) = 0;
    virtual std::int16_t NumPoints() const = 0;
    // Counted from 1.
    virtual void SetThisSet(std::int16_t set) = 0;
    virtual void SetThisPoint(std::int16_t point) = 0;
    // The y value and the x position of the current point of the current set.
    virtual void SetGraphData(float value) = 0;
    virtual void SetXPosData(float x) = 0;
    // The per-set attribute of the current set (the charts give each set its own number: its colour).
    virtual void SetColorData(std::int16_t attribute) = 0;

    virtual void SetXMin(float x) = 0;
    virtual void SetXMax(float x) = 0;
    virtual void SetYScaling(YScaling scaling) = 0;
    virtual void SetYMin(float y) = 0;
    virtual void SetYMax(float y) = 0;
    virtual void SetYTicks(std::int16_t divisions) = 0;

    virtual void SetLeftTitle(const std::string& title) = 0;
    virtual void SetBottomTitle(const std::string& title) = 0;

    // The style every chart uses, before the sets are loaded and after.
    virtual void ApplyOpeningStyle() = 0;
    virtual void ApplyClosingStyle() = 0;

    // Draw and Redraw draw the chart and then raise AfterDraw.
    virtual void SetDrawAction(DrawAction action) = 0;

    // Plot geometry after a drawing (GraphGeometry indices), device units for 5 to 8.
    virtual double PlotGeometry(int index) const = 0;
    // The two values that identify the control's drawing view, for GSUseView.
    virtual std::int16_t View1() const = 0;
    virtual std::int16_t View2() const = 0;
    virtual SymbolLibrary& Library() = 0;

    // Place and size in the window, in twips.
    virtual void Move(int left, int top, int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Notifications. AfterDraw follows every drawing; DrawNotify asks the window for a redraw (the control's
    // size changed); SpareNotify is raised for nothing the charts need.
    std::function<void()> AfterDraw;
    std::function<void()> DrawNotify;
    std::function<void()> SpareNotify;

protected:
    void RaiseAfterDraw() {
        if (AfterDraw)
            AfterDraw();
    }
};

} // namespace platform
