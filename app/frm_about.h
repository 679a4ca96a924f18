#pragma once
// The About box: the product's name and version.
#include <QDialog>

class QLabel;

// What the About box says while the growth reference is the build's demonstration one.
inline constexpr const char* kDemonstrationReferenceLine1 =
    "Growth reference: the demonstration reference written by the build,";
inline constexpr const char* kDemonstrationReferenceLine2 = "synthetic values, not for clinical use.";
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // demonstrationReference: the program runs on the synthetic reference that the build wrote; the box
    // says so.
    explicit frmAbout(QWidget* parent = nullptr, bool demonstrationReference = false);

    void Command1_Click();

private:
    void Form_Load();

    QLabel* m_lblAbout;
    QPushButton* m_command1;
};
