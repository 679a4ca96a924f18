#pragma once
// A one-line text box that raises the events the windows rely on: key down (virtual-key code by reference;
// a handler that sets it to 0 keeps the box from acting on the key), key up and the loss of the focus.
// Key up is raised only for a key whose press the box itself received while it had the focus: the release
// of a key pressed elsewhere (Enter on a menu item that opened the window, Enter or Escape that closed a
// message box) is no key of the box's.
#include <QLineEdit>
#include <cstdint>
#include <set>

#include "platform/text_box.h"

namespace platform {

class TextBoxControl : public QLineEdit, public TextBox {
    Q_OBJECT

public:
    explicit TextBoxControl(QWidget* parent = nullptr);

    std::string Text() const override { return text().toStdString(); }
    void SetText(const std::string& text) override { setText(QString::fromStdString(text)); }
    void Move(int left, int top, int width, int height) override;
    bool Visible() const override { return !isHidden(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    void BringToFront() override { raise(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void SelectAll() override { selectAll(); }
    void TypeCharacter(int charCode) override;

signals:
    void KeyDown(std::int16_t& keyCode, std::int16_t shift);
    void KeyUp(std::int16_t keyCode, std::int16_t shift);
    // Not raised while a menu, a popup or another top-level window has the focus for a while.
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The keys pressed in the box since it last had the focus, not yet released.
    std::set<std::int16_t> m_pressed;
};

} // namespace platform
