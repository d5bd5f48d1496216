#pragma once

#include "windowservices/modalwindow.h"

class QPlainTextEdit;
class QPushButton;
class WindowServices;

// The help window: one fixed text on how teachers and students use the program.
class FrmHelp final : public ModalWindow {
    Q_OBJECT
public:
    FrmHelp(WindowServices& services, QWidget* owner);

    // Controls keep the program's established names.
    QPushButton* Command1; // "Закрыть"
    QPlainTextEdit* Text1; // the help text; the user may type in it, nothing reads it back

    void Command1_Click();

    // The help text as the window receives it: 33 lines, each ended by CR LF.
    static QString helpText();

private:
    WindowServices& m_services;
};
