/*
 * Lets the user type a start and an end age and stores the pair in the workspace. The constructor
 * builds the controls and then loads them from the current range, so the dialog is ready as soon
 * as it exists. What is typed stays in the two text boxes until OK passes both texts to
 * ApplyGraphAgeRange, so Cancel has nothing to undo.
 */
#include "norms/forms/frm_range.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "norms/age_range.h"
#include "norms/forms/form_support.h"
#include "norms/workspace.h"
#include "platform/qt/twips.h"
#include "platform/text.h"

using norms::forms::PlaceNamed;
using platform::Twips;

frmRange::frmRange(norms::Workspace& ws, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("Age range for graphs"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QFont f = font();
    f.setPointSize(ws.WindowFontSize);
    setFont(f);
    // A little wider than its controls need, so that the window manager's title bar shows the caption whole.
    setFixedSize(Twips(4200), Twips(1785));
    m_lblFrom = PlaceNamed(new QLabel(QStringLiteral("From"), this), "lblFrom", 120, 360, 480, 375);
    m_txtStart = PlaceNamed(new QLineEdit(this), "txtStart", 600, 360, 735, 375);
    m_lblTo = PlaceNamed(new QLabel(QStringLiteral("   to"), this), "lblTo", 1320, 360, 600, 375);
    m_txtEnd = PlaceNamed(new QLineEdit(this), "txtEnd", 1920, 360, 735, 375);
    m_lblYears = PlaceNamed(new QLabel(QStringLiteral("  years"), this), "lblYears", 2760, 360, 660, 375);
    m_cmdCancel =
        PlaceNamed(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", 1440, 1080, 735, 375);
    m_cmdOK = PlaceNamed(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 2520, 1080, 735, 375);
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmRange::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmRange::cmdCancel_Click);
    Form_Load();
}

void frmRange::Form_Load() {
    // Without a primary screen the dialog stays where the window system puts it. The lower bound
    // of 0 keeps the top left corner visible on a screen smaller than the dialog.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(std::max(0, s.width() / 2 - width() / 2), std::max(0, s.height() / 2 - height() / 2));
    }
    m_txtStart->setText(QString::fromStdString(text::ShortestSingle(m_ws.GraphAgeFrom)));
    m_txtEnd->setText(QString::fromStdString(text::ShortestSingle(m_ws.GraphAgeTo)));
}

void frmRange::cmdOK_Click() {
    // A refused pair leaves the dialog open with both texts as typed, so the user can correct
    // them. The accepted result therefore tells the caller that the range was applied.
    if (!norms::ApplyGraphAgeRange(m_ws, m_txtStart->text().toStdString(), m_txtEnd->text().toStdString())) {
        m_dialogs.Warn(norms::InvalidAgeRangeMessage);
        return;
    }
    accept();
}

void frmRange::cmdCancel_Click() {
    reject();
}
