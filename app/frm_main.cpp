#include "app/frm_main.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <type_traits>

#include "app/frm_about.h"
#include "app/refgen/demo_reference.h"
#include "app/help_window.h"
#include "norms/forms/frm_graph.h"
#include "norms/forms/norm_windows.h"
#include "platform/qt/qt_file_dialogs.h"
#include "records/labels.h"
#include "records/merge_file.h"

namespace {

// The order has to match FileItem, because a caption's position becomes the index its handler
// receives: Exit stands at position 6, the value of ItemExit. The separator takes position 5 and
// so keeps ItemLine in step.
const char* const kFileCaptions[] = {"&New", "&Open", "Save &As", "&Close", "&Import", "-", "E&xit"};
const char* const kEditCaptions[] = {"Copy window", "&Display individual database window"};
const char* const kNormCaptions[] = {"Height on selected height",
                                     "Weight on selected weight",
                                     "Weight on selected weight and height",
                                     "Every height on previous height",
                                     "Every height on previous two heights",
                                     "Every weight on previous weight",
                                     "Every weight on previous two weights",
                                     "Every weight on current height and previous weight"};
const char* const kOptionCaptions[] = {"Percentiles", "Age Range for Graphs"};
const char* const kWindowCaptions[] = {"Ti&le ", "Ca&scade"};

enum FileItem { ItemNew = 0, ItemOpen, ItemSaveAs, ItemClose, ItemImport, ItemLine, ItemExit };

// Fills menu with one action per caption ("-" is a separator) and, when handler is given, passes the item's
// index to it.
template <size_t N, typename Handler>
void AddItems(QMenu* menu, const char* const (&captions)[N], std::array<QAction*, N>& items,
              Handler handler) {
    // N is deduced from both the captions and the item array, so adding a caption without widening
    // the array in the class does not compile.
    for (size_t i = 0; i < N; ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        items[i] = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
        // Passing nullptr as the handler leaves the connecting code uncompiled; it could not be
        // built otherwise, since a nullptr cannot be called.
        if constexpr (!std::is_same_v<Handler, std::nullptr_t>) {
            if (!items[i]->isSeparator())
                QObject::connect(items[i], &QAction::triggered, menu,
                                 [handler, i] { handler(static_cast<int>(i)); });
        }
    }
}

} // namespace

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/qavro.png")); }

void CopyWindowToClipboard(QWidget* form) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared before the null check, so a call without a form leaves the clipboard empty rather
    // than with its earlier contents.
    clipboard->clear();
    if (!form)
        return;
    // An MDI child paints its own frame and caption, so its own image is the whole window. A top-level
    // window's frame and caption belong to the window manager: on X11 they are read from the screen; where
    // the screen cannot be read (Wayland, offscreen) the window's own image stands in.
    if (form->isWindow() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen* screen = form->screen()) {
            const QRect frame = form->frameGeometry();
            // Frame positions count from the corner of the whole desktop, the grab from the corner
            // of this screen. On a screen that starts at x 1920, a frame at x 2000 is read from x
            // 80.
            const QRect onScreen = frame.translated(-screen->geometry().topLeft());
            const QPixmap shot =
                screen->grabWindow(0, onScreen.x(), onScreen.y(), frame.width(), frame.height());
            // A null image means the screen could not be read; control then falls through to the
            // window's own image below.
            if (!shot.isNull()) {
                clipboard->setPixmap(shot);
                return;
            }
        }
    }
    clipboard->setPixmap(form->grab());
}

void TileHorizontally(QMdiArea* area) {
    QList<QMdiSubWindow*> strips;
    // Creation order keeps each window's strip the same whichever child is active. Hidden and
    // minimized children get no strip and do not count in the division.
    for (QMdiSubWindow* child : area->subWindowList(QMdiArea::CreationOrder))
        if (child->isVisible() && !child->isMinimized())
            strips << child;
    if (strips.isEmpty())
        return;
    const QRect room = area->viewport()->rect();
    const int n = static_cast<int>(strips.size());
    // With a viewport 500 high and three windows, the strips start at 0, 166 and 332 and are 166,
    // 166 and 168 high, so no gap is left at the bottom.
    int top = 0;
    for (int i = 0; i < n; ++i) {
        // The strips share the height; the last takes what the division leaves.
        const int height = i + 1 < n ? room.height() / n : room.height() - top;
        QMdiSubWindow* child = strips[i];
        // A maximized child returns to its normal state first, so that the strip's geometry
        // applies to that state.
        if (child->isMaximized())
            child->showNormal();
        child->setGeometry(0, top, room.width(), height);
        top += height;
    }
}

void CascadeKeepingSizes(QMdiArea* area) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : area->subWindowList(QMdiArea::StackingOrder))
        if (child->isVisible() && !child->isMinimized())
            windows << child;
    if (windows.isEmpty())
        return;
    // Each window steps down and right by a title bar, so that every caption stays in sight; the front
    // window stays in front. Where the next caption would leave the area, the steps start again at the top.
    // A window keeps its size unless the step would push its edge out of the area (a tiled window is as wide
    // as the area): then it ends at the area's edge, so that its buttons and close box stay in sight.
    QStyleOptionTitleBar option;
    option.initFrom(windows.first());
    const int step = std::max(1, windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option,
                                                                        windows.first()));
    const QRect room = area->viewport()->rect();
    int offset = 0;
    for (QMdiSubWindow* child : windows) {
        if (child->isMaximized())
            child->showNormal();
        if (offset > 0 && (offset + step > room.height() || offset + step > room.width()))
            offset = 0;
        child->move(offset, offset);
        child->resize(child->size().boundedTo(QSize(room.width() - offset, room.height() - offset)));
        child->raise();
        offset += step;
    }
}

frmMain::frmMain(platform::Dialogs& dialogs, std::string programFolder, QWidget* parent)
    : frmMain(dialogs, nullptr, std::make_unique<platform::QtFileDialogs>(), std::move(programFolder), parent) {}

frmMain::frmMain(platform::Dialogs& dialogs, platform::FileDialogs& fileDialogs, std::string programFolder,
                 QWidget* parent)
    : frmMain(dialogs, &fileDialogs, nullptr, std::move(programFolder), parent) {}

frmMain::frmMain(platform::Dialogs& dialogs, platform::FileDialogs* fileDialogs,
                 std::unique_ptr<platform::FileDialogs> own, std::string programFolder, QWidget* parent)
    : QMainWindow(parent), m_ownFileDialogs(std::move(own)),
      m_fileDialogs(fileDialogs ? *fileDialogs : *m_ownFileDialogs), m_dialogs(dialogs),
      m_folder(std::move(programFolder)), m_xk("libxk.so", "XK", m_folder),
      m_kx("libkx.so", "KX", m_folder) {
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    m_ws.ProgramFolder = m_folder;
    m_ws.ShowIndividualsDialog = [this] { ShowIndividualsDialog(); };
    // Every window of the program, its child windows and dialogs among them, shows the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowIcon(ProgramIcon());
    setWindowTitle(QStringLiteral("QAVRO"));
    m_mdi = new QMdiArea(this);
    InstallChartWindows(m_mdi, m_ws);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    m_normWindows = std::make_unique<norms::forms::NormWindows>(m_mdi, m_ws, m_dialogs);
    CreateMenus();
    if (auto* screenDialogs = dynamic_cast<platform::QtFileDialogs*>(&m_fileDialogs))
        screenDialogs->SetParent(this);
}

// Left to QObject, the children would be deleted in the base class destructor, after m_ws is gone.
// The list is a copy, so deleting while walking it is sound.
frmMain::~frmMain() {
    // The child windows go while the workspace they work on still exists.
    for (QMdiSubWindow* child : m_mdi->subWindowList())
        delete child;
}

void frmMain::CreateMenus() {
    QMenuBar* bar = menuBar();

    AddItems(bar->addMenu(QStringLiteral("&File")), kFileCaptions, m_mnuFileItem,
             [this](int i) { mnuFileItem_Click(i); });
    AddItems(bar->addMenu(QStringLiteral("&Edit")), kEditCaptions, m_mnuEditItem,
             [this](int i) { mnuEditItem_Click(i); });
    m_mnuEditItem[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    AddItems(bar->addMenu(QStringLiteral("No&rms")), kNormCaptions, m_mnuNormLItem,
             [this](int i) { mnuNormLItem_Click(i); });
    AddItems(bar->addMenu(QStringLiteral("O&ptions")), kOptionCaptions, m_mnuOptionItem,
             [this](int i) { mnuOptionItem_Click(i); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    m_HContents = help->addAction(QStringLiteral("Con&tents and Index"));
    m_HLine = help->addSeparator();
    m_HAbout = help->addAction(QStringLiteral("A&bout QAVRO..."));
    connect(m_HContents, &QAction::triggered, this, &frmMain::HContents_Click);
    connect(m_HAbout, &QAction::triggered, this, &frmMain::HAbout_Click);

    m_windowMenu = bar->addMenu(QStringLiteral("&Window"));
    AddItems(m_windowMenu, kWindowCaptions, m_mnuWindowItem, [this](int i) { mnuWindowItem_Click(i); });
    m_windowListSeparator = m_windowMenu->addSeparator();
    // Rebuilding the list each time the menu opens spares any bookkeeping when children are
    // opened, closed or retitled.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &frmMain::UpdateWindowList);

    // No database is loaded yet. FileOpen enables both items, and SetNoDatabase disables them
    // again.
    for (int i : {ItemSaveAs, ItemClose})
        m_mnuFileItem[static_cast<size_t>(i)]->setEnabled(false);
}

bool frmMain::MDIForm_Load() {
    QDir::setCurrent(QString::fromStdString(m_folder));
    // A reference file that is byte for byte the build's synthetic one must not pass for a real reference.
    m_demonstrationReference = refgen::UsesDemonstrationReference(m_folder);
    setWindowTitle(QString::fromUtf8(m_demonstrationReference ? kDemonstrationCaption : "QAVRO"));
    m_helpFile = m_folder + "QAVROHLP.html";
    setWindowState(windowState() | Qt::WindowMaximized);
    m_ws.WindowFontSize = 8;
    records::InitColumnLabels(m_ws.StandardLabels);
    if (!norms::InitCentileDefaults(m_ws.Centiles, m_xk)) {
        m_dialogs.Warn(m_xk.Error() + "\nQAVRO cannot start without it.");
        return false;
    }
    m_ws.GraphAgeFrom = 0.0f;
    m_ws.GraphAgeTo = 20.0f;
    return true;
}

void frmMain::mnuFileItem_Click(int index) {
    // An edit still being typed has to reach the workspace before a command tests the change flags
    // or writes the tables.
    norms::CommitRawDataEdit(m_ws);
    switch (index) {
    case ItemNew:
        return FileNew();
    case ItemOpen:
        return FileOpen();
    case ItemSaveAs:
        return FileSaveAs();
    case ItemClose:
        return FileClose();
    case ItemImport:
        return FileImport();
    case ItemExit:
        return FileExit();
    default:
        return;
    }
}

void frmMain::mnuEditItem_Click(int index) {
    norms::CommitRawDataEdit(m_ws);
    if (index == 0)
        CopyWindowToClipboard(ActiveForm());
    else if (index == 1)
        ShowIndividualsDialog();
}

void frmMain::mnuWindowItem_Click(int index) {
    norms::CommitRawDataEdit(m_ws);
    if (index == 0)
        TileHorizontally(m_mdi);
    else if (index == 1)
        CascadeKeepingSizes(m_mdi);
}

QWidget* frmMain::ActiveForm() {
    // currentSubWindow, unlike activeSubWindow, still names the child while a menu has the focus.
    if (QMdiSubWindow* child = m_mdi->currentSubWindow())
        return child;
    return this;
}

void frmMain::UpdateWindowList() {
    const QList<QAction*> all = m_windowMenu->actions();
    for (qsizetype i = all.indexOf(m_windowListSeparator) + 1; i < all.size(); ++i) {
        m_windowMenu->removeAction(all[i]);
        delete all[i];
    }
    const QList<QMdiSubWindow*> children = m_mdi->subWindowList();
    m_windowListSeparator->setVisible(!children.isEmpty());
    QMdiSubWindow* current = m_mdi->currentSubWindow();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        // A caption shows as in its title bar: an "&" in it is no access key.
        QString caption = child->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = m_windowMenu->addAction(number + QLatin1Char(' ') + caption);
        a->setCheckable(true);
        a->setChecked(child == current);
        connect(a, &QAction::triggered, m_mdi, [this, child] { m_mdi->setActiveSubWindow(child); });
    }
}

void frmMain::HContents_Click() {
    const bool fresh = !m_help;
    if (!m_help)
        m_help = new HelpWindow(this);
    if (!m_help->Open(QString::fromStdString(m_helpFile))) {
        m_dialogs.Warn("The help file " + m_helpFile + " cannot be opened.");
        return;
    }
    // A help window the user can still see stays where it was moved. One created by a call whose
    // Open failed is no longer fresh next time, but it is still hidden and so is placed as well.
    const bool place = fresh || !m_help->isVisible();
    if (place)
        m_help->PlaceOver(this);
    m_help->show();
    // Once shown, the window manager's frame is known: centred again with it.
    if (place)
        m_help->PlaceOver(this);
    m_help->raise();
    m_help->activateWindow();
}

void frmMain::HAbout_Click() {
    frmAbout about(this, m_demonstrationReference);
    about.exec();
}

void frmMain::QuitHelp() {
    if (m_help)
        m_help->close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!MayEnd()) {
        event->ignore();
        return;
    }
    QuitHelp();
    records::RemoveScratchFile();
    event->accept();
    emit EndProgram();
}
