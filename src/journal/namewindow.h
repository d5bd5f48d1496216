#pragma once

#include "windowservices/modalwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class WindowServices;

// «Как тебя зовут?»: the pupil's name and class, asked after the role window.
// Both start as the last pupil on this computer gave them. «Принять» takes
// a name of 1 to 60 characters and a class of at most 10 (blanks at either
// end do not count), keeps them for the next start and hides the window.
class NameWindow final : public ModalWindow {
    Q_OBJECT
public:
    static constexpr int MaxName = 60;
    static constexpr int MaxClass = 10;

    NameWindow(WindowServices& services, QWidget* owner);

    QLabel* lblName;
    QLineEdit* txtName;
    QLabel* lblClass;
    QLineEdit* txtClass;
    QPushButton* Command1; // "Принять"

    void Command1_Click();

    bool accepted() const { return m_accepted; }
    QString pupilName() const { return m_name; }
    QString pupilClass() const { return m_class; }

private:
    WindowServices& m_services;
    bool m_accepted = false;
    QString m_name;
    QString m_class;
};
