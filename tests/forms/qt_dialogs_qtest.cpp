/*
 * Opens the real Qt message, input and file dialogs and checks what they show and what they
 * return. Each of these calls blocks in its own event loop until the box is closed, so a test
 * first sets a zero timer, whose callback runs inside that loop, finds the box as the active modal
 * widget, notes its properties and closes it. The comparisons are made after the blocking call has
 * returned. The last test needs no box: it follows the override cursor of the application while
 * wait cursors come and go.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>
#include <string>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/wait_cursor.h"

namespace {

// What a box on the screen showed, and the button pressed to close it.
struct SeenBox {
    // When no box was found the title and text stay empty, so the comparisons in the test fail
    // instead of passing on defaults.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Runs show() while a timer inspects the modal box it opens and answers it: press a button, or Escape when
// press is NoButton.
SeenBox AnswerBox(QMessageBox::StandardButton press, const std::function<void()>& show) {
    // The callback holds references to locals of this function. They are still alive when it runs,
    // because show() does not return before the box is closed.
    SeenBox seen;
    // A delay of 0 does not run the callback here: it waits for the next event loop, which is the
    // one the box starts inside show(). The timer therefore has to be set before show() is called.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Everything is copied before the box is answered, since the box need not outlive the call
        // that opened it.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    });
    show();
    return seen;
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Goes through a warning, the sets of question buttons and the input box, each with the title
    // QAVRO.
    void screenDialogs() {
        using platform::Answer;
        using platform::Buttons;
        platform::QtDialogs dialogs;

        SeenBox seen = AnswerBox(QMessageBox::Ok, [&] { dialogs.Warn("Bad value"); });
        QCOMPARE(seen.title, QStringLiteral("QAVRO"));
        QCOMPARE(seen.text, QStringLiteral("Bad value"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        struct Case {
            Buttons buttons;
            QMessageBox::StandardButtons shown;
            QMessageBox::StandardButton press;
            Answer expected;
        };
        // NoButton stands for Escape, and the answer then depends on the set: Cancel where the set
        // has a Cancel button, otherwise No.
        const Case cases[] = {
            {Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, Answer::Ok},
            {Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, Answer::Cancel},
            {Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, Answer::Cancel},
            {Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Answer::Yes},
            {Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, Answer::No},
            {Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
             Answer::No},
            {Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
             QMessageBox::NoButton, Answer::Cancel},
        };
        for (const Case& c : cases) {
            // The answer is written inside the callable passed to AnswerBox, which returns only
            // what the box showed.
            Answer answer = Answer::Ok;
            seen = AnswerBox(c.press, [&] { answer = dialogs.Ask("Overwrite existing data?", c.buttons); });
            QCOMPARE(seen.title, QStringLiteral("QAVRO"));
            QCOMPARE(seen.text, QStringLiteral("Overwrite existing data?"));
            QCOMPARE(seen.icon, QMessageBox::NoIcon);
            QCOMPARE(seen.buttons, c.shown);
            QCOMPARE(answer, c.expected);
        }

        // The same text is entered in both passes, so the second one proves that a cancelled box
        // gives "" and not what was typed.
        for (const bool accept : {true, false}) {
            QString title;
            QString label;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                title = box->windowTitle();
                label = box->labelText();
                box->setTextValue(QStringLiteral("1/2/2003"));
                accept ? box->accept() : box->reject();
            });
            const std::string typed = dialogs.InputBox("Enter date of birth (dd/mm/yyyy)", "QAVRO");
            QCOMPARE(title, QStringLiteral("QAVRO"));
            QCOMPARE(label, QStringLiteral("Enter date of birth (dd/mm/yyyy)"));
            QCOMPARE(typed, accept ? std::string("1/2/2003") : std::string());
        }
    }

    // A question closed without a button, by Escape or by its close box, answers what the question says it
    // means; a button still answers for itself. The buttons shown stay those of the set.
    void closingAQuestionGivesItsEscapeAnswer() {
        using platform::Answer;
        using platform::Buttons;
        // Escape and CloseBox end a box without choosing a button; the other two press one, to
        // show that the escape answer leaves real choices alone.
        enum class Close { Escape, CloseBox, PressNo, PressYes };
        struct Case {
            Buttons buttons;
            // When set, this replaces the answer for closing without a button. Yes/No with Cancel
            // set here lets a caller tell "No" from "never mind" although the box has no Cancel
            // button.
            std::optional<Answer> escape; // none: the set's own
            Close close;
            Answer expected;
        };
        const Case cases[] = {
            {Buttons::YesNo, std::nullopt, Close::Escape, Answer::No},
            {Buttons::YesNo, std::nullopt, Close::CloseBox, Answer::No},
            {Buttons::YesNo, Answer::Cancel, Close::Escape, Answer::Cancel},
            {Buttons::YesNo, Answer::Cancel, Close::CloseBox, Answer::Cancel},
            {Buttons::YesNo, Answer::Cancel, Close::PressNo, Answer::No},
            {Buttons::YesNo, Answer::Cancel, Close::PressYes, Answer::Yes},
            {Buttons::OkCancel, std::nullopt, Close::CloseBox, Answer::Cancel},
            {Buttons::YesNoCancel, std::nullopt, Close::CloseBox, Answer::Cancel},
        };
        platform::QtDialogs dialogs;
        for (const Case& c : cases) {
            // Starts with no buttons, so the comparison at the end fails if the callback never
            // found a box.
            QMessageBox::StandardButtons shown;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                shown = box->standardButtons();
                switch (c.close) {
                case Close::Escape: {
                    // Where the user's key goes: the box's button with the focus, once the box is active.
                    (void)QTest::qWaitForWindowActive(box);
                    QWidget* focus = QApplication::focusWidget();
                    // The key goes to the focused widget only if that lies inside the box; with no
                    // focus, or focus elsewhere, it goes to the box itself.
                    QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Escape);
                    break;
                }
                case Close::CloseBox:
                    box->close();
                    break;
                case Close::PressNo:
                    box->button(QMessageBox::No)->click();
                    break;
                case Close::PressYes:
                    box->button(QMessageBox::Yes)->click();
                    break;
                }
            });
            // The call without a third argument is kept apart, so that the rows with no escape
            // answer test what the set gives by itself.
            const Answer answer = c.escape ? dialogs.Ask("Save changes to kids.qav?", c.buttons, *c.escape)
                                           : dialogs.Ask("Save changes to kids.qav?", c.buttons);
            QCOMPARE(answer, c.expected);
            // The expected buttons follow from the set alone: an escape answer of Cancel must not
            // bring a Cancel button into a Yes/No box.
            QCOMPARE(shown, c.buttons == Buttons::YesNo     ? QMessageBox::Yes | QMessageBox::No
                            : c.buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                             : QMessageBox::Yes | QMessageBox::No |
                                                                   QMessageBox::Cancel);
        }
    }

    // The splash of the start-up is hidden before any box, so that no box stands behind it.
    void boxesHideTheSplashFirst() {
        platform::QtDialogs dialogs;
        QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
        dialogs.HideBeforeBox(&splash);
        const std::function<void()> shows[] = {
            [&] { dialogs.Warn("libxk.so is missing"); },
            [&] { dialogs.Ask("Overwrite existing data?", platform::Buttons::OkCancel); },
        };
        for (const auto& show : shows) {
            // Shown again in each pass, because the box of the first pass has hidden it. The
            // second pass thus proves that hiding works for every box and not just the first.
            splash.show();
            // Starts as true so that the check fails if the callback never ran. The value is read
            // while the box is open, as the splash must be gone by then and not merely afterwards.
            bool splashVisibleWithBox = true;
            QTimer::singleShot(0, [&] {
                splashVisibleWithBox = splash.isVisible();
                // Any button will do here, since only the order of splash and box is tested; the
                // box just has to close for show() to return.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->buttons().first()->click();
            });
            show();
            QVERIFY(!splashVisibleWithBox);
        }
    }

    // The screen's file dialog takes the program's settings, asks no overwrite question of its own, and
    // gives back the chosen path, or "" when cancelled.
    void screenFileDialog() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        platform::QtFileDialogs files;
        platform::FileDialogRequest r;
        // The filter is a row of label and pattern pairs parted by bars, and FilterIndex counts
        // the pairs from 1, so 2 selects the *.qav pair. In the Qt dialog the pattern *.* appears
        // as *, which also matches names without a dot.
        r.Filter = "All Files (*.*)|*.*|System Files (*.qav)|*.qav|Text Files (*.txt)|*.txt";
        r.FilterIndex = 2;
        r.Title = "Save As";
        r.FileName = (dir.path() + QStringLiteral("/kids")).toStdString();
        r.Mode = platform::FileDialogMode::Save;
        for (const bool accept : {true, false}) {
            QString title;
            QStringList filters;
            QString selected;
            // Both flags start at the opposite of what is expected, so a dialog that was never
            // found cannot pass.
            bool confirms = true;
            bool saves = false;
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                title = d->windowTitle();
                filters = d->nameFilters();
                selected = d->selectedNameFilter();
                confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
                saves = d->acceptMode() == QFileDialog::AcceptSave;
                // QFileDialog::accept is protected: reached through the meta-object, as its button does.
                if (accept)
                    QMetaObject::invokeMethod(d, "accept");
                else
                    d->reject();
            });
            // Show blocks until the callback has accepted or rejected the dialog. With "kids"
            // proposed and *.qav selected, accepting gives a path ending in "kids.qav", and no
            // such file has to exist.
            const std::string chosen = files.Show(r);
            QCOMPARE(title, QStringLiteral("Save As"));
            QCOMPARE(filters, (QStringList{"All Files (*)", "System Files (*.qav)", "Text Files (*.txt)"}));
            QCOMPARE(selected, QStringLiteral("System Files (*.qav)"));
            QVERIFY(!confirms);
            QVERIFY(saves);
            // The name proposed has no extension: it takes the selected filter's.
            QCOMPARE(chosen, accept ? r.FileName + ".qav" : std::string());
        }
        // Without a file name the dialog opens in the folder asked for.
        r.FileName.clear();
        // With the file name cleared, the folder is the only hint of where to start. Mode and
        // filters are kept from above.
        r.Folder = dir.path().toStdString();
        QString opened;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                opened = d->directory().absolutePath();
                d->reject();
            }
        });
        QCOMPARE(files.Show(r), std::string());
        // Both sides go through QDir, so a difference in how the path is written, such as a
        // trailing slash, does not count.
        QCOMPARE(opened, QDir(dir.path()).absolutePath());
    }

    // Qt keeps override cursors on a stack and gives null when it is empty. The inner blocks end
    // the life of each WaitCursor at a known point, so the stack can be checked right after it.
    void waitCursorRestoresThePointer() {
        QVERIFY(!QApplication::overrideCursor());
        {
            platform::WaitCursor wait;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // The pointer can be given back before the scope ends. The check after the block shows
            // that the destructor, running after this, leaves no cursor behind.
            wait.Restore();
            QVERIFY(!QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
        {
            platform::WaitCursor outer;
            { platform::WaitCursor inner; }
            // The inner object has ended and taken away only its own cursor; the wait cursor of
            // the outer one is still in force.
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

// These tests need widgets and a screen platform, and the main made here creates the QApplication
// for them before the first slot runs.
QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_qtest.moc"
