/*
 * Translates Qt key events into the virtual-key numbers and shift bits that the text box passes on
 * with its key events. Runs of consecutive Qt keys are mapped by offset, the rest one by one in a
 * switch. A result of 0 means the key has no code, and the text box then raises no event for it.
 * Neither function keeps any state.
 */
#include "platform/qt/key_codes.h"

#include <QKeyEvent>

namespace platform {

// The virtual-key code of a key, as the windows' key handlers expect it; 0 for a key without one.
std::int16_t VirtualKey(const QKeyEvent& e) {
    const int key = e.key();
    const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    // Qt gives both sets of digits the same key value, so the keypad flag picks the base: 5 gives
    // 48 + 5 = 53 on the main row and 96 + 5 = 101 on the keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::int16_t>((keypad ? 96 : 48) + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::int16_t>(65 + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    // Qt reports Shift+Tab as a key of its own, Backtab; both give 9, and the Shift shows only in
    // ShiftState.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // Off the keypad the asterisk gives 0: the text box raises no KeyDown for it but still types
    // the character.
    case Qt::Key_Asterisk:
        return keypad ? 106 : 0;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Period:
        return keypad ? 110 : 190;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

std::int16_t ShiftState(Qt::KeyboardModifiers m) {
    // The bits add up, so Ctrl+Shift gives 3.
    return static_cast<std::int16_t>((m.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                                     (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
                                     (m.testFlag(Qt::AltModifier) ? 4 : 0));
}

} // namespace platform
