/*
 * Assembles the main window and every subsystem that works through it. The constructor creates
 * each subsystem over the shared ProgramState and WindowServices. It plugs that subsystem's work
 * into Form1's handlers and menu actions, so Form1 only forwards commands. Lambdas capture this or
 * the Form1 reference, both of which live as long as the Program. The grade window and the journal
 * window are made on first use and held by QPointer, so a window Qt deletes reads as null. start
 * runs Form1's load step and shows the window only when the program was not ended there.
 */
#include "mainwindow/program.h"

#include "editor/editor.h"
#include "editor/history.h"
#include "grading/form5.h"
#include "grading/gradecommands.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "infowindows/infowindows.h"
#include "journal/journalbook.h"
#include "journal/journalwindow.h"
#include "journal/pupiljournal.h"
#include "library/mol.h"
#include "library/moleculecommands.h"
#include "model3d/model3dcommand.h"
#include "mainwindow/canvaswidget.h"
#include "windowservices/commondialog.h"
#include "mainwindow/form1.h"
#include "pictures/picturecommands.h"
#include "pictures/picturefile.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include <memory>

// Every subsystem that works through the main window, each wired in its own
// block below.
struct Program::Parts {
    std::unique_ptr<Mol> mol;
    Editor* editor = nullptr; // owned by the main window
    QPointer<Form5> form5;
    std::unique_ptr<InfoWindows> info;
    std::unique_ptr<PictureCommands> pictures;
    std::unique_ptr<PupilJournal> journal;
    QPointer<JournalWindow> journalWindow;
    std::unique_ptr<MoleculeCommands> molecules;
    std::unique_ptr<Model3dCommand> model3d;
};

Program::Program(ProgramState& state, WindowServices& services)
    : m_state(state), m_services(services), m_form1(std::make_unique<Form1>(state, services)),
      m_parts(std::make_unique<Parts>())
{
    Form1& f = *m_form1;
    // File dialogs of the main window begin in the sample library folder.
    f.CommonDialog1.setStartDir(sampleLibraryDir());

    // Libraries: saving and loading.
    // A new molecule, or none after a cancelled choice: a half-made bond, a
    // drag, the highlighted atom and the history belonged to the old one.
    auto forgetMolecule = [this] {
        // The null checks matter because Mol, which receives this callback, is created before the
        // editor and the 3-D command exist.
        if (m_parts->editor)
            m_parts->editor->newExercise();
        if (m_parts->model3d)
            m_parts->model3d->moleculeChanged();
    };
    // Mol is made first, since the save, load and grading handlers all reach it through m_parts.
    m_parts->mol = std::make_unique<Mol>(Mol::Host{state, services, f.CommonDialog1, f.renderer(), &f, forgetMolecule});
    f.handlers.save = [this] { m_parts->mol->SaveMolecule(); };
    f.handlers.load = [this] { m_parts->mol->LoadMolecule(); };
    f.handlers.openForEdit = [this] { m_parts->mol->OpenForEdit(); };

    // Editor: the canvas gestures, the context menu and the clear button.
    m_parts->editor = new Editor(Editor::Host{state, services, f.renderer(), f.Picture1, &f, f.mnu1, f.mnu13a, f.mnu11,
                                              f.mnu12, f.mnu13b, f.mnu13c, f.mnu15, f.mnu14,
                                              [&f] { f.Command1->setEnabled(true); }});
    // The editor's host also carries a callback that enables the check button (Command1). The
    // context-menu actions are connected here to the editor's handlers.
    Editor* editor = m_parts->editor;
    QObject::connect(f.mnu13a, &QAction::triggered, editor, &Editor::mnu13a_Click);
    QObject::connect(f.mnu11, &QAction::triggered, editor, &Editor::mnu11_Click);
    QObject::connect(f.mnu12, &QAction::triggered, editor, &Editor::mnu12_Click);
    QObject::connect(f.mnu13b, &QAction::triggered, editor, &Editor::mnu13b_Click);
    QObject::connect(f.mnu13c, &QAction::triggered, editor, &Editor::mnu13c_Click);
    QObject::connect(f.mnu15, &QAction::triggered, editor, &Editor::mnu15_Click);
    QObject::connect(f.mnu14, &QAction::triggered, editor, &Editor::mnu14_Click);
    f.handlers.clear = [editor] { editor->clear(); };
    // The editor's own undo history supplies the undo and redo items at the top of the Edit menu.
    f.placeHistory(editor->history());
    f.handlers.mouseDown = [editor](int b, int s, float x, float y) { editor->mouseDown(b, s, x, y); };
    f.handlers.mouseMove = [editor](int b, int s, float x, float y) { editor->mouseMove(b, s, x, y); };
    f.handlers.mouseUp = [editor](int b, int s, float x, float y) { editor->mouseUp(b, s, x, y); };

    // Grading: the check and the grade window. After a failed check the
    // atoms with wrong sums are ringed until the molecule next changes.
    f.handlers.check = [this, &f] {
        // Score and Attempts are updated in place through the Form1 fields. The callback enables
        // the grade button (Command2).
        const grading::CheckOutcome outcome = grading::runCheckCommand(
            m_state.Workspace, f.Score, f.Attempts, m_state.Run, m_services, [&f] { f.Command2->setEnabled(true); });
        // The outcome names the atoms to ring; the renderer draws them on the canvas.
        f.renderer().DrawRings(outcome.hint.ringed);
        // A check is journalled only for an exercise taken from a library. The journal is created
        // further down, which is fine because this handler runs only after construction. A missing
        // grade is recorded as 0.
        if (!m_parts->mol->exerciseLibrary().isEmpty())
            m_parts->journal->recordCheck(m_parts->mol->exerciseLibrary(), m_parts->mol->exerciseName(),
                outcome.result.passed, outcome.hint.line, f.Score, f.Attempts,
                grading::gradeOf(m_state.Run.GradeTotal, f.Attempts).value_or(0));
    };
    // Any edit of the molecule removes the rings, so they describe only the molecule that was
    // checked.
    QObject::connect(editor, &Editor::moleculeChanged, &f, [&f] { f.renderer().TakeOffRings(); });
    f.handlers.grade = [this, &f] {
        // The grade window is passed as a factory, so it is created only if the grade command asks
        // for it.
        grading::runGradeCommand(f.Attempts, m_state.Run, [this, &f] { return form5(f); }, m_services);
        discardIfClosed(m_parts->form5);
    };

    // The about and help windows.
    m_parts->info = std::make_unique<InfoWindows>(services, &f);
    // Both the about and help commands go to one InfoWindows object, parented to the main window.
    f.handlers.about = [this] { m_parts->info->showAbout(); };
    f.handlers.help = [this] { m_parts->info->showHelp(); };

    // The journal: the pupil's name and a line for every check; the
    // teacher's window over a library's results.
    m_parts->journal = std::make_unique<PupilJournal>(services, [&f](const QString& note) { f.showJournalNote(note); });
    // The handler returns false when the name is not given. The pupil's line is shown only while
    // the journal is active.
    f.handlers.askName = [this, &f] {
        if (!m_parts->journal->askName(&f))
            return false;
        if (m_parts->journal->active())
            f.showPupil(m_parts->journal->pupilText());
        return true;
    };
    f.handlers.leaving = [this] { m_parts->journal->leave(); };
    f.handlers.openJournal = [this, &f] { openJournal(f); };

    // Pictures of the molecule, with the canvas's line width of the moment.
    m_parts->pictures = std::make_unique<PictureCommands>(PictureCommands::Host{
        state.Workspace, services, [&f] { return f.renderer().surface().lineWidth(); }, f.mnuPicture,
        f.mnuSavePicture, f.mnuCopyPicture, f.mnuPrint});

    // Molecules in and out through the chemistry module.
    m_parts->molecules = std::make_unique<MoleculeCommands>(MoleculeCommands::Host{state, services, *m_parts->mol,
        [&f] { return double(f.renderer().surface().widthTwips()); },
        [&f] { return double(f.renderer().surface().heightTwips()); }, [&f](const QString& text) { f.showNote(text); },
        f.mnuMolecule, f.mnuFromSmiles, f.mnuImportMdl, f.mnuExportMol, f.mnuCopySmiles, f.mnuExportSdf});

    // The molecule in space, following the canvas.
    m_parts->model3d = std::make_unique<Model3dCommand>(
        Model3dCommand::Host{state.Workspace, services, f.mnuMolecule, &f, &pictures::writeImageFile});
    // Qt calls connected slots in connection order, so on one edit the rings come off before the
    // 3-D window is told. A loaded molecule reaches model3d through forgetMolecule instead.
    QObject::connect(editor, &Editor::moleculeChanged, &f, [this] { m_parts->model3d->moleculeChanged(); });
}

// The grade window is created once, with the main window as its Qt parent, and reused while it
// exists.
Form5* Program::form5(Form1& owner)
{
    if (!m_parts->form5)
        m_parts->form5 = new Form5(m_state.Run, m_services, &owner);
    return m_parts->form5;
}

// Asks for a library or journal file and opens its results folder in a single reused journal
// window. A cancelled dialog returns an empty path and does nothing. A missing folder is reported
// rather than opened.
void Program::openJournal(Form1& owner)
{
    const QString chosen = m_services.fileDialog(WindowServices::FileAction::Open,
        QStringLiteral("Библиотека или журнал|*.mol;*.csv"), owner.CommonDialog1.startDir());
    if (chosen.isEmpty())
        return;
    const QString folder = journal::resultsFolderOf(chosen);
    if (!QFileInfo(folder).isDir()) {
        m_services.message(QStringLiteral("Журналов у этой библиотеки ещё нет: нет папки «Результаты»."));
        return;
    }
    if (!m_parts->journalWindow)
        m_parts->journalWindow = new JournalWindow(m_services, &owner);
    m_parts->journalWindow->openFolder(folder);
    m_parts->journalWindow->show();
    m_parts->journalWindow->raise();
}

JournalWindow* Program::journalWindow() const { return m_parts->journalWindow; }

PupilJournal& Program::pupilJournal() { return *m_parts->journal; }

// Defined here, where Parts is complete, so the unique_ptr can delete it. m_parts is declared
// after m_form1, so the subsystems are destroyed while the menus and canvas they hold still exist.
Program::~Program() = default;

Mol& Program::mol() { return *m_parts->mol; }

MoleculeCommands& Program::molecules() { return *m_parts->molecules; }

// With show false the main window is prepared but left hidden. The result is false only when
// Form_Load ended the program.
bool Program::start(bool show)
{
    m_form1->Form_Load();
    if (m_services.programEnded())
        return false;
    if (show)
        m_form1->show();
    return true;
}
