/*
 * Builds a map from the data columns of a text file to the known variables, one grid row for each
 * column. Insert and Delete change only the dialog's own copies, m_labels and m_variables, which
 * are kept in step with the grid: grid row a belongs to entry a - 1 of both. OK checks that the
 * named columns run from the first without a gap and include the ID, and then hands the whole map
 * to the file state. Cancel discards the copies and raises TypeCancelled.
 */
#include "records/forms/frm_var.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/grid_control.h"
#include "platform/qt/place.h"
#include "records/fields.h"
#include "records/grid_routines.h"

namespace {

// An entry's position is its variable code: GetVar stores it in m_variables and uses it as the
// index into the standard labels. AGE, for instance, is code 2. Reordering the list would name
// columns with the wrong variable.
const char* const kVariableList[] = {"ID",
                                     "GENDER",
                                     "AGE",
                                     "HEIGHT",
                                     "WEIGHT",
                                     "DOB: date of birth(dd/mm/yyyy)",
                                     "DOM: date of measurement(dd/mm/yyyy)"};
// The most columns that can be named. It must agree with the length of m_variables, which the
// loops and the a - 1 indexes below rely on.
constexpr int kDataColumns = 7;

} // namespace

frmVar::frmVar(records::FileState& fs, const records::LabelSet& standardLabels, platform::Dialogs& dialogs,
               QWidget* parent)
    : QDialog(parent), m_fs(fs), m_standardLabels(standardLabels), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("Give variable labels to the data"));
    // A fixed-size dialog: a title and a close box, nothing to minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);

    m_lblData = new QLabel(QStringLiteral("Data Variables:"), this);
    m_lblList = new QLabel(QStringLiteral("Variable list:"), this);
    m_lblInstruction = new QLabel(this);
    m_lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    m_lblInstruction->setWordWrap(true);
    m_grdVar = new platform::GridControl(this);
    m_grdVar->setObjectName(QStringLiteral("GrdVar"));
    m_cboVar = new QComboBox(this);
    m_cboVar->setObjectName(QStringLiteral("cboVar"));
    m_cmdName = new QPushButton(QStringLiteral("Insert Name"), this);
    m_cmdName->setObjectName(QStringLiteral("cmdName"));
    m_cmdDelete = new QPushButton(QStringLiteral("Delete Name"), this);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the grid
    // or the list would then trigger one of them.
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    m_cmdName->setAutoDefault(false);
    m_cmdDelete->setAutoDefault(false);
    connect(m_cmdName, &QPushButton::clicked, this, &frmVar::GetVar);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmVar::cmdDelete_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmVar::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmVar::cmdCancel_Click);

    // Load.
    m_cboVar->clear();
    Initgd();
    Varlist();

    auto* left = new QVBoxLayout;
    left->addWidget(m_lblData);
    left->addWidget(m_grdVar);
    left->addSpacing(8);
    left->addWidget(m_lblList);
    left->addWidget(m_cboVar);
    auto* buttons = new QVBoxLayout;
    // The gap is as high as the caption on the left, so that the first button starts about level
    // with the grid and not with its caption.
    buttons->addSpacing(m_lblData->sizeHint().height());
    buttons->addWidget(m_cmdName);
    buttons->addWidget(m_cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addLayout(left);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->addWidget(m_lblInstruction);
    layout->addSpacing(4);
    layout->addLayout(top);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    platform::PlaceAtTwips(this, 1800, 1200);
}

// Sets up an empty grid and an empty map together. The extra row is the header, which puts the
// data columns in grid rows 1 to 7.
void frmVar::Initgd() {
    m_grdVar->setFont(font());
    m_grdVar->SetRows(kDataColumns + 1);
    m_grdVar->SetCols(2);
    const QFontMetrics metrics(font());
    const int zeros14 = metrics.horizontalAdvance(QString(14, QLatin1Char('0')));
    const int zeros8 = metrics.horizontalAdvance(QString(8, QLatin1Char('0')));
    // Column widths are given to the grid in twips, while the font metrics measure pixels.
    m_grdVar->SetColWidth(1, zeros14 * platform::TwipsPerPixel);
    m_grdVar->SetColWidth(0, zeros8 * platform::TwipsPerPixel);
    records::SetGridCell(*m_grdVar, 0, 0);
    m_grdVar->SetText("Column");
    records::SetGridCell(*m_grdVar, 0, 1);
    m_grdVar->SetText("Variable Label");
    m_lblInstruction->setText(
        QStringLiteral("Please insert a name for each column of your data from the variable list below."));
    // Leaves the first data row current, so that Insert Name has a valid target before the user
    // has clicked in the grid.
    records::SetGridCell(*m_grdVar, 1, 1);
    // The whole grid shows without scrolling.
    const int frame = 2 * m_grdVar->frameWidth();
    // The widget's size is in pixels, so the row height is converted back from twips. The height
    // of row 0 is taken for all eight rows; giving a row another height would break the fit.
    m_grdVar->setFixedSize(zeros14 + zeros8 + frame,
                           platform::Twips(m_grdVar->RowHeight(0)) * (kDataColumns + 1) + frame);
    for (auto& label : m_labels)
        label.clear();
    // Unassigned is needed because the array starts out as zeros, and 0 is the position of ID in
    // the list.
    m_variables.fill(records::Unassigned);
}

void frmVar::Varlist() {
    for (const char* entry : kVariableList)
        m_cboVar->addItem(QString::fromUtf8(entry));
    // A combo box selects its first item when it is filled. Without this, Insert Name would enter
    // ID although the user had chosen nothing.
    m_cboVar->setCurrentIndex(-1);
}

void frmVar::GetVar() {
    const int a = m_grdVar->Row();
    const int v = m_cboVar->currentIndex();
    // No choice in the list gives v = -1, and the header row gives a = 0; both are ignored without
    // a message.
    if (v < 0 || v > records::VarDom || a < 1 || a > kDataColumns)
        return;
    const std::string label = m_standardLabels[static_cast<size_t>(v)];
    const std::string trimmed = records::TrimBlanks(label);
    // A variable may be used for one column only. The row's own entry is skipped, so inserting the
    // same name there again is accepted. Blanks are trimmed on both sides of the comparison, but
    // the label is stored untrimmed.
    for (int i = 0; i < kDataColumns; ++i) {
        if (i != a - 1 && !m_labels[static_cast<size_t>(i)].empty() &&
            records::TrimBlanks(m_labels[static_cast<size_t>(i)]) == trimmed) {
            m_dialogs.Warn(MsgNameUsed);
            return;
        }
    }
    // With grid row 3 current and AGE chosen, entry 2 receives the AGE label and code 2.
    m_labels[static_cast<size_t>(a - 1)] = label;
    m_variables[static_cast<size_t>(a - 1)] = static_cast<std::int16_t>(v);
    records::SetGridCell(*m_grdVar, static_cast<std::int16_t>(a), 1);
    m_grdVar->SetText(label);
    records::SetGridCell(*m_grdVar, static_cast<std::int16_t>(a), 0);
    m_grdVar->SetText(std::to_string(a));
    // Writing the column number moved the current cell to column 0; this returns it to the label
    // just inserted.
    records::SetGridCell(*m_grdVar, static_cast<std::int16_t>(a), 1);
}

void frmVar::cmdDelete_Click() {
    const int a = m_grdVar->Row();
    if (a < 1 || a > kDataColumns)
        return;
    records::SetGridCell(*m_grdVar, static_cast<std::int16_t>(a), 1);
    m_grdVar->SetText("");
    // Label and code must be cleared together, since cmdOK_Click finds the named columns by the
    // labels but looks for the ID among the codes.
    m_labels[static_cast<size_t>(a - 1)].clear();
    m_variables[static_cast<size_t>(a - 1)] = records::Unassigned;
}

void frmVar::cmdOK_Click() {
    int count = 0;
    // Counts the unbroken run of named columns from the first. With columns 1, 2 and 4 named the
    // count is 2, and the next loop then finds column 4 and reports a gap.
    while (count < kDataColumns && !m_labels[static_cast<size_t>(count)].empty())
        ++count;
    bool gap = false;
    for (int i = count; i < kDataColumns; ++i)
        gap = gap || !m_labels[static_cast<size_t>(i)].empty();
    // A named column after an empty one would silently not be read.
    if (count == 0 || gap) {
        m_dialogs.Warn(MsgNameEachColumn);
        return;
    }
    bool hasId = false;
    // Looking at the first count entries is enough, because the gap test has shown that no later
    // column is named.
    for (int i = 0; i < count; ++i)
        hasId = hasId || m_variables[static_cast<size_t>(i)] == records::VarId;
    if (!hasId) {
        m_dialogs.Warn(MsgIdRequired);
        return;
    }
    // The checks are all behind this point, so the map, its count and the layout code change
    // together. Entries from count on are empty and Unassigned.
    m_fs.ColumnLabels = m_labels;
    m_fs.ColumnVariable = m_variables;
    m_fs.ColumnCount = static_cast<std::int16_t>(count);
    m_fs.LayoutCode = records::LayoutLabelled;
    accept();
}

void frmVar::cmdCancel_Click() {
    // frmType shares this flag and clears it again when it stays open after a cancelled naming.
    m_fs.TypeCancelled = 1;
    QDialog::reject();
}

void frmVar::reject() {
    cmdCancel_Click();
}

bool frmVar::ShowModal() {
    return exec() == QDialog::Accepted;
}
