#pragma once

#include <memory>

class Form1;
class Form5;
class Mol;
class MoleculeCommands;
class WindowServices;
struct ProgramState;

// Puts the program together: the main window and every subsystem that
// works through it, over one workspace and one set of window services.
class Program {
public:
    Program(ProgramState& state, WindowServices& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Form1& form1() { return *m_form1; }
    Mol& mol();
    MoleculeCommands& molecules();

    // Start-up: the role window, then the main window unless the program ended.
    // Returns false when the program ended before showing anything.
    bool start(bool show = true);

private:
    Form5* form5(Form1& owner);

    struct Parts;
    ProgramState& m_state;
    WindowServices& m_services;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Parts> m_parts;
};
