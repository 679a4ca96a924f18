#pragma once
// The chart window: one class for frmCgraph, frmHgraph, frmWgraph and frmWhgraph, which differ only in the
// row of the chart window table they take. It holds one graph control and, in the centile charts, the legend
// strip Label1 at its right.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "norms/chart_windows.h"
#include "platform/qt/graph_control.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace norms {
struct Workspace;
}

class frmGraph : public QWidget, public norms::ChartWindow {
    Q_OBJECT

public:
    frmGraph(norms::Workspace& ws, norms::ChartClass cls, std::int16_t slot, platform::Grid& source,
             QWidget* parent = nullptr);
    ~frmGraph() override;

    norms::ChartClass Class() const override { return m_class; }
    std::int16_t Tag() const override { return m_tag; }
    platform::Graph& ChartGraph() override { return *m_graph; }
    platform::Grid& SourceGrid() override { return m_source; }
    void SetLegendText(const std::string& text) override;
    void Unload() override;

    // Takes the class's next cascade place and draws the chart; the opener has put the window in its
    // sub-window (or none, in a test).
    void Form_Load();
    void Form_Resize();
    void Form_Unload();

    platform::GraphControl* Graph() const { return m_graph; }
    QLabel* Label1() const { return m_legend; }
    // The legend's caption as plain text (the label shows it with each line's curve colour).
    const QString& LegendText() const { return m_legendText; }
    bool IsCentileChart() const;
    // Where the load placed the window, in twips of the MDI area.
    const norms::ChartPlacement& Placement() const { return m_place; }
    QMdiSubWindow* SubWindow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    norms::Workspace& m_ws;
    norms::ChartClass m_class;
    std::int16_t m_tag;
    platform::Grid& m_source;
    platform::GraphControl* m_graph;
    QLabel* m_legend = nullptr;
    QString m_legendText;
    norms::ChartPlacement m_place;
    bool m_loaded = false;
    bool m_unloaded = false;
};

// The opener's steps: unloads the slot's open window, creates a new one in the slot of the MDI area, gives it
// its caption, loads and shows it, and sets the slot's flag.
frmGraph* OpenChartWindow(QMdiArea* mdi, norms::Workspace& ws, norms::ChartClass cls, std::int16_t slot,
                          const std::string& caption, platform::Grid& source);

// Fills the workspace's route by which the raw-data window opens its charts in the MDI area.
void InstallChartWindows(QMdiArea* mdi, norms::Workspace& ws);
