/*
 * Draws the model's sets as line series on a Qt chart and its symbols as ellipses above them.
 * Render sets the axes, fills the curves and settles the layout last, because RenderSymbols turns
 * axis values into chart positions with the plot rectangle that the layout yields. Each Render
 * removes the symbols, so an overlay has to follow the drawing it belongs to. Series stay with the
 * chart between drawings and are filled anew.
 */
#include "platform/qt/graph_control.h"

#include <QChart>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <cmath>

#include "platform/qt/twips.h"

namespace platform {

namespace {

// Pixels across a symbol of the library's size 14.
constexpr double SymbolDiameter = 9.0;

QString LabelFormat(double step) {
    // Only %1 is replaced, so a step with two decimals gives the format "%.2f".
    return QStringLiteral("%.%1f").arg(StepDecimals(step));
}

void SetAxis(QValueAxis* axis, const AxisRange& r) {
    axis->setRange(r.min, r.max);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Ticks fall on multiples of the step counted from 0, not from the axis minimum: a range of 3
    // to 11 with step 2 is labelled 4, 6, 8, 10.
    axis->setTickAnchor(0.0);
    axis->setTickInterval(r.step);
    axis->setLabelFormat(LabelFormat(r.step));
}

} // namespace

GraphControl::GraphControl(QWidget* parent) : QChartView(parent) {
    SetView(1, 1);
    m_chart = new QChart();
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 4, 8, 4));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_xAxis = new QValueAxis();
    m_yAxis = new QValueAxis();
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    QFont font = m_xAxis->labelsFont();
    font.setPointSizeF(8);
    m_xAxis->setLabelsFont(font);
    m_yAxis->setLabelsFont(font);
    font.setBold(true);
    m_xAxis->setTitleFont(font);
    m_yAxis->setTitleFont(font);
    setChart(m_chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
}

// The view owns the chart, and the chart owns its axes, series and symbol items, so nothing is
// deleted here.
GraphControl::~GraphControl() = default;

void GraphControl::Move(int left, int top, int width, int height) {
    setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

int GraphControl::Width() const {
    return width() * TwipsPerPixel;
}
int GraphControl::Height() const {
    return height() * TwipsPerPixel;
}

QColor GraphControl::SetColour(int attribute) {
    static const QColor palette[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(255, 127, 14),  QColor(23, 190, 207),
                                     QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127),
                                     QColor(188, 189, 34)};
    const int n = static_cast<int>(std::size(palette));
    // The second modulus keeps the index within the palette for attributes below 1 too: of 10
    // colours, 1 and 11 both take index 0, and 0 takes (-1 + 10) % 10 = 9.
    return palette[((attribute - 1) % n + n) % n];
}

GraphModel::PlotRect GraphControl::CurrentPlotRect() const {
    const QRectF r = m_chart->plotArea();
    return PlotRect{r.left(), r.top(), r.width(), r.height()};
}

void GraphControl::Layout() {
    // The plot area follows the axes' labels: settle the layout now, so the geometry the overlay reads is
    // the one on the screen.
    m_chart->resize(viewport()->size());
    if (QGraphicsLayout* l = m_chart->layout()) {
        l->invalidate();
        l->activate();
    }
}

void GraphControl::Render() {
    ClearSymbols();
    // About five labelled ages, so the labels never crowd.
    AxisRange x = XAxis();
    x.step = NiceStep(x.max - x.min, 5);
    SetAxis(m_xAxis, x);
    SetAxis(m_yAxis, YAxis());
    m_xAxis->setTitleText(QString::fromStdString(BottomTitle()));
    m_yAxis->setTitleText(QString::fromStdString(LeftTitle()));
    // The curves reuse their series: replacing the points of a series costs far less than making one.
    size_t used = 0;
    QList<QPointF> segment;
    // Turns the points collected so far into one curve, on the next kept series or on a new one
    // when all are in use. Each stretch between gaps takes a series of its own.
    auto flush = [&](int attribute) {
        if (segment.isEmpty())
            return;
        if (used == m_series.size()) {
            auto* series = new QLineSeries();
            m_chart->addSeries(series);
            // An axis can be attached only once the series belongs to the chart.
            series->attachAxis(m_xAxis);
            series->attachAxis(m_yAxis);
            m_series.push_back(series);
        }
        QLineSeries* series = m_series[used++];
        QPen pen(SetColour(attribute));
        pen.setWidthF(1.5);
        if (series->pen() != pen)
            series->setPen(pen);
        series->replace(segment);
        series->setVisible(true);
        segment.clear();
    };
    for (int s = 1; s <= NumSets(); ++s) {
        const std::vector<GraphPoint> points = DrawnPoints(s);
        // A set all of whose points lie in one place (the range sets of a centile chart) is no curve.
        bool oneplace = true;
        // A single point equals itself, so a set with one drawn point is left out as well.
        for (const GraphPoint& p : points)
            oneplace = oneplace && p.x == points.front().x && p.y == points.front().y;
        if (points.empty() || oneplace)
            continue;
        // A point without a value breaks the curve.
        for (const GraphPoint& p : SetPoints(s)) {
            // Values 3, 4, none, 6, 7 give two series of two points each, both in the colour of
            // the set.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                flush(SetAttribute(s));
            else
                segment.append(QPointF(p.x, p.y));
        }
        // The last stretch has no gap behind it; without this its points would run on into the
        // next set's curve.
        flush(SetAttribute(s));
    }
    // Series left over from a drawing with more curves are emptied and hidden, ready for a later
    // one.
    for (size_t i = used; i < m_series.size(); ++i) {
        m_series[i]->clear();
        m_series[i]->setVisible(false);
    }
    Layout();
}

void GraphControl::ClearSymbols() {
    for (QGraphicsItem* item : m_symbolItems)
        delete item;
    // The pointers are dead after the deletes and must not be deleted again by the next call.
    m_symbolItems.clear();
}

void GraphControl::RenderSymbols() {
    ClearSymbols();
    const PlotRect r = CurrentPlotRect();
    const AxisRange& xa = XAxis();
    const AxisRange& ya = YAxis();
    for (const GraphPoint& p : Symbols()) {
        // With the plot at left 60, width 300 and an axis from 0 to 10, the value 5 lands at 210.
        // Device y grows downwards, so heights are taken off the bottom edge.
        const double dx = r.left + (p.x - xa.min) / (xa.max - xa.min) * r.width;
        const double dy = r.top + r.height - (p.y - ya.min) / (ya.max - ya.min) * r.height;
        // The ellipse is centred on its own origin, so setPos puts its middle on the point; as a
        // child of the chart it shares the coordinates of the plot area.
        auto* item = new QGraphicsEllipseItem(-SymbolDiameter / 2, -SymbolDiameter / 2, SymbolDiameter,
                                              SymbolDiameter, m_chart);
        item->setPos(dx, dy);
        item->setBrush(QColor(200, 0, 0));
        item->setPen(QPen(Qt::black, 1));
        item->setZValue(100);
        m_symbolItems.push_back(item);
    }
}

std::vector<QPointF> GraphControl::SymbolPositions() const {
    std::vector<QPointF> out;
    for (QGraphicsItem* item : m_symbolItems)
        out.push_back(item->pos());
    return out;
}

void GraphControl::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // Runs after the base class has handled the new size; before the first drawing there is
    // nothing to redraw.
    if (Drawings() > 0 && DrawNotify)
        DrawNotify();
}

} // namespace platform
