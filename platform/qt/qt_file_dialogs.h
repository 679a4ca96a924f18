/*
 * Implements the FileDialogs interface with a Qt dialog, opened over the given parent or, without
 * one, over the active window.
 */
#pragma once
// The file dialog on the screen.
#include <QPointer>
#include <QWidget>

#include "platform/file_dialogs.h"

namespace platform {

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    std::string Show(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace platform
