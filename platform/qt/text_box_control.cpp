#include "platform/qt/text_box_control.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/qt/key_codes.h"
#include "platform/qt/twips.h"

namespace platform {

TextBoxControl::TextBoxControl(QWidget* parent) : QLineEdit(parent) {}

void TextBoxControl::Move(int left, int top, int width, int height) {
    setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

void TextBoxControl::TypeCharacter(int charCode) {
    if (charCode <= 0)
        return;
    // A line edit takes a Backspace by its key, not by its character: as text it would erase nothing.
    if (charCode == 8) {
        backspace();
        return;
    }
    const QString typed = QString::fromUcs4(reinterpret_cast<const char32_t*>(&charCode), 1);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(this, &press);
}

void TextBoxControl::keyPressEvent(QKeyEvent* event) {
    std::int16_t code = VirtualKey(*event);
    if (code != 0) {
        m_pressed.insert(code);
        emit KeyDown(code, ShiftState(event->modifiers()));
        if (code == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextBoxControl::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    const std::int16_t code = VirtualKey(*event);
    if (code != 0 && m_pressed.erase(code) != 0)
        emit KeyUp(code, ShiftState(event->modifiers()));
}

void TextBoxControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A key still down goes on elsewhere: its release, wherever it lands, is not the box's.
    m_pressed.clear();
    // A menu, a popup or another top-level window (a message box among them) takes the focus only for a
    // while; the box is still being edited then.
    const Qt::FocusReason r = event->reason();
    if (r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason && r != Qt::ActiveWindowFocusReason)
        emit LostFocus();
}

} // namespace platform
