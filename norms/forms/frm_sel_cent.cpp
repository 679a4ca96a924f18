/*
 * Runs a modal-style choice between two ways of setting percentile lines: a typed list in a grid,
 * or a count with an even spacing in a panel. Both halves work on the workspace's Centiles
 * settings, whose CentEqualMode decides which half shows and which one OK applies. The constructor
 * builds and connects the controls, then loads them from those settings. Grid typing goes through
 * one floating text box that is checked and committed when it loses focus. The count field and its
 * scroll bar drive each other, with a guard flag that stops the echo.
 */
#include "norms/forms/frm_sel_cent.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "norms/forms/form_support.h"
#include "norms/percentiles.h"
#include "norms/workspace.h"
#include "platform/qt/grid_control.h"
#include "platform/qt/text_box_control.h"
#include "platform/qt/twips.h"
#include "platform/text.h"
#include "records/grid_routines.h"

using norms::forms::PlaceNamed;
using platform::Twips;

namespace {

// Enter (13) and the four arrows (37 to 40) move between cells. Other keys are left to the
// control, so typing still reaches the KeyPress handler.
bool NavigationKey(int key) {
    return key == 13 || (key >= 37 && key <= 40);
}

constexpr int EscapeCharacter = 27;

} // namespace

frmSelCent::frmSelCent(norms::Workspace& ws, platform::Dialogs& dialogs, platform::DoubleRoutine& kx,
                       platform::DoubleRoutine& xk, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_dialogs(dialogs), m_kx(kx), m_xk(xk) {
    setWindowTitle(QStringLiteral("Select percentiles"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setPointSize(ws.WindowFontSize);
    setFont(f);
    setFixedSize(Twips(4110), Twips(4095));

    m_optUnequal = PlaceNamed(new QRadioButton(QStringLiteral("Percentiles with unequal SD spacing"), this),
                              "optUnequal", 240, 240, 3735, 375);
    m_optEqual = PlaceNamed(new QRadioButton(QStringLiteral("Percentiles with equal SD spacing"), this),
                            "optEqual", 240, 720, 3735, 375);
    // The panel and the grid share the corner 240, 1200, so just one of them may be visible at a
    // time. The count and spacing controls are children of this frame, and hiding it hides them
    // too.
    m_picEqual = PlaceNamed(new QFrame(this), "picEqual", 240, 1200, 3495, 1335);
    m_picEqual->setFrameShape(QFrame::StyledPanel);
    m_lblEqual = PlaceNamed(new QLabel(QStringLiteral("Number of percentiles:"), m_picEqual), "lblEqual", 120,
                            120, 2220, 375);
    m_txtEqual = PlaceNamed(new QLineEdit(m_picEqual), "txtEqual", 2400, 120, 480, 375);
    m_VScrollEqual =
        PlaceNamed(new QScrollBar(Qt::Vertical, m_picEqual), "VScrollEqual", 2880, 120, 255, 375);
    m_lblSpace = PlaceNamed(new QLabel(QStringLiteral("Spacing (SD units):"), m_picEqual), "lblSpace", 120,
                            720, 2220, 375);
    m_txtSpace = PlaceNamed(new QLineEdit(m_picEqual), "txtSpace", 2400, 720, 735, 375);
    m_GrdUequal = PlaceNamed(new platform::GridControl(this), "GrdUequal", 240, 1200, 1695, 2655);
    // One heading row plus the rows 1 to 30 for percentiles; column 0 holds the numbers and column
    // 1 the values.
    m_GrdUequal->SetRows(31);
    m_GrdUequal->SetCols(2);
    m_Text1 = new platform::TextBoxControl(this);
    m_Text1->setObjectName(QStringLiteral("Text1"));
    m_Text1->hide();
    m_cmdCancel =
        PlaceNamed(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", 2520, 2880, 1215, 375);
    m_cmdOK = PlaceNamed(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 2520, 3480, 1215, 375);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. Enter is needed here to move through the grid.
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmSelCent::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSelCent::cmdCancel_Click);
    // The clicked signal comes from the user only, so the setChecked calls made while loading do
    // not run these two handlers.
    connect(m_optEqual, &QRadioButton::clicked, this, &frmSelCent::optEqual_Click);
    connect(m_optUnequal, &QRadioButton::clicked, this, &frmSelCent::optUnequal_Click);
    connect(m_txtEqual, &QLineEdit::textChanged, this, &frmSelCent::txtEqual_Change);
    connect(m_VScrollEqual, &QScrollBar::valueChanged, this, &frmSelCent::VScrollEqual_Change);
    // QLineEdit has no plain focus-lost signal, so eventFilter watches this field for FocusOut.
    m_txtSpace->installEventFilter(this);
    connect(m_GrdUequal, &platform::GridControl::Click, this, &frmSelCent::GrdUequal_Click);
    connect(m_GrdUequal, &platform::GridControl::MouseDown, this, &frmSelCent::GrdUequal_MouseDown);
    connect(m_GrdUequal, &platform::GridControl::KeyDown, this, &frmSelCent::GrdUequal_KeyDown);
    connect(m_GrdUequal, &platform::GridControl::KeyPress, this, &frmSelCent::GrdUequal_KeyPress);
    connect(m_Text1, &platform::TextBoxControl::KeyDown, this, &frmSelCent::Text1_KeyDown);
    connect(m_Text1, &platform::TextBoxControl::LostFocus, this, &frmSelCent::Text1_LostFocus);
    // Loading comes last because it fills controls whose change signals must already be connected:
    // the count text, for one, sets the scroll bar through txtEqual_Change.
    Form_Load();
}

void frmSelCent::Form_Load() {
    move(Twips(1800), Twips(600));
    InitgrdE();
    InitVscroll();
}

void frmSelCent::InitgrdE() {
    // Each column holds its widest text with the cells' margins: "No." and the row numbers, then twelve
    // digits; the grid takes them and its scroll bar, so that no value hides under the bar.
    const QFontMetrics fm(m_GrdUequal->font());
    const int margin = 8;
    const int col0 =
        std::max(fm.horizontalAdvance(QStringLiteral("000")), fm.horizontalAdvance(QStringLiteral("No."))) +
        margin;
    const int col1 = fm.horizontalAdvance(QStringLiteral("000000000000")) + margin;
    m_GrdUequal->SetColWidth(0, col0 * platform::TwipsPerPixel);
    m_GrdUequal->SetColWidth(1, col1 * platform::TwipsPerPixel);
    const int width = col0 + col1 + m_GrdUequal->verticalScrollBar()->sizeHint().width() +
                      2 * m_GrdUequal->frameWidth() + 2;
    // Here width is in pixels. The grid grows to fit its columns but never shrinks below its
    // placed width, and the growth stops at 2280 twips: from its left edge at 240 that reaches
    // 2520, where the buttons begin.
    m_GrdUequal->resize(std::max(m_GrdUequal->width(), std::min(width, Twips(2280))), m_GrdUequal->height());
    records::SetGridCell(*m_GrdUequal, 0, 0);
    m_GrdUequal->SetText("No.");
    for (std::int16_t i = 1; i <= norms::PercentileRows; ++i) {
        records::SetGridCell(*m_GrdUequal, i, 0);
        m_GrdUequal->SetText(std::to_string(i));
        m_GrdUequal->SetCol(1);
        m_GrdUequal->SetText(std::string());
    }
    // Leaves the first value cell current, so that typing starts at percentile 1 and not in the
    // last row filled.
    records::SetGridCell(*m_GrdUequal, 1, 1);
}

void frmSelCent::getkx() {
    norms::getkx(m_ws.Centiles, *m_GrdUequal, m_kx, m_dialogs);
}

void frmSelCent::getxk() {
    norms::getxk(m_ws.Centiles, *m_GrdUequal, m_xk, m_dialogs);
}

void frmSelCent::InitVscroll() {
    norms::CentileSettings& s = m_ws.Centiles;
    // A new QScrollBar stands at 0, so this range lifts it to 1 and raises valueChanged:
    // VScrollEqual_Change can run here, before any count has been shown.
    m_VScrollEqual->setRange(1, norms::PercentileRows);
    if (s.CentEqualMode == 0) {
        m_GrdUequal->show();
        m_optUnequal->setChecked(true);
        m_picEqual->hide();
        // The edit table starts from the list, in the percentile view.
        for (int i = 1; i <= norms::PercentileRows; ++i) {
            const auto k = static_cast<size_t>(i);
            // The tables count from 1. With a list of 3, rows 1 to 3 are copied and rows 4 to 30
            // become EmptyEntry; the size test keeps a larger count from reading past the end of
            // CentListP.
            const bool listed = i <= s.CentListCount && k < s.CentListP.size();
            s.CentGridP[k] = listed ? s.CentListP[k] : engine::EmptyEntry;
            s.CentGridZ[k] = listed ? s.CentListZ[k] : engine::EmptyEntry;
        }
        // A fresh grid holds no SD scores to convert, whatever view was left last time.
        s.CentListScale = 1;
        norms::ShowList(s, *m_GrdUequal, m_xk, m_dialogs);
    } else {
        ShowEqualPanel();
    }
}

// Shows the equal-spacing half from the stored settings. The count goes in through SetCountText,
// so it passes the same range check as a typed one.
void frmSelCent::ShowEqualPanel() {
    const norms::CentileSettings& s = m_ws.Centiles;
    m_GrdUequal->hide();
    m_picEqual->show();
    m_optEqual->setChecked(true);
    SetCountText(QString::number(s.CentEqualCount));
    m_txtSpace->setText(QString::fromStdString(text::ShortestDouble(s.CentSpacing)));
    // The bar runs downwards while the count should rise upwards, hence 31 minus the count: 5
    // percentiles put the bar at 26, and one step up to 25 gives 6.
    m_VScrollEqual->setValue(31 - s.CentEqualCount);
}

void frmSelCent::SetCountText(const QString& text) {
    if (m_txtEqual->text() == text)
        txtEqual_Change(); // setting an equal text raises no change, but the handler must still run
    else
        m_txtEqual->setText(text);
}

void frmSelCent::optEqual_Click() {
    // Stored at once, since cmdOK_Click reads the mode from the settings and not from the radio
    // buttons.
    m_ws.Centiles.CentEqualMode = 1;
    ShowEqualPanel();
}

void frmSelCent::optUnequal_Click() {
    m_ws.Centiles.CentEqualMode = 0;
    m_picEqual->hide();
    m_GrdUequal->show();
    norms::ShowList(m_ws.Centiles, *m_GrdUequal, m_xk, m_dialogs);
}

void frmSelCent::txtEqual_Change() {
    // While this is -1, VScrollEqual_Change returns at once, so moving the bar below does not
    // write the text back under the user's typing.
    m_CountGuard = -1;
    const double c = norms::CountFieldValue(m_txtEqual->text().toStdString());
    if (c >= 1 && c <= norms::PercentileRows) {
        m_VScrollEqual->setValue(31 - static_cast<int>(c));
        m_CountGuard = 0;
    } else if (c < 1) {
        m_dialogs.Warn(norms::MinimumPercentilesMessage);
        // Replacing the text runs this handler again with a count in range, and that inner call
        // sets the bar and releases the guard. Typing 45 warns, becomes 30 and leaves the bar at
        // 1.
        m_txtEqual->setText(QStringLiteral("1"));
    } else {
        m_dialogs.Warn(norms::MaximumPercentilesMessage);
        m_txtEqual->setText(QStringLiteral("30"));
    }
}

void frmSelCent::VScrollEqual_Change() {
    if (m_CountGuard == -1)
        return;
    m_txtEqual->setText(QString::number(31 - m_VScrollEqual->value()));
}

void frmSelCent::txtSpace_LostFocus() {
    const std::optional<double> v = text::ParseNumber(m_txtSpace->text().toStdString());
    // Zero and negative spacings are refused, and the negated test catches NaN as well. Text that
    // does not parse raises no warning here; it stays in the field and goes to ApplyEqualLines on
    // OK.
    if (v && !(*v > 0)) {
        m_dialogs.Warn(norms::PositiveSpacingMessage);
        m_txtSpace->clear();
    }
}

bool frmSelCent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtSpace && event->type() == QEvent::FocusOut)
        txtSpace_LostFocus();
    // The event is passed on, so that the line edit still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void frmSelCent::GrdUequal_MouseDown(std::int16_t, std::int16_t, int x, int y) {
    // Records where the press fell for GrdUequal_Click. A press above the first scrolled row
    // counts as row 0 and one left of column 1 as column 0, whatever cell is current.
    m_PressedRow = y >= m_GrdUequal->RowPos(m_GrdUequal->TopRow()) ? m_GrdUequal->Row() : 0;
    m_PressedCol = x >= m_GrdUequal->ColPos(1) ? m_GrdUequal->Col() : 0;
}

// A click on the heading of column 1 switches the list between percentiles (scale 1) and SD scores
// (scale 2). Clicks elsewhere change nothing here. The new scale is stored before the conversion
// and the redraw.
void frmSelCent::GrdUequal_Click() {
    if (m_PressedRow != 0 || m_PressedCol != 1)
        return;
    norms::CentileSettings& s = m_ws.Centiles;
    if (s.CentListScale == 2) {
        s.CentListScale = 1;
        getxk();
    } else {
        s.CentListScale = 2;
        getkx();
    }
    norms::ShowGridView(s, *m_GrdUequal);
}

void frmSelCent::GrdUequal_KeyDown(std::int16_t& keyCode, std::int16_t) {
    if (!NavigationKey(keyCode))
        return;
    records::GridKeyMove(*m_GrdUequal, keyCode);
    records::SelectCurrentCell(*m_GrdUequal);
    m_GrdUequal->SetFocus();
    // Keeps the pressed cell in step with the keyboard, so that an earlier press on the heading is
    // not remembered.
    m_PressedCol = m_GrdUequal->Col();
    m_PressedRow = m_GrdUequal->Row();
    keyCode = 0;
}

void frmSelCent::GrdUequal_KeyPress(int& charCode) {
    // Escape reaches the grid as a character; it opens no editor.
    if (charCode == EscapeCharacter)
        return;
    // The percentile list never shows dates, whatever the raw-data grid's column 1 shows.
    records::OpenCellEditor(*m_GrdUequal, *m_Text1, m_EditRow, m_EditCol, charCode, 0);
}

void frmSelCent::Text1_KeyDown(std::int16_t& keyCode, std::int16_t) {
    if (!NavigationKey(keyCode))
        return;
    // The current cell moves first. Handing the focus to the grid then makes the text box lose it,
    // and Text1_LostFocus commits with m_EditRow and m_EditCol, not with the cell just moved to.
    records::GridKeyMove(*m_GrdUequal, keyCode);
    records::SelectCurrentCell(*m_GrdUequal);
    m_GrdUequal->SetFocus();
    keyCode = 0;
}

void frmSelCent::Text1_LostFocus() {
    // Hiding the box or showing the warning can move the focus and call this again; the flag stops
    // a second check of the same value. With no editor visible there is nothing to commit.
    if (m_checkingEdit || !m_Text1->Visible())
        return;
    m_checkingEdit = true;
    if (norms::TypedValueRefused(m_ws.Centiles, m_Text1->Text(), m_xk)) {
        m_Text1->SetVisible(false);
        m_dialogs.Warn(norms::InvalidPercentileMessage);
        m_Text1->SetText(std::string());
    } else {
        records::CommitCellEditor(*m_GrdUequal, *m_Text1, m_EditRow, m_EditCol);
    }
    m_checkingEdit = false;
}

void frmSelCent::cmdOK_Click() {
    // Settles a value still being edited before the grid is read.
    Text1_LostFocus();
    norms::CentileSettings& s = m_ws.Centiles;
    if (s.CentEqualMode == 0) {
        norms::ApplyListLines(s, *m_GrdUequal, m_kx, m_xk, m_dialogs);
    } else if (!norms::ApplyEqualLines(s, m_txtEqual->text().toStdString(), m_txtSpace->text().toStdString(),
                                       m_xk, m_dialogs)) {
        // A refused count or spacing keeps the dialog open, and FinishCentileLines does not run.
        return;
    }
    norms::FinishCentileLines(m_ws);
    accept();
}

void frmSelCent::cmdCancel_Click() {
    reject();
}
