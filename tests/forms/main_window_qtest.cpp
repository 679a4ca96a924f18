// The main window started offscreen from the program folder (build/bin, where libxk.so lives).
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/frm_about.h"
#include "app/frm_main.h"
#include "app/frm_start.h"
#include "app/help_window.h"
#include "records/forms/frm_data.h"
#include "platform/qt/grid_control.h"
#include <QScrollBar>
#include <QStyleOptionSlider>
#include "platform/dialogs.h"

namespace {

// The trailing slash matters: file names such as "libxk.so" and "QAVROHLP.html" are appended
// directly to this string.
const std::string kBin = std::string(QAVRO_BIN_DIR) + "/";

// Turns a menu into a plain list, with "-" for a separator, so that one comparison checks wording,
// order and separators together. Access key marks and trailing blanks stay in the texts.
QStringList Captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Compares with the exact text, access key mark included, so "File" without its "&" finds nothing
// and gives nullptr.
QMenu* MenuTitled(frmMain& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Looks only at the entries directly in the named menu. The tests mostly trigger the result
// without checking it for nullptr, so the caption has to be spelled exactly, as in "Ti&le " with
// its blank.
QAction* Item(frmMain& w, const QString& menu, const QString& caption) {
    QMenu* m = MenuTitled(w, menu);
    if (!m)
        return nullptr;
    for (QAction* a : m->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// The area wraps the label in a QMdiSubWindow of its own and owns both, so nobody deletes them
// here. The size is that of the whole frame, caption included, which the copy and cascade tests
// count on.
QMdiSubWindow* AddChild(frmMain& w, const QString& title, QSize size) {
    auto* content = new QLabel(title);
    QMdiSubWindow* child = w.MdiArea()->addSubWindow(content);
    child->setWindowTitle(title);
    child->resize(size);
    child->show();
    return child;
}

// 100 Phi(z) in percent, computed without the library.
double PercentBelow(double z) {
    // Phi(z) equals erfc(-z / sqrt 2) / 2, so the percentage is 50 times erfc. For z = 0 this is
    // 50 x 1 = 50; for z = 2.6668 it is about 99.62, and for -2.6668 about 0.38.
    return 50.0 * std::erfc(-z / std::sqrt(2.0));
}

} // namespace

// Drives the real main window through its menus and public methods, with scripted answers in place
// of message boxes. A test gets its window from Started(), or builds one itself when it needs
// another program folder or a start that fails. Qt Test runs each private slot as a test, once per
// row where a slot of the same name ending in _data supplies rows, and calls cleanup() after each
// run.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window so that it is destroyed after it: the window is constructed with
    // this object and reports its questions and warnings here.
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmMain> m_main;

    // Gives a loaded and shown main window on the build's own program folder. The dialogs are
    // replaced first, so the log holds only what this start and the test itself cause. The window
    // stays owned by m_main; the reference is good until cleanup().
    frmMain& Started() {
        m_dialogs = platform::ScriptedDialogs();
        m_main = std::make_unique<frmMain>(m_dialogs, kBin);
        // QVERIFY returns from the function it stands in without a value, so it cannot be used in
        // a function that returns a reference. qFatal ends the whole run instead.
        if (!m_main->MDIForm_Load())
            qFatal("the main window did not start");
        m_main->show();
        return *m_main;
    }

private slots:
    // Runs after a failed test too, so neither a window nor a copied picture is carried into the
    // next one.
    void cleanup() {
        m_main.reset();
        QGuiApplication::clipboard()->clear();
    }

    void startUpValues() {
        // Starting from a different folder makes the later check of the current directory
        // meaningful: it can only hold if loading the window moved to the program folder.
        QDir::setCurrent(QDir::tempPath());
        frmMain& w = Started();
        // The program folder holds the reference files that the build wrote.
        QCOMPARE(w.windowTitle(), QString::fromUtf8("QAVRO \u2014 demonstration reference, not for clinical use"));
        // The window state is a set of flags, so only the maximised bit is tested and others may
        // be set beside it.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(qobject_cast<QMdiArea*>(w.centralWidget()), w.MdiArea());
        QVERIFY(w.MdiArea()->subWindowList().isEmpty());
        QCOMPARE(QDir::current().canonicalPath(), QDir(QString::fromStdString(kBin)).canonicalPath());
        QCOMPARE(QString::fromStdString(w.HelpFile()), QString::fromStdString(kBin + "QAVROHLP.html"));

        norms::Workspace& ws = w.Workspace();
        // The trailing blanks belong to the expected labels; a trimmed label would not compare
        // equal.
        const records::LabelSet labels = {"ID          ", "GENDER  ",     "AGE    ",     "HEIGHT  ",
                                          "WEIGHT  ",     "DOB         ", "DOM         "};
        QVERIFY(ws.StandardLabels == labels);
        QCOMPARE(ws.WindowFontSize, std::int16_t(8));
        QCOMPARE(ws.DatabaseName, std::string());
        QCOMPARE(ws.DataChanged, std::int16_t(0));
        QCOMPARE(ws.DatabaseChanged, std::int16_t(0));
        QCOMPARE(ws.GraphAgeFrom, 0.0f);
        QCOMPARE(ws.GraphAgeTo, 20.0f);

        // The nine lines' percentiles come from libxk.so: the middle one is exactly 50, the outer ones are
        // the normal distribution at +-4 x 0.6667.
        const norms::CentileSettings& c = ws.Centiles;
        // The arrays are counted from 1 here: with nine lines the middle one is index 5 and the
        // last is index 9.
        QCOMPARE(c.CentileCount, std::int16_t(9));
        QCOMPARE(c.CentileP[5], 50.0f);
        // The two arrays run in opposite directions. At index 9 CentileP holds the upper end, 4 x
        // 0.6667 = 2.6668 or about 99.62 percent, while CentileLegend holds the lower end, about
        // 0.38. The cast to float gives z single precision, and the tolerance covers what rounding
        // remains.
        QVERIFY(std::fabs(c.CentileP[9] - PercentBelow(static_cast<float>(4 * 0.6667))) < 1e-4);
        QVERIFY(std::fabs(c.CentileLegend[9] - PercentBelow(static_cast<float>(-4 * 0.6667))) < 1e-4);
        // A normal start must not put any message in front of the user.
        QVERIFY(m_dialogs.Log().empty());
    }

    // One row per menu. The enabled list runs parallel to the captions and has an entry for
    // separators too, which count as enabled. The File row shows the state with no window open:
    // only "Save &As" and "&Close" are disabled.
    void menus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("File") << "&File"
                              << QStringList{"&New", "&Open", "Save &As", "&Close", "&Import", "-", "E&xit"}
                              << QList<bool>{true, true, false, false, true, true, true};
        QTest::newRow("Edit") << "&Edit" << QStringList{"Copy window", "&Display individual database window"}
                              << QList<bool>{true, true};
        QTest::newRow("Norms") << "No&rms"
                               << QStringList{"Height on selected height",
                                              "Weight on selected weight",
                                              "Weight on selected weight and height",
                                              "Every height on previous height",
                                              "Every height on previous two heights",
                                              "Every weight on previous weight",
                                              "Every weight on previous two weights",
                                              "Every weight on current height and previous weight"}
                               << QList<bool>(8, true);
        QTest::newRow("Options") << "O&ptions" << QStringList{"Percentiles", "Age Range for Graphs"}
                                 << QList<bool>{true, true};
        QTest::newRow("Help") << "&Help" << QStringList{"Con&tents and Index", "-", "A&bout QAVRO..."}
                              << QList<bool>{true, true, true};
        // The trailing blank of "Ti&le " is the program's caption.
        QTest::newRow("Window") << "&Window" << QStringList{"Ti&le ", "Ca&scade", "-"}
                                << QList<bool>{true, true, true};
    }

    void menus() {
        QFETCH(QString, menu);
        QFETCH(QStringList, captions);
        QFETCH(QList<bool>, enabled);
        frmMain& w = Started();
        QMenu* m = MenuTitled(w, menu);
        QVERIFY(m);
        // This comparison has to come before the loop: it ends the test when the number of entries
        // differs, so enabled[i] below stays within its list.
        QCOMPARE(Captions(m), captions);
        const QList<QAction*> actions = m->actions();
        for (qsizetype i = 0; i < actions.size(); ++i)
            QCOMPARE(actions[i]->isEnabled(), enabled[i]);
    }

    void menuBarOrderAndShortcut() {
        frmMain& w = Started();
        QStringList titles;
        for (const QAction* a : w.menuBar()->actions())
            titles << a->text();
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators between its own arguments.
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "No&rms", "O&ptions", "&Help", "&Window"}));
        QCOMPARE(Item(w, "&Edit", "Copy window")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QVERIFY(Item(w, "&File", "E&xit")->shortcut().isEmpty());
    }

    void aboutBoxTexts() {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About QAVRO..."));
        // The box's parts are found by object name, so renaming lblAbout or Command1 breaks this
        // test and the others that look into the box.
        auto* label = about.findChild<QLabel*>(QStringLiteral("lblAbout"));
        QVERIFY(label);
        QCOMPARE(label->font().pointSize(), 10);
        // Blank lines used for spacing are dropped, so only the wording and the order of the text
        // lines are checked.
        const QStringList lines = label->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 (QStringList{"QAVRO version 2.03", "QAVRO is a system for longitudinal growth norms."}));
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("&OK"));

        about.show();
        // Centred on the screen (the frame is the window manager's, so the window's own size counts).
        const QRect screen = about.screen()->geometry();
        QCOMPARE(about.pos(), QPoint(screen.left() + (screen.width() - about.width()) / 2,
                                     screen.top() + (screen.height() - about.height()) / 2));
        // A real click on the button, not a call of accept(), so the connection from the button to
        // closing the box is tested as well.
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // The caption and the About box tell a demonstration reference from the user's own: only a file that is
    // byte for byte the one the build wrote counts, and the user's files stay as they are.
    void demonstrationReferenceIsNamed_data() {
        QTest::addColumn<QStringList>("own");     // the user's own files
        QTest::addColumn<QStringList>("demo");    // files copied from the build
        QTest::addColumn<bool>("demonstration");
        const QStringList all{"bhtb.dat", "bhtg.dat", "bwtb.dat", "bwtg.dat"};
        // The rows cover all four files from the build, none of them, a mixture and an empty
        // folder. In the mixed row a single demonstration file is enough for the warning, since
        // results that rest on it are not the user's own.
        QTest::newRow("the build's four files") << QStringList() << all << true;
        QTest::newRow("the user's own four") << all << QStringList() << false;
        QTest::newRow("one demonstration file left")
            << QStringList{"bhtb.dat", "bhtg.dat", "bwtb.dat"} << QStringList{"bwtg.dat"} << true;
        QTest::newRow("no reference files") << QStringList() << QStringList() << false;
    }

    // Builds a program folder for the row, starts a window on it, and checks the title, the About
    // text and finally that the user's files were not touched.
    void demonstrationReferenceIsNamed() {
        QFETCH(QStringList, own);
        QFETCH(QStringList, demo);
        QFETCH(bool, demonstration);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString bin = QString::fromStdString(kBin);
        // The libraries are needed in every row so that the load succeeds and only the reference
        // files vary. The copy is checked because a silent failure would show up later as a
        // puzzling start error.
        for (const char* library : {"libxk.so", "libkx.so"})
            QVERIFY(QFile::copy(bin + library, folder.filePath(library)));
        for (const QString& name : demo)
            QVERIFY(QFile::copy(bin + name, folder.filePath(name)));
        // A user's own file: the demonstration's numbers with LF line ends, and one value changed.
        QMap<QString, QByteArray> ownBytes;
        for (const QString& name : own) {
            QFile in(bin + name);
            QVERIFY(in.open(QIODevice::ReadOnly));
            // Only bhtb.dat also gets a changed number; the other files keep their values and
            // differ in line ends alone. The row with the user's own four therefore fails if files
            // are compared by their numbers instead of their bytes.
            QByteArray bytes = in.readAll().replace("\r\n", "\n");
            // Replaces everything before the first comma, so a file starting "12.5,3" would become
            // "0.000000,3".
            if (name == QLatin1String("bhtb.dat"))
                bytes.replace(0, bytes.indexOf(','), "0.000000");
            // Kept in memory for the comparison after the run. The output file is closed at the
            // end of each pass, so its contents are on disk before the window loads.
            ownBytes[name] = bytes;
            QFile out(folder.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }

        m_dialogs = platform::ScriptedDialogs();
        // Started() always uses the build's folder, so the window is made by hand here. The folder
        // is passed without a closing slash, unlike kBin, and the load has to cope with both.
        m_main = std::make_unique<frmMain>(m_dialogs, folder.path().toStdString());
        QVERIFY(m_main->MDIForm_Load());
        m_main->show();
        QCOMPARE(m_main->windowTitle(),
                 demonstration ? QString::fromUtf8("QAVRO \u2014 demonstration reference, not for clinical use")
                               : QStringLiteral("QAVRO"));

        QStringList lines;
        // Triggering the About entry does not return until the box closes, so the reading and
        // closing must be queued beforehand. The timer fires inside the box's own event loop. If
        // no box is up, the lines stay empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("lblAbout")))
                lines = label->text().split('\n', Qt::SkipEmptyParts);
            QTest::keyClick(box, Qt::Key_Return);
        });
        Item(*m_main, "&Help", "A&bout QAVRO...")->trigger();
        // With a demonstration reference four lines are expected, otherwise the first two only.
        // The comparison is of the whole list, so an unwanted warning fails as surely as a lacking
        // one.
        QStringList expected{"QAVRO version 2.03", "QAVRO is a system for longitudinal growth norms."};
        if (demonstration)
            expected << "Growth reference: the demonstration reference written by the build,"
                     << "synthetic values, not for clinical use.";
        QCOMPARE(lines, expected);
        QVERIFY(!QApplication::activeModalWidget());

        // Starting the program and opening the box must leave the user's files byte for byte as
        // written, line ends included.
        for (auto it = ownBytes.cbegin(); it != ownBytes.cend(); ++it) {
            QFile f(folder.filePath(it.key()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), it.value());
        }
        // The temporary folder is deleted when this function returns, before cleanup() runs, so
        // the window on it is closed first.
        m_main.reset();
    }

    // The main window, its child windows and its dialogs show the program's own icon, not the toolkit's.
    void everyWindowShowsTheProgramsIcon() {
        frmMain& w = Started();
        Item(w, "&File", "&New")->trigger();
        // value(0) gives nullptr for an empty list where an index would assert, so a New entry
        // that opens nothing is reported by the next check.
        QMdiSubWindow* data = w.MdiArea()->subWindowList().value(0);
        QVERIFY(data);
        // Image equality also depends on the pixel format, so both sides are brought to the same
        // one.
        const QImage own =
            QImage(QStringLiteral(":/qavro.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!own.isNull());
        // Asks for the icon at the picture's own size, so no scaling blurs the pixels, and then
        // compares every pixel. An icon that merely exists, such as a toolkit default, does not
        // pass.
        auto shows = [&own](const QWidget* window) {
            const QIcon icon = window->windowIcon();
            return !icon.isNull() &&
                   icon.pixmap(own.size()).toImage().convertToFormat(own.format()) == own;
        };
        QVERIFY(shows(&w));
        QVERIFY(shows(data));
        QVERIFY(shows(AddChild(w, QStringLiteral("Beta"), QSize(200, 150))));
        bool about = false;
        // Queued before the trigger because the box blocks it. The flag starts as false, so a box
        // that never appears fails the test, and Escape lets the trigger return.
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                about = shows(box);
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        Item(w, "&Help", "A&bout QAVRO...")->trigger();
        QVERIFY(about);
    }

    void aboutMenuShowsTheBoxModally() {
        frmMain& w = Started();
        QString caption;
        bool modal = false;
        // The box is inspected from inside its own event loop. Clicking OK is what ends that loop;
        // without it the trigger below would not come back.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            caption = box->windowTitle();
            modal = box->isModal();
            if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("Command1")))
                ok->click();
        });
        Item(w, "&Help", "A&bout QAVRO...")->trigger();
        QCOMPARE(caption, QStringLiteral("About QAVRO..."));
        QVERIFY(modal);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void copyWindowCopiesTheActiveFrame() {
        frmMain& w = Started();
        w.resize(900, 700);
        QAction* copy = Item(w, "&Edit", "Copy window");
        QClipboard* clipboard = QGuiApplication::clipboard();

        // Text is put on the clipboard first, so finding it empty afterwards proves that the
        // picture replaced the old contents and was not added beside them.
        clipboard->setText(QStringLiteral("old"));
        copy->trigger();
        QImage image = clipboard->image();
        QVERIFY(!image.isNull());
        QVERIFY(clipboard->text().isEmpty());
        // With no child open the main window itself is copied. The picture is measured in device
        // pixels: at a ratio of 2, a window 900 wide gives 1800.
        QCOMPARE(image.size(), w.size() * w.devicePixelRatio());

        QMdiSubWindow* child = AddChild(w, QStringLiteral("Child"), QSize(320, 210));
        w.MdiArea()->setActiveSubWindow(child);
        QCOMPARE(w.ActiveForm(), static_cast<QWidget*>(child));
        copy->trigger();
        image = clipboard->image();
        QVERIFY(!image.isNull());
        // The child's whole frame, caption included, not just its contents.
        QCOMPARE(image.size(), QSize(320, 210) * child->devicePixelRatio());
        // The contents alone are lower than 210, so the picture's height above can only come from
        // a copy that includes the caption.
        QVERIFY(child->widget()->height() < 210);
    }

    void windowMenuArrangesAndListsChildren() {
        frmMain& w = Started();
        w.resize(1000, 800);
        QMdiSubWindow* a = AddChild(w, QStringLiteral("Alpha"), QSize(200, 150));
        QMdiSubWindow* b = AddChild(w, QStringLiteral("Beta"), QSize(200, 150));
        // Both windows start on the same spot, so they overlap until Tile has really moved them.
        b->move(a->pos());

        Item(w, "&Window", "Ti&le ")->trigger();
        QVERIFY(!a->geometry().intersects(b->geometry()));
        // Two small windows side by side would pass the overlap check as well; covering more than
        // nine tenths of the area shows that they were also enlarged. The product is taken before
        // the division because 9 / 10 alone is 0 in integers.
        QVERIFY(a->width() * a->height() + b->width() * b->height() >
                w.MdiArea()->viewport()->width() * w.MdiArea()->viewport()->height() * 9 / 10);

        Item(w, "&Window", "Ca&scade")->trigger();
        QVERIFY(a->geometry().intersects(b->geometry()));
        QVERIFY(a->pos() != b->pos());

        QMenu* menu = MenuTitled(w, "&Window");
        w.MdiArea()->setActiveSubWindow(b);
        // The list of windows is brought up to date when the menu is about to open. Sending the
        // signal does that without opening the menu, which would need closing again.
        emit menu->aboutToShow();
        QCOMPARE(Captions(menu), (QStringList{"Ti&le ", "Ca&scade", "-", "&1 Alpha", "&2 Beta"}));
        // Entries 0 to 2 are Tile, Cascade and the separator, so the windows start at index 3.
        QAction* alpha = menu->actions()[3];
        QVERIFY(!alpha->isChecked() && menu->actions()[4]->isChecked());
        alpha->trigger();
        QCOMPARE(w.MdiArea()->currentSubWindow(), a);

        // Closing a child drops it from the list the next time the menu opens.
        a->close();
        emit menu->aboutToShow();
        QCOMPARE(Captions(menu), (QStringList{"Ti&le ", "Ca&scade", "-", "&1 Beta"}));
    }

    // The maximised raw-data window, at the top and at the end: the rows shown agree with the scroll bar's
    // value, and its handle, the darker block, stands at the top and at the end of the bar with them.
    void maximisedRawDataScrollBarFollowsTheRows() {
        frmMain& w = Started();
        w.resize(1280, 900);
        Item(w, "&File", "&New")->trigger();
        frmData* data = frmData::Find(w.MdiArea());
        QVERIFY(data);
        qobject_cast<QMdiSubWindow*>(data->parentWidget())->showMaximized();
        // Lets the maximised layout settle, so the scroll bar's range and the viewport's height
        // are final before they are read.
        QCoreApplication::processEvents();
        platform::GridControl* g = data->GridControl();
        QScrollBar* bar = g->verticalScrollBar();
        // If all the rows fitted there would be nothing to scroll, and the checks below would mean
        // nothing.
        QVERIFY(bar->isVisible() && bar->maximum() > 0);
        // Row heights are in twips, 15 to a pixel, and row 0 is the heading. A heading of 240
        // twips is 16 pixels high, so the point lies 17 pixels below the viewport's top, just
        // inside the first row under it.
        const int firstRowY = g->viewport()->y() + g->RowHeight(0) / 15 + 1;
        const int lastRowY = g->viewport()->y() + g->viewport()->height() - 1;

        // What is seen of the bar at one moment: where the handle lies, and how light the handle
        // and the bare groove are drawn.
        struct Look {
            QRect handle;
            int handleLightness;
            int grooveLightness;
        };
        // Asks the style where the parts of the bar lie, then reads their lightness from a picture
        // of the bar, so drawing and geometry are checked against each other.
        auto look = [bar] {
            // The scroll bar's own way of filling this option is protected, so the values the
            // style needs are copied by hand. Position and value both have to be set for the
            // handle to be placed correctly.
            QStyleOptionSlider opt;
            opt.initFrom(bar);
            opt.orientation = Qt::Vertical;
            opt.minimum = bar->minimum();
            opt.maximum = bar->maximum();
            opt.pageStep = bar->pageStep();
            opt.singleStep = bar->singleStep();
            opt.sliderPosition = opt.sliderValue = bar->value();
            opt.subControls = QStyle::SC_All;
            const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                              QStyle::SC_ScrollBarSlider, bar);
            const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                              QStyle::SC_ScrollBarGroove, bar);
            const QImage image = bar->grab().toImage();
            const qreal dpr = image.devicePixelRatio();
            auto lightness = [&](int y) {
                // Samples the middle column. The point is in widget coordinates and the picture in
                // device pixels, hence the factor.
                return image.pixelColor(QPoint(bar->width() / 2, y) * dpr).lightness();
            };
            // The groove's middle where the handle is not.
            const int free = handle.top() - groove.top() > groove.bottom() - handle.bottom()
                                 ? (groove.top() + handle.top()) / 2
                                 : (handle.bottom() + groove.bottom()) / 2;
            return std::make_pair(Look{handle, lightness(handle.center().y()), lightness(free)}, groove);
        };

        QCOMPARE(g->RowAt(firstRowY), 1);
        QCOMPARE(bar->value(), bar->minimum());
        auto [top, groove] = look();
        QCOMPARE(top.handle.top(), groove.top());
        QVERIFY2(top.handleLightness < top.grooveLightness, "the handle is no darker than the groove");

        // Clicks on the groove below the handle page down to the end.
        for (int i = 0; i < 5 && bar->value() < bar->maximum(); ++i)
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, groove.bottom() - 2));
        QCOMPARE(bar->value(), bar->maximum());
        // The last row is 50. The lowest pixel of the viewport either lies on it or, when the rows
        // end a little higher, on no row, which is -1.
        QCOMPARE(g->RowAt(lastRowY) == 50 || g->RowAt(lastRowY) == -1, true);
        // The bar's value is the number of rows scrolled out of sight: at 0 row 1 stands first
        // under the heading, at 20 it would be row 21.
        QCOMPARE(g->RowAt(firstRowY), bar->value() + 1);
        auto [end, groove2] = look();
        QCOMPARE(end.handle.bottom(), groove2.bottom());
        QVERIFY2(end.handleLightness < end.grooveLightness, "the handle is no darker than the groove");
    }

    // Cascade keeps every window's size and steps them down and right, each caption in sight, the window in
    // front staying in front; a maximised one comes back to its own size first.
    void cascadeKeepsEachWindowsSize() {
        frmMain& w = Started();
        w.resize(1100, 850);
        Item(w, "&File", "&New")->trigger();
        QMdiSubWindow* data = w.MdiArea()->subWindowList().value(0);
        QVERIFY(data);
        QMdiSubWindow* b = AddChild(w, QStringLiteral("Beta"), QSize(300, 200));
        QMdiSubWindow* c = AddChild(w, QStringLiteral("Gamma"), QSize(420, 260));
        QMdiSubWindow* d = AddChild(w, QStringLiteral("Delta"), QSize(250, 330));
        const QList<QMdiSubWindow*> all{data, b, c, d};
        QList<QSize> sizes;
        // Sizes are noted before Gamma is maximised, so the check after the cascade shows that it
        // returned to its normal size.
        for (QMdiSubWindow* child : all)
            sizes << child->size();
        c->showMaximized();
        w.MdiArea()->setActiveSubWindow(b);

        Item(w, "&Window", "Ca&scade")->trigger();
        // Stacking order runs from the back to the front, so the last one is the window in front.
        // Beta was neither first nor last to be opened, so its place there comes from being
        // activated.
        const QList<QMdiSubWindow*> order = w.MdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.last(), b);
        const QRect room = w.MdiArea()->viewport()->rect();
        for (int i = 0; i < all.size(); ++i) {
            QVERIFY(!all[i]->isMaximized());
            QCOMPARE(all[i]->size(), sizes[i]);
        }
        for (int i = 0; i < order.size(); ++i) {
            QVERIFY(room.contains(order[i]->geometry().topLeft()));
            if (i == 0) {
                QCOMPARE(order[i]->pos(), QPoint(0, 0));
                continue;
            }
            const QPoint step = order[i]->pos() - order[i - 1]->pos();
            // Steps are equal to the right and downwards, and greater than zero, so no window
            // covers the corner of the one behind.
            QVERIFY(step.x() > 0 && step.x() == step.y());
            // The window behind keeps its caption in sight above the one in front.
            QVERIFY(step.y() >= order[i - 1]->widget()->geometry().top());
        }
    }

    // After Tile every window is as wide as the area: stepped right, it would leave the area with its buttons
    // and close box. Cascade shortens only what would leave, and keeps the size of what fits.
    void cascadeAfterTileKeepsEveryWindowWhole() {
        frmMain& w = Started();
        w.resize(1100, 850);
        Item(w, "&File", "&New")->trigger();
        AddChild(w, QStringLiteral("Beta"), QSize(300, 200));
        AddChild(w, QStringLiteral("Gamma"), QSize(420, 260));
        AddChild(w, QStringLiteral("Delta"), QSize(250, 330));
        Item(w, "&Window", "Ti&le ")->trigger();
        // Heights are recorded after Tile, not from the sizes given above, since Tile has changed
        // those.
        QMap<QMdiSubWindow*, int> tiledHeights;
        for (QMdiSubWindow* child : w.MdiArea()->subWindowList())
            tiledHeights[child] = child->height();
        Item(w, "&Window", "Ca&scade")->trigger();
        const QRect room = w.MdiArea()->viewport()->rect();
        const QList<QMdiSubWindow*> order = w.MdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(order.size(), 4);
        for (QMdiSubWindow* child : order) {
            const QRect g = child->geometry();
            // Tests the whole frame, not just its corner; on failure the message names the window
            // that sticks out.
            QVERIFY2(room.contains(g), qPrintable(child->windowTitle()));
            // Each window ends at the area's right edge; the strips' heights fit below their steps and stay.
            QCOMPARE(g.right(), room.right());
            QCOMPARE(g.height(), tiledHeights.value(child));
        }
    }

    // A caption shows in the Window menu exactly as in its title bar: its "&" is no access key.
    void windowMenuShowsCaptionsAsTheyStand() {
        frmMain& w = Started();
        Item(w, "&File", "&New")->trigger();
        AddChild(w, QStringLiteral("Weight & height"), QSize(200, 150));
        QMenu* menu = MenuTitled(w, "&Window");
        emit menu->aboutToShow();
        QStringList shown;
        // iconText() is the entry's text with the access key marks resolved: "&2 Weight && height"
        // becomes "2 Weight & height". A caption whose "&" was not doubled in the menu would lose
        // it here.
        for (const QAction* a : menu->actions().mid(3))
            shown << a->iconText();
        QCOMPARE(shown, (QStringList{"1 Raw data & Single Measurement  Norms", "2 Weight & height"}));
        QCOMPARE(w.MdiArea()->subWindowList()[0]->windowTitle(),
                 QStringLiteral("Raw data & Single Measurement  Norms"));
        // Index 4 is the second window in the list, after the three fixed entries. It shows that
        // the entry still leads to its window although the two texts differ.
        menu->actions()[4]->trigger();
        QCOMPARE(w.MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("Weight & height"));
    }

    // Unmerged edits of the shown individual are unsaved data too: Exit and the close box ask for them as
    // well. Exit skips the window's closing step; the close box closes help with the program.
    void endAsksWhenAnythingIsUnsaved_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("dataChanged");
        QTest::addColumn<int>("databaseChanged");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("ends");
        // The same five cases run for both ways out. A question is expected as soon as either flag
        // is set, and only Cancel keeps the program going.
        for (const bool box : {false, true}) {
            const char* how = box ? "close box: " : "Exit: ";
            QTest::addRow("%snothing changed", how) << box << 0 << 0 << false << false << true;
            QTest::addRow("%sonly the shown individual edited, OK", how) << box << 1 << 0 << false << true << true;
            QTest::addRow("%sonly the shown individual edited, Cancel", how) << box << 1 << 0 << true << true << false;
            QTest::addRow("%sdatabase changed, OK", how) << box << 0 << 1 << false << true << true;
            QTest::addRow("%sboth, Cancel", how) << box << 1 << 1 << true << true << false;
        }
    }

    void endAsksWhenAnythingIsUnsaved() {
        QFETCH(bool, closeBox);
        QFETCH(int, dataChanged);
        QFETCH(int, databaseChanged);
        QFETCH(bool, cancel);
        QFETCH(bool, asks);
        QFETCH(bool, ends);
        frmMain& w = Started();
        // Help is opened first so that its visibility at the end shows whether the closing step
        // ran.
        w.HContents_Click();
        HelpWindow* help = w.Help();
        QVERIFY(help && help->isVisible());
        w.Workspace().DataChanged = static_cast<std::int16_t>(dataChanged);
        w.Workspace().DatabaseChanged = static_cast<std::int16_t>(databaseChanged);
        // The answer must be in place before the program asks. In the rows where nothing has
        // changed it is simply not used.
        m_dialogs.ScriptAnswer(cancel ? platform::Answer::Cancel : platform::Answer::Ok);
        QSignalSpy ended(&w, &frmMain::EndProgram);

        // close() returns false when the window refuses, so its result is the answer itself. Exit
        // returns nothing and is judged by the signal counted below.
        if (closeBox)
            QCOMPARE(w.close(), ends);
        else
            Item(w, "&File", "E&xit")->trigger();

        if (asks) {
            // Exactly one question, even when both flags are set.
            QCOMPARE(m_dialogs.Log().size(), size_t(1));
            QCOMPARE(m_dialogs.Log()[0].kind, platform::ScriptedDialogs::Kind::Question);
            QCOMPARE(m_dialogs.Log()[0].text, std::string("Exit without saving the modified database?"));
            QCOMPARE(m_dialogs.Log()[0].buttons, platform::Buttons::OkCancel);
        } else {
            QVERIFY(m_dialogs.Log().empty());
        }
        QCOMPARE(ended.count(), ends ? 1 : 0);
        // Only an accepted close box hides the windows. Exit just sends EndProgram, so here the
        // main window and help both remain visible after it.
        const bool closed = closeBox && ends;
        QCOMPARE(w.isVisible(), !closed);
        QCOMPARE(help->isVisible(), !closed);
        // Agreeing to leave without saving does not count as saving: the flag keeps its value
        // whichever way the question was answered.
        QCOMPARE(w.Workspace().DatabaseChanged, std::int16_t(databaseChanged));
    }

    void helpShowsTheGuide() {
        frmMain& w = Started();
        Item(w, "&Help", "Con&tents and Index")->trigger();
        HelpWindow* help = w.Help();
        QVERIFY(help && help->isVisible());
        QVERIFY(m_dialogs.Log().empty());
        QCOMPARE(help->Browser()->source().fileName(), QStringLiteral("QAVROHLP.html"));
        const QString text = help->Browser()->toPlainText();
        for (const char* topic : {"Zc", "Zv", "Za", ".qav", "bhtb.dat", "bwtg.dat", "LMS", "demonstration"})
            QVERIFY2(text.contains(QLatin1String(topic)), topic);

        // Asking again reuses the one help window.
        help->close();
        // The same pointer has to come back and be visible again, so closing help hides it and
        // does not destroy it.
        w.HContents_Click();
        QCOMPARE(w.Help(), help);
        QVERIFY(help->isVisible());
    }

    void helpHasContentsIndexFindAndHistory() {
        frmMain& w = Started();
        // Loading maximises the window. It is brought back to normal and given a fixed place, with
        // enough room for help to be centred inside the working area.
        w.showNormal();
        w.setGeometry(40, 40, 1100, 800);
        w.HContents_Click();
        HelpWindow* help = w.Help();
        QVERIFY(help && help->isVisible());

        // Centred over the working area, below the menu bar.
        const QRect area(w.centralWidget()->mapToGlobal(QPoint(0, 0)), w.centralWidget()->size());
        QVERIFY(help->frameGeometry().top() >= w.menuBar()->mapToGlobal(QPoint(0, w.menuBar()->height())).y());
        QVERIFY(area.contains(help->frameGeometry()));
        // Halving odd widths or heights can shift a centre by one pixel, which is allowed for.
        QVERIFY(std::abs(help->frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(std::abs(help->frameGeometry().center().y() - area.center().y()) <= 1);

        QStringList sections;
        for (int i = 0; i < help->ContentsList()->count(); ++i)
            sections << help->ContentsList()->item(i)->text();
        QCOMPARE(sections.size(), 9);
        QVERIFY(sections.contains(QStringLiteral("Longitudinal norms: Zc, Zv and Za")));
        QStringList keywords;
        for (int i = 0; i < help->IndexList()->count(); ++i)
            keywords << help->IndexList()->item(i)->text();
        for (const char* k : {"Zc", "bhtb.dat", "system file (.qav)", "Tile", "percentile"})
            QVERIFY2(keywords.contains(QLatin1String(k)), k);
        // Order is checked without regard to case, so "Tile" may stand among lower-case words.
        // Keywords equal but for case may follow each other either way.
        QVERIFY(std::is_sorted(keywords.begin(), keywords.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        }));

        // A freshly opened guide has no history. Jumping to a keyword adds a step, which Back and
        // Forward then walk; the empty fragment is the start of the guide.
        QVERIFY(!help->BackButton()->isEnabled());
        QVERIFY(help->ShowKeyword(QStringLiteral("Zc")));
        QCOMPARE(help->Browser()->source().fragment(), QStringLiteral("longitudinal"));
        QVERIFY(help->BackButton()->isEnabled());
        help->BackButton()->click();
        QCOMPARE(help->Browser()->source().fragment(), QString());
        QVERIFY(help->ForwardButton()->isEnabled());
        help->ForwardButton()->click();
        QCOMPARE(help->Browser()->source().fragment(), QStringLiteral("longitudinal"));
        QVERIFY(!help->ShowKeyword(QStringLiteral("no such keyword")));

        QVERIFY(help->Find(QStringLiteral("bwtg.dat")));
        QCOMPARE(help->Browser()->textCursor().selectedText(), QStringLiteral("bwtg.dat"));
        // From the top again after the last place.
        QVERIFY(help->Find(QStringLiteral("bwtg.dat")));
        QVERIFY(!help->Find(QStringLiteral("xyzzy")));
    }

    void missingHelpFileIsReported() {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        // Only the library is copied: the window can start, and the help file is what is lacking.
        QVERIFY(QFile::copy(QString::fromStdString(kBin + "libxk.so"), folder + "libxk.so"));
        m_dialogs = platform::ScriptedDialogs();
        frmMain w(m_dialogs, folder.toStdString());
        QVERIFY(w.MDIForm_Load());
        w.HContents_Click();
        QCOMPARE(m_dialogs.Warnings(), (std::vector<std::string>{"The help file " + folder.toStdString() +
                                                                 "QAVROHLP.html cannot be opened."}));
        // Either is accepted, no help window at all or one that was never shown; an empty window
        // in front of the user is not.
        QVERIFY(!w.Help() || !w.Help()->isVisible());
        // Loading made the temporary folder the current one. It is left before the folder is
        // deleted, so later tests do not run in a directory that is gone.
        QDir::setCurrent(QString::fromStdString(kBin));
    }

    void missingLibraryStopsTheStart() {
        QTemporaryDir dir;
        // The folder stays empty, so the load fails at the library. The closing slash is part of
        // the path looked for in the warning.
        const std::string folder = dir.path().toStdString() + "/";
        m_dialogs = platform::ScriptedDialogs();
        frmMain w(m_dialogs, folder);
        QVERIFY(!w.MDIForm_Load());
        const std::vector<std::string> warnings = m_dialogs.Warnings();
        // One message only, naming both the library and the folder searched, so the user can tell
        // what to put where.
        QCOMPARE(warnings.size(), size_t(1));
        QVERIFY2(warnings[0].find("libxk.so") != std::string::npos, warnings[0].c_str());
        QVERIFY2(warnings[0].find(folder) != std::string::npos, warnings[0].c_str());

        // The splash does not show a main window that could not start.
        frmStart splash;
        // A fresh log and a second window: the failed start above must not influence the one made
        // through the splash.
        m_dialogs = platform::ScriptedDialogs();
        frmMain again(m_dialogs, folder);
        QVERIFY(!splash.Form_Load(again));
        QVERIFY(!again.isVisible());
        QVERIFY(!splash.isVisible());
        QDir::setCurrent(QString::fromStdString(kBin));
    }

    void splashStartsTheMainWindow() {
        frmStart splash;
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // A splash window stays out of the task bar.
        QCOMPARE(splash.windowType(), Qt::SplashScreen);
        QCOMPARE(splash.size(), QSize(459, 331)); // 6885 x 4965 twips at 15 twips a pixel
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(Qt::blue));
        QVERIFY(splash.autoFillBackground());
        // The labels are told apart by position, in the order in which the splash created them:
        // the name first, the description second.
        const QList<QLabel*> labels = splash.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), QStringLiteral("QAVRO"));
        QCOMPARE(labels[0]->font().pointSizeF(), 24.0);
        QVERIFY(labels[0]->font().bold());
        QCOMPARE(labels[1]->text(), QStringLiteral("A system for longitudinal growth norms"));
        // A size of 13.5 points is not a whole number, so the fractional size is read and not
        // pointSize().
        QCOMPARE(labels[1]->font().pointSizeF(), 13.5);
        QVERIFY(labels[1]->font().bold());

        m_dialogs = platform::ScriptedDialogs();
        frmMain w(m_dialogs, kBin);
        // Set to a wrong value on purpose: finding 8 afterwards shows that the splash really ran
        // the main window's load.
        w.Workspace().WindowFontSize = 0;
        QVERIFY(splash.Form_Load(w));
        QVERIFY(w.isVisible());
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(!splash.isVisible());
        QCOMPARE(w.Workspace().WindowFontSize, std::int16_t(8));
        QCOMPARE(w.Workspace().Centiles.CentileP[5], 50.0f);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The splash is hidden by now but keeps its position. On a screen 1920 wide it stands
        // (1920 - 459) / 2 = 730 pixels from the left.
        QCOMPARE(splash.pos(), QPoint(screen.left() + (screen.width() - 459) / 2,
                                      screen.top() + (screen.height() - 331) / 2));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_qtest.moc"
