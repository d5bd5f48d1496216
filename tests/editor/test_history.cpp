/*
 * Qt Test cases for MoleculeHistory as driven through the editor: canvas gestures, menu choices
 * and key actions must add exactly one named step or none, and the Undo and Redo actions walk
 * those steps. Most cases start from buildMolecule, which leaves five steps, and move through
 * history with walk. After each undo or redo, walk compares the live canvas with a full repaint of
 * the workspace on a fresh surface, so no stale drawing may remain. Other cases check that undo
 * ends a pending bond or drag, the 200-step limit, that the answer and score counters stay as they
 * were, which ways of loading a library empty the history, and how often moleculeChanged fires.
 */
#include "editorfixture.h"

#include "editor/history.h"
#include "library/frmselmol.h"
#include "workspace/canvasrenderer.h"
#include "workspace/imagesurface.h"

#include <QAction>
#include <QListWidget>
#include <QSignalSpy>

using Role = ProgramFixture::Role;

namespace {

// C at (2000, 2000), O at (4000, 2000), N at (3000, 3500); C–O single, O=N double.
void buildMolecule(EditorFixture& fx)
{
    // Three atoms and two bonds, each made by a fixture gesture, give the five history steps that
    // eachEditIsOneStep expects.
    const QList<std::pair<QString, QPointF>> atoms = {
        {QStringLiteral("C"), {2000, 2000}}, {QStringLiteral("O"), {4000, 2000}}, {QStringLiteral("N"), {3000, 3500}}};
    for (const auto& [symbol, p] : atoms) {
        // pick sets the symbol the next added atom gets; addAtom reports whether the atom was
        // placed.
        fx.pick(symbol);
        QVERIFY(fx.addAtom(float(p.x()), float(p.y())));
    }
    // Bond arguments are atom numbers, counted from 1 in the order the atoms were added, then the
    // bond order: 1 is single, 2 is double.
    fx.bond(1, 2, 1);
    fx.bond(2, 3, 2);
}

// What a full repaint of the workspace draws on a fresh canvas that starts
// with the live canvas's line width.
QImage fullRepaint(EditorFixture& fx, int lineWidth)
{
    const ImageSurface& live = fx.form().Picture1->surface();
    const qreal ratio = live.image().devicePixelRatio();
    // The live image size divided by its device pixel ratio is the logical size; building the
    // fresh surface with the same ratio gives an image of the same pixel size, so the two compare
    // pixel for pixel.
    ImageSurface fresh(live.image().size() / ratio, ratio);
    fresh.setLineWidth(lineWidth);
    CanvasRenderer renderer(fx.ws(), fresh);
    // RepaintCanvas writes a mark position into these two; the values are not needed here.
    int32_t markX = 0, markY = 0;
    renderer.RepaintCanvas(markX, markY);
    return fresh.image().copy();
}

// Undo or redo through the menu, then the canvas must show the whole molecule anew.
void walk(EditorFixture& fx, QAction* action)
{
    // The width is read before the trigger, so the reference repaint starts from the width the
    // live canvas had when the step was walked.
    const int lineWidth = fx.form().Picture1->surface().lineWidth();
    action->trigger();
    // Equal images mean the undo or redo redrew the whole molecule and left no part of the former
    // picture.
    QCOMPARE(fx.image(), fullRepaint(fx, lineWidth));
}

MoleculeHistory& history(EditorFixture& fx) { return fx.ed().history(); }

// Pointer over the canvas at a twip point, as the Delete key reads it.
void pointAt(EditorFixture& fx, float x, float y)
{
    // Twips become canvas pixels by dividing by 15 and truncating, so 4000, 2000 gives 266, 133;
    // mapToGlobal then turns them into the screen point the fake pointer reports.
    fx.services.pointer = fx.form().Picture1->mapToGlobal(QPoint(int(x / 15), int(y / 15)));
}

void keyAction(EditorFixture& fx, const char* name)
{
    // Key actions are found by object name among the editor's children and triggered directly,
    // with no key event.
    QAction* key = fx.ed().findChild<QAction*>(QLatin1String(name));
    QVERIFY(key);
    key->trigger();
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void eachEditIsOneStep_data();
    void eachEditIsOneStep();
    void noStepWithoutChange_data();
    void noStepWithoutChange();
    void undoForgetsBondDragAndHighlight();
    void badUndoAndRedo();
    void atMost200Steps();
    void answerAndCountersUntouched();
    void loadEmptiesHistory_data();
    void loadEmptiesHistory();
    void moleculeChangedSignal();
};

void TestHistory::eachEditIsOneStep_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("step");
    QTest::newRow("add atom") << "add atom" << QStringLiteral("добавить атом");
    QTest::newRow("single bond") << "bond 1-3:1" << QStringLiteral("добавить связь");
    QTest::newRow("double bond") << "bond 3-1:2" << QStringLiteral("добавить связь");
    QTest::newRow("triple bond") << "bond 1-3:3" << QStringLiteral("добавить связь");
    QTest::newRow("bond retyped") << "bond 2-1:3" << QStringLiteral("добавить связь");
    QTest::newRow("delete bond") << "delete bond" << QStringLiteral("удалить связь");
    QTest::newRow("delete atom") << "delete atom" << QStringLiteral("удалить атом");
    QTest::newRow("Delete key") << "Delete key" << QStringLiteral("удалить атом");
    QTest::newRow("clear") << "clear" << QStringLiteral("очистить");
    QTest::newRow("drag, press to release") << "drag" << QStringLiteral("переместить атом");
    QTest::newRow("drag back to its start, then away") << "drag back and away" << QStringLiteral("переместить атом");
    QTest::newRow("long press, add atom") << "long press" << QStringLiteral("добавить атом");
}

void TestHistory::eachEditIsOneStep()
{
    // GIVEN a small molecule built by hand, and one edit more
    QFETCH(QString, gesture);
    QFETCH(QString, step);
    EditorFixture fx;
    buildMolecule(fx);
    Form1& f = fx.form();
    const Molecule before = Molecule::of(fx.ws());
    const int steps = history(fx).count();
    // Five steps: three atoms and two bonds.
    QCOMPARE(steps, 5);

    if (gesture == QLatin1String("add atom")) {
        QVERIFY(fx.addAtom(6000, 4000));
    } else if (gesture.startsWith(QLatin1String("bond"))) {
        // For "bond 2-1:3" the text after the space is "2-1:3"; characters 0, 2 and 4 give atoms 2
        // and 1 and order 3, so the existing single C–O bond becomes triple, which still counts as
        // adding a bond.
        const QString ends = gesture.section(QLatin1Char(' '), 1);
        fx.bond(ends.mid(0, 1).toInt(), ends.mid(2, 1).toInt(), ends.mid(4, 1).toInt());
    } else if (gesture == QLatin1String("delete bond")) {
        // 3000, 2000 is the middle of the C–O line.
        fx.rightPress(3000, 2000, QStringLiteral("mnu15"));
    } else if (gesture == QLatin1String("delete atom")) {
        // 4000, 2000 is the O atom.
        fx.rightPress(4000, 2000, QStringLiteral("mnu14"));
    } else if (gesture == QLatin1String("Delete key")) {
        pointAt(fx, 4000, 2000);
        keyAction(fx, "keyDelete");
    } else if (gesture == QLatin1String("clear")) {
        f.Command20->click();
    } else if (gesture == QLatin1String("drag")) {
        fx.leftPress(3000, 3500);
        // Several moves between press and release still make one step.
        fx.move(3000, 5000);
        fx.move(3500, 5200);
        fx.move(3600, 5300);
        fx.release();
    } else if (gesture == QLatin1String("drag back and away")) {
        fx.leftPress(3000, 3500);
        fx.move(3000, 5000);
        // The path passes back over the start before moving away; the end position differs from
        // the start, so it is one step.
        fx.move(3000, 3500);
        fx.move(3600, 5300);
        fx.release();
    } else if (gesture == QLatin1String("long press")) {
        fx.leftPress(6000, 4000);
        // The choice is queued before longPress, which stands in for the timer firing and opens
        // the menu at the press point.
        fx.services.popupChoices.push_back(QStringLiteral("mnu11"));
        fx.ed().longPress();
        fx.release();
    }
    const Molecule after = Molecule::of(fx.ws());
    // Every gesture in the table must really change the molecule, or the step checks below would
    // prove nothing.
    QVERIFY(after != before);

    // THEN it is one step, named in the menu, that undo and redo walk exactly
    QCOMPARE(history(fx).count(), steps + 1);
    QVERIFY(f.mnuUndo->isEnabled());
    QVERIFY(!f.mnuRedo->isEnabled());
    // The undo text is a fixed prefix plus the name of the step on top.
    QCOMPARE(f.mnuUndo->text(), QStringLiteral("Отменить: ") + step);
    walk(fx, f.mnuUndo);
    QCOMPARE(Molecule::of(fx.ws()), before);
    QCOMPARE(f.mnuRedo->text(), QStringLiteral("Повторить: ") + step);
    walk(fx, f.mnuRedo);
    QCOMPARE(Molecule::of(fx.ws()), after);
    walk(fx, f.mnuUndo);
    // The second undo takes back the O=N bond, so the undo text then names the first bond and only
    // the single C–O bond is left.
    walk(fx, f.mnuUndo);
    QCOMPARE(f.mnuUndo->text(), QStringLiteral("Отменить: добавить связь"));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
}

void TestHistory::noStepWithoutChange_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("press without movement") << "press";
    QTest::newRow("drag refused onto another atom") << "refused drag";
    QTest::newRow("drag back to where it began") << "drag back";
    QTest::newRow("add atom too close") << "too close";
    QTest::newRow("bond started, not completed") << "bond started";
    QTest::newRow("completing press on empty canvas") << "bond missed";
    QTest::newRow("same bond again") << "same bond";
    QTest::newRow("delete bond beside every line") << "delete bond missed";
    QTest::newRow("delete atom beside every atom") << "delete atom missed";
    QTest::newRow("Delete key beside every atom") << "Delete key missed";
    QTest::newRow("menu dismissed") << "dismissed";
    QTest::newRow("Escape") << "Escape";
}

void TestHistory::noStepWithoutChange()
{
    QFETCH(QString, gesture);
    EditorFixture fx;
    buildMolecule(fx);
    const Molecule before = Molecule::of(fx.ws());
    const int steps = history(fx).count();
    const QString undoText = fx.form().mnuUndo->text();

    if (gesture == QLatin1String("press")) {
        fx.leftPress(2000, 2000);
        fx.release();
    } else if (gesture == QLatin1String("refused drag")) {
        fx.leftPress(2000, 2000);
        // Dragging C onto O's place is refused with a beep, and the molecule must come out
        // unchanged.
        fx.move(3900, 2000);
        fx.move(4100, 2100);
        fx.release();
        QVERIFY(fx.services.beeps > 0);
    } else if (gesture == QLatin1String("drag back")) {
        fx.leftPress(2000, 2000);
        fx.move(2000, 3500);
        fx.move(2000, 2000);
        fx.release();
    } else if (gesture == QLatin1String("too close")) {
        // 2300, 2300 lies too close to C at 2000, 2000, so the new atom is refused with a beep.
        fx.rightPress(2300, 2300, QStringLiteral("mnu11"));
        QVERIFY(fx.services.beeps > 0);
    } else if (gesture == QLatin1String("bond started")) {
        // Only starting a bond does not change the molecule yet.
        fx.rightPress(2000, 2000, QStringLiteral("mnu13b"));
    } else if (gesture == QLatin1String("bond missed")) {
        fx.rightPress(2000, 2000, QStringLiteral("mnu12"));
        fx.leftPress(7000, 5000);
        // A press on empty canvas leaves the bond pending from atom 1 rather than ending it.
        QCOMPARE(fx.ed().BondPending, int16_t(1));
    } else if (gesture == QLatin1String("same bond")) {
        // A single 1-2 bond that already exists.
        fx.bond(1, 2, 1);
    } else if (gesture == QLatin1String("delete bond missed")) {
        fx.rightPress(7000, 5000);
        // The menu is dismissed and the slot is then called directly, as if delete bond had been
        // chosen at a point beside every line.
        fx.ed().mnu15_Click();
    } else if (gesture == QLatin1String("delete atom missed")) {
        fx.rightPress(7000, 5000, QStringLiteral("mnu14"));
    } else if (gesture == QLatin1String("Delete key missed")) {
        pointAt(fx, 7000, 5000);
        keyAction(fx, "keyDelete");
    } else if (gesture == QLatin1String("dismissed")) {
        fx.rightPress(2000, 2000);
    } else if (gesture == QLatin1String("Escape")) {
        fx.rightPress(2000, 2000, QStringLiteral("mnu12"));
        keyAction(fx, "keyEscape");
    }

    QCOMPARE(Molecule::of(fx.ws()), before);
    QCOMPARE(history(fx).count(), steps);
    // The same undo text shows that the step on top is still the second bond.
    QCOMPARE(fx.form().mnuUndo->text(), undoText);
}

void TestHistory::undoForgetsBondDragAndHighlight()
{
    EditorFixture fx;
    buildMolecule(fx);
    Form1& f = fx.form();
    Editor& e = fx.ed();

    // A pending bond: undo ends it, and its first atom is drawn plain again.
    const QRgb green = EditorFixture::colour(palette::AtomCircle);
    // Starting a bond paints atom 1's circle in the highlight colour.
    fx.rightPress(2000, 2000, QStringLiteral("mnu12"));
    QCOMPARE(fx.circleColour(1), EditorFixture::colour(palette::Highlight));
    // This undo both ends the pending bond and takes back the top step, the O=N bond, leaving only
    // 1-2:1.
    walk(fx, f.mnuUndo);
    QCOMPARE(e.BondPending, int16_t(0));
    QCOMPARE(fx.circleColour(1), green);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
    fx.leftPress(3000, 3500); // a drag now, not a bond
    fx.release();
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
    // Redo brings the O=N bond back before the drag part begins.
    walk(fx, f.mnuRedo);

    // A drag under way: undo takes back its moves so far and ends it.
    fx.leftPress(3000, 3500);
    fx.move(3000, 5000);
    fx.move(3200, 5500);
    // Undo arrives while the button is still down, before any release.
    walk(fx, f.mnuUndo);
    QCOMPARE(e.DragAtom, int16_t(0));
    QCOMPARE(fx.ws().AtomX[3], 3000.0f);
    QCOMPARE(fx.ws().AtomY[3], 3500.0f);
    fx.move(3400, 6000);
    // Later moves of the same press are ignored once undo has ended the drag.
    QCOMPARE(fx.ws().AtomY[3], 3500.0f);
    fx.release();
    // Redo restores the drag as far as it had gone, to the last move at 3200, 5500.
    walk(fx, f.mnuRedo);
    QCOMPARE(fx.ws().AtomX[3], 3200.0f);
    QCOMPARE(fx.ws().AtomY[3], 5500.0f);

    // The highlight of an atom that undo takes away is forgotten with it: the
    // next bond start paints no circle back where the atom stood.
    EditorFixture two;
    two.pick(QStringLiteral("H"));
    two.addAtoms({{2000, 2000}, {4000, 2000}});
    two.bond(1, 2);
    // The two undos take back the bond and then the second atom, leaving one H.
    walk(two, two.form().mnuUndo);
    walk(two, two.form().mnuUndo);
    QCOMPARE(two.ws().AtomCount, int16_t(1));
    two.rightPress(2000, 2000, QStringLiteral("mnu12"));
    // White where the removed atom stood: its old highlight is not painted back.
    QCOMPARE(two.circleColourAt(4000, 2000), EditorFixture::colour(palette::White));
    QCOMPARE(two.circleColour(1), EditorFixture::colour(palette::Highlight));
}

void TestHistory::badUndoAndRedo()
{
    EditorFixture fx;
    Form1& f = fx.form();
    // The empty canvas, to show that undo and redo on an empty history draw nothing.
    const QImage empty = fx.image();

    // Nothing to undo or redo: the actions are off and triggering does nothing.
    QVERIFY(!f.mnuUndo->isEnabled());
    QVERIFY(!f.mnuRedo->isEnabled());
    QCOMPARE(f.mnuUndo->text(), QStringLiteral("Отменить"));
    QCOMPARE(f.mnuRedo->text(), QStringLiteral("Повторить"));
    // Calling the history directly, bypassing the disabled actions, must also change nothing.
    history(fx).undo();
    history(fx).redo();
    QCOMPARE(fx.ws().AtomCount, int16_t(0));
    QCOMPARE(fx.image(), empty);

    // A new edit after an undo drops the step that redo would have brought back.
    fx.pick(QStringLiteral("H"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    walk(fx, f.mnuUndo);
    QVERIFY(f.mnuRedo->isEnabled());
    // Adding after the undo drops the redo step, so Redo stays off and a direct redo does nothing;
    // atom 2 is now the new one at y 4000.
    QVERIFY(fx.addAtom(2000, 4000));
    QVERIFY(!f.mnuRedo->isEnabled());
    history(fx).redo();
    QCOMPARE(fx.ws().AtomCount, int16_t(2));
    QCOMPARE(fx.ws().AtomY[2], 4000.0f);

    // Undo back past the start: every atom goes, and no more.
    for (int i = 0; i < 5; ++i)
        history(fx).undo();
    // Only two steps are left, so five undos reach index 0 and the last three do nothing.
    QCOMPARE(fx.ws().AtomCount, int16_t(0));
    QCOMPARE(history(fx).index(), 0);
}

void TestHistory::atMost200Steps()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    QVERIFY(fx.addAtom(1000, 2000));
    // 205 drags, the k-th leaving the atom at x = 1000 + 10 k.
    for (int k = 1; k <= 205; ++k) {
        // Each press is at the atom's current x, so every drag picks it up where the last one left
        // it.
        fx.leftPress(fx.ws().AtomX[1], 2000);
        fx.move(1000.0f + 10.0f * float(k), 2000);
        fx.release();
    }
    // One added atom plus 205 drags make 206 steps, trimmed to StepLimit.
    QCOMPARE(history(fx).count(), MoleculeHistory::StepLimit);
    int undone = 0;
    // The cap of 1000 keeps the loop finite if Undo never turns off.
    while (fx.form().mnuUndo->isEnabled() && undone < 1000) {
        fx.form().mnuUndo->trigger();
        ++undone;
    }
    // Of 206 steps the oldest six, the add and drags 1 to 5, were dropped, so undoing every
    // remaining step stops after drag 5, at x = 1000 + 10 × 5 = 1050.
    QCOMPARE(undone, 200);
    // The oldest steps went: the atom stays, where the fifth drag left it.
    QCOMPARE(fx.ws().AtomCount, int16_t(1));
    QCOMPARE(fx.ws().AtomX[1], 1050.0f);
}

void TestHistory::answerAndCountersUntouched()
{
    // GIVEN water loaded from the sample library, joined and checked
    EditorFixture fx(Role::Student);
    Form1& f = fx.form();
    // The file dialog answers with the sample library, and the chooser is told to pick the entry
    // of that name.
    fx.services.fileAnswers = {QStringLiteral(MOL_EXAMPLES_DIR "/school.mol")};
    fx.services.modalActions.push_back(chooseNamed(QStringLiteral("Вода")));
    f.Command23->click();
    QCOMPARE(fx.ws().AtomCount, int16_t(3));
    // The loaded order is not fixed here: oxygen is taken as atom 1 or 2, the other of those two
    // as the first hydrogen, and atom 3 as the second.
    const int oxygen = fx.ws().AtomSymbol[1] == QLatin1String("O") ? 1 : 2;
    const int h1 = oxygen == 1 ? 2 : 1, h2 = 3;
    fx.bond(oxygen, h1);
    fx.bond(oxygen, h2);
    // Command1 checks the answer, and a correct water gives Score 1.
    f.Command1->click();
    QCOMPARE(int(f.Score), 1);
    const BondMatrix answer = fx.ws().TargetBonds;
    const int16_t attempts = f.Attempts, total = fx.run().GradeTotal, grade = fx.run().CurrentGrade;

    // WHEN both bonds are undone and redone
    QCOMPARE(history(fx).count(), 2); // the check is no step
    walk(fx, f.mnuUndo);
    walk(fx, f.mnuUndo);
    QCOMPARE(bondsText(fx.ws().Bonds), QString());

    // THEN the answer and the counters are as the check left them
    QVERIFY(fx.ws().TargetBonds == answer);
    QCOMPARE(f.Score, int16_t(1));
    QCOMPARE(f.Attempts, attempts);
    QCOMPARE(fx.run().GradeTotal, total);
    QCOMPARE(fx.run().CurrentGrade, grade);
    walk(fx, f.mnuRedo);
    walk(fx, f.mnuRedo);
    // Checking again after the redos scores once more, so Score goes to 2.
    f.Command1->click();
    QCOMPARE(int(f.Score), 2);
}

void TestHistory::loadEmptiesHistory_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("a molecule loaded") << "accept" << true;
    QTest::newRow("choice cancelled") << "cancel" << true;
    QTest::newRow("chooser closed by its box") << "close box" << false;
    QTest::newRow("open dialog cancelled") << "no file" << false;
    QTest::newRow("not a library") << "foreign" << false;
}

void TestHistory::loadEmptiesHistory()
{
    QFETCH(QString, how);
    QFETCH(bool, emptied);
    EditorFixture fx(Role::Student);
    Form1& f = fx.form();
    MoleculeWorkspace& ws = fx.ws();
    // Atoms written straight into the workspace add no step; the bond and the drag below make the
    // two steps.
    ws.AtomCount = 2;
    ws.AtomX[1] = 2000, ws.AtomY[1] = 2000, ws.AtomSymbol[1] = QStringLiteral("H");
    ws.AtomX[2] = 4000, ws.AtomY[2] = 2000, ws.AtomSymbol[2] = QStringLiteral("H");
    fx.bond(1, 2);
    fx.leftPress(4000, 2000);
    fx.move(4000, 3000);
    fx.release();
    QCOMPARE(history(fx).count(), 2);

    const QString sample = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
    // foreign points the open dialog at a file that is not a molecule library; no file leaves
    // fileAnswers empty, so the dialog yields nothing.
    if (how == QLatin1String("foreign"))
        fx.services.fileAnswers = {QStringLiteral(MOL_EXAMPLES_DIR "/../README.md")};
    else if (how != QLatin1String("no file"))
        fx.services.fileAnswers = {sample};
    // The chooser action handles accept with the first row and Command1, cancel with Command2, and
    // every other case by closing the window.
    fx.services.modalActions.push_back([how](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QVERIFY(chooser);
        if (how == QLatin1String("accept")) {
            chooser->List1->setCurrentRow(0);
            chooser->Command1->click();
        } else if (how == QLatin1String("cancel")) {
            chooser->Command2->click();
        } else {
            chooser->close();
        }
    });
    f.Command23->click();

    // Accepting or cancelling in the chooser empties the history; closing it by the box,
    // cancelling the open dialog or giving a foreign file keeps both steps.
    QCOMPARE(history(fx).count(), emptied ? 0 : 2);
    QCOMPARE(f.mnuUndo->isEnabled(), !emptied);
    // Redo is off in every case, since nothing had been undone.
    QVERIFY(!f.mnuRedo->isEnabled());
}

void TestHistory::moleculeChangedSignal()
{
    EditorFixture fx;
    buildMolecule(fx);
    QSignalSpy changed(&fx.ed(), &Editor::moleculeChanged);
    fx.rightPress(2000, 2000);                                   // dismissed
    fx.rightPress(2000, 2000, QStringLiteral("mnu12"));          // a bond started
    // Neither a dismissed menu nor a started bond emits moleculeChanged.
    QCOMPARE(changed.count(), 0);
    fx.leftPress(3000, 3500);                                    // completed
    QCOMPARE(changed.count(), 1);
    fx.form().mnuUndo->trigger();
    fx.form().mnuRedo->trigger();
    // Undo and redo emit once each.
    QCOMPARE(changed.count(), 3);
    fx.leftPress(3000, 3500);
    fx.move(3000, 5000);
    fx.move(3000, 5500);
    fx.release();
    // The drag with two moves adds two emissions, taking the count from 3 to 5.
    QCOMPARE(changed.count(), 5);
}

QTEST_MAIN(TestHistory)
#include "test_history.moc"
