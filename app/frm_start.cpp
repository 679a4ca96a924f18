/*
 * Puts up a frameless splash, starts the main window behind it and takes the splash down again.
 * The constructor builds only the window and its two labels. Form_Load then runs the whole start
 * in one call, and main() enters the event loop only when it returns true.
 */
#include "app/frm_start.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/frm_main.h"
#include "platform/qt/twips.h"

namespace {

QLabel* SplashLabel(const QString& text, double points, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

frmStart::frmStart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(platform::Twips(6885), platform::Twips(4965));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::blue);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    m_lblTitle = SplashLabel(QStringLiteral("QAVRO"), 24, QStringLiteral("lblTitle"));
    m_lblSubtitle = SplashLabel(QStringLiteral("A system for longitudinal growth norms"), 13.5,
                                QStringLiteral("lblSubtitle"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    // Adding a label to the layout makes this window its parent, so the window deletes it.
    layout->addWidget(m_lblTitle);
    layout->addSpacing(24);
    layout->addWidget(m_lblSubtitle);
    layout->addStretch(1);
}

bool frmStart::Form_Load(frmMain& main) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A 460-wide window on a 1920-wide screen goes to left + 730; left matters where the
        // screen does not start at 0.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    show();
    // app.exec() has not been reached yet, so pending events must be handled here for the splash
    // to be painted.
    QCoreApplication::processEvents();
    // The pause keeps the splash on the screen for a moment; volatile keeps the optimiser from removing it.
    volatile long round = 0;
    while (round < 1000000)
        round = round + 1;
    main.Workspace().WindowFontSize = 8;
    const bool started = main.MDIForm_Load();
    if (started)
        main.show();
    close();
    return started;
}
