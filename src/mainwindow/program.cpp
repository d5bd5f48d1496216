#include "mainwindow/program.h"

#include "library/mol.h"
#include "mainwindow/commondialog.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <memory>

// Every subsystem that works through the main window, each wired in its own
// block below.
struct Program::Parts {
    std::unique_ptr<Mol> mol;
};

Program::Program(ProgramState& state, WindowServices& services)
    : m_state(state), m_services(services), m_form1(std::make_unique<Form1>(state, services)),
      m_parts(std::make_unique<Parts>())
{
    Form1& f = *m_form1;
    f.CommonDialog1.setStartDir(sampleLibraryDir());

    // Libraries: saving and loading.
    m_parts->mol = std::make_unique<Mol>(Mol::Host{state, services, f.CommonDialog1, f.renderer(), &f, {}});
    f.handlers.save = [this] { m_parts->mol->SaveMolecule(); };
    f.handlers.load = [this] { m_parts->mol->LoadMolecule(); };
}

Program::~Program() = default;

Mol& Program::mol() { return *m_parts->mol; }

bool Program::start(bool show)
{
    m_form1->Form_Load();
    if (m_services.programEnded())
        return false;
    if (show)
        m_form1->show();
    return true;
}
