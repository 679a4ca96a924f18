#pragma once
// Places a dialog as the program's forms are placed: its top-left corner at (left, top) twips from the
// top-left corner of the main window's screen area (the parent's window, when there is one).
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/twips.h"

namespace platform {

inline void PlaceAtTwips(QWidget* dialog, int left, int top) {
    QPoint origin;
    if (QWidget* parent = dialog->parentWidget())
        origin = parent->window()->geometry().topLeft();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        origin = screen->availableGeometry().topLeft();
    dialog->move(origin + QPoint(Twips(left), Twips(top)));
}

} // namespace platform
