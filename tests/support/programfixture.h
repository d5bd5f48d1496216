/*
 * Builds a ProgramState, fake services and a Program over them, then starts it with the role
 * answered by a queued modal action.
 */
#pragma once

#include "library/frmselmol.h"
#include "mainwindow/form1.h"
#include "mainwindow/form4.h"
#include "mainwindow/program.h"
#include "support/fakeservices.h"
#include "workspace/moleculeworkspace.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

// The whole program over scripted services, started in a chosen role.
struct ProgramFixture {
    enum class Role { Student, Teacher };

    // Declared before program, which is destroyed first, being the last member.
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    FakeServices services;
    std::unique_ptr<Program> program;

    explicit ProgramFixture(Role role, bool show = false)
    {
        program = std::make_unique<Program>(*state, services);
        // Queued before start, so it answers the first modal window shown: Option2 for Teacher,
        // Option1 for Student, then Command1.
        services.modalActions.push_back([role](QWidget* w) {
            auto* form4 = qobject_cast<Form4*>(w);
            (role == Role::Teacher ? form4->Option2 : form4->Option1)->click();
            form4->Command1->click();
        });
        program->start(show);
    }

    Form1& form() { return program->form1(); }
    MoleculeWorkspace& ws() { return state->Workspace; }
    RunWide& run() { return state->Run; }
};

// The chooser's part of a load: the line with the given name chosen and
// accepted.
inline FakeServices::ModalAction chooseNamed(const QString& name)
{
    return [name](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        // On failure these return from the lambda, so nothing is clicked unless exactly one line
        // matches.
        QVERIFY(chooser);
        const auto found = chooser->List1->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        chooser->List1->setCurrentItem(found.front());
        chooser->Command1->click();
    };
}
