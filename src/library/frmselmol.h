#pragma once

#include "windowservices/modalwindow.h"

class QListWidget;
class QPushButton;
class WindowServices;
struct MoleculeWorkspace;

// The molecule chooser: the names of a library's records, one line each.
class frmSelMol final : public ModalWindow {
    Q_OBJECT
public:
    frmSelMol(MoleculeWorkspace& workspace, WindowServices& services, QWidget* owner);

    QListWidget* List1;
    QPushButton* Command1; // "Принять"
    QPushButton* Command2; // "Отказаться"

    // Index of the selected line counting from 0, or -1 when none is selected.
    int ListIndex() const;

    void Command1_Click();
    void Command2_Click();

private:
    MoleculeWorkspace& m_ws;
    WindowServices& m_services;
};
