/*
 * Shows warnings, questions and one-line prompts as modal Qt boxes. Each call first hides the
 * window registered as being in the way, then blocks until the user answers, and turns the result
 * into an Answer or a string, so callers handle no Qt types.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {
const QString kTitle = QStringLiteral("QAVRO");
}

// The QPointer becomes null when its widget is destroyed, so a deleted parent falls back to the
// active window, which may be null as well.
QWidget* QtDialogs::Parent() const {
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

void QtDialogs::HideInTheWay() {
    if (m_hide)
        m_hide->hide();
}

void QtDialogs::Warn(const std::string& text) {
    HideInTheWay();
    QMessageBox box(QMessageBox::Warning, kTitle, QString::fromStdString(text), QMessageBox::Ok, Parent());
    box.exec();
}

Answer QtDialogs::Ask(const std::string& text, Buttons buttons) {
    HideInTheWay();
    QMessageBox::StandardButtons set;
    QMessageBox::StandardButton escape = QMessageBox::Cancel;
    switch (buttons) {
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        // Closing a Yes/No box is the safe answer, No.
        set = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(QMessageBox::NoIcon, kTitle, QString::fromStdString(text), set, Parent());
    box.setEscapeButton(escape);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel lands here, as does any other result; a Yes/No box offers no Cancel, so its caller
    // gets No instead.
    default:
        return escape == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& initial) {
    HideInTheWay();
    bool ok = false;
    const QString caption = title.empty() ? kTitle : QString::fromStdString(title);
    const QString text = QInputDialog::getText(Parent(), caption, QString::fromStdString(prompt),
                                               QLineEdit::Normal, QString::fromStdString(initial), &ok);
    // Cancelling and accepting an empty text both return an empty string, so the caller cannot
    // tell them apart.
    return ok ? text.toStdString() : std::string();
}

} // namespace platform
