/*
 * Runs a results window whose title, columns, group labels and place come from the table row
 * m_def. Form_Load sizes the window, lays out the grid, enters window and grid in the workspace
 * and fills the grid from the shared result table; Form_Unload undoes this and also empties that
 * table. The button handlers first commit an edit still open in the raw-data window, then change
 * the table and grid together or open a chart. A mouse press stores the cell that a following
 * double click marks or unmarks, and the charts that depend on a change are then redrawn or
 * closed.
 */
#include "norms/forms/frm_results.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <cmath>

#include "norms/data_links.h"
#include "norms/forms/form_support.h"
#include "norms/norm_dialogs.h"
#include "norms/result_table.h"
#include "norms/workspace.h"
#include "platform/qt/twips.h"
#include "records/grid_routines.h"

using norms::forms::FormFont;
using norms::forms::Frame;
using norms::forms::PlaceTwips;
using norms::forms::TextHeightTwips;
using norms::forms::TextWidthTwips;
using norms::forms::WidgetFont;

namespace {

const QString kGrey = QStringLiteral("background-color: rgb(192, 192, 192);");

// Adds up a width in whole twips from multiples of the three text widths. With W8 = 1, W7 = 2, W6
// = 0 and widths 800, 700 and 600 the result is 800 + 1400 + 0 = 2200.
int Measure(const norms::TextMeasure& m, int w8, int w7, int w6) {
    return static_cast<int>(std::lround(m.W8 * w8 + m.W7 * w7 + m.W6 * w6));
}

} // namespace

frmResults::frmResults(norms::WindowId window, norms::Workspace& ws, platform::Dialogs& dialogs,
                       QWidget* parent)
    : QWidget(parent), m_def(norms::ResultsWindow(window)), m_ws(ws), m_dialogs(dialogs) {
    setObjectName(QString::fromUtf8(m_def.FormName));
    setWindowTitle(QString::fromUtf8(m_def.Caption));
    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    for (QWidget* strip : {m_picture1, m_picture2}) {
        strip->setAttribute(Qt::WA_StyledBackground);
        strip->setStyleSheet(kGrey);
    }
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), m_picture1);
        b->setObjectName(QString::fromUtf8(name));
        b->setStyleSheet(QString());
        b->setAutoDefault(false);
        return b;
    };
    m_cmdDelete = button("cmdDelete", "Delete Row");
    m_cmdClear = button("cmdClear", "Delete all");
    m_cmdSort = button("cmdSort", "Sort Occ");
    m_cmdGraph = button("cmdGraph", "Graph");
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const auto& g = m_def.Groups[i];
        // A group without a name gets no label; LayoutGrid skips its empty slot.
        if (!g.Name)
            continue;
        auto* l = new QLabel(QString::fromUtf8(g.Caption), m_picture2);
        l->setObjectName(QString::fromUtf8(g.Name));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setStyleSheet(g.ScoreGroup ? QStringLiteral("color: rgb(192, 64, 0); border: 1px solid black;")
                                      : QStringLiteral("color: rgb(0, 0, 192); border: 1px solid black;"));
        // Stored under the index of its group, because LayoutGrid pairs m_groups[i] with
        // m_def.Groups[i] to place it.
        m_groups[i] = l;
    }
    m_grid = new platform::GridControl(this);
    m_grid->setObjectName(QString::fromUtf8(m_def.GridName));

    connect(m_cmdDelete, &QPushButton::clicked, this, &frmResults::cmdDelete_Click);
    connect(m_cmdClear, &QPushButton::clicked, this, &frmResults::cmdClear_Click);
    connect(m_cmdSort, &QPushButton::clicked, this, &frmResults::cmdSort_Click);
    connect(m_cmdGraph, &QPushButton::clicked, this, &frmResults::cmdGraph_Click);
    connect(m_grid, &platform::GridControl::MouseDown, this, &frmResults::Grd_MouseDown);
    connect(m_grid, &platform::GridControl::DblClick, this, &frmResults::Grd_DblClick);
}

frmResults::~frmResults() {
    // A window that goes without its Unload (the program ends) must not leave its grid behind.
    if (m_loaded) {
        // Form_Unload clears m_loaded, so nothing is left to do here after a normal close.
        // Otherwise the grid pointer and the close callback, which captures this object, would
        // outlive it. The results themselves stay as they are.
        m_ws.ResultGrids.Set(m_def.Window, nullptr);
        m_ws.Windows.Register(m_def.Window, {});
    }
}

norms::ResultTable& frmResults::Table() {
    return norms::ResultsOf(m_ws, m_def.Window);
}

void frmResults::Form_Load() {
    const int screenTwips = QGuiApplication::primaryScreen()->geometry().height() * platform::TwipsPerPixel;
    // Placed before LayoutGrid, which reads the window's width. The top is a fraction of the
    // screen height, and the height is 6000 twips over the divisor: 1.5 gives 4000.
    norms::forms::PlaceMdiChild(Frame(this), 0,
                                static_cast<int>(std::lround(m_def.TopOfScreen * screenTwips)), m_def.Width,
                                static_cast<int>(std::lround(6000.0 / m_def.HeightDivisor)));
    setFont(FormFont(m_ws.WindowFontSize));
    // The heading row 0 and 500 rows below it.
    m_grid->SetRows(501);
    m_grid->SetCols(11);
    LayoutGrid();
    records::SelectCurrentCell(*m_grid);
    m_ws.Windows.Open(m_def.Window) = 1;
    // Closing goes through the outer frame, so a close asked for by the program runs closeEvent
    // and Form_Unload just as one by the user does.
    m_ws.Windows.Register(m_def.Window, [this] { Frame(this)->close(); });
    m_ws.ResultGrids.Set(m_def.Window, m_grid);
    m_loaded = true;
    m_pressedRow = m_savedRow = m_savedCol = 0;
    norms::FillResultGrid(Table().ResultRowCount, Table().ResultLabels, Table().ResultValues, *m_grid);
}

void frmResults::ShowRow(std::int16_t row) {
    records::SetGridCell(*m_grid, row, 1);
    records::SelectCurrentCell(*m_grid);
    // At the top, so that as many of the new rows show as the window has room for.
    m_grid->SetTopRow(row);
    m_grid->EnsureVisible(row, 1);
}

// Needs the form's font to be set already, since strips, buttons and columns are all sized from
// its text. With a text height of 200 twips the button strip is 360 high, the label strip 320, and
// the grid starts at 680.
void frmResults::LayoutGrid() {
    const QFont f = font();
    const int h = TextHeightTwips(f, "K");
    const int w8 = TextWidthTwips(f, "00000000");
    const int w7 = TextWidthTwips(f, "0000000");
    const int w6 = TextWidthTwips(f, "000000");
    const int p1 = static_cast<int>(std::lround(1.8 * h));
    const int p2 = static_cast<int>(std::lround(1.6 * h));
    const int inner = width() * platform::TwipsPerPixel;
    PlaceTwips(m_picture1, 0, 0, inner, p1);
    PlaceTwips(m_picture2, 0, p1, inner, p2);
    const WidgetFont form(this);
    int left = 0;
    for (QPushButton* b : {m_cmdDelete, m_cmdClear, m_cmdSort, m_cmdGraph}) {
        WidgetFont bf(b);
        // The font is copied before the caption is measured; otherwise the button's width would be
        // worked out for its old font.
        records::CopyFormFont(bf, form);
        const int w =
            TextWidthTwips(b->font(), b->text().toUtf8().constData()) + 24 * platform::TwipsPerPixel;
        PlaceTwips(b, left, 0, w, static_cast<int>(std::lround(0.98 * p1)));
        left += w;
    }
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (!m_groups[i])
            continue;
        WidgetFont lf(m_groups[i]);
        records::CopyFormFont(lf, form);
        const auto& g = m_def.Groups[i];
        PlaceTwips(m_groups[i], Measure(g.Left, w8, w7, w6), 0, Measure(g.Width, w8, w7, w6), p2);
    }
    records::CopyFormFont(*m_grid, form);
    m_grid->MoveTo(0, p2 + p1);
    for (int c = 0; c <= 10; ++c) {
        const char m = m_def.ColumnMeasure[static_cast<std::size_t>(c)];
        // Any code other than 8 or 7 gives the six-digit width.
        m_grid->SetColWidth(static_cast<std::int16_t>(c), m == '8' ? w8 : m == '7' ? w7 : w6);
    }
    for (int c = 0; c <= 10; ++c) {
        records::SetGridCell(*m_grid, 0, static_cast<std::int16_t>(c));
        m_grid->SetText(m_def.Headers[static_cast<std::size_t>(c)]);
    }
    // Writing the headings left the current cell in row 0, column 10; this moves it back to the
    // first data cell.
    records::SetGridCell(*m_grid, 1, 1);
    // The platform's font runs wider than the design's: the window widens to show every column whole.
    int columns = 0;
    for (int c = 0; c <= 10; ++c)
        columns += m_grid->ColWidth(static_cast<std::int16_t>(c));
    QWidget* frame = Frame(this);
    // What the frame adds around the form, so that the width needed by the grid can be compared
    // with the frame's outer width.
    const int border = (frame->width() - width()) * platform::TwipsPerPixel;
    const int need = norms::forms::GridFitWidth(*m_grid, columns, true) + border;
    if (need > frame->width() * platform::TwipsPerPixel)
        frame->resize(platform::Twips(need), frame->height());
    // Called directly so that strips and grid fit the form even when the frame was not widened;
    // the event is not read, so null will do.
    resizeEvent(nullptr);
}

void frmResults::resizeEvent(QResizeEvent*) {
    const int p1 = m_picture1->height();
    const int p2 = m_picture2->height();
    m_picture1->resize(width(), p1);
    m_picture2->resize(width(), p2);
    const int h = height() - p1 - p2;
    // With no room left below the strips the grid keeps its last geometry.
    if (h > 0)
        m_grid->setGeometry(0, p1 + p2, width(), h);
}

void frmResults::ClearTableAndCharts() {
    norms::ClearResults(Table(), *m_grid);
    m_ws.ResultCharts.Close(m_def.Window);
}

// Does nothing unless loaded, so a second call is harmless. The table is cleared while the grid is
// still registered, and the cascade counter is zeroed after the charts close, so the next chart of
// this class starts at the first place.
void frmResults::Form_Unload() {
    if (!m_loaded)
        return;
    ClearTableAndCharts();
    auto& cascades = m_ws.Cascades;
    (m_def.Window == norms::HeightResultsWindow   ? cascades.HeightChartCascade
     : m_def.Window == norms::WeightResultsWindow ? cascades.WeightChartCascade
                                                  : cascades.WhChartCascade) = 0;
    m_ws.Windows.Open(m_def.Window) = 0;
    m_ws.Windows.Register(m_def.Window, {});
    m_ws.ResultGrids.Set(m_def.Window, nullptr);
    m_loaded = false;
}

void frmResults::closeEvent(QCloseEvent* event) {
    norms::CommitRawDataEdit(m_ws);
    Form_Unload();
    event->accept();
}

void frmResults::cmdDelete_Click() {
    norms::CommitRawDataEdit(m_ws);
    // The charts are redrawn only when a row was really deleted.
    if (norms::DeleteResultRow(Table(), *m_grid))
        m_ws.ResultCharts.RefreshAll(m_def.Window);
}

void frmResults::cmdClear_Click() {
    norms::CommitRawDataEdit(m_ws);
    ClearTableAndCharts();
}

void frmResults::cmdSort_Click() {
    norms::CommitRawDataEdit(m_ws);
    norms::SortResultRows(Table(), *m_grid);
}

void frmResults::cmdGraph_Click() {
    norms::CommitRawDataEdit(m_ws);
    // The grid's current column decides the chart; with no chart for it, nothing opens.
    const auto chart = norms::ResultChartFor(m_def, m_grid->Col(), m_dialogs);
    if (chart)
        m_ws.ResultCharts.Open(m_def.Window, chart->Kind, chart->Caption);
}

void frmResults::Grd_MouseDown(std::int16_t, std::int16_t, int, int y) {
    // A press above the first visible row counts as row 0, the heading, whatever the current row
    // is. If that row starts at 300, y = 120 gives 0 and y = 450 gives the grid's current row.
    m_pressedRow = y >= m_grid->RowPos(m_grid->TopRow()) ? m_grid->Row() : 0;
    m_savedRow = m_grid->Row();
    m_savedCol = m_grid->Col();
}

void frmResults::Grd_DblClick() {
    // The double click brings no position, so it relies on the cell stored by the press before it.
    // A returned column means a mark changed, and just the chart of that column is refreshed.
    const auto col =
        norms::ToggleResultMark(m_def, Table().ResultRowCount, m_pressedRow, m_savedRow, m_savedCol, *m_grid);
    if (col)
        m_ws.ResultCharts.Refresh(m_def.Window, norms::SelectResultChart(m_def, *col));
}
