#pragma once
// The help viewer: the program's HTML help file in a window of its own, with its contents, an index of
// its keywords, find in the text, and back and forward.
#include <QString>
#include <QWidget>
#include <map>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the file's contents page; false when the file cannot be read.
    bool Open(const QString& path);
    // Centres the window over the main window's working area, below its menu bar.
    void PlaceOver(const QWidget* mainWindow);
    // Finds the next place of text after the cursor, from the top again at the end; false when there is
    // none.
    bool Find(const QString& text);
    // Shows the section that a keyword of the index names; false for an unknown keyword.
    bool ShowKeyword(const QString& keyword);

    QTextBrowser* Browser() const { return m_browser; }
    QListWidget* ContentsList() const { return m_contents; }
    QListWidget* IndexList() const { return m_index; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* ForwardButton() const { return m_forward; }
    QLineEdit* FindText() const { return m_findText; }

private:
    void ReadOutline(const QString& html);
    void FilterIndex(const QString& typed);

    QTextBrowser* m_browser;
    QTabWidget* m_tabs;
    QListWidget* m_contents;
    QLineEdit* m_indexText;
    QListWidget* m_index;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_home;
    QLineEdit* m_findText;
    QPushButton* m_findNext;
    QLabel* m_findStatus;
    // keyword -> anchor of its section
    std::map<QString, QString> m_keywords;
    QString m_file;
};
