/*
 * Shows the occasions of a sequential norm in a work grid, lets the user delete rows, and runs the
 * norm on those that remain. The definition found for the window id supplies names, positions and
 * columns, so the same code serves different norm windows. Form_Load fills the grid and registers
 * the window with the workspace; the buttons then work on the shared labels and occasions in
 * ws.Work, of which the first m_workRowCount rows count. Each button handler commits an open
 * raw-data edit before it acts.
 */
#include "norms/forms/frm_norm_sequential.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <algorithm>

#include "norms/data_links.h"
#include "norms/forms/form_support.h"
#include "norms/workspace.h"
#include "platform/qt/twips.h"
#include "records/grid_routines.h"

using norms::forms::Frame;
using norms::forms::PlaceTwips;
using norms::forms::TextWidthTwips;

// The window id must be one that FindSequentialNorm knows, since its result is dereferenced at
// once.
frmNormSequential::frmNormSequential(norms::WindowId window, norms::Workspace& ws, platform::Dialogs& dialogs,
                                     norms::NormRunHost& host, QWidget* parent)
    : QWidget(parent), m_def(*norms::FindSequentialNorm(window)), m_ws(ws), m_dialogs(dialogs), m_host(host) {
    setObjectName(QString::fromUtf8(m_def.FormName));
    setWindowTitle(QString::fromUtf8(m_def.Caption));
    setFont(norms::forms::FormFont(m_ws.WindowFontSize));
    m_lblNote = new QLabel(this);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_grid = new platform::GridControl(this);
    // The last column is tested before the kind, so a definition with LastCol 3 gets GrdDatWh
    // whatever its kind.
    m_grid->setObjectName(m_def.LastCol == 3                     ? QStringLiteral("GrdDatWh")
                          : m_def.Kind == engine::NormKindHeight ? QStringLiteral("GrdDatHt")
                                                                 : QStringLiteral("GrdDatWt"));
    auto button = [this](const char* name, const char* caption, int top) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        PlaceTwips(b, m_def.ButtonLeft, top, 1215, 375);
        return b;
    };
    m_cmdDelR = button("cmdDelR", "Delete Row", 1680);
    m_cmdRun = button("cmdRun", "Run", 2280);
    m_cmdExit = button("cmdExit", "Close", 2880);
    PlaceTwips(m_lblNote, m_def.NoteLeft, 240, 3735, 375);
    PlaceTwips(m_grid, m_def.GridLeft, 720, m_def.GridWidth, 2655);
    connect(m_cmdDelR, &QPushButton::clicked, this, &frmNormSequential::cmdDelR_Click);
    connect(m_cmdRun, &QPushButton::clicked, this, &frmNormSequential::cmdRun_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmNormSequential::cmdExit_Click);
}

// A form destroyed without being closed is still registered with a callback that holds its
// pointer; this drops it.
frmNormSequential::~frmNormSequential() {
    if (m_loaded)
        m_ws.Windows.Register(m_def.Window, {});
}

void frmNormSequential::Form_Load() {
    LoadWorkGrid();
    // The platform's font runs wider than the design's: the grid widens to show its columns whole, and the
    // buttons and the window move out with it.
    int columns = 0;
    for (int c = 0; c <= m_def.LastCol; ++c)
        columns += m_grid->ColWidth(static_cast<std::int16_t>(c));
    // Room for the scroll bar is reserved however few rows there are. The design width is the
    // minimum.
    const int gridWidth = std::max(m_def.GridWidth, norms::forms::GridFitWidth(*m_grid, columns, true));
    const int buttonLeft = std::max(m_def.ButtonLeft, m_def.GridLeft + gridWidth + 240);
    PlaceTwips(m_grid, m_def.GridLeft, 720, gridWidth, 2655);
    // The tops are read back in pixels and converted to twips, so the buttons move sideways only.
    for (QPushButton* b : {m_cmdDelR, m_cmdRun, m_cmdExit})
        PlaceTwips(b, buttonLeft, b->y() * platform::TwipsPerPixel);
    // Keeps the design's margin right of the buttons. With a design width of 6000 and buttons at
    // 4500 the margin is 6000 - 4500 - 1215 = 285; buttons moved to 5400 give 5400 + 1215 + 285 =
    // 6900.
    const int width = std::max(m_def.Width, buttonLeft + 1215 + (m_def.Width - m_def.ButtonLeft - 1215));
    norms::forms::PlaceMdiChild(Frame(this), 0, 0, width, m_def.Height);
    m_ws.Windows.Open(m_def.Window) = 1;
    // Closes the outer window, so that the MDI child goes as well and closeEvent does the
    // unloading.
    m_ws.Windows.Register(m_def.Window, [this] { Frame(this)->close(); });
    m_loaded = true;
}

void frmNormSequential::LoadWorkGrid() {
    norms::forms::WidgetFont form(this);
    records::CopyFormFont(*m_grid, form);
    m_lblNote->setText(QString::fromUtf8(norms::DeleteOccasionsNote));
    m_workRowCount = norms::LoadWorkGrid(m_def, m_ws, *m_grid);
    const int wide = TextWidthTwips(font(), "0000000000");
    for (int c = 0; c <= m_def.LastCol; ++c)
        m_grid->SetColWidth(static_cast<std::int16_t>(c), wide);
    // Column 0 needs less room than the others; this replaces the width the loop gave it.
    m_grid->SetColWidth(0, TextWidthTwips(font(), "000000"));
    // Taken together with the rows and handed to each run, so the run receives the basis as it was
    // at loading.
    m_basis = norms::IndividualBasis::Of(m_ws);
}

void frmNormSequential::Form_Unload() {
    // Makes a second call harmless, and leaves the destructor nothing to unregister after a normal
    // close.
    if (!m_loaded)
        return;
    m_ws.Windows.Open(m_def.Window) = 0;
    m_ws.Windows.Register(m_def.Window, {});
    m_loaded = false;
}

void frmNormSequential::closeEvent(QCloseEvent* event) {
    norms::CommitRawDataEdit(m_ws);
    Form_Unload();
    event->accept();
}

void frmNormSequential::cmdDelR_Click() {
    norms::CommitRawDataEdit(m_ws);
    const std::int16_t row = m_grid->Row();
    const std::int16_t col = m_grid->Col();
    // Row 0 is the header, and rows beyond the count hold no occasion.
    if (row < 1 || row > m_workRowCount)
        return;
    // DeleteWorkRow gets the count from before the deletion: with 5 rows it is passed 5, and only
    // then does the count drop to 4.
    norms::DeleteWorkRow(row, m_ws.Work.WorkLabels, m_ws.Work.WorkOccasions, m_workRowCount, m_def.LastCol,
                         *m_grid);
    --m_workRowCount;
    records::SetGridCell(*m_grid, row, col);
}

void frmNormSequential::cmdRun_Click() {
    norms::CommitRawDataEdit(m_ws);
    norms::RunSequentialNorm(m_def, m_ws, m_workRowCount, m_basis, m_host, m_dialogs);
}

void frmNormSequential::cmdExit_Click() {
    norms::CommitRawDataEdit(m_ws);
    // Empties the rows in use before closing. The arrays count from 0, while the grid's occasions
    // start at row 1. Closing by the title bar goes straight to closeEvent and skips this step.
    for (int r = 0; r < m_workRowCount; ++r) {
        m_ws.Work.WorkLabels[static_cast<std::size_t>(r)].clear();
        m_ws.Work.WorkOccasions[static_cast<std::size_t>(r)].fill(engine::MissingValue);
    }
    Frame(this)->close();
}
