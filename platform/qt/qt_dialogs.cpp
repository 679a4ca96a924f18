/*
 * Shows warnings, questions and text prompts as modal Qt boxes and turns what the user did into
 * the program's own answers. Each request first hides the window registered to stay out of the
 * way, then runs its box in a nested event loop and returns once the box closes. Questions use a
 * box class that records whether Escape or the close box ended it, because the result code alone
 * cannot tell.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>

namespace platform {

namespace {
const QString kTitle = QStringLiteral("QAVRO");
}

// The guarded pointer turns null when its widget is destroyed, so a parent that is gone falls back
// to the active window.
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

namespace {

// A question box that tells a button from Escape and the close box, which Qt reports as a press of its
// escape button: the question, not the buttons, says what closing it means.
class QuestionBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool ClosedWithoutButton() const { return m_closed; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            m_closed = true;
            // This code only ends the event loop: Ask checks the flag first, so Escape in a Yes/No
            // box gives the caller's escape answer, not Cancel.
            done(QMessageBox::Cancel);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        m_closed = true;
        // Qt's own handling refuses to close a box without an escape button; this one always closes.
        QDialog::closeEvent(event);
    }

private:
    bool m_closed = false;
};

} // namespace

Answer QtDialogs::Ask(const std::string& text, Buttons buttons, Answer escape) {
    HideInTheWay();
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QuestionBox box(QMessageBox::NoIcon, kTitle, QString::fromStdString(text), set, Parent());
    const int pressed = box.exec();
    if (box.ClosedWithoutButton())
        return escape;
    switch (pressed) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return escape;
    }
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& initial) {
    HideInTheWay();
    bool ok = false;
    const QString caption = title.empty() ? kTitle : QString::fromStdString(title);
    const QString text = QInputDialog::getText(Parent(), caption, QString::fromStdString(prompt),
                                               QLineEdit::Normal, QString::fromStdString(initial), &ok);
    // A cancelled box and an accepted empty entry both come back as an empty string, so callers
    // cannot tell them apart.
    return ok ? text.toStdString() : std::string();
}

} // namespace platform
