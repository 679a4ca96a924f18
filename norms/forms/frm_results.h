#pragma once
// frmHb, frmWb and frmWh: one results window class, driven by the table of ResultsWindows. It shows its
// results table in a grid of 501 rows by 11 columns under a strip of buttons and a strip of group labels.
// Its Graph button and its chart refreshes go through the workspace's NormCharts hooks (norm_chart_hooks.h).
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>

#include "norms/results_windows.h"
#include "platform/qt/grid_control.h"

namespace platform {
class Dialogs;
}
namespace norms {
struct Workspace;
struct ResultTable;
} // namespace norms

class frmResults : public QWidget {
    Q_OBJECT
public:
    frmResults(norms::WindowId window, norms::Workspace& ws, platform::Dialogs& dialogs,
               QWidget* parent = nullptr);
    ~frmResults() override;

    const norms::ResultsWindowDef& Def() const { return m_def; }
    platform::GridControl& Grid() { return *m_grid; }
    norms::ResultTable& Table();

    // Load: place the MDI child that holds the window (or the window itself), lay out, fill the grid from the
    // table, set the open flag.
    void Form_Load();
    void Form_Unload();

    // Makes grid row `row` the current row, at column 1, selected and scrolled to the top of the view.
    void ShowRow(std::int16_t row);

    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdSort_Click();
    void cmdGraph_Click();
    void Grd_MouseDown(std::int16_t button, std::int16_t shift, int x, int y);
    void Grd_DblClick();

    QPushButton* cmdDelete() const { return m_cmdDelete; }
    QPushButton* cmdClear() const { return m_cmdClear; }
    QPushButton* cmdSort() const { return m_cmdSort; }
    QPushButton* cmdGraph() const { return m_cmdGraph; }
    QLabel* GroupLabel(int i) const { return m_groups[static_cast<std::size_t>(i)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayoutGrid();
    // The charts forget this window's table: Delete all and the unload.
    void ClearTableAndCharts();

    const norms::ResultsWindowDef& m_def;
    norms::Workspace& m_ws;
    platform::Dialogs& m_dialogs;
    QWidget* m_picture1;
    QWidget* m_picture2;
    QPushButton* m_cmdDelete;
    QPushButton* m_cmdClear;
    QPushButton* m_cmdSort;
    QPushButton* m_cmdGraph;
    std::array<QLabel*, 5> m_groups{};
    platform::GridControl* m_grid;
    bool m_loaded = false;
    // Form-level variables, 0 when the window loads.
    std::int16_t m_pressedRow = 0;
    std::int16_t m_savedRow = 0;
    std::int16_t m_savedCol = 0;
};
