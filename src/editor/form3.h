#pragma once

#include "windowservices/modalwindow.h"

#include <array>

class QFrame;
class QPushButton;
class WindowServices;
struct MoleculeWorkspace;

// The atom picker: the first eighteen elements laid out like the first three
// periods of the periodic table. A click records the element's symbol as the
// one that "добавить атом" places next; nothing else changes.
class Form3 final : public ModalWindow {
    Q_OBJECT
public:
    static constexpr int ElementCount = 18;

    Form3(MoleculeWorkspace& workspace, WindowServices& services, QWidget* owner);

    // The element buttons Command1..Command18 (n = 1..18); null outside.
    QPushButton* elementButton(int n) const;
    // Symbol of element button n, as stored in SelectedSymbol ("H".."Ar").
    static QString elementSymbol(int n);

    QPushButton* Command19; // "Закрыть"
    // The grid drawn beneath the buttons: Shape1..Shape8 columns, Shape9..Shape11 rows.
    std::array<QFrame*, 11> Shapes{};

    // Click of element button n: SelectedSymbol becomes its symbol.
    void Command_Click(int n);
    // "Закрыть": hides the window; it keeps its state for the next opening.
    void Command19_Click();

private:
    MoleculeWorkspace& m_ws;
    WindowServices& m_services;
    std::array<QPushButton*, ElementCount> m_elements{};
};
