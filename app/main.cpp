#include <QApplication>

#include "app/frm_main.h"
#include "app/frm_start.h"
#include "platform/qt/qt_dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtDialogs dialogs;
    frmMain main(dialogs);
    // exit() leaves the loop without closing the windows first: File > Exit skips the window's closing step.
    QObject::connect(&main, &frmMain::EndProgram, &app, [] { QCoreApplication::exit(0); });
    frmStart splash;
    // A box of the start-up (a missing library) must not stand behind the splash.
    dialogs.HideBeforeBox(&splash);
    if (!splash.Form_Load(main))
        return 1;
    return app.exec();
}
