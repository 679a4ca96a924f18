#pragma once
// The About box: the product's name and version.
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    void Command1_Click();

private:
    void Form_Load();

    QLabel* m_lblAbout;
    QPushButton* m_command1;
};
