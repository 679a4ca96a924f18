#include "records/forms/frm_data.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <cmath>

#include "norms/data_links.h"
#include "norms/single_norms.h"
#include "platform/qt/twips.h"
#include "platform/qt/wait_cursor.h"
#include "records/current_occasions.h"
#include "records/forms/frm_gender.h"
#include "records/grid_routines.h"

namespace {

constexpr const char* kCaption = "Raw data & Single Measurement  Norms";
// The index is the grid column, so the order is tied to IsDataColumn (1 to 3 are typed) and to
// cmdGraph_Click (2 to 5 can be plotted).
const char* const kHeaders[] = {"Occ.",      norms::AgeHeader, "Height",    "Weight",
                                "Z(height)", "Z(weight)",      "P(height)", "P(weight)"};

// The right panel's buttons: caption and top, all 1335 x 375 twips at left 120.
struct PanelButton {
    const char* caption;
    int top;
};
// The order must match the array of button pointers in the constructor, which pairs the two by
// index. Tops step by 480 twips, so buttons 375 high leave gaps of 105.
constexpr PanelButton kPanel[] = {{"Graph", 120},       {"Delete Cell", 600},  {"Delete Row", 1080},
                                  {"Delete All", 1560}, {"Age / Date ", 2040}, {"Sort", 2520}};
constexpr int kPanelButtonLeft = 120;
constexpr int kPanelButtonWidth = 1335;
constexpr int kPanelButtonHeight = 375;

// 13 is Enter; 37 to 40 are the left, up, right and down arrows.
bool IsNavigationKey(std::int16_t code) {
    return code == 13 || (code >= 37 && code <= 40);
}
// Column 0 holds the occasion number and 4 to 7 the scores and percentiles; the commits store
// nothing for those.
bool IsDataColumn(int col) {
    return col >= 1 && col <= 3;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Every box the window's routines show comes after the labels are brought up to date, so that the user sees
// whose data a message is about.
class frmData::LabelledDialogs : public platform::Dialogs {
public:
    LabelledDialogs(frmData& form, platform::Dialogs& inner) : m_form(form), m_inner(inner) {}
    void Warn(const std::string& text) override {
        m_form.SyncLabels();
        m_inner.Warn(text);
    }
    using platform::Dialogs::Ask;
    platform::Answer Ask(const std::string& text, platform::Buttons buttons, platform::Answer escape) override {
        m_form.SyncLabels();
        return m_inner.Ask(text, buttons, escape);
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& initial) override {
        m_form.SyncLabels();
        return m_inner.InputBox(prompt, title, initial);
    }

private:
    frmData& m_form;
    platform::Dialogs& m_inner;
};

frmData::frmData(norms::Workspace& ws, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_boxes(std::make_unique<LabelledDialogs>(*this, dialogs)),
      m_dialogs(*m_boxes) {
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(QString::fromUtf8(kCaption));
    PicTop = new QWidget(this);
    PicRight = new QWidget(this);
    Label1 = new QLabel(QStringLiteral(" Value :"), PicTop);
    Text1 = new platform::TextBoxControl(PicTop);
    Text1->setObjectName(QStringLiteral("Text1"));
    cmdId = new QPushButton(QStringLiteral("ID"), PicTop);
    lblId = new QLabel(PicTop);
    cmdGender = new QPushButton(QStringLiteral("Gender"), PicTop);
    lblGender = new QLabel(PicTop);
    cmdDOB = new QPushButton(QStringLiteral("Date of Birth"), PicTop);
    lblDOB = new QLabel(PicTop);
    QPushButton** panel[] = {&cmdGraph, &cmdDelC, &cmdDelR, &cmdClear, &cmdDate, &cmdSort};
    for (std::size_t i = 0; i < std::size(kPanel); ++i) {
        *panel[i] = new QPushButton(QString::fromUtf8(kPanel[i].caption), PicRight);
        (*panel[i])->setGeometry(platform::Twips(kPanelButtonLeft), platform::Twips(kPanel[i].top),
                                 platform::Twips(kPanelButtonWidth), platform::Twips(kPanelButtonHeight));
    }
    GrdData = new platform::GridControl(this);
    GrdData->setObjectName(QStringLiteral("GrdData"));
    Text2 = new platform::TextBoxControl(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    connect(cmdGraph, &QPushButton::clicked, this, &frmData::cmdGraph_Click);
    connect(cmdDelC, &QPushButton::clicked, this, &frmData::cmdDelC_Click);
    connect(cmdDelR, &QPushButton::clicked, this, &frmData::cmdDelR_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmData::cmdClear_Click);
    connect(cmdDate, &QPushButton::clicked, this, &frmData::cmdDate_Click);
    connect(cmdSort, &QPushButton::clicked, this, &frmData::cmdSort_Click);
    connect(cmdId, &QPushButton::clicked, this, &frmData::cmdId_Click);
    connect(cmdGender, &QPushButton::clicked, this, &frmData::cmdGender_Click);
    connect(cmdDOB, &QPushButton::clicked, this, &frmData::cmdDOB_Click);

    connect(GrdData, &platform::GridControl::MouseDown, this,
            [this](std::int16_t, std::int16_t, int, int y) { GrdData_MouseDown(y); });
    connect(GrdData, &platform::GridControl::Click, this, &frmData::GrdData_Click);
    connect(GrdData, &platform::GridControl::DblClick, this, &frmData::GrdData_DblClick);
    connect(GrdData, &platform::GridControl::KeyDown, this, [this](std::int16_t& code, std::int16_t shift) {
        m_keyShift = shift;
        GrdData_KeyDown(code);
    });
    connect(GrdData, &platform::GridControl::KeyPress, this, [this](int& ch) { GrdData_KeyPress(ch); });
    // The grid moves the current cell on Home, End and the page keys by itself: the value box follows, so
    // that what is typed there goes to the cell it shows.
    connect(GrdData, &platform::GridControl::KeyMoved, this, [this] {
        m_ws.DataForm.SavedRow = GrdData->Row();
        m_ws.DataForm.SavedCol = GrdData->Col();
        RefreshValueBox();
    });

    connect(Text1, &QLineEdit::textChanged, this, &frmData::Text1_Change);
    connect(Text1, &platform::TextBoxControl::KeyDown, this,
            [this](std::int16_t& code, std::int16_t) { Text1_KeyDown(code); });
    connect(Text1, &platform::TextBoxControl::KeyUp, this,
            [this](std::int16_t code, std::int16_t) { Text1_KeyUp(code); });
    connect(Text1, &platform::TextBoxControl::LostFocus, this, &frmData::Text1_LostFocus);
    connect(Text2, &QLineEdit::textChanged, this, &frmData::Text2_Change);
    connect(Text2, &platform::TextBoxControl::KeyDown, this,
            [this](std::int16_t& code, std::int16_t) { Text2_KeyDown(code); });
    connect(Text2, &platform::TextBoxControl::LostFocus, this, &frmData::Text2_LostFocus);

    Form_Load();
}

frmData::~frmData() {
    // The workspace must not call into a window that is gone.
    if (m_loaded) {
        m_ws.CommitOpenEdit = nullptr;
        m_ws.Windows.Register(norms::DataWindow, {});
        m_ws.Windows.Open(norms::DataWindow) = 0;
        m_ws.Current.IndividualShown = false;
    }
}

// A window that has run Form_Unload but still exists is passed over, so Load makes a new one
// instead of reviving it.
frmData* frmData::Find(QMdiArea* area) {
    if (!area)
        return nullptr;
    for (QMdiSubWindow* child : area->subWindowList()) {
        auto* form = qobject_cast<frmData*>(child->widget());
        if (form && form->m_loaded)
            return form;
    }
    return nullptr;
}

// Find accepts a null area, but loading a new window needs a real one. The MDI frame owns the form
// and deletes it on close, so callers must not keep the pointer past that.
frmData* frmData::Load(norms::Workspace& ws, platform::Dialogs& dialogs, QMdiArea* area) {
    if (frmData* loaded = Find(area)) {
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(loaded->parentWidget()));
        return loaded;
    }
    auto* form = new frmData(ws, dialogs);
    QMdiSubWindow* child = area->addSubWindow(form);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(QString::fromUtf8(kCaption));
    // The window's outer size and place, as the form gives them, but wide enough to show all eight columns.
    child->setGeometry(0, 0, platform::Twips(9150), platform::Twips(4140));
    child->show();
    // Measured after show(), when the form has its real inner width. The shortfall goes on the
    // outer width, so the frame's borders are left out of the sum: 700 pixels needed and 610 there
    // widen the frame by 90.
    if (const int missing = form->WidthForAllColumns() - form->width(); missing > 0)
        child->resize(child->width() + missing, child->height());
    return form;
}

void frmData::Form_Load() {
    QFont f = font();
    f.setPointSizeF(m_ws.WindowFontSize);
    setFont(f);
    resize(platform::Twips(9150), platform::Twips(4140));
    // Row 0 holds the headers and column 0 the occasion numbers, so 51 rows leave 50 occasions.
    GrdData->SetCols(8);
    GrdData->SetRows(51);
    m_ws.Windows.Open(norms::DataWindow) = 1;
    // Both hooks capture this, so Form_Unload and the destructor have to take them back.
    m_ws.Windows.Register(norms::DataWindow, [this] { Unload(); });
    m_ws.CommitOpenEdit = [this] { CommitOpenEdit(); };
    m_loaded = true;
    InitLayout();
    records::SelectCurrentCell(*GrdData);
}

void frmData::InitLayout() {
    const QFontMetrics fm(font());
    auto width = [&fm](const char* text) { return fm.horizontalAdvance(QString::fromUtf8(text)); };
    const int h = static_cast<int>(std::lround(fm.height() * 1.9));
    const int hb = static_cast<int>(std::lround(h * 0.98));
    PicTop->setGeometry(0, 0, this->width(), h);
    struct Place {
        QWidget* control;
        int width;
        int height;
    };
    const Place places[] = {{Text1, width("00000000000"), h},  {cmdId, width("00000000"), hb},
                            {lblId, width("000000000000"), h}, {cmdGender, width("00000000"), hb},
                            {lblGender, width("00000000"), h}, {cmdDOB, width("0000000000000"), hb},
                            {lblDOB, width("00000000000"), h}};
    const int labelWidth = width(" value:  ");
    Label1->setGeometry(0, 0, labelWidth, h);
    int x = static_cast<int>(std::lround(labelWidth * 1.05));
    for (const Place& p : places) {
        p.control->setGeometry(x, 0, p.width, p.height);
        x += p.width;
    }
    // Each column is as wide as its zeros, and never so narrow that its header, marked, is cut or that a
    // text loses its last digits to the cell's margins.
    const char* const zeros[] = {"0000000",  "00000000000", "00000000", "00000000",
                                 "00000000", "00000000",    "00000000", "00000000"};
    const int margins = fm.horizontalAdvance(QStringLiteral("0"));
    for (std::int16_t c = 0; c <= 7; ++c) {
        const int header = width(kHeaders[c]) + width("*") + margins;
        GrdData->SetColWidth(c, std::max(width(zeros[c]), header) * platform::TwipsPerPixel);
    }
    for (std::int16_t r = 1; r <= 50; ++r)
        records::SetGridCell(*GrdData, r, 0), GrdData->SetText(records::OccasionLabel(r));
    for (std::int16_t c = 0; c <= 7; ++c)
        records::SetGridCell(*GrdData, 0, c), GrdData->SetText(kHeaders[c]);
    m_ws.DateColumnMode = 0;
    records::SetGridCell(*GrdData, 1, 1);
    Form_Resize();
}

// The inverse of Form_Resize, which gives the grid the window's width less PanelWidth(). Columns
// are converted from twips one at a time, and the grid's frame counts on both sides.
int frmData::WidthForAllColumns() const {
    int columns = 0;
    for (std::int16_t c = 0; c < GrdData->Cols(); ++c)
        columns += platform::Twips(GrdData->ColWidth(c));
    const int scrollBar = GrdData->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GrdData);
    return columns + scrollBar + 2 * GrdData->frameWidth() + PanelWidth();
}

// The buttons' left margin is counted on both sides: 2 * 120 + 1335 = 1575 twips.
int frmData::PanelWidth() const {
    const QFontMetrics fm(font());
    // As wide as fifteen zeros, and never narrower than the panel's buttons.
    return std::max(fm.horizontalAdvance(QStringLiteral("000000000000000")),
                    platform::Twips(2 * kPanelButtonLeft + kPanelButtonWidth));
}

void frmData::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The top bar keeps the height InitLayout gave it. The grid is placed first because the panel
// takes its position and height from it; when no room is left for the grid, it keeps its last
// geometry.
void frmData::Form_Resize() {
    const int panelWidth = PanelWidth();
    const int top = PicTop->height();
    PicTop->setGeometry(0, 0, width(), top);
    const int gridHeight = height() - top;
    const int gridWidth = width() - panelWidth;
    if (gridHeight > 0 && gridWidth > 0)
        GrdData->setGeometry(0, top, gridWidth, gridHeight);
    if (gridHeight >= 1)
        PicRight->setGeometry(GrdData->width(), top, panelWidth, GrdData->height());
}

// m_labels is the master copy, which the norms routines work on and the caption getters return;
// the widgets only display it.
void frmData::SyncLabels() {
    lblId->setText(Q(m_labels.Id));
    lblGender->setText(Q(m_labels.Gender));
    lblDOB->setText(Q(m_labels.Dob));
}

// The flag makes Text1_Change return at once. Without it, the copied text would count as a typed
// edit and be committed later.
void frmData::RefreshValueBox() {
    m_ws.DataForm.SettingValueBox = true;
    Text1->setText(Q(GrdData->Text()));
    m_ws.DataForm.SettingValueBox = false;
}

// The caption must match exactly, including the blank at the end of "Age / Date ". Returns nullptr
// when none does.
QPushButton* frmData::Button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool frmData::ShowIndividual(std::int16_t k) {
    const bool shown = norms::ShowIndividual(m_ws, *GrdData, m_labels, m_dialogs, k);
    SyncLabels();
    return shown;
}

// Unlike cmdSort_Click, this does not stop at one occasion or fewer, and it passes the user's
// answer back.
bool frmData::SortByAge() {
    CommitOpenEdit();
    return norms::SortOccasionsByAge(m_ws, *GrdData, m_dialogs);
}

// m_unloading makes closeEvent skip both the commit and the question, so an edit still open is
// dropped. Closing the frame sends the form its own close event, which runs Form_Unload.
void frmData::Unload() {
    if (!m_loaded)
        return;
    m_unloading = true;
    if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()))
        child->close();
    else
        close();
    // A window that would not close (no frame to close it with) is unloaded all the same.
    if (m_loaded)
        Form_Unload();
}

void frmData::closeEvent(QCloseEvent* event) {
    if (!m_loaded) {
        event->accept();
        return;
    }
    if (!m_unloading) {
        // The commit comes first so that the question and the merge take in the value typed last.
        CommitOpenEdit();
        // Closing by the close box asks before unmerged edits are thrown away.
        if (!norms::SettleShownEdits(m_ws, m_dialogs, m_labels.Id, [this] {
                platform::WaitCursor wait;
                return norms::MergeShownIndividual(m_ws, m_dialogs);
            })) {
            event->ignore();
            return;
        }
    }
    Form_Unload();
    event->accept();
}

void frmData::Form_Unload() {
    if (!m_loaded)
        return;
    m_editorOpen = false;
    m_valueBoxEdited = false;
    records::CurrentOccasionTable& cur = m_ws.Current;
    records::ClearTableRows(cur.CurrentLabels, records::ValueTable(cur.CurrentOccasions), 49,
                            records::RawDataLastColumn, *GrdData);
    cur.CurrentOccasionCount = 0;
    norms::UnloadDataCharts(m_ws);
    m_ws.Windows.Open(norms::DataWindow) = 0;
    m_ws.Windows.Register(norms::DataWindow, {});
    m_ws.CommitOpenEdit = nullptr;
    // No individual is shown any more: a later merge keeps its database rows.
    cur.IndividualShown = false;
    m_loaded = false;
}

// Mirrored text does not set the other box's flag, so an edit is stored from the box it was typed
// in.
void frmData::CommitOpenEdit() {
    if (m_editorOpen)
        CommitEditor();
    if (m_valueBoxEdited)
        CommitValueBox();
}

void frmData::CommitEditor() {
    if (m_committing || !m_editorOpen)
        return;
    m_committing = true;
    m_editorOpen = false;
    const std::string typed = Text2->Text();
    Text2->hide();
    const norms::DataFormState& f = m_ws.DataForm;
    if (IsDataColumn(f.EditCol))
        norms::StoreCellValue(m_ws, *GrdData, m_dialogs, f.EditRow, f.EditCol, typed);
    // The box mirrored the editor; it shows the cell as it now stands, also after a refusal.
    RefreshValueBox();
    m_committing = false;
}

void frmData::CommitValueBox() {
    if (m_committing || !m_valueBoxEdited)
        return;
    m_committing = true;
    m_valueBoxEdited = false;
    const norms::DataFormState& f = m_ws.DataForm;
    if (IsDataColumn(f.ValueBoxCol)) {
        // The cell showed the typing as it went; it shows the stored value again until the value is taken.
        const std::int16_t row = GrdData->Row();
        const std::int16_t col = GrdData->Col();
        records::SetGridCell(*GrdData, f.ValueBoxRow, f.ValueBoxCol);
        GrdData->SetText(m_valueBoxBefore);
        records::SetGridCell(*GrdData, row, col);
        norms::StoreCellValue(m_ws, *GrdData, m_dialogs, f.ValueBoxRow, f.ValueBoxCol, Text1->Text());
    }
    RefreshValueBox();
    m_committing = false;
}

// The buttons. Each commits an open edit first: a button may take the focus only after its click.

void frmData::cmdGraph_Click() {
    CommitOpenEdit();
    if (m_ws.CurrentGender == engine::GenderNone) {
        m_dialogs.Warn("Please enter 'gender'.");
        return;
    }
    // The current column picks the plot. It is read before the grid is moved to fetch the header;
    // after the refusals below, 2 to 5 remain.
    const std::int16_t k = GrdData->Col();
    m_ws.DataCharts.DataChartKind = k;
    if (k == 0 || k == 1) {
        m_dialogs.Warn("Select plot required please.");
        return;
    }
    if (k == 6 || k == 7) {
        m_dialogs.Warn("Graphs are not available for plotting by percentile values.");
        return;
    }
    records::SetGridCell(*GrdData, m_ws.DataForm.SavedRow, m_ws.DataForm.SavedCol);
    // The caption is the column's header without its plot mark: "Height Norms", "Z(weight) Norms".
    GrdData->SetRow(0);
    // Text() reads the current cell, so the grid is moved to the header and must be put back
    // afterwards, or later edits would land in row 0.
    GrdData->SetCol(k);
    const std::string header = GrdData->Text();
    std::string caption(header, 0, !header.empty() && header.back() == '*' ? header.size() - 1 : header.size());
    caption.append(" Norms");
    records::SetGridCell(*GrdData, m_ws.DataForm.SavedRow, m_ws.DataForm.SavedCol);
    if (m_ws.DataCharts.Open)
        m_ws.DataCharts.Open(k, caption, *GrdData);
}

// The routine changes the grid behind the value box, which would go on showing the old text; so
// this handler and the next three reload it.
void frmData::cmdDelC_Click() {
    CommitOpenEdit();
    norms::DeleteCell(m_ws, *GrdData, m_dialogs);
    RefreshValueBox();
}

void frmData::cmdDelR_Click() {
    CommitOpenEdit();
    norms::DeleteRow(m_ws, *GrdData);
    RefreshValueBox();
}

void frmData::cmdClear_Click() {
    CommitOpenEdit();
    norms::DeleteAll(m_ws, *GrdData);
    RefreshValueBox();
}

void frmData::cmdDate_Click() {
    CommitOpenEdit();
    norms::SwitchAgeDate(m_ws, *GrdData, m_dialogs);
    RefreshValueBox();
}

void frmData::cmdSort_Click() {
    CommitOpenEdit();
    // Tested after the commit, which may have changed the table.
    if (m_ws.Current.CurrentOccasionCount <= 1)
        return;
    norms::SortOccasionsByAge(m_ws, *GrdData, m_dialogs);
}

void frmData::cmdDOB_Click() {
    CommitOpenEdit();
    norms::EnterDateOfBirth(m_ws, *GrdData, m_labels, m_dialogs);
    SyncLabels();
}

void frmData::cmdGender_Click() {
    CommitOpenEdit();
    frmGender dialog(m_ws.WindowFontSize, this);
    // The result of exec() is not used: the choice itself decides, and it is GenderNone when
    // neither option was clicked.
    dialog.exec();
    norms::ApplyGender(m_ws, *GrdData, m_labels, m_dialogs, dialog.Choice());
    SyncLabels();
}

void frmData::cmdId_Click() {
    CommitOpenEdit();
    // The main window owns the individuals dialog; a copy, because Select reloads this window.
    if (const std::function<void()> show = m_ws.ShowIndividualsDialog)
        show();
}

// The grid.

void frmData::GrdData_MouseDown(int y) {
    norms::GridMouseDown(m_ws, *GrdData, y);
}

void frmData::GrdData_Click() {
    if (norms::GridClick(m_ws, *GrdData, m_labels, m_dialogs))
        RefreshValueBox();
}

void frmData::GrdData_DblClick() {
    norms::GridDblClick(m_ws, *GrdData);
}

// Shared by the grid, the value box and the cell editor. The old cell's edit has to be committed
// before RefreshValueBox, which overwrites the text that CommitValueBox reads.
void frmData::GridNavigate(std::int16_t& keyCode) {
    norms::DataFormState& f = m_ws.DataForm;
    records::GridKeyMove(*GrdData, keyCode);
    records::SelectCurrentCell(*GrdData);
    // Taking the focus commits an edit of the value box or the cell editor.
    GrdData->SetFocus();
    // If the grid did not get the focus, no LostFocus came from the text box, so the commit is
    // made here. When it did come, the flags are already clear and nothing is stored twice.
    if (QWidget* focused = focusWidget(); focused == Text1 || focused == Text2)
        CommitOpenEdit();
    f.SavedCol = GrdData->Col();
    f.SavedRow = GrdData->Row();
    RefreshValueBox();
    // Zero tells the sender that the key has been dealt with.
    keyCode = 0;
}

// The cell is saved before the key acts, because the key press that follows decides by SavedRow
// and SavedCol whether typing is allowed.
void frmData::GrdData_KeyDown(std::int16_t& keyCode) {
    m_ws.DataForm.SavedRow = GrdData->Row();
    m_ws.DataForm.SavedCol = GrdData->Col();
    if (IsNavigationKey(keyCode))
        GridNavigate(keyCode);
}

void frmData::GrdData_KeyPress(int charCode) {
    norms::DataFormState& f = m_ws.DataForm;
    if (charCode == 13 || f.SavedRow == 0 || !IsDataColumn(f.SavedCol))
        return;
    // A control character (Escape, Tab, a key with Ctrl or Alt) types nothing: opening the editor for it
    // would empty the cell when the editor is left. Backspace does empty it, as the user means.
    if ((charCode < 32 && charCode != 8) || (m_keyShift & 6) != 0 || charCode == 127)
        return;
    if (!norms::ShownCheck(m_ws, m_labels, m_dialogs))
        return;
    m_editorOpen = true;
    records::OpenCellEditor(*GrdData, *Text2, f.EditRow, f.EditCol, charCode, m_ws.DateColumnMode);
    f.SettingValueBox = true;
    Text1->setText(Text2->text());
    f.SettingValueBox = false;
}

// The value box.

void frmData::Text1_Change() {
    norms::DataFormState& f = m_ws.DataForm;
    if (!IsDataColumn(f.SavedCol) || f.SavedRow < 1 || f.SettingValueBox)
        return;
    // Without a shown individual, its ID and its gender the box takes nothing: whichever way the text came
    // in, the box shows the cell again before the message says why.
    if (!m_ws.Current.IndividualShown || m_labels.Id.empty() || m_labels.Gender.empty()) {
        RefreshValueBox();
        if (norms::ShownCheck(m_ws, m_labels, m_dialogs))
            norms::LabelsCheck(m_labels, m_dialogs);
        return;
    }
    if (!m_valueBoxEdited)
        m_valueBoxBefore = GrdData->Text();
    f.ValueBoxRow = f.SavedRow;
    f.ValueBoxCol = f.SavedCol;
    m_valueBoxEdited = true;
    f.SettingValueBox = true;
    Text2->setText(Text1->text());
    f.SettingValueBox = false;
    GrdData->SetText(Text1->Text());
}

// Text1_Change takes its target from the saved cell, so that is brought up to the grid's current
// cell before the key changes the text.
void frmData::Text1_KeyDown(std::int16_t& keyCode) {
    m_ws.DataForm.SavedCol = GrdData->Col();
    m_ws.DataForm.SavedRow = GrdData->Row();
    if (IsNavigationKey(keyCode))
        GridNavigate(keyCode);
}

void frmData::Text1_KeyUp(std::int16_t keyCode) {
    // A key that typed into the box without ID and gender was refused, with its message, as it came in
    // (Text1_Change); its release says nothing more.
    if (m_ws.DataForm.SavedCol < 4 && (!m_labels.Id.empty() || !m_labels.Gender.empty()))
        return;
    records::GridKeyMove(*GrdData, keyCode);
}

void frmData::Text1_LostFocus() {
    CommitValueBox();
}

// The cell editor.

void frmData::Text2_Change() {
    norms::DataFormState& f = m_ws.DataForm;
    if (f.SettingValueBox)
        return;
    // With the flag on, Text1_Change ignores the copy, so the edit stays the editor's and is
    // committed once.
    f.SettingValueBox = true;
    Text1->setText(Text2->text());
    f.SettingValueBox = false;
}

void frmData::Text2_KeyDown(std::int16_t& keyCode) {
    if (IsNavigationKey(keyCode))
        GridNavigate(keyCode);
}

void frmData::Text2_LostFocus() {
    CommitEditor();
}
