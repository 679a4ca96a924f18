#pragma once
// The splash window shown while the program starts.
#include <QWidget>

class QLabel;
class frmMain;

class frmStart : public QWidget {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);

    // Shows the splash, then loads and shows the main window and closes the splash. False when the main
    // window could not start.
    bool Form_Load(frmMain& main);

private:
    QLabel* m_lblTitle;
    QLabel* m_lblSubtitle;
};
