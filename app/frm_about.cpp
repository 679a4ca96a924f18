/*
 * Builds the modal About box at its final size, then centres it on the parent's screen, in that
 * order because the centring reads the finished width and height; OK ends the caller's exec().
 */
#include "app/frm_about.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* parent, bool demonstrationReference) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About QAVRO..."));
    setModal(true);

    QString text = QStringLiteral("QAVRO version 2.03\n\nQAVRO is a system for longitudinal growth norms.");
    if (demonstrationReference)
        text += QString::fromUtf8("\n\n%1\n%2").arg(QString::fromUtf8(kDemonstrationReferenceLine1),
                                                    QString::fromUtf8(kDemonstrationReferenceLine2));
    m_lblAbout = new QLabel(text);
    m_lblAbout->setObjectName(QStringLiteral("lblAbout"));
    m_lblAbout->setAlignment(Qt::AlignCenter);
    QFont font = m_lblAbout->font();
    font.setPointSize(10);
    m_lblAbout->setFont(font);

    m_command1 = new QPushButton(QStringLiteral("&OK"));
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    // The label and button were created without a parent; adding them to this layout makes the
    // dialog their owner.
    layout->addWidget(m_lblAbout);
    layout->addWidget(m_command1, 0, Qt::AlignHCenter);
    m_lblAbout->setMinimumWidth(320);
    // The box takes its layout's size hint and cannot be resized, so the demonstration lines make
    // it grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Sizes are final only once the style has been applied; centring needs them.
    ensurePolished();
    layout->activate();

    Form_Load();
}

void frmAbout::Form_Load() {
    // Centred on the screen, not over the main window.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The screen's own origin counts on a second monitor: with left 1920, width 1920 and a box 400
    // wide, x is 1920 + 760 = 2680.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void frmAbout::Command1_Click() {
    accept();
}
