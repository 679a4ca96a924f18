#pragma once
// A one-line text box as the program sees it: its text, and its place (twips of its container) for an editor
// laid over a grid cell.
#include <string>

namespace platform {

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::string Text() const = 0;
    // Raises the box's change notification, as typing does.
    virtual void SetText(const std::string& text) = 0;
    virtual void Move(int left, int top, int width, int height) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void BringToFront() = 0;
    virtual void SetFocus() = 0;
    // Selects the whole text, so that what is typed next replaces it.
    virtual void SelectAll() = 0;
    // The character arrives as typed keyboard input at the caret, replacing a selected text; a Backspace
    // (8) erases the selection or the character before the caret.
    virtual void TypeCharacter(int charCode) = 0;
};

} // namespace platform
