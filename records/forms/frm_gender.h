#pragma once
// The gender chooser: "Male" or "Female", then OK. Closing it without a choice chooses nothing.
#include <QDialog>

#include "engine/types.h"

class QRadioButton;
class QPushButton;

class frmGender : public QDialog {
    Q_OBJECT

public:
    explicit frmGender(float fontSize, QWidget* parent = nullptr);

    // 1 male, 2 female; 0 until a button is chosen.
    engine::Gender Choice() const { return m_choice; }

    QRadioButton* optBoy;
    QRadioButton* optGirl;
    QPushButton* cmdOK;

private:
    void optBoy_Click() { m_choice = engine::GenderMale; }
    void optGirl_Click() { m_choice = engine::GenderFemale; }
    void cmdOK_Click();

    engine::Gender m_choice = engine::GenderNone;
};
