#pragma once
// The program's graph control on Qt Charts: each set a curve in its own colour, value axes with labelled
// ticks, and the library's symbols drawn over the chart at the device places the overlay gives them.
#include <QChartView>
#include <vector>

#include "platform/graph_model.h"

class QChart;
class QGraphicsItem;
class QLineSeries;
class QValueAxis;

namespace platform {

class GraphControl : public QChartView, public GraphModel {
    Q_OBJECT

public:
    explicit GraphControl(QWidget* parent = nullptr);
    ~GraphControl() override;

    void Move(int left, int top, int width, int height) override;
    int Width() const override;
    int Height() const override;

    // The colour of a set's attribute (its number), from a palette that keeps neighbours apart.
    static QColor SetColour(int attribute);
    // For tests: the symbols as drawn, in the chart's device units.
    std::vector<QPointF> SymbolPositions() const;
    QChart* Chart() const { return m_chart; }

protected:
    PlotRect CurrentPlotRect() const override;
    void Render() override;
    void RenderSymbols() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClearSymbols();
    void Layout();

    QChart* m_chart;
    QValueAxis* m_xAxis;
    QValueAxis* m_yAxis;
    std::vector<QGraphicsItem*> m_symbolItems;
    std::vector<QLineSeries*> m_series;
};

} // namespace platform
