/*
 * Builds a chart window around one graph control, with a legend strip for the centile charts, and
 * ties its life to the slot and cascade counter of its class. OpenChartWindow empties the slot,
 * stores the new window there, wraps it in an MDI child and calls Form_Load, which draws through
 * LoadChartWindow. Unload and the MDI child's close event both lead to Form_Unload, which gives
 * the slot back once. The source grid is held by reference and must stay alive while the chart can
 * still draw.
 */
#include "norms/forms/frm_graph.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "norms/workspace.h"
#include "platform/qt/twips.h"

using platform::Twips;

frmGraph::frmGraph(norms::Workspace& ws, norms::ChartClass cls, std::int16_t slot, platform::Grid& source,
                   QWidget* parent)
    : QWidget(parent), m_ws(ws), m_class(cls), m_tag(slot), m_source(source) {
    setObjectName(QString::fromLatin1(norms::ChartClassOf(cls).formName));
    QFont f = font();
    f.setPointSize(ws.WindowFontSize);
    setFont(f);
    m_graph = new platform::GraphControl(this);
    m_graph->setObjectName(QString::fromLatin1(norms::ChartClassOf(cls).graphName));
    // The points go over the finished chart, so they are drawn from this callback and not together
    // with the curves.
    m_graph->AfterDraw = [this] { norms::ChartAfterDraw(m_ws, *this); };
    m_graph->DrawNotify = [this] { m_graph->SetDrawAction(platform::DrawAction::Redraw); };
    m_graph->SpareNotify = [] {};
    if (IsCentileChart()) {
        m_legend = new QLabel(this);
        m_legend->setObjectName(QStringLiteral("Label1"));
        m_legend->setAutoFillBackground(true);
        QPalette p = m_legend->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        m_legend->setPalette(p);
        // The values are right-aligned by blanks: they line up only in a fixed-pitch font.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(ws.WindowFontSize);
        m_legend->setFont(mono);
        m_legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

frmGraph::~frmGraph() = default;

bool frmGraph::IsCentileChart() const {
    return m_class == norms::ChartClass::Data && (m_tag == norms::PlotHeight || m_tag == norms::PlotWeight);
}

QMdiSubWindow* frmGraph::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// Does nothing in a chart without a legend, so callers need not ask first. The label gets the
// coloured HTML, m_legendText the plain text.
void frmGraph::SetLegendText(const std::string& text) {
    if (!m_legend)
        return;
    // Each line's dash takes the colour of its curve, so that the user can tell the curves apart.
    const norms::CentileSettings& s = m_ws.Centiles;
    QString html = QStringLiteral("<pre style=\"margin:0\">");
    int line = 0;
    for (const QString& part : QString::fromStdString(text).split(QStringLiteral("\r\n"))) {
        QString escaped = part.toHtmlEscaped();
        // Only lines that start with " - " advance the count, so the first of them takes
        // CentileLegend[1]; entry 0 is not used, and other lines pass through uncoloured.
        if (part.startsWith(QLatin1String(" - ")) && ++line < static_cast<int>(s.CentileLegend.size())) {
            const float v = s.CentileLegend[static_cast<size_t>(line)];
            int curve = 0;
            // Finds the curve whose percentile equals the legend value. The search starts at 1 and
            // stops at the first match, so 0 can mean that no curve was found and the line keeps
            // its plain dash.
            for (int k = 1; k < static_cast<int>(s.CentileP.size()) && !curve; ++k)
                if (s.CentileP[static_cast<size_t>(k)] == v)
                    curve = k;
            // Escaping leaves the leading blank and dash as they are, so mid(2) cuts exactly those
            // two: " - 97" becomes a coloured bar followed by " 97".
            if (curve)
                escaped = QStringLiteral("<span style=\"color:%1\"><b>&#9473;&#9473;</b></span>")
                              .arg(platform::GraphControl::SetColour(curve).name()) +
                          escaped.mid(2);
        }
        html += escaped + QLatin1Char('\n');
    }
    // Removes the line feed after the last line. Splitting an empty text still gives one part, so
    // there is one to remove.
    html.chop(1);
    html += QStringLiteral("</pre>");
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setText(html);
    m_legendText = QString::fromStdString(text);
    m_legendText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The new text may be wider or narrower than the old one, which changes the strip's share of
    // the window.
    Form_Resize();
}

void frmGraph::Form_Load() {
    m_place = norms::LoadChartWindow(m_ws, *this);
    // From here on Form_Unload takes effect; a window that never took a cascade place must not
    // lower the counter.
    m_loaded = true;
    QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
    frame->setGeometry(Twips(m_place.left), Twips(m_place.top), Twips(m_place.width), Twips(m_place.height));
    // Qt holds back the resize event of a widget that is not yet shown, so the layout is done here
    // directly.
    Form_Resize();
}

void frmGraph::Form_Resize() {
    const int w = width();
    const int h = height();
    if (!m_legend) {
        m_graph->setGeometry(0, 0, w, h);
        return;
    }
    // The strip holds "000000" in the window's font, and never less than its widest line.
    const int legendWidth = std::max(QFontMetrics(font()).horizontalAdvance(QStringLiteral("000000")),
                                     m_legend->sizeHint().width() + 4);
    // In a window 300 pixels wide with a 60-pixel strip the graph gets 240. When the strip would
    // leave it nothing, the graph keeps its former size.
    if (w - legendWidth > 0 && h > 0)
        m_graph->setGeometry(0, 0, w - legendWidth, h);
    // Starts at the graph's right edge, so the graph has to be placed first.
    if (h >= 1)
        m_legend->setGeometry(m_graph->width(), 0, legendWidth, h);
}

void frmGraph::Form_Unload() {
    // Unload calls this and then closes the MDI child, whose close event calls it again; the
    // second pass must not lower the counter twice.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    norms::UnloadChartWindow(m_ws, *this);
    // The window is deleted later, maybe after the grid it plots: nothing may draw from it meanwhile.
    m_graph->AfterDraw = nullptr;
    m_graph->DrawNotify = nullptr;
}

void frmGraph::Unload() {
    // Comes before the close because a window without an MDI child has no event filter to do it.
    Form_Unload();
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
}

void frmGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmGraph::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the MDI child handles its own close; the event is then passed on, so the closing
    // goes ahead.
    if (watched == SubWindow() && event->type() == QEvent::Close)
        Form_Unload();
    return QWidget::eventFilter(watched, event);
}

frmGraph* OpenChartWindow(QMdiArea* mdi, norms::Workspace& ws, norms::ChartClass cls, std::int16_t slot,
                          const std::string& caption, platform::Grid& source) {
    norms::ChartWindow** window = norms::ChartSlotWindow(ws, cls, slot);
    std::int16_t* open = norms::ChartSlotOpen(ws, cls, slot);
    // A slot the class does not have opens nothing.
    if (!window || !open)
        return nullptr;
    // The old window gives up its cascade place before the new one takes its own in Form_Load.
    if (*open == 1 && *window) {
        (*window)->Unload();
        *open = 0;
    }
    auto* form = new frmGraph(ws, cls, slot, source);
    *window = form;
    // Must come before Form_Load, which looks for the MDI child to place. Without an MDI area the
    // form becomes a window of its own.
    QMdiSubWindow* sub = mdi ? mdi->addSubWindow(form) : nullptr;
    if (sub) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->installEventFilter(form);
        sub->setWindowTitle(QString::fromStdString(caption));
    } else {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowTitle(QString::fromStdString(caption));
    }
    form->Form_Load();
    if (sub)
        sub->show();
    else
        form->show();
    *open = 1;
    // The window deletes itself on closing, so the caller must not delete it or keep the pointer
    // beyond that.
    return form;
}

void InstallChartWindows(QMdiArea* mdi, norms::Workspace& ws) {
    // The callback keeps the MDI area's pointer and a reference to the workspace; both must exist
    // whenever it is called.
    ws.DataCharts.Open = [mdi, &ws](norms::PlotKind slot, const std::string& caption, platform::Grid& grid) {
        OpenChartWindow(mdi, ws, norms::ChartClass::Data, slot, caption, grid);
    };
}
