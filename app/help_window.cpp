/*
 * Shows one HTML file in a text browser beside two lists that lead into it. Open reads the file,
 * and ReadOutline takes the section anchors, titles and keywords out of its markup to fill both
 * lists. From then on every jump is a "#anchor" address given to the browser, which resolves it
 * against the page it holds, so Open has to succeed before the lists, the keywords or the Contents
 * button can lead anywhere. Back and forward rely on the browser's own history, and their buttons
 * follow its signals.
 */
#include "app/help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kAnchorRole = Qt::UserRole;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("QAVRO Help"));
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);

    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_forward = new QPushButton(QStringLiteral("&Forward >"), this);
    m_home = new QPushButton(QStringLiteral("Con&tents"), this);
    m_findText = new QLineEdit(this);
    m_findText->setPlaceholderText(QStringLiteral("Find in the text"));
    m_findNext = new QPushButton(QStringLiteral("F&ind"), this);
    m_findStatus = new QLabel(this);
    // Nothing has been visited yet; the two availability signals connected below switch these
    // buttons from here on.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    connect(m_home, &QPushButton::clicked, this, [this] { m_browser->setSource(QUrl(QStringLiteral("#contents"))); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { Find(m_findText->text()); });
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { Find(m_findText->text()); });

    m_contents = new QListWidget(this);
    m_indexText = new QLineEdit(this);
    m_indexText->setPlaceholderText(QStringLiteral("Type a keyword"));
    m_index = new QListWidget(this);
    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_indexText);
    indexLayout->addWidget(m_index);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));
    m_tabs->addTab(indexPage, QStringLiteral("Index"));
    connect(m_contents, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_browser->setSource(QUrl(QLatin1Char('#') + item->data(kAnchorRole).toString()));
    });
    // A click is passed on as an activation, so the handler above serves both the mouse and the
    // keyboard.
    connect(m_contents, &QListWidget::itemClicked, m_contents, &QListWidget::itemActivated);
    connect(m_index, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowKeyword(item->text()); });
    connect(m_index, &QListWidget::itemClicked, m_index, &QListWidget::itemActivated);
    connect(m_indexText, &QLineEdit::textChanged, this, &HelpWindow::FilterIndex);
    connect(m_indexText, &QLineEdit::returnPressed, this, [this] {
        // Return opens the first keyword the filter has left visible, and does nothing when all
        // are hidden.
        for (int i = 0; i < m_index->count(); ++i)
            if (!m_index->item(i)->isHidden())
                return static_cast<void>(ShowKeyword(m_index->item(i)->text()));
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_home);
    bar->addSpacing(16);
    bar->addWidget(m_findText, 1);
    bar->addWidget(m_findNext);
    bar->addWidget(m_findStatus);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Only the browser takes up extra width when the window grows; the tabs keep theirs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    resize(880, 640);
}

bool HelpWindow::Open(const QString& path) {
    const QFileInfo info(path);
    QFile file(info.absoluteFilePath());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // The outline is read again only for a different path, so reopening the same file keeps both
    // lists as they are. The absolute path makes two relative spellings from different folders
    // comparable.
    if (m_file != info.absoluteFilePath()) {
        ReadOutline(QString::fromUtf8(file.readAll()));
        m_file = info.absoluteFilePath();
    }
    m_browser->setSource(QUrl::fromLocalFile(m_file));
    return true;
}

// Rebuilds both lists and the keyword map from the markup. It is a pattern match, not an HTML
// parser: a heading counts only if its anchor comes first inside the h2, is empty, and has name
// before data-keywords.
void HelpWindow::ReadOutline(const QString& html) {
    m_contents->clear();
    m_index->clear();
    m_keywords.clear();
    // Sections: <h2><a name="anchor" data-keywords="a; b"></a>Title</h2>.
    static const QRegularExpression section(
        QStringLiteral("<h2>\\s*<a\\s+name=\"([^\"]+)\"(?:\\s+data-keywords=\"([^\"]*)\")?\\s*>\\s*</a>(.*?)</h2>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString anchor = m.captured(1);
        QTextDocument title;
        // The title may hold entities or inline tags; the document turns "Height &amp; weight"
        // into "Height & weight" for the list.
        title.setHtml(m.captured(3));
        // The contents page gets no entry in the list, since the Contents button leads there, but
        // its keywords are still indexed below.
        if (anchor != QLatin1String("contents")) {
            auto* item = new QListWidgetItem(title.toPlainText().trimmed(), m_contents);
            item->setData(kAnchorRole, anchor);
        }
        // Without a data-keywords attribute the capture is empty and the loop does not run.
        // "height; SD score;" gives two keywords, as the empty part after the last semicolon is
        // skipped.
        for (const QString& k : m.captured(2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QTextDocument keyword;
            keyword.setHtml(k.trimmed());
            const QString plain = keyword.toPlainText().trimmed();
            // The first section to name a keyword keeps it; a later section with the same keyword
            // does not replace the anchor.
            if (!plain.isEmpty() && m_keywords.find(plain) == m_keywords.end())
                m_keywords[plain] = anchor;
        }
    }
    QStringList sorted;
    for (const auto& [keyword, anchor] : m_keywords)
        sorted << keyword;
    // The map orders by character code, which puts "SD score" before "age"; readers expect "age"
    // first.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    // The item text is exactly the map's key, which is what lets ShowKeyword look it up from the
    // list.
    m_index->addItems(sorted);
}

void HelpWindow::FilterIndex(const QString& typed) {
    for (int i = 0; i < m_index->count(); ++i) {
        QListWidgetItem* item = m_index->item(i);
        // Items are hidden, not removed, so a shorter text brings them back: "he" leaves "Height",
        // and an empty text shows all.
        item->setHidden(!typed.isEmpty() && !item->text().startsWith(typed, Qt::CaseInsensitive));
    }
}

bool HelpWindow::ShowKeyword(const QString& keyword) {
    const auto it = m_keywords.find(keyword);
    if (it == m_keywords.end())
        return false;
    m_browser->setSource(QUrl(QLatin1Char('#') + it->second));
    return true;
}

// Each hit becomes the browser's selection and moves its cursor, so repeated calls step through
// the text.
bool HelpWindow::Find(const QString& text) {
    m_findStatus->clear();
    if (text.isEmpty())
        return false;
    if (m_browser->find(text))
        return true;
    // From the top again.
    QTextCursor cursor = m_browser->textCursor();
    // The first search covers only the text after the cursor. Starting over also finds a place
    // before it, or the same place again when it is the only one.
    cursor.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    if (m_browser->find(text))
        return true;
    m_findStatus->setText(QStringLiteral("Not found"));
    return false;
}

void HelpWindow::PlaceOver(const QWidget* mainWindow) {
    QRect area;
    // The central widget leaves out the menu bar and tool bars. Its position is relative to its
    // parent, so it is mapped to the screen before use. Other widgets give their whole frame, and
    // a null pointer falls back to the screen.
    if (const auto* main = qobject_cast<const QMainWindow*>(mainWindow); main && main->centralWidget()) {
        const QWidget* central = main->centralWidget();
        area = QRect(central->mapToGlobal(QPoint(0, 0)), central->size());
    } else if (mainWindow) {
        area = mainWindow->frameGeometry();
    } else if (const QScreen* s = screen()) {
        area = s->availableGeometry();
    }
    // With no usable area the window keeps its size and place.
    if (area.isEmpty())
        return;
    // The window's frame must fit into the area too; the window manager adds it around the window.
    const QSize frame = frameGeometry().size() - size();
    // The frame size is zero until the window manager has framed the shown window, so the frame is
    // allowed for only from then on.
    const QSize room = area.size() - frame;
    // At most 880 by 640, and at most nine tenths of the room. An area of 1000 by 700 with a frame
    // of 16 by 39 leaves 984 by 661, which gives 880 by 594.
    resize(std::min(880, room.width() * 9 / 10), std::min(640, room.height() * 9 / 10));
    const QSize outer = size() + frame;
    // Centres the window with its frame, as move() places the frame's corner: in the example above
    // 896 by 633 goes 52 right and 33 down from the area's corner.
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}
