/*
 * Lets the user assign a response and predictors to a norm and then runs it. The definition found
 * for the window supplies captions, sizes and the number of predictor columns, while the chosen
 * variables live in the workspace's Work slots and the grids show them. Form_Load must follow
 * construction, since it sizes the grids and registers the window. The click handlers first commit
 * a raw-data edit and then hand over to the norms functions, sharing m_state, which remembers the
 * grid last used. Closing runs through closeEvent and Form_Unload.
 */
#include "norms/forms/frm_select.h"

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

// The window must be one that FindSelectionNorm knows, because its result is dereferenced while
// the members are initialised.
frmSelect::frmSelect(norms::WindowId window, norms::Workspace& ws, platform::Dialogs& dialogs,
                     norms::NormRunHost& host, QWidget* parent)
    : QWidget(parent), m_def(*norms::FindSelectionNorm(window)), m_ws(ws), m_dialogs(dialogs), m_host(host) {
    setObjectName(QString::fromUtf8(m_def.FormName));
    setWindowTitle(QString::fromUtf8(m_def.Caption));
    setFont(norms::forms::FormFont(m_ws.WindowFontSize));
    // Without the automatic fill a child widget would not paint the white window colour set below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto label = [this](const char* name, const char* caption, int left, int top, int width, int height) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromUtf8(name));
        PlaceTwips(l, left, top, width, height);
        return l;
    };
    m_lblNote = label("lblNote", "", 240, 120, m_def.NoteWidth, 495);
    m_lblNote->setWordWrap(true);
    m_lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblResp = label("lblResp", "Response:", 240, 840, 2295, 255);
    m_lblPred = label("lblPred", "Predictors:", 3240, 840, 2175, 255);
    // The buttons come first in the focus order: the grids have not had the focus when the dialog opens.
    auto button = [this](const char* name, const char* caption, int i) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        PlaceTwips(b, m_def.ButtonLefts[static_cast<std::size_t>(i)], 2400, m_def.ButtonWidth, 375);
        return b;
    };
    m_cmdDelAll = button("cmdDelAll", "Delete All", 0);
    m_cmdDelC = button("cmdDelC", "Delete Cell", 1);
    m_cmdRun = button("cmdRun", "Run", 2);
    m_cmdExit = button("cmdExit", "Close", 3);
    m_grdResp = new platform::GridControl(this);
    m_grdResp->setObjectName(QStringLiteral("GrdResp"));
    m_grdResp->SetRows(2);
    m_grdResp->SetCols(3);
    PlaceTwips(m_grdResp, 240, 1200, 2415, 495);
    m_grdPred = new platform::GridControl(this);
    m_grdPred->setObjectName(QStringLiteral("GrdPred"));
    m_grdPred->SetRows(4);
    m_grdPred->SetCols(static_cast<std::int16_t>(m_def.PredictorCols));
    PlaceTwips(m_grdPred, 3240, 1200, m_def.PredictorWidth, 975);

    // Clicking Delete Cell can take the focus away from the grids, so the last one to have it is
    // noted here for the handlers that receive m_state.
    connect(m_grdResp, &platform::GridControl::GotFocus, this,
            [this] { m_state.LastFocusedGrid = norms::FocusResponse; });
    connect(m_grdPred, &platform::GridControl::GotFocus, this,
            [this] { m_state.LastFocusedGrid = norms::FocusPredictors; });
    connect(m_grdResp, &platform::GridControl::Click, this, &frmSelect::GrdResp_Click);
    connect(m_grdPred, &platform::GridControl::Click, this, &frmSelect::GrdPred_Click);
    connect(m_cmdDelAll, &QPushButton::clicked, this, &frmSelect::cmdDelAll_Click);
    connect(m_cmdDelC, &QPushButton::clicked, this, &frmSelect::cmdDelC_Click);
    connect(m_cmdRun, &QPushButton::clicked, this, &frmSelect::cmdRun_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmSelect::cmdExit_Click);
}

frmSelect::~frmSelect() {
    if (m_loaded) {
        // The callback holds a pointer to this dialog and must not stay registered after it.
        // m_loaded is still set only when the dialog goes without an unload.
        m_ws.Windows.Register(m_def.Window, {});
        m_ws.SelectDialogOpen = 0;
    }
}

void frmSelect::Form_Load() {
    // Has to come before the placing, because it computes m_width from the fonts and the grid
    // contents.
    Initgrd();
    norms::forms::PlaceMdiChild(Frame(this), 1200, 4200, m_width, 3600);
    m_ws.SelectDialogOpen = 1;
    m_ws.Windows.Open(m_def.Window) = 1;
    m_ws.Windows.Register(m_def.Window, [this] { Frame(this)->close(); });
    m_loaded = true;
}

void frmSelect::Initgrd() {
    const norms::forms::WidgetFont form(this);
    // The fonts are copied before anything is measured, as row heights and text widths depend on
    // them.
    records::CopyFormFont(*m_grdPred, form);
    records::CopyFormFont(*m_grdResp, form);
    m_lblNote->setText(QString::fromUtf8(m_def.NoteFirst) + QString::fromUtf8(m_def.NoteSecond));
    const int wide = TextWidthTwips(font(), "0000000000");
    const int narrow = TextWidthTwips(font(), "000000");
    for (platform::GridControl* g : {m_grdResp, m_grdPred}) {
        for (int c = 0; c < g->Cols(); ++c)
            g->SetColWidth(static_cast<std::int16_t>(c), wide);
        // Column 0 was set wide by the loop and is narrowed afterwards to six digits.
        g->SetColWidth(0, narrow);
    }
    norms::InitSelectionGrids(m_def, m_ws.Work, *m_grdResp, *m_grdPred);
    // Every row shows whole in the platform's font, which runs taller and wider than the design's.
    for (platform::GridControl* g : {m_grdResp, m_grdPred}) {
        // Starts with the frame on both edges, converted to twips like the row heights added to
        // it. The grid only grows, so a design height that is enough stays.
        int rows = 2 * g->frameWidth() * platform::TwipsPerPixel;
        for (int r = 0; r < g->Rows(); ++r)
            rows += g->RowHeight(static_cast<std::int16_t>(r));
        if (rows > g->Height())
            g->Move(g->Left(), g->Top(), g->Width(), rows);
    }
    // And every column shows whole: the grids widen, the predictors and the window move out with them.
    auto columns = [](platform::GridControl* g) {
        int w = 0;
        for (int c = 0; c < g->Cols(); ++c)
            w += g->ColWidth(static_cast<std::int16_t>(c));
        return w;
    };
    const int respWidth = std::max(2415, norms::forms::GridFitWidth(*m_grdResp, columns(m_grdResp), false));
    // Keeps the design's gap of 585 twips between the grids. A response grid of 2415 gives 240 +
    // 2415 + 585 = 3240, the design position; one of 3000 pushes the predictors to 3825.
    const int predLeft = std::max(3240, 240 + respWidth + 585);
    const int predWidth =
        std::max(m_def.PredictorWidth, norms::forms::GridFitWidth(*m_grdPred, columns(m_grdPred), false));
    // Sized to show every cell, the two grids never scroll.
    for (platform::GridControl* g : {m_grdResp, m_grdPred}) {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_grdResp->Move(240, 1200, respWidth, m_grdResp->Height());
    m_grdPred->Move(predLeft, 1200, predWidth, m_grdPred->Height());
    PlaceTwips(m_lblPred, predLeft, 840, 2175, 255);
    // The last term is the design's margin right of the predictors, carried over to the new width.
    // With predictors at 3825 and no wider than designed, the window becomes 585 twips wider than
    // m_def.Width.
    m_width = std::max(m_def.Width, predLeft + predWidth + (m_def.Width - 3240 - m_def.PredictorWidth));
    // The note widens by as much as the window. The height its wrapped text needs is then taken at
    // the new width, so the order matters, and it is capped where the Response label starts.
    m_lblNote->resize(platform::Twips(m_width - (m_def.Width - m_def.NoteWidth)), m_lblNote->height());
    const int note = m_lblNote->heightForWidth(m_lblNote->width());
    if (note > m_lblNote->height())
        m_lblNote->resize(m_lblNote->width(), std::min(note, m_lblResp->y() - m_lblNote->y()));
}

// Resets the open flags and the registration once; later calls return at the m_loaded test. The
// selection slots in Work are not touched here.
void frmSelect::Form_Unload() {
    if (!m_loaded)
        return;
    m_ws.SelectDialogOpen = 0;
    m_ws.Windows.Open(m_def.Window) = 0;
    m_ws.Windows.Register(m_def.Window, {});
    m_loaded = false;
}

void frmSelect::closeEvent(QCloseEvent* event) {
    // An edit still open in the raw data is committed before the window's state is taken down.
    norms::CommitRawDataEdit(m_ws);
    Form_Unload();
    event->accept();
}

void frmSelect::GrdResp_Click() {
    norms::CommitRawDataEdit(m_ws);
    norms::PlaceResponse(m_def, m_ws, m_state, *m_grdResp);
}

void frmSelect::GrdPred_Click() {
    norms::CommitRawDataEdit(m_ws);
    norms::PlacePredictor(m_def, m_ws, m_state, *m_grdPred);
}

void frmSelect::cmdDelC_Click() {
    norms::CommitRawDataEdit(m_ws);
    // m_state says which of the two grids the deletion concerns, as the button click itself does
    // not.
    norms::DeleteSelectionCell(m_def, m_ws.Work, m_state, *m_grdResp, *m_grdPred, m_dialogs);
}

void frmSelect::cmdDelAll_Click() {
    norms::CommitRawDataEdit(m_ws);
    // Works on both grids at once, so the last focus plays no part and m_state is not passed.
    norms::DeleteAllSelections(m_def, m_ws.Work, *m_grdResp, *m_grdPred);
}

void frmSelect::cmdExit_Click() {
    norms::CommitRawDataEdit(m_ws);
    // Leaving by this button also clears the slots, which must happen before the close. Closing
    // the frame then runs closeEvent, where Form_Unload does the rest.
    norms::ClearSelectionSlots(m_ws.Work);
    m_ws.SelectDialogOpen = 0;
    Frame(this)->close();
}

void frmSelect::cmdRun_Click() {
    norms::CommitRawDataEdit(m_ws);
    // The checks and the run itself are left to RunSelectionNorm, and the dialog stays open
    // afterwards for another selection.
    norms::RunSelectionNorm(m_def, m_ws, m_state, *m_grdPred, m_host, m_dialogs);
}
