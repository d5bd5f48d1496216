/*
 * Drives the main window Form1 through ProgramFixture, in the student or teacher role. It tests
 * how buttons, menus and canvas presses lead to checking, grading, information windows, and saving
 * and loading library files. Tests queue answers in the fixture's services before an action: popup
 * choices, file names, input text and actions for modal windows. Afterwards they read back the
 * messages, modal windows and beeps. Helpers either set the workspace directly (loadWater,
 * setBond) or make bonds through the canvas menu as a user would (menu, join). LeftHand replays
 * left-button-only use and fires the long press itself.
 */
#include "editor/editor.h"
#include "editor/form3.h"
#include "grading/form5.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "mainwindow/canvaswidget.h"
#include "support/programfixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using Role = ProgramFixture::Role;

namespace {

// Water as the loader leaves it: O, H, H with the answer O–H, O–H.
void loadWater(MoleculeWorkspace& ws)
{
    // Only the answer, TargetBonds, is filled, in both halves. Bonds, the drawing to be checked,
    // is left for each test to set.
    ws.AtomCount = 3;
    ws.AtomSymbol[1] = QStringLiteral("O");
    ws.AtomSymbol[2] = QStringLiteral("H");
    ws.AtomSymbol[3] = QStringLiteral("H");
    ws.TargetBonds[1][2] = ws.TargetBonds[2][1] = 1;
    ws.TargetBonds[1][3] = ws.TargetBonds[3][1] = 1;
}

void setBond(MoleculeWorkspace& ws, int i, int j, int order)
{
    // Both halves of the matrix get the same order.
    ws.Bonds[i][j] = ws.Bonds[j][i] = int16_t(order);
}

// A right press on the canvas that chooses a menu item.
void menu(ProgramFixture& fx, float x, float y, const QString& item)
{
    // The choice must be queued before the press, because the press opens the menu that takes it.
    fx.services.popupChoices.push_back(item);
    fx.form().Picture1_MouseDown(2, 0, x, y);
}

// A bond made as a user makes it: the bond item on atom a, a left press on b.
void join(ProgramFixture& fx, int a, int b, int order)
{
    // order - 1 indexes the list, so order 3 picks mnu13c.
    static const QStringList items = {QStringLiteral("mnu12"), QStringLiteral("mnu13b"), QStringLiteral("mnu13c")};
    menu(fx, fx.ws().AtomX[a], fx.ws().AtomY[a], items[order - 1]);
    // The left press (button 1) on atom b completes the bond started on atom a.
    fx.form().Picture1_MouseDown(1, 0, fx.ws().AtomX[b], fx.ws().AtomY[b]);
}

} // namespace

class TestDispatch : public QObject {
    Q_OBJECT

private slots:
    void checkCountsOnlyAfterVerdictClosed();
    void gradeButtonFollowsChecks();
    void gradeWindowShowsAverage();
    void aboutFromToolbarAndMenu();
    void helpFromMenu();
    void tripleBondsFromTeacherToStudent();
    void wholeExerciseWithLeftButtonOnly();
};

void TestDispatch::checkCountsOnlyAfterVerdictClosed()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    loadWater(fx.ws());
    setBond(fx.ws(), 1, 2, 1);
    setBond(fx.ws(), 1, 3, 1);
    // The grade button stays disabled until a check has been made.
    QVERIFY(!f.Command2->isEnabled());

    int scoreWhileShown = -99, totalWhileShown = -99;
    bool gradeEnabledWhileShown = false;
    // The message callback runs while the verdict is on screen. It captures the score, the grade
    // total and the grade button's state at that moment.
    fx.services.onMessage = [&](const QString&) {
        scoreWhileShown = f.Score;
        totalWhileShown = fx.run().GradeTotal;
        gradeEnabledWhileShown = f.Command2->isEnabled();
    };
    f.Command1->setEnabled(true);
    f.Command1->click();
    QCOMPARE(fx.services.messages,
             QStringList{QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл.")});
    // While the verdict is shown the point is not yet counted, though the grade button is already
    // enabled. Once it closes, score is 1, attempts 1 and GradeTotal 5.
    QCOMPARE(scoreWhileShown, 0);
    QCOMPARE(totalWhileShown, 0);
    QVERIFY(gradeEnabledWhileShown);
    QCOMPARE(int(f.Score), 1);
    QCOMPARE(int(f.Attempts), 1);
    QCOMPARE(int(fx.run().GradeTotal), 5);
    QCOMPARE(f.Command1->toolTip(), QStringLiteral("Проверить"));

    // The status line shows the new points at the next pointer move.
    f.Picture1_MouseMove(0, 0, 10.0f, 10.0f);
    QCOMPARE(f.Label1->text(), QStringLiteral("Количество баллов: 1"));
    QVERIFY(f.Command2->isEnabled());

    // Removing one O-H bond fails the next check: the point is lost and GradeTotal rises from 5 to
    // 7.
    setBond(fx.ws(), 1, 3, 0);
    f.Command1_Click();
    QCOMPARE(fx.services.messages.last(), QStringLiteral("Извини, но ты потерял балл"));
    QCOMPARE(int(f.Score), 0);
    QCOMPARE(int(fx.run().GradeTotal), 7);
}

void TestDispatch::gradeButtonFollowsChecks()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    const auto shownBefore = fx.services.modalShown.size();
    f.Command2_Click(); // before any check: nothing but the tool tip
    QCOMPARE(fx.services.modalShown.size(), shownBefore);
    QCOMPARE(f.Command2->toolTip(), QStringLiteral("Текущая оценка"));
    QCOMPARE(int(fx.run().CurrentGrade), 0);
}

void TestDispatch::gradeWindowShowsAverage()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    loadWater(fx.ws());
    setBond(fx.ws(), 1, 2, 1);
    setBond(fx.ws(), 1, 3, 1);
    f.Command1_Click(); // passed
    setBond(fx.ws(), 1, 3, 0);
    // GradeTotal is now 7 over 2 attempts: 7 / 2 = 3.5, shown as grade 4.
    f.Command1_Click(); // failed: average 3.5, grade 4

    QStringList visible;
    // Runs when the grade window opens. It records which of the four images are shown, then closes
    // the window with its button so the click below returns.
    fx.services.modalActions.push_back([&visible](QWidget* w) {
        auto* form5 = qobject_cast<Form5*>(w);
        QVERIFY(form5);
        for (PictureBox* image : {form5->Image1, form5->Image2, form5->Image3, form5->Image4})
            if (!image->isHidden())
                visible << image->objectName();
        form5->Command1->click();
    });
    f.Command2->click();
    QCOMPARE(int(fx.run().CurrentGrade), 4);
    QCOMPARE(visible, QStringList{QStringLiteral("Image3")});
}

void TestDispatch::aboutFromToolbarAndMenu()
{
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    QString tipWhileShown = QStringLiteral("unset");
    // While the about window is open, the action records the toolbar button's tip and then blanks
    // it. So the tip found afterwards can only have been set after the window closed.
    fx.services.modalActions.push_back([&](QWidget* w) {
        QVERIFY(qobject_cast<Form2*>(w));
        tipWhileShown = f.Command19->toolTip();
        f.Command19->setToolTip(QString());
        qobject_cast<Form2*>(w)->Command1->click();
    });
    f.Command19->click();
    QVERIFY(tipWhileShown != QStringLiteral("unset"));
    // Set again after the window closed.
    QCOMPARE(f.Command19->toolTip(), QStringLiteral("О программе"));

    // The menu path is checked by one more modal window being shown, and that it is a Form2.
    fx.services.modalActions.push_back([](QWidget* w) { QVERIFY(qobject_cast<Form2*>(w)); });
    const auto shown = fx.services.modalShown.size();
    f.mnuavtor->trigger();
    QCOMPARE(fx.services.modalShown.size(), shown + 1);
}

void TestDispatch::helpFromMenu()
{
    ProgramFixture fx(Role::Student);
    bool isHelp = false;
    fx.services.modalActions.push_back([&isHelp](QWidget* w) { isHelp = qobject_cast<FrmHelp*>(w) != nullptr; });
    fx.form().mnuHelp->trigger();
    QVERIFY(isHelp);
}

void TestDispatch::tripleBondsFromTeacherToStudent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("triple.mol"));
    {
        // The teacher draws N≡N and H−C≡C−H on the canvas and saves them.
        ProgramFixture teacher(Role::Teacher, true);
        // Setting SelectedSymbol and then choosing mnu11 at (x, y) adds an atom there. Atoms are
        // numbered in the order they are added.
        auto add = [&teacher](const QString& symbol, float x, float y) {
            teacher.ws().SelectedSymbol = symbol; // as the atom picker leaves it
            menu(teacher, x, y, QStringLiteral("mnu11"));
        };
        // The file dialog and name prompt answers are queued before Command21. Both molecules are
        // saved to the same file, which the student later sees as two records.
        auto save = [&teacher, &file](const QString& name) {
            teacher.services.fileAnswers = {file};
            teacher.services.inputAnswers = {name};
            teacher.form().Command21_Click();
        };
        add(QStringLiteral("N"), 2000, 2000);
        add(QStringLiteral("N"), 4000, 2000);
        join(teacher, 1, 2, 3);
        save(QStringLiteral("Азот"));
        // The acetylene atoms below are numbered from 1 again, which relies on this click leaving
        // the canvas empty.
        teacher.form().Command20->click();
        add(QStringLiteral("C"), 2000, 2000);
        add(QStringLiteral("C"), 4000, 2000);
        // The hydrogens sit on the same line outside the carbons: H3 at 1000 beside C1, H4 at 5000
        // beside C2.
        add(QStringLiteral("H"), 1000, 2000);
        add(QStringLiteral("H"), 5000, 2000);
        join(teacher, 1, 2, 3);
        join(teacher, 1, 3, 1);
        // Joining 4 to 2 starts from the higher-numbered atom, so that direction of making a bond
        // is tested too.
        join(teacher, 4, 2, 1);
        save(QStringLiteral("Ацетилен"));
        // No message and no beep means every step was accepted.
        QVERIFY(teacher.services.messages.isEmpty());
        QCOMPARE(teacher.services.beeps, 0);
    }

    // The student loads each, joins its atoms with the bonds of the drawing
    // and passes the check.
    ProgramFixture student(Role::Student, true);
    struct Task {
        QString name;
        QStringList symbols;
        QList<std::array<int, 3>> bonds; // atom, atom, order
    };
    const QList<Task> tasks = {
        {QStringLiteral("Азот"), {"N", "N"}, {{1, 2, 3}}},
        {QStringLiteral("Ацетилен"), {"C", "C", "H", "H"}, {{1, 2, 3}, {1, 3, 1}, {2, 4, 1}}},
    };
    for (int row = 0; row < tasks.size(); ++row) {
        const Task& task = tasks[row];
        QStringList offered;
        student.services.fileAnswers = {file};
        // The chooser action records every name offered, selects this task's row and confirms.
        student.services.modalActions.push_back([row, &offered](QWidget* w) {
            auto* chooser = qobject_cast<frmSelMol*>(w);
            QVERIFY(chooser);
            for (int i = 0; i < chooser->List1->count(); ++i)
                offered << chooser->List1->item(i)->text();
            chooser->List1->setCurrentRow(row);
            chooser->Command1->click();
        });
        student.form().Command23_Click();
        // Both saved names are offered, in the order they were saved.
        QCOMPARE(offered, (QStringList{tasks[0].name, tasks[1].name}));
        const MoleculeWorkspace& ws = student.ws();
        // The loaded answer must match the teacher's drawing: the same symbols in the same order,
        // and each bond's order in both halves of TargetBonds.
        QCOMPARE(int(ws.AtomCount), int(task.symbols.size()));
        for (int i = 1; i <= ws.AtomCount; ++i)
            QCOMPARE(ws.AtomSymbol[i], task.symbols[i - 1]);
        for (const auto& [a, b, order] : task.bonds) {
            QCOMPARE(int(ws.TargetBonds[a][b]), order);
            QCOMPARE(int(ws.TargetBonds[b][a]), order);
        }

        // Redrawing the same bonds through the menu makes the check pass, earning one point per
        // molecule.
        for (const auto& [a, b, order] : task.bonds)
            join(student, a, b, order);
        QVERIFY(student.form().Command1->isEnabled());
        student.form().Command1->click();
        QCOMPARE(int(student.form().Score), row + 1);
    }
    QCOMPARE(int(student.form().Attempts), 2);
    QVERIFY(student.services.messages.size() == 2);
}

namespace {

// A finger or the left button alone: presses, holds and clicks on the
// canvas, the timer's time run out by the test.
struct LeftHand {
    // The fixture whose window receives every press. It is held by reference, so it must outlive
    // the LeftHand.
    ProgramFixture& fx;

    QPoint at(int atom) const
    {
        // Workspace coordinates are divided by 15 to give an atom centre's position in the widget.
        return QPoint(int(fx.ws().AtomX[atom] / 15), int(fx.ws().AtomY[atom] / 15));
    }
    void click(QPoint p) { QTest::mouseClick(fx.form().Picture1, Qt::LeftButton, {}, p); }
    // Held still until the menu opens, `item` chosen in it, then lifted.
    void hold(QPoint p, const QString& item)
    {
        // The press must start the editor's long-press timer. Calling longPress directly then does
        // the timer's work without waiting for it.
        auto* editor = fx.form().findChild<Editor*>(QStringLiteral("editor"));
        QTest::mousePress(fx.form().Picture1, Qt::LeftButton, {}, p);
        QVERIFY(editor->longPressTimer().isActive());
        fx.services.popupChoices.push_back(item);
        editor->longPress();
        // The menu must have returned the queued item.
        QCOMPARE(fx.services.popups.last().chosen, item);
        QTest::mouseRelease(fx.form().Picture1, Qt::LeftButton, {}, p);
    }
    void button(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

} // namespace

void TestDispatch::wholeExerciseWithLeftButtonOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("h2.mol"));
    {
        // The teacher places two H atoms, joins them and saves the molecule.
        ProgramFixture teacher(Role::Teacher, true);
        QVERIFY(QTest::qWaitForWindowExposed(&teacher.form()));
        LeftHand hand{teacher};
        // The picker's answer is queued first and runs at the first modal window, which must be
        // Form3. It clicks element button 1 and then Command19.
        teacher.services.modalActions.push_back([](QWidget* w) {
            auto* picker = qobject_cast<Form3*>(w);
            QVERIFY(picker);
            QTest::mouseClick(picker->elementButton(1), Qt::LeftButton);
            QTest::mouseClick(picker->Command19, Qt::LeftButton);
        });
        hand.hold(QPoint(100, 100), QStringLiteral("mnu13a"));
        hand.hold(QPoint(100, 100), QStringLiteral("mnu11"));
        hand.hold(QPoint(300, 100), QStringLiteral("mnu11"));
        // The two mnu11 holds must have made exactly two atoms.
        QCOMPARE(int(teacher.ws().AtomCount), 2);
        hand.hold(hand.at(1), QStringLiteral("mnu12"));
        hand.click(hand.at(2));
        QCOMPARE(int(teacher.ws().Bonds[1][2]), 1);
        teacher.services.fileAnswers = {file};
        teacher.services.inputAnswers = {QStringLiteral("Водород")};
        hand.button(teacher.form().Command21);
        // The saved file must list one record, under the name entered.
        QCOMPARE(libraryfile::listLibrary(file).names, QStringList{QStringLiteral("Водород")});
    }

    // The student loads water, joins it and passes the check.
    ProgramFixture student(Role::Student, true);
    QVERIFY(QTest::qWaitForWindowExposed(&student.form()));
    LeftHand hand{student};
    student.services.fileAnswers = {QStringLiteral(MOL_EXAMPLES_DIR "/school.mol")};
    student.services.modalActions.push_back([](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QVERIFY(chooser);
        chooser->List1->setCurrentItem(chooser->List1->findItems(QStringLiteral("Вода"), Qt::MatchExactly).value(0));
        QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    });
    hand.button(student.form().Command23);
    const MoleculeWorkspace& ws = student.ws();
    QCOMPARE(int(ws.AtomCount), 3);
    // Oxygen's position is searched for rather than assumed. The loop stops at 3, so atom 3 is
    // taken if neither atom 1 nor atom 2 is O.
    int oxygen = 1;
    while (oxygen < 3 && ws.AtomSymbol[oxygen] != QLatin1String("O"))
        ++oxygen;
    for (int h = 1; h <= 3; ++h) {
        if (h == oxygen)
            continue;
        // Each hydrogen is joined to oxygen by holding on oxygen with mnu12, then clicking the
        // hydrogen.
        hand.hold(hand.at(oxygen), QStringLiteral("mnu12"));
        hand.click(hand.at(h));
    }
    QVERIFY(student.form().Command1->isEnabled());
    hand.button(student.form().Command1);
    // The first message must be the pass verdict, and it adds one point.
    QCOMPARE(student.services.messages.value(0), QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл."));
    QCOMPARE(int(student.form().Score), 1);
}

QTEST_MAIN(TestDispatch)
#include "test_dispatch.moc"
