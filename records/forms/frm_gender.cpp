/*
 * Asks for male or female and hands the answer back through Choice(). The option buttons store the
 * choice as soon as they are clicked, and OK then closes the dialog.
 */
#include "records/forms/frm_gender.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/twips.h"

frmGender::frmGender(float fontSize, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmGender"));
    setWindowTitle(QStringLiteral("Gender"));
    QFont f = font();
    f.setPointSizeF(fontSize);
    setFont(f);
    auto* frame = new QGroupBox(QStringLiteral("Click to choose"), this);
    // Sharing the parent frame makes the two options exclusive: checking one clears the other.
    // Neither starts checked.
    optBoy = new QRadioButton(QStringLiteral("Male"), frame);
    optGirl = new QRadioButton(QStringLiteral("Female"), frame);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(optBoy, 0, Qt::AlignLeft);
    options->addWidget(optGirl, 0, Qt::AlignLeft);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // The dialog follows its layout's size hint, so it grows with the font and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough that a window frame with its buttons still shows the caption.
    frame->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Click to choose")) * 2);
    connect(optBoy, &QRadioButton::clicked, this, &frmGender::optBoy_Click);
    connect(optGirl, &QRadioButton::clicked, this, &frmGender::optGirl_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmGender::cmdOK_Click);
    // Top 900, left 1680 twips from the corner of the window it belongs to.
    if (parent) {
        const QPoint corner = parent->window()->mapToGlobal(QPoint(0, 0));
        move(corner + QPoint(platform::Twips(1680), platform::Twips(900)));
    }
}

// OK without a choice closes the dialog as rejected, just as Escape does, and m_choice stays
// GenderNone.
void frmGender::cmdOK_Click() {
    if (m_choice == engine::GenderNone)
        reject();
    else
        accept();
}
