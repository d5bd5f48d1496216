// A seeded random session of the whole program over the scripted services:
// canvas gestures with every menu choice, long presses, the keys, undo and
// redo, the atom picker, loads of the sample library and of damaged files,
// saves (some failing), checks, grades, the about and help windows, cancels
// and close boxes of every dialog; the window «Объёмная модель» opened,
// turned, clicked and closed while the canvas changes under it. After every event the workspace must be
// sound and every library written so far must still read back completely.

#include "editor/editor.h"
#include "editor/form3.h"
#include "grading/form5.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "mainwindow/canvaswidget.h"
#include "model3d/model3dwindow.h"
#include "model3d/modelview.h"
#include "support/programfixture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Role = ProgramFixture::Role;

namespace {

// The session length comes from the environment variable MOL_RANDOM_EVENTS when it holds a
// positive integer; otherwise it is 20000, for example when the variable is unset, "0" or "abc".
int eventCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("MOL_RANDOM_EVENTS", &ok);
    return ok && n > 0 ? n : 20000;
}

// One program run driven by random events. step() performs an event, verify() checks the workspace
// and counters afterwards, and verifyLibraries() reads back every library saved so far.
class Session {
public:
    Session(Role role, quint32 seed, const QString& dir)
        : m_fx(role), m_rng(seed), m_modelRng(seed ^ 0x3d3d3d3du), m_dir(dir), m_teacher(role == Role::Teacher)
    {
        // MOL_EXAMPLES_DIR is a macro supplied by the build.
        m_sample = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
        m_damaged = m_dir + QStringLiteral("/damaged.mol");
        // If the file cannot be written, loads of this path see a file that does not exist.
        QFile f(m_damaged);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("\xC6\xD3\xC2-\xCC\xCE\xCB\r\n 2 \r\nH2\r\nH\r\n 0 \r\n 1 \r\nH\r\n 1 \r\n 0 \r\n 3 \r\nx\r\nC\r\n"));
        m_foreign = m_dir + QStringLiteral("/foreign.mol");
        // A file that is not a library; save() checks it is never changed by a failed save over
        // it.
        QFile g(m_foreign);
        if (g.open(QIODevice::WriteOnly))
            g.write("not a library\r\n");
    }

    void step()
    {
        Form1& f = m_fx.form();
        // kind is in 0..99, and each branch takes a share of that range. For a student the
        // teacher-only branches fall through: 65..67 then also load, making 8% loads, and 73..76
        // become checks.
        const int kind = int(m_rng.bounded(100));
        if (kind < 30)
            rightPress();
        else if (kind < 45)
            leftPress();
        else if (kind < 60)
            moves();
        else if (kind < 65)
            f.Picture1_MouseUp(1 + int(m_rng.bounded(2)), 0, x(), y());
        else if (kind < 68 && m_teacher)
            f.Command20->click();
        else if (kind < 73)
            load();
        else if (kind < 77 && m_teacher)
            save();
        else if (kind < 83)
            check();
        else if (kind < 87)
            grade();
        else if (kind < 89)
            info();
        else if (kind < 91)
            longPress();
        else if (kind < 92)
            key("keyEscape");
        else if (kind < 93)
            key("keyDelete");
        else if (kind < 94)
            key("keyMenu");
        else if (kind < 96)
            walkHistory(f.mnuUndo);
        else if (kind < 97)
            walkHistory(f.mnuRedo);
        else
            rightPress();
        // Drawn from a generator of its own, so the session's other events
        // stay as they were.
        if (m_modelRng.bounded(200) == 0)
            model3d();
    }

    // The model window: opened (F3), turned, clicked, closed; now and then
    // the events run until its build is done.
    void model3d()
    {
        // The window is looked up each time; it is null until the first open.
        Form1& f = m_fx.form();
        auto* window = f.findChild<Model3dWindow*>(QStringLiteral("frmModel3d"));
        switch (m_modelRng.bounded(5)) {
        case 0: {
            // An action added to a menu need not be its child, so if findChild fails the menu's
            // actions are scanned by object name.
            QAction* open = f.findChild<QMenu*>(QStringLiteral("mnuMolecule"))->findChild<QAction*>(QStringLiteral("mnuModel3d"));
            if (!open) {
                for (QAction* a : f.findChild<QMenu*>(QStringLiteral("mnuMolecule"))->actions())
                    if (a->objectName() == QLatin1String("mnuModel3d"))
                        open = a;
            }
            QVERIFY(open);
            // Emitting aboutToShow lets the menu update its items as it would on opening; the
            // model item must be enabled exactly when there are atoms.
            emit f.findChild<QMenu*>(QStringLiteral("mnuMolecule"))->aboutToShow();
            QCOMPARE(open->isEnabled(), m_fx.ws().AtomCount > 0);
            // Triggered even when disabled, and counted as an open either way.
            open->trigger();
            ++m_modelOpened;
            break;
        }
        case 1:
            if (window)
                window->close();
            break;
        case 2:
            if (window) {
                // A click at a random point inside the view.
                const QPoint at(int(m_modelRng.bounded(window->view()->width())), int(m_modelRng.bounded(window->view()->height())));
                QTest::mouseClick(window->view(), Qt::LeftButton, Qt::NoModifier, at);
            }
            break;
        case 3:
            if (window)
                window->view()->turn(double(m_modelRng.bounded(90)), double(m_modelRng.bounded(90)));
            break;
        default:
            if (window && window->isVisible()) {
                // Waits up to 20000 ms for the build to finish.
                QVERIFY(QTest::qWaitFor([window] { return !window->building(); }, 20000));
                ++m_modelBuilt;
            }
        }
        if (window) {
            // The marked atom is -1 for none, or an index into the model's own atom list.
            const int marked = window->view()->options().marked;
            QVERIFY(marked >= -1 && marked < int(window->view()->molecule().atoms.size()));
        }
    }

    void verify()
    {
        const MoleculeWorkspace& ws = m_fx.ws();
        // Atom and bond indices are 1-based, from 1 to MaxAtoms.
        QVERIFY(ws.AtomCount >= 0 && ws.AtomCount <= MaxAtoms);
        m_mostAtoms = qMax(m_mostAtoms, int(ws.AtomCount));
        for (int i = 1; i <= MaxAtoms; ++i) {
            QCOMPARE(ws.Bonds[i][i], int16_t(0));
            for (int j = 1; j <= MaxAtoms; ++j) {
                const int16_t b = ws.Bonds[i][j];
                if (b == 0)
                    continue;
                QVERIFY2(b >= 1 && b <= 3, "a bond order other than 1, 2 or 3");
                // i < j counts each triple bond once per pair. Counts add up over events, so a
                // triple bond present for 10 events adds 10.
                m_withTriple += b == 3 && i < j ? 1 : 0;
                // Bonds must be symmetric: [j][i] holds the same order as [i][j].
                QCOMPARE(ws.Bonds[j][i], b);
                QVERIFY2(i <= ws.AtomCount && j <= ws.AtomCount, "a bond outside the atoms present");
            }
        }
        const Editor& e = editor();
        // A pending bond must remember an atom that still exists.
        QVERIFY(e.BondPending == 0 || (e.BondPending == 1 && e.FirstAtom >= 1 && e.FirstAtom <= ws.AtomCount));
        const Form1& f = m_fx.form();
        QVERIFY(f.Attempts >= 0);
        QVERIFY(m_fx.run().GradeTotal >= 0);
        // The score stays within plus or minus the number of checks; for example, after 3 checks
        // it lies in -3..3.
        QVERIFY(f.Score >= -f.Attempts && f.Score <= f.Attempts);
    }

    // Only a save writes a library, so the libraries are read back after each
    // save and at the end rather than after every event: opening files is slow
    // under Wine, and the libraries grow through the session.
    void verifyLibraries()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            // Each key is a library path, and its value is the number of records expected in it.
            const libraryfile::Listing listing = libraryfile::listLibrary(it.key());
            QCOMPARE(int(listing.status), int(libraryfile::OpenStatus::Ok));
            QVERIFY(!listing.damaged);
            QCOMPARE(listing.names.size(), it.value());
            // Samples the records with a step of a third of the count, at least 1. For 7 records
            // that reads 1, 3, 5 and 7; for 2 it reads both.
            for (int r = 1; r <= listing.names.size(); r += qMax(1, int(listing.names.size()) / 3))
                QVERIFY(libraryfile::readLibraryRecord(it.key(), r).has_value());
        }
    }

    FakeServices& services() { return m_fx.services; }

    // What the session reached, so a run that does too little shows.
    QString summary()
    {
        int records = 0;
        for (int n : m_saved)
            records += n;
        // arg() fills the lowest-numbered placeholder left, so the calls in order fill %1..%7:
        // atoms, records, checks, messages, beeps, triple bonds, steps undone.
        return QStringLiteral("most atoms %1, triple bonds seen %6, records saved %2, checks %3, messages %4, beeps %5, "
                              "steps undone %7")
            .arg(m_mostAtoms)
            .arg(records)
            .arg(m_fx.form().Attempts)
            .arg(m_fx.services.messages.size())
            .arg(m_fx.services.beeps)
            .arg(m_withTriple)
            .arg(m_undone)
            + QStringLiteral(", model window opened %1, its builds awaited %2").arg(m_modelOpened).arg(m_modelBuilt);
    }
    int mostAtoms() const { return m_mostAtoms; }
    int undone() const { return m_undone; }
    int triplesSeen() const { return m_withTriple; }

private:
    // The upper bound of bounded() is excluded; the range reaches 300 twips (20 pixels) past the
    // canvas on every side.
    float x() { return float(m_rng.bounded(-300, 9300)); }
    float y() { return float(m_rng.bounded(-300, 7800)); }

    // A point on or near an atom, to reach the atom commands often.
    void pointNearAtom(float& px, float& py)
    {
        const MoleculeWorkspace& ws = m_fx.ws();
        // With atoms present, two presses in three land within ±300 twips of a random atom.
        if (ws.AtomCount > 0 && m_rng.bounded(3) != 0) {
            const int i = 1 + int(m_rng.bounded(int(ws.AtomCount)));
            px = ws.AtomX[i] + float(m_rng.bounded(-300, 300));
            py = ws.AtomY[i] + float(m_rng.bounded(-300, 300));
        } else {
            px = x();
            py = y();
        }
    }

    void rightPress()
    {
        // mnu11 is listed three times to make it picked more often; the empty entry dismisses the
        // popup.
        static const QStringList items = {"mnu13a", "mnu11", "mnu11", "mnu11", "mnu12", "mnu13b",
                                          "mnu13c", "mnu15", "mnu14", QString()};
        const QString choice = items[int(m_rng.bounded(int(items.size())))];
        services().popupChoices.push_back(choice);
        // mnu13a opens the atom picker, so an answer for that dialog is queued too.
        if (choice == QStringLiteral("mnu13a"))
            services().modalActions.push_back(pickerAction());
        float px, py;
        pointNearAtom(px, py);
        m_fx.form().Picture1_MouseDown(2, 0, px, py);
        // Unused answers are dropped so they cannot answer a later event's dialog.
        services().popupChoices.clear();
        services().modalActions.clear();
    }

    FakeServices::ModalAction pickerAction()
    {
        // An element button from 1..18. how is 0 to confirm with Command19, 1 to close the box,
        // and 2 to leave the dialog with just the element pressed.
        const int element = 1 + int(m_rng.bounded(18));
        const int how = int(m_rng.bounded(3));
        return [element, how](QWidget* w) {
            auto* picker = qobject_cast<Form3*>(w);
            QVERIFY(picker);
            picker->elementButton(element)->click();
            if (how == 0)
                picker->Command19->click();
            else if (how == 1)
                w->close();
        };
    }

    // The editor is the Form1 child whose object name is "editor".
    Editor& editor() { return *m_fx.form().findChild<Editor*>(QStringLiteral("editor")); }

    // The popup's item, and the picker's answer when the item opens it.
    void queueChoice()
    {
        static const QStringList items = {"mnu13a", "mnu11", "mnu11", "mnu12", "mnu13b", "mnu13c", "mnu15", "mnu14", QString()};
        const QString choice = items[int(m_rng.bounded(int(items.size())))];
        services().popupChoices.push_back(choice);
        if (choice == QStringLiteral("mnu13a"))
            services().modalActions.push_back(pickerAction());
    }

    // A left press held, trembling or moving away, until its time is up.
    void longPress()
    {
        // The editor's longPress() is called directly, standing in for the hold timer running out;
        // a choice is queued in case it opens the popup.
        Form1& f = m_fx.form();
        float px, py;
        pointNearAtom(px, py);
        f.Picture1_MouseDown(1, 0, px, py);
        if (m_rng.bounded(2))
            f.Picture1_MouseMove(1, 0, px + float(m_rng.bounded(-90, 90)), py + float(m_rng.bounded(-90, 90)));
        queueChoice();
        editor().longPress();
        services().popupChoices.clear();
        services().modalActions.clear();
        // Half the presses are never released, so the next event meets a held button.
        if (m_rng.bounded(2))
            f.Picture1_MouseUp(1, 0, px, py);
    }

    // A key of the editor, with the pointer on the canvas, beside it or far off.
    void key(const char* name)
    {
        float px, py;
        pointNearAtom(px, py);
        // Twips to pixels, divided by 15, then to global coordinates: the pointer position the
        // editor's key action reads.
        services().pointer = m_fx.form().Picture1->mapToGlobal(QPoint(int(px / 15), int(py / 15)));
        queueChoice();
        // Triggers the editor action with this object name, as its key would.
        editor().findChild<QAction*>(QLatin1String(name))->trigger();
        services().popupChoices.clear();
        services().modalActions.clear();
    }

    // Undo or redo: only the molecule changes, never the answer or the counters.
    void walkHistory(QAction* action)
    {
        const Form1& f = m_fx.form();
        // Snapshot of what undo and redo must not touch.
        const BondMatrix answer = m_fx.ws().TargetBonds;
        const int16_t score = f.Score, attempts = f.Attempts, total = m_fx.run().GradeTotal;
        const bool enabled = action->isEnabled();
        action->trigger();
        // Only an enabled undo counts as a step undone.
        m_undone += enabled && action == f.mnuUndo;
        QVERIFY(m_fx.ws().TargetBonds == answer);
        QCOMPARE(f.Score, score);
        QCOMPARE(f.Attempts, attempts);
        QCOMPARE(m_fx.run().GradeTotal, total);
        // A step that actually ran leaves no bond half-made.
        if (enabled)
            QCOMPARE(editor().BondPending, int16_t(0));
    }

    void leftPress()
    {
        float px, py;
        pointNearAtom(px, py);
        m_fx.form().Picture1_MouseDown(1, 0, px, py);
    }

    void moves()
    {
        Form1& f = m_fx.form();
        float px, py;
        pointNearAtom(px, py);
        f.Picture1_MouseDown(1, 0, px, py);
        // A press followed by 1 to 4 moves.
        const int n = 1 + int(m_rng.bounded(4));
        for (int i = 0; i < n; ++i) {
            // Now and then far outside the canvas, as a drag past its edge gives.
            const float far = m_rng.bounded(20) == 0 ? 60000.0f : 0.0f;
            f.Picture1_MouseMove(1, 0, x() + far, y() - far);
        }
        if (m_rng.bounded(2))
            f.Picture1_MouseUp(1, 0, px, py);
    }

    void load()
    {
        // 0..1 loads the sample library, 2 the damaged file and 3 the first saved library;
        // otherwise, or when nothing has been saved yet, it is half a nonexistent file and half an
        // empty path.
        const int which = int(m_rng.bounded(5));
        QString path;
        if (which <= 1)
            path = m_sample;
        else if (which == 2)
            path = m_damaged;
        else if (which == 3 && !m_saved.isEmpty())
            path = m_saved.firstKey();
        else if (m_rng.bounded(2))
            path = m_dir + QStringLiteral("/missing.mol");
        services().fileAnswers.push_back(path); // empty: a cancelled dialog
        const int how = int(m_rng.bounded(5));
        // Row 0..59 can exceed the list; then no row is selected before Command1.
        const int row = int(m_rng.bounded(60));
        services().modalActions.push_back([how, row](QWidget* w) {
            auto* chooser = qobject_cast<frmSelMol*>(w);
            QVERIFY(chooser);
            if (how <= 1) {
                if (row < chooser->List1->count())
                    chooser->List1->setCurrentRow(row);
                chooser->Command1->click();
                // If the chooser is still shown after Command1, Command2 is pressed as well.
                if (!chooser->isHidden())
                    chooser->Command2->click();
            } else if (how == 2) {
                chooser->Command2->click();
            } else if (how == 3) {
                w->close();
            } else {
                chooser->Command1->click(); // nothing selected: a beep
                chooser->Command2->click();
            }
        });
        // Command23 is the load button.
        m_fx.form().Command23->click();
        services().fileAnswers.clear();
        services().modalActions.clear();
    }

    void save()
    {
        // 0..2 saves to one of three libraries, 3 to the folder, 4 over the foreign file and 5
        // with an empty path, a cancelled dialog.
        const int which = int(m_rng.bounded(6));
        QString path;
        if (which <= 2)
            path = m_dir + QStringLiteral("/saved%1.mol").arg(m_rng.bounded(3));
        else if (which == 3)
            path = m_dir; // a folder: the save fails
        else if (which == 4)
            path = m_foreign;
        const QByteArray foreignBefore = readAll(m_foreign);
        services().fileAnswers.push_back(path);
        // In one save out of four no name is queued for the input dialog.
        if (m_rng.bounded(4))
            services().inputAnswers.push_back(QStringLiteral("Молекула %1").arg(m_rng.bounded(1000)));
        const qsizetype messages = services().messages.size();
        m_fx.form().Command21->click();
        services().fileAnswers.clear();
        services().inputAnswers.clear();
        // Each save to a writable library is expected to add one record to it.
        if (which <= 2)
            m_saved[path] += 1;
        // Saving to the folder or to the foreign file must show exactly one message.
        if (which >= 3 && !path.isEmpty())
            QCOMPARE(services().messages.size(), messages + 1);
        QCOMPARE(readAll(m_foreign), foreignBefore);
        verifyLibraries();
    }

    void check()
    {
        // Enabled first so a check runs even when the button would be off, as for a student with
        // no atoms.
        m_fx.form().Command1->setEnabled(true);
        m_fx.form().Command1->click();
    }

    void grade()
    {
        services().modalActions.push_back([](QWidget* w) {
            auto* form5 = qobject_cast<Form5*>(w);
            QVERIFY(form5);
            form5->Command1->click();
        });
        // The handler is called directly, so the grade window opens whether or not Command2 is
        // enabled.
        m_fx.form().Command2_Click();
        services().modalActions.clear();
    }

    void info()
    {
        // Half the time the dialog is closed by its close box; otherwise by its own Command1.
        const bool closeBox = m_rng.bounded(2);
        services().modalActions.push_back([closeBox](QWidget* w) {
            if (closeBox) {
                w->close();
            } else if (auto* about = qobject_cast<Form2*>(w)) {
                about->Command1->click();
            } else if (auto* help = qobject_cast<FrmHelp*>(w)) {
                help->Command1->click();
            }
        });
        if (m_rng.bounded(2))
            m_fx.form().Command19->click();
        else
            m_fx.form().mnuHelp->trigger();
        services().modalActions.clear();
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ProgramFixture m_fx;
    // Drives every event chosen in step() and all the values used within it.
    QRandomGenerator m_rng;
    QRandomGenerator m_modelRng;
    int m_modelOpened = 0;
    int m_modelBuilt = 0;
    QString m_dir;
    bool m_teacher;
    QString m_sample, m_damaged, m_foreign;
    // The keys are unique paths, so repeated saves to one path add to its count.
    QMap<QString, int> m_saved; // library written here -> records in it
    int m_mostAtoms = 0;
    // A triple bond present over many events is counted once per event.
    int m_withTriple = 0; // triple bonds present, summed over the events
    int m_undone = 0;     // steps undone
};

} // namespace

class TestProgramRandom : public QObject {
    Q_OBJECT

private slots:
    void randomSession_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make each row replay the same sequence of events.
        QTest::newRow("teacher") << int(Role::Teacher) << 20261213u;
        QTest::newRow("student") << int(Role::Student) << 7u;
    }

    void randomSession()
    {
        QFETCH(int, role);
        QFETCH(quint32, seed);
        // The directory and the libraries written in it are removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Session session(Role(role), seed, dir.path());
        // The teacher plays most of the events; the student's session is shorter.
        const int events = Role(role) == Role::Teacher ? eventCount() : eventCount() / 4;
        for (int i = 0; i < events; ++i) {
            session.step();
            session.verify();
            // A failed QVERIFY inside a helper returns only from that helper, so the loop stops
            // here and reports the event's index.
            if (QTest::currentTestFailed()) {
                qWarning("failed after event %d", i);
                return;
            }
            // No event in the session is an exit, so the program must never end during it.
            if (session.services().programEnded())
                QFAIL("the program ended");
        }
        session.verifyLibraries();
        if (QTest::currentTestFailed())
            return;
        qInfo("%s", qPrintable(session.summary()));
        // Minimum amounts the session must reach, so a run that stays shallow fails.
        QVERIFY(session.mostAtoms() > 5);
        QVERIFY(session.triplesSeen() > 0);
        QVERIFY(session.undone() > 10);
    }
};

QTEST_MAIN(TestProgramRandom)
#include "test_programrandom.moc"
