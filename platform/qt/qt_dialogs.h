#pragma once
// The message boxes and the input box on the screen.
#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

namespace platform {

class QtDialogs : public Dialogs {
public:
    // Boxes are modal to parent; without one, to the active window.
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    // A window that must not stand in front of a box (the splash): it is hidden before any box shows.
    void HideBeforeBox(QWidget* window) { m_hide = window; }

    using Dialogs::Ask;
    void Warn(const std::string& text) override;
    Answer Ask(const std::string& text, Buttons buttons, Answer escape) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& initial = std::string()) override;

private:
    QWidget* Parent() const;
    void HideInTheWay();
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_hide;
};

} // namespace platform
