#pragma once
// Answers the modal windows that a command opens (the file-type and variable-label dialogs, the
// individuals dialog), one step per window in the order they come up. Each poll is a fresh single-shot
// timer, so a step still runs while an earlier step's window waits in its own modal loop.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript() : m_alive(std::make_shared<bool>(true)) { Poll(m_alive, this); }
    ~ModalScript() { *m_alive = false; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    bool Done() const { return m_steps.empty(); }
    int Handled() const { return m_handled; }

private:
    static void Poll(const std::shared_ptr<bool>& alive, ModalScript* self) {
        QTimer::singleShot(5, [alive, self] {
            if (!*alive)
                return;
            Poll(alive, self);
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == self->m_last || self->m_steps.empty())
                return;
            self->m_last = modal;
            Step step = std::move(self->m_steps.front());
            self->m_steps.pop_front();
            ++self->m_handled;
            step(modal);
        });
    }

    std::shared_ptr<bool> m_alive;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_last;
    int m_handled = 0;
};
