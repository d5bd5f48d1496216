/*
 * Builds the start-up role window and records the chosen role in the run-wide state. The
 * constructor places a group box with two options and an accept button at fixed twip positions,
 * converted to pixels, and connects the button to Command1_Click. That handler either tells the
 * user to choose or writes IsTeacher and RoleChosen and hides the window through the window
 * services, so the caller's load step can read the role afterwards.
 */
#include "mainwindow/form4.h"

#include "windowservices/iconfactory.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

Form4::Form4(RunWide& run, WindowServices& services, QWidget* owner)
    : ModalWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                             | Qt::MSWindowsFixedSizeDialogHint),
      m_run(run), m_services(services)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("А вы кто?"));
    setWindowIcon(programIcon(IconName::Tiger));
    move(pixelsFromTwips(5550), pixelsFromTwips(6090));
    // The fixed size, together with the fixed-size dialog hint, keeps the laid-out twip geometry
    // from being stretched.
    setFixedSize(pixelsFromTwips(4350), pixelsFromTwips(2475));

    Frame1 = new QGroupBox(QStringLiteral("Вы кто?"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(rectFromTwips(120, 120, 4095, 1455));

    QFont optionFont(QStringLiteral("MS Sans Serif"));
    optionFont.setPointSizeF(13.5);
    Option1 = new QRadioButton(QStringLiteral("Ученик"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(rectFromTwips(120, 360, 3855, 375));
    Option1->setFont(optionFont);
    Option2 = new QRadioButton(QStringLiteral("Учитель"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(rectFromTwips(120, 840, 3855, 375));
    Option2->setFont(optionFont);

    Command1 = new QPushButton(QStringLiteral("Принять"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(1200, 1800, 2055, 495));
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
}

void Form4::Command1_Click()
{
    // Each test reads both options afresh, as a later one may see a change.
    if (!Option1->isChecked() && !Option2->isChecked())
        m_services.message(QStringLiteral("Пока вы не представитесь, я вас никуда не пущу."));
    // A student gets IsTeacher 0; both accepted cases set RoleChosen to -1, so only an accepted
    // choice marks the role as made.
    if (Option1->isChecked() && !Option2->isChecked()) {
        m_run.IsTeacher = 0;
        m_run.RoleChosen = -1;
        m_services.hideWindow(this);
    }
    if (Option2->isChecked() && !Option1->isChecked()) {
        // A teacher is stored as -1, the true value used for IsTeacher here.
        m_run.IsTeacher = -1;
        m_run.RoleChosen = -1;
        m_services.hideWindow(this);
    }
}
