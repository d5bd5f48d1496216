#include "mainwindow/program.h"

#include "mainwindow/form1.h"
#include "mainwindow/windowservices.h"
#include "workspace/moleculeworkspace.h"

struct Program::Parts {
};

Program::Program(ProgramState& state, WindowServices& services)
    : m_state(state), m_services(services), m_form1(std::make_unique<Form1>(state, services)),
      m_parts(std::make_unique<Parts>())
{
}

Program::~Program() = default;

bool Program::start(bool show)
{
    m_form1->Form_Load();
    if (m_services.programEnded())
        return false;
    if (show)
        m_form1->show();
    return true;
}
