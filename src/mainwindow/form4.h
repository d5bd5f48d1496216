#pragma once

#include "windowservices/modalwindow.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class WindowServices;
struct RunWide;

// The role window shown at start-up: teacher or student.
class Form4 final : public ModalWindow {
    Q_OBJECT
public:
    Form4(RunWide& run, WindowServices& services, QWidget* owner);

    // Controls keep the program's established names.
    QGroupBox* Frame1;
    QRadioButton* Option1; // "Ученик"
    QRadioButton* Option2; // "Учитель"
    QPushButton* Command1; // "Принять"

    void Command1_Click();

private:
    RunWide& m_run;
    WindowServices& m_services;
};
