/*
 * Lets the user add, remove, select and clear the individuals of the workspace's database. The
 * list is filled once from the tables and afterwards changed alongside them, because its row
 * number is used directly as the individual's index in the database. Adding and removing leave the
 * dialog open, while a successful selection settles the raw-data window's edits, resets the
 * workspace, has the host show the individual and then closes. The host is also told when Save As
 * makes sense, following whether the list has entries.
 */
#include "records/forms/frm_id.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "norms/raw_data.h"
#include "norms/reset_workspace.h"
#include "norms/workspace.h"
#include "platform/qt/place.h"
#include "platform/qt/twips.h"
#include "platform/qt/wait_cursor.h"
#include "records/individuals.h"

namespace {

// Sizes and positions are in twips. A zero width only moves the control, a zero height keeps the
// height it asks for itself: the ID list passes 1935 and no height, so its style decides how tall
// it is. Handing the control back lets the constructor create, place and store it in one
// expression.
template <typename W> W* Place(W* w, int left, int top, int width = 0, int height = 0) {
    using platform::Twips;
    if (width > 0 && height > 0)
        w->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    else if (width > 0)
        w->setGeometry(Twips(left), Twips(top), Twips(width), w->sizeHint().height());
    else
        w->move(Twips(left), Twips(top));
    return w;
}

} // namespace

frmId::frmId(norms::Workspace& ws, platform::Dialogs& dialogs, IndividualsHost& host, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_dialogs(dialogs), m_host(host) {
    setWindowTitle(QStringLiteral("Database of Individuals"));
    // No minimize and maximize buttons, no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setPointSize(ws.WindowFontSize);
    setFont(f);

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    m_lblId = Place(new QLabel(QStringLiteral("ID to add"), picture1), 120, 240);
    m_txtId = Place(new QLineEdit(picture1), 120, 480, 1575, 315);
    m_cmdAdd = Place(new QPushButton(QStringLiteral("Add ID"), picture1), 2400, 480, 1215, 375);
    m_lblList = Place(new QLabel(QStringLiteral("ID List "), picture1), 120, 1080);
    m_cboId = Place(new QComboBox(picture1), 120, 1320, 1935);
    m_cmdRemove = Place(new QPushButton(QStringLiteral("Remove ID"), picture1), 2400, 1080, 1215, 375);
    m_cmdSelect = Place(new QPushButton(QStringLiteral("Select ID"), picture1), 2400, 1680, 1215, 375);
    m_cmdClear = Place(new QPushButton(QStringLiteral("Remove All"), picture1), 2400, 2280, 1215, 375);
    m_cmdExit = Place(new QPushButton(QStringLiteral("Close"), picture1), 2400, 2880, 1215, 375);
    m_lblTotal = Place(new QLabel(QStringLiteral("Number of individuals"), picture1), 120, 3240);
    m_lblTotalC = Place(new QLabel(picture1), 120, 3480, 1815, 255);
    m_lblTotalC->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblTotalC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // These three were only moved by Place, so they still need a size that fits their text in the
    // dialog's font.
    for (QLabel* l : {m_lblId, m_lblList, m_lblTotal})
        l->adjustSize();
    m_txtId->setObjectName(QStringLiteral("txtId"));
    m_cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    m_cboId->setObjectName(QStringLiteral("cboId"));
    m_cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    m_cmdClear->setObjectName(QStringLiteral("cmdClear"));
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    m_lblTotalC->setObjectName(QStringLiteral("lblTotalC"));
    picture1->setGeometry(0, 0, platform::Twips(3855), platform::Twips(3975));
    setFixedSize(picture1->size());

    m_cmdAdd->setEnabled(false);
    // Enter in the ID box then adds the ID. The other buttons give up auto-default, or the one
    // with the focus would take Enter over.
    m_cmdAdd->setDefault(true);
    m_cmdRemove->setEnabled(false);
    for (QPushButton* b : {m_cmdRemove, m_cmdSelect, m_cmdClear, m_cmdExit})
        b->setAutoDefault(false);
    connect(m_txtId, &QLineEdit::textChanged, this, &frmId::txtId_Change);
    // This signal comes only from a choice by the user, not from setCurrentIndex, so code that
    // changes the selection has to update the Remove button itself.
    connect(m_cboId, qOverload<int>(&QComboBox::activated), this, &frmId::cboId_Click);
    connect(m_cmdAdd, &QPushButton::clicked, this, &frmId::cmdAdd_Click);
    connect(m_cmdRemove, &QPushButton::clicked, this, &frmId::cmdRemove_Click);
    connect(m_cmdSelect, &QPushButton::clicked, this, &frmId::cmdSelect_Click);
    connect(m_cmdClear, &QPushButton::clicked, this, &frmId::cmdClear_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmId::cmdExit_Click);

    // Load: the list is built afresh from the tables.
    platform::PlaceAtTwips(this, 1800, 1200);
    const records::Database& db = m_ws.Database;
    // The count is held within the table's capacity, so that a bad count cannot index past its
    // end.
    const int count = std::clamp<int>(db.IndividualCount, 0, records::IndividualCapacity);
    for (int i = 0; i < count; ++i)
        m_cboId->addItem(QString::fromStdString(db.IndividualTable.IndId[static_cast<size_t>(i)]));
    // Qt selects the first item added to an empty list; without this an ID would seem chosen
    // before the user chose one.
    m_cboId->setCurrentIndex(-1);
    ShowTotal();
}

// Counts the list's rows, not the table's, so it must run after the list has changed.
void frmId::ShowTotal() {
    m_lblTotalC->setText(QString::number(m_cboId->count()));
}

void frmId::txtId_Change() {
    m_cmdAdd->setEnabled(!m_txtId->text().isEmpty());
}

void frmId::cboId_Click() {
    m_cmdRemove->setEnabled(m_cboId->currentIndex() >= 0);
}

// Ends an attempt to add, accepted or refused. Clearing a box that is already empty sends no
// change signal, so the button is disabled here explicitly.
void frmId::EndAdd() {
    m_txtId->clear();
    m_txtId->setFocus();
    ShowTotal();
    m_cmdAdd->setEnabled(false);
}

void frmId::cmdAdd_Click() {
    records::Database& db = m_ws.Database;
    const std::string id = m_txtId->text().toStdString();
    // A null result means the ID may be added; otherwise it is the text to show, and the tables
    // stay untouched.
    if (const char* refusal = records::AddRefusal(db, id)) {
        m_dialogs.Warn(refusal);
        EndAdd();
        return;
    }
    const int k = records::AddIndividual(db, id);
    m_cboId->addItem(QString::fromStdString(db.IndividualTable.IndId[static_cast<size_t>(k)]));
    m_ws.DatabaseChanged = 1;
    m_host.SetSaveAsEnabled(true);
    EndAdd();
}

void frmId::cmdRemove_Click() {
    if (m_dialogs.Ask(MsgRemoveIndividual, platform::Buttons::OkCancel) == platform::Answer::Cancel)
        return;
    // With nothing chosen the row is -1, which the range check below catches before the list or
    // the tables change.
    const int k = m_cboId->currentIndex();
    records::Database& db = m_ws.Database;
    if (k < 0 || k >= db.IndividualCount) {
        QApplication::beep();
        m_cmdRemove->setEnabled(false);
        return;
    }
    // Later rows move up by one: removing row 2 of five turns rows 3 and 4 into 2 and 3. The index
    // k was taken beforehand and still names the individual for the database call at the end.
    m_cboId->removeItem(k);
    m_cboId->setCurrentIndex(-1);
    ShowTotal();
    if (m_cboId->count() == 0)
        m_host.SetSaveAsEnabled(false);
    m_cmdRemove->setEnabled(m_cboId->currentIndex() >= 0);
    // When the shown individual is gone, its window and every results and norm window close.
    norms::RemoveIndividual(m_ws, k);
}

void frmId::cmdSelect_Click() {
    const int k = m_cboId->currentIndex();
    if (k < 0 || k >= m_ws.Database.IndividualCount) {
        m_dialogs.Warn(MsgSelectId);
        return;
    }
    // The dialog stays hidden even when the edits are not settled; accept is reached only after
    // the new individual has been shown.
    hide();
    const std::string caption = m_host.ShownIdCaption();
    // A failed merge has told the user; the edits stay in the window, as after Cancel.
    if (!norms::SettleShownEdits(m_ws, m_dialogs, caption, [this] {
            platform::WaitCursor wait;
            return norms::MergeShownIndividual(m_ws, m_dialogs);
        }))
        return;
    // The order matters: the edits must be settled before the reset, which closes their window,
    // and the host expects a workspace already reset when it shows the individual.
    norms::ResetWorkspace(m_ws);
    m_ws.Database.CurrentIndividual = static_cast<std::int16_t>(k);
    m_host.ShowIndividual(k);
    accept();
}

// Unlike selecting, this asks just its own question; the reset closes the raw-data window without
// offering to merge its edits.
void frmId::cmdClear_Click() {
    if (m_dialogs.Ask(MsgRemoveAll, platform::Buttons::OkCancel) == platform::Answer::Cancel)
        return;
    m_cboId->clear();
    m_cmdRemove->setEnabled(false);
    m_lblTotalC->setText(QStringLiteral("0"));
    records::ClearDatabase(m_ws.Database);
    m_ws.Database.IndividualCount = 0;
    m_ws.Database.OccasionRowCount = 0;
    m_ws.Database.CurrentIndividual = 0;
    m_host.SetSaveAsEnabled(false);
    m_ws.DatabaseChanged = 1;
    norms::ResetWorkspace(m_ws);
    m_ws.DatabaseName.clear();
}

// Gives the same dialog result as a successful selection, so the result alone does not tell a
// caller whether an individual was chosen.
void frmId::cmdExit_Click() {
    accept();
}
