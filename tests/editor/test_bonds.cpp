/*
 * Drives the molecule editor through EditorFixture to check how bonds are started, retyped,
 * completed and deleted, and what each step leaves in the editor state, the bond matrix and the
 * canvas. A bond command from the context menu over an atom records the first atom and the order,
 * sets BondPending and turns that atom's circle red. A later left press inside another atom's box
 * completes the bond: the order goes into both matrix cells and the highlight moves to the second
 * atom. The tests compare editor fields, bondsText summaries such as "1-2:1", and pixel colours
 * sampled in twips against palette colours. Data-driven tests pair a _data method that fills QTest
 * rows with a body that fetches them.
 */
#include "editorfixture.h"

#include "library/frmselmol.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <cmath>

namespace {
// Palette colours are resolved once for the whole file, so each pixel check compares against the
// renderer's own RGB values rather than literal constants.
const QRgb Green = EditorFixture::colour(palette::AtomCircle);
const QRgb Red = EditorFixture::colour(palette::Highlight);
const QRgb Blue = EditorFixture::colour(palette::SingleBond);
const QRgb Navy = EditorFixture::colour(palette::DoubleOuter);
const QRgb Cyan = EditorFixture::colour(palette::DoubleInner);
const QRgb White = EditorFixture::colour(palette::White);
} // namespace

class TestBonds : public QObject {
    Q_OBJECT

private slots:
    void bondDrawnAndStored_data();
    void bondDrawnAndStored();
    void highlightAtRoundedCentre_data();
    void highlightAtRoundedCentre();
    void startWithoutAtomOnlySetsOrder();
    void orderChangesWhilePending_data();
    void orderChangesWhilePending();
    void newStartMovesHighlight();
    void missedCompletionStaysPending();
    void leftMissForgetsHighlight();
    void overlappingBoxesTakeLowerIndex();
    void completionOnSameCentreIgnored_data();
    void completionOnSameCentreIgnored();
    void rejoiningOverwritesOrder();
    void clearEndsPendingBond();
    void deletingFirstAtomEndsPendingBond();
    void deletingOtherAtomsKeepsFirstAtom_data();
    void deletingOtherAtomsKeepsFirstAtom();
    void deleteBondWhilePendingThenComplete();
    void deleteBond_data();
    void deleteBond();
    void deletingOnlyBondKeepsMark();
    void noHighlightLeftWhereAnAtomWas_data();
    void noHighlightLeftWhereAnAtomWas();
};

// Each row pairs a menu command name with the bond order that command is expected to create.
void TestBonds::bondDrawnAndStored_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("order");
    QTest::newRow("добавить связь(1)") << QStringLiteral("mnu12") << 1;
    QTest::newRow("добавить связь(2)") << QStringLiteral("mnu13b") << 2;
    QTest::newRow("добавить связь(3)") << QStringLiteral("mnu13c") << 3;
}

// Walks one bond from start to finish: the state after the right-click command, then the left
// press on the second atom, then the line drawn for the chosen order.
void TestBonds::bondDrawnAndStored()
{
    QFETCH(QString, command);
    QFETCH(int, order);
    EditorFixture fx;
    Editor& e = fx.ed();
    const BondGeometry& g = fx.form().renderer().Geometry;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {2000, 1000}});

    // The point (1100, 1050) lies inside atom 1's box, so the command picks atom 1 even though the
    // point is off-centre; Mark and the geometry's X1/Y1 snap to the centre 1000,1000.
    fx.rightPress(1100, 1050, command);
    QCOMPARE(e.BondOrder, int16_t(order));
    QCOMPARE(e.BondPending, int16_t(1));
    QCOMPARE(e.FirstAtom, int16_t(1));
    QCOMPARE(e.MarkX, 1000);
    QCOMPARE(e.MarkY, 1000);
    QCOMPARE(g.X1, 1000);
    QCOMPARE(g.Y1, 1000);
    // At the start only the first circle changes, and the matrix entry stays 0 until the bond is
    // completed.
    QCOMPARE(fx.circleColour(1), Red);
    QCOMPARE(fx.pixel(1500, 1000), White); // no line yet
    QCOMPARE(fx.ws().Bonds[1][2], int16_t(0));

    // Command1 is disabled first, so the later isEnabled check proves that the completing press
    // enabled it again.
    fx.form().Command1->setEnabled(false);
    fx.leftPress(2200, 1200); // inside the box, off the circle
    QVERIFY(fx.form().Command1->isEnabled());
    QCOMPARE(e.SecondAtom, int16_t(2));
    QCOMPARE(e.BondPending, int16_t(0));
    // The order is stored symmetrically, in both cells of the pair.
    QCOMPARE(fx.ws().Bonds[1][2], int16_t(order));
    QCOMPARE(fx.ws().Bonds[2][1], int16_t(order));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:%1").arg(order));
    QCOMPARE(e.MarkX, 2000);
    QCOMPARE(e.MarkY, 1000);
    // The line is clipped at both circles: 1000 + 270.9 radius rounds to 1271, and 2000 − 270.9
    // rounds to 1729.
    QCOMPARE(g.LineX1, 1271);
    QCOMPARE(g.LineX2, 1729);
    // The highlight moves to the second atom, which also becomes the new Mark.
    QCOMPARE(fx.circleColour(1), Green);
    QCOMPARE(fx.circleColour(2), Red);
    if (order == 1) {
        // A single bond is sampled at three points along its length, and each must be the
        // single-bond colour.
        for (float x : {1300.f, 1500.f, 1700.f})
            QCOMPARE(fx.pixel(x, 1000), Blue);
        QCOMPARE(fx.form().Picture1->surface().lineWidth(), 3);
    } else if (order == 2) {
        // A double bond shows the light inner colour on its axis and the dark outer colour 32
        // twips off it.
        QCOMPARE(fx.pixel(1500, 1000), Cyan);
        QCOMPARE(fx.pixel(1500, 1032), Navy);
        // From the first double bond on, everything is drawn 2 pixels wide.
        QCOMPARE(fx.form().Picture1->surface().lineWidth(), 2);
    } else {
        // Three dark lines with light gaps: rows 62-63, 66-67 and 70-71.
        for (float y : {935.f, 1000.f, 1062.f})
            QCOMPARE(fx.pixel(1500, y), Navy);
        for (float y : {965.f, 1032.f})
            QCOMPARE(fx.pixel(1500, y), Cyan);
        QCOMPARE(fx.pixel(1500, 1080), White);
        // So does the first triple bond.
        QCOMPARE(fx.form().Picture1->surface().lineWidth(), 2);
    }
    // No press in this sequence is expected to beep.
    QCOMPARE(fx.services.beeps, 0);
}

// Exact .5 values are rounded to even, other values to the nearest integer; 2999.4 and 2999.6 fall
// on either side of 3000.
void TestBonds::highlightAtRoundedCentre_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("rounded");
    QTest::newRow("1000.5 to even 1000") << 1000.5f << 1000;
    QTest::newRow("1001.5 to even 1002") << 1001.5f << 1002;
    QTest::newRow("2999.4 down") << 2999.4f << 2999;
    QTest::newRow("2999.6 up") << 2999.6f << 3000;
}

// Places atom 1 at (x, x) and checks that the highlight mark and the bond's start point both use
// the rounded centre, when the bond starts and again after it completes at atom 2.
void TestBonds::highlightAtRoundedCentre()
{
    QFETCH(float, x);
    QFETCH(int, rounded);
    EditorFixture fx;
    fx.pick(QStringLiteral("N"));
    fx.addAtoms({{x, x}, {5000, 5000}});
    fx.rightPress(x, x, QStringLiteral("mnu12"));
    QCOMPARE(fx.ed().MarkX, rounded);
    QCOMPARE(fx.ed().MarkY, rounded);
    QCOMPARE(fx.form().renderer().Geometry.X1, rounded);
    fx.leftPress(5000, 5000);
    // Completing the bond keeps X1/Y1 at atom 1's rounded centre, so the line's start is derived
    // the same way as the highlight.
    QCOMPARE(fx.form().renderer().Geometry.X1, rounded);
    QCOMPARE(fx.form().renderer().Geometry.Y1, rounded);
}

// A bond command whose menu point misses every atom box only records the order: nothing becomes
// pending and the canvas stays identical pixel for pixel.
void TestBonds::startWithoutAtomOnlySetsOrder()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    // Near the centre but outside its box cannot happen (200 < radius), so
    // the command is called with a menu point that misses every box.
    fx.addAtom(2000, 2000);
    // This press stores (4000, 4000) as the menu point and chooses no command, so the click
    // handler is then called directly.
    fx.rightPress(4000, 4000);
    const QImage before = fx.image();
    fx.ed().mnu13b_Click();
    QCOMPARE(fx.ed().BondOrder, int16_t(2));
    QCOMPARE(fx.ed().BondPending, int16_t(0));
    QCOMPARE(fx.ed().FirstAtom, int16_t(0));
    QCOMPARE(fx.image(), before);
}

// Each row gives the command that starts the bond, the command issued next, and the order expected
// to win.
void TestBonds::orderChangesWhilePending_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("order");
    QTest::newRow("single made double") << QStringLiteral("mnu12") << QStringLiteral("mnu13b") << 2;
    QTest::newRow("double made single") << QStringLiteral("mnu13b") << QStringLiteral("mnu12") << 1;
    QTest::newRow("single made triple") << QStringLiteral("mnu12") << QStringLiteral("mnu13c") << 3;
    QTest::newRow("triple made double") << QStringLiteral("mnu13c") << QStringLiteral("mnu13b") << 2;
}

// The second command, issued over atom 3, must not move the start to atom 3. It only replaces the
// order, and the completing press at atom 2 uses the last order given.
void TestBonds::orderChangesWhilePending()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, order);
    EditorFixture fx;
    fx.pick(QStringLiteral("O"));
    fx.addAtoms({{1000, 3000}, {3000, 3000}, {5000, 3000}});
    fx.rightPress(1000, 3000, first);
    const QImage before = fx.image();
    // The second command, on another atom, only retypes the pending bond.
    fx.rightPress(5000, 3000, second);
    QCOMPARE(fx.ed().BondOrder, int16_t(order));
    QCOMPARE(fx.ed().FirstAtom, int16_t(1));
    QCOMPARE(fx.ed().BondPending, int16_t(1));
    // Retyping redraws nothing: both the image and atom 3's green circle are unchanged.
    QCOMPARE(fx.image(), before);
    QCOMPARE(fx.circleColour(3), Green);

    fx.leftPress(3000, 3000);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:%1").arg(order));
    // The axis pixel at x = 2000 identifies the order: navy for the triple bond's middle line,
    // cyan for the double bond's inner line, blue for a single bond.
    QCOMPARE(fx.pixel(2000, 3000), order == 3 ? Navy : order == 2 ? Cyan : Blue);
}

// After bond(1, 2), atom 2 holds the highlight. Starting a new bond on atom 3 must turn atom 2
// back to green before colouring atom 3 red, and Mark moves to atom 3.
void TestBonds::newStartMovesHighlight()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    fx.bond(1, 2);
    QCOMPARE(fx.circleColour(2), Red);
    fx.rightPress(5000, 1000, QStringLiteral("mnu12"));
    QCOMPARE(fx.circleColour(2), Green);
    QCOMPARE(fx.circleColour(3), Red);
    QCOMPARE(fx.ed().MarkX, 5000);
}

// A completing press that hits no atom box leaves the bond pending and the canvas unchanged. It
// still enables Command1 and resets Mark to 0,0, and it starts no drag.
void TestBonds::missedCompletionStaysPending()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}});
    fx.rightPress(1000, 1000, QStringLiteral("mnu12"));
    const QImage before = fx.image();
    fx.form().Command1->setEnabled(false);

    fx.leftPress(2000, 4000);
    QVERIFY(fx.form().Command1->isEnabled());
    // Mark is cleared to 0,0 even though atom 1 is still shown highlighted on the canvas.
    QCOMPARE(fx.ed().MarkX, 0);
    QCOMPARE(fx.ed().MarkY, 0);
    QCOMPARE(fx.ed().BondPending, int16_t(1));
    QCOMPARE(fx.ed().DragAtom, int16_t(0));
    QCOMPARE(fx.image(), before);

    // The next press tries again; the first atom keeps its red circle.
    fx.leftPress(3000, 1000);
    QCOMPARE(fx.ed().BondPending, int16_t(0));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
    QCOMPARE(fx.circleColour(1), Red);
    // Both circles are expected to be red: the miss cleared Mark, and atom 1's highlight was left
    // on the canvas.
    QCOMPARE(fx.circleColour(2), Red);
}

// A left press on empty canvas clears Mark. The next bond start therefore leaves atom 2, the old
// highlight, red while it colours atom 3.
void TestBonds::leftMissForgetsHighlight()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    fx.bond(1, 2);
    fx.leftPress(3000, 4000); // a drag that finds no atom
    QCOMPARE(fx.ed().MarkX, 0);
    QCOMPARE(fx.ed().MarkY, 0);
    fx.release();
    fx.rightPress(5000, 1000, QStringLiteral("mnu12"));
    QCOMPARE(fx.circleColour(2), Red); // stays until the next repaint
    QCOMPARE(fx.circleColour(3), Red);
}

// When boxes overlap, the lowest-indexed atom whose box holds the point is chosen, even when the
// point is near only a higher-indexed atom.
void TestBonds::overlappingBoxesTakeLowerIndex()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    // Boxes of 1 and 2 overlap around (2200, 2200); (2260, 2260) is near 2 only.
    fx.addAtoms({{2000, 2000}, {2400, 2400}, {5000, 2000}});
    // (2260, 2260) is within 270.9 of (2000, 2000) on both axes, so it lies in atom 1's box, about
    // 368 twips from that centre. It is about 198 twips from atom 2's centre.
    const float px = 2260, py = 2260;
    QVERIFY(fx.ws().InAtomBox(1, px, py) && fx.ws().InAtomBox(2, px, py));
    QVERIFY(!fx.ws().IsNearAtom(1, px, py) && fx.ws().IsNearAtom(2, px, py));

    fx.rightPress(px, py, QStringLiteral("mnu12"));
    QCOMPARE(fx.ed().FirstAtom, int16_t(1));
    // Completing on atom 3 records the pair 1-3, which confirms that atom 1 was the start.
    fx.leftPress(5000, 2000);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-3:1"));

    fx.rightPress(5000, 2000, QStringLiteral("mnu13b"));
    // The same point, used to complete, again resolves to atom 1, so the double bond overwrites
    // the order of 1-3.
    fx.leftPress(px, py);
    QCOMPARE(fx.ed().SecondAtom, int16_t(1));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-3:2"));
}

// The columns place atom 2 and the completing press. Atom 1 is fixed at (3000.4, 3000.3), which
// rounds to the centre 3000,3000 used for Mark.
void TestBonds::completionOnSameCentreIgnored_data()
{
    QTest::addColumn<float>("x2"); // a second atom beside the first, x
    QTest::addColumn<float>("y2");
    QTest::addColumn<float>("pressX");
    QTest::addColumn<float>("pressY");
    QTest::newRow("the first atom's centre") << 6000.f << 3000.f << 3000.f << 3000.f;
    // 3270.9 lies inside atom 1's box, whose far corner is at 3000.4 + 270.9 = 3271.3 and 3000.3 +
    // 270.9 = 3271.2.
    QTest::newRow("a corner of the first atom's box") << 6000.f << 3000.f << 3270.9f << 3270.9f;
    // Only a loaded molecule can hold two atoms this close: atom 2 rounds to
    // the same centre, and the press lies in its box alone.
    QTest::newRow("another atom, same rounded centre") << 3000.1f << 2999.8f << 2729.3f << 3000.f;
}

// A completing press that resolves to an atom with the same rounded centre as the first atom is
// ignored entirely. State, geometry, matrix and image are compared with snapshots taken before the
// press.
void TestBonds::completionOnSameCentreIgnored()
{
    QFETCH(float, x2);
    QFETCH(float, y2);
    QFETCH(float, pressX);
    QFETCH(float, pressY);
    EditorFixture fx;
    MoleculeWorkspace& ws = fx.ws();
    Editor& e = fx.ed();
    // The atoms are written straight into the workspace, which bypasses the menu's spacing check,
    // and then drawn with one repaint.
    ws.AtomCount = 3;
    ws.AtomX[1] = 3000.4f, ws.AtomY[1] = 3000.3f, ws.AtomSymbol[1] = QStringLiteral("C");
    // Third row: atom 2 at (3000.1, 2999.8) rounds to 3000,3000. Its box starts at x 3000.1 −
    // 270.9 = 2729.2 and atom 1's at 3000.4 − 270.9 = 2729.5, so the press at x 2729.3 hits atom 2
    // only.
    ws.AtomX[2] = x2, ws.AtomY[2] = y2, ws.AtomSymbol[2] = QStringLiteral("C");
    ws.AtomX[3] = 3000, ws.AtomY[3] = 6000, ws.AtomSymbol[3] = QStringLiteral("C");
    fx.form().renderer().RepaintCanvas(e.MarkX, e.MarkY);

    fx.rightPress(3000, 3000, QStringLiteral("mnu12"));
    QCOMPARE(e.FirstAtom, int16_t(1));
    const QImage before = fx.image();
    const BondGeometry geometry = fx.form().renderer().Geometry;
    fx.form().Command1->setEnabled(false);

    fx.leftPress(pressX, pressY);
    // Ignored: still waiting for a real second atom; only the check button
    // was enabled, as by every completing press.
    QVERIFY(fx.form().Command1->isEnabled());
    QCOMPARE(e.BondPending, int16_t(1));
    QCOMPARE(e.FirstAtom, int16_t(1));
    QCOMPARE(e.SecondAtom, int16_t(0));
    QCOMPARE(e.MarkX, 3000);
    QCOMPARE(e.MarkY, 3000);
    QCOMPARE(e.DragAtom, int16_t(0));
    QCOMPARE(fx.form().renderer().Geometry.X2, geometry.X2);
    QCOMPARE(fx.form().renderer().Geometry.LineX1, geometry.LineX1);
    QCOMPARE(bondsText(ws.Bonds), QString());
    QCOMPARE(fx.image(), before);

    // A press on atom 3 then completes the bond normally, drawing a vertical line from y 3000 to y
    // 6000.
    fx.leftPress(3000, 6000);
    QCOMPARE(bondsText(ws.Bonds), QStringLiteral("1-3:1"));
    QCOMPARE(fx.pixel(3000, 4500), Blue);
}

// Bonding a pair again replaces the stored order instead of adding to it, whichever atom comes
// first.
void TestBonds::rejoiningOverwritesOrder()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}});
    fx.bond(1, 2, 1);
    fx.bond(1, 2, 2);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:2"));
    QCOMPARE(fx.pixel(2000, 1000), Cyan);
    // The reversed order (2, 1) still updates the same pair.
    fx.bond(2, 1, 1);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
}

// The clear button drops the pending bond. A later press where an atom now stands is then an
// ordinary drag, and no bond is written.
void TestBonds::clearEndsPendingBond()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    fx.rightPress(5000, 1000, QStringLiteral("mnu12")); // atom 3
    fx.form().Command20->click();
    QCOMPARE(fx.ed().BondPending, int16_t(0));

    // After the clear, indices restart at 1, so these two atoms become atoms 1 and 2.
    fx.addAtoms({{1000, 4000}, {3000, 4000}});
    fx.leftPress(3000, 4000);
    // A plain press: it starts a drag, and no bond reaches slot 3.
    QCOMPARE(fx.ed().DragAtom, int16_t(2));
    fx.release();
    QCOMPARE(bondsText(fx.ws().Bonds), QString());
}

// Deleting the pending bond's first atom cancels the bond. Atom 3 then shifts to index 2, and a
// press on it starts a drag.
void TestBonds::deletingFirstAtomEndsPendingBond()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    fx.rightPress(3000, 1000, QStringLiteral("mnu13b"));
    // The delete command is aimed at atom 2 itself, which is the bond's first atom.
    fx.rightPress(3000, 1000, QStringLiteral("mnu14"));
    QCOMPARE(fx.ws().AtomCount, int16_t(2));
    QCOMPARE(fx.ed().BondPending, int16_t(0));
    fx.leftPress(5000, 1000);
    QCOMPARE(fx.ed().DragAtom, int16_t(2));
    QCOMPARE(bondsText(fx.ws().Bonds), QString());
}

// Each row gives the x of the atom to delete, the index the first atom is expected to have
// afterwards, and the bonds left after completing at x 7000.
void TestBonds::deletingOtherAtomsKeepsFirstAtom_data()
{
    QTest::addColumn<float>("deleteX");
    QTest::addColumn<int>("firstAfter");
    QTest::addColumn<QString>("bondsAfter");
    // Atoms 1 (1000), 2 (3000), 3 (5000), 4 (7000) on a row; the bond starts on 3 and ends on 4.
    QTest::newRow("an atom below it") << 1000.f << 2 << QStringLiteral("2-3:1");
    QTest::newRow("an atom above it") << 7000.f << 3 << QStringLiteral("");
    QTest::newRow("the atom just below it") << 3000.f << 2 << QStringLiteral("2-3:1");
}

// Deleting another atom keeps the pending bond. When the deleted atom has a lower index, FirstAtom
// drops by one, so it still names the atom at x 5000.
void TestBonds::deletingOtherAtomsKeepsFirstAtom()
{
    QFETCH(float, deleteX);
    QFETCH(int, firstAfter);
    QFETCH(QString, bondsAfter);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 2000}, {3000, 2000}, {5000, 2000}, {7000, 2000}});
    fx.rightPress(5000, 2000, QStringLiteral("mnu12"));
    fx.rightPress(deleteX, 2000, QStringLiteral("mnu14"));
    QCOMPARE(fx.ws().AtomCount, int16_t(3));
    QCOMPARE(fx.ed().BondPending, int16_t(1));
    QCOMPARE(fx.ed().FirstAtom, int16_t(firstAfter));
    QCOMPARE(fx.ws().AtomX[firstAfter], 5000.0f);

    // Completing at x 7000 reaches the old atom 4, now index 3, unless that atom was the one
    // deleted.
    fx.leftPress(7000, 2000);
    if (bondsAfter.isEmpty()) {
        // The atom at 7000 is gone: the press misses, the bond still waits.
        QCOMPARE(fx.ed().BondPending, int16_t(1));
    } else {
        QCOMPARE(fx.ed().BondPending, int16_t(0));
        QCOMPARE(fx.pixel(6000, 2000), Blue);
    }
    QCOMPARE(bondsText(fx.ws().Bonds), bondsAfter);
}

// Deleting an unrelated bond while a bond is pending repaints the canvas, which drops the red
// highlight. It must not cancel the pending bond or change its first atom.
void TestBonds::deleteBondWhilePendingThenComplete()
{
    EditorFixture fx;
    Editor& e = fx.ed();
    fx.pick(QStringLiteral("C"));
    // A(1) - B(2) - D(3) bonded; C(4) and E(5) apart.
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 5000}, {5000, 5000}});
    fx.bond(1, 2);
    fx.bond(2, 3);
    fx.rightPress(1000, 5000, QStringLiteral("mnu12"));
    QCOMPARE(fx.circleColour(4), Red);

    // (2000, 1000) lies on the A–B line, so mnu15 is offered there and removes 1-2.
    const auto offer = fx.rightPress(2000, 1000, QStringLiteral("mnu15"));
    QVERIFY(offer.enabled.value(QStringLiteral("mnu15")));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("2-3:1"));
    // Repainted: the pending atom lost its highlight but the bond still waits.
    QCOMPARE(fx.circleColour(4), Green);
    QCOMPARE(fx.pixel(2000, 1000), White);
    QCOMPARE(e.BondPending, int16_t(1));
    QCOMPARE(e.FirstAtom, int16_t(4));

    fx.leftPress(5000, 5000);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("2-3:1,4-5:1"));
    // The line runs from the first atom as it is, not from the last one repainted.
    QCOMPARE(fx.pixel(3000, 5000), Blue);
    // (4000, 4000) is the midpoint between atom 3, the last Mark, and atom 5. White there shows
    // the line did not start from atom 3.
    QCOMPARE(fx.pixel(4000, 4000), White);
    QCOMPARE(fx.form().renderer().Geometry.X1, 1000);
    QCOMPARE(fx.form().renderer().Geometry.Y1, 5000);
}

// Each row lists the atom positions, the bonds to create, the point given to the delete command,
// and the bonds expected afterwards; an empty string means no bonds.
void TestBonds::deleteBond_data()
{
    QTest::addColumn<QList<QPointF>>("atoms"); // in index order
    QTest::addColumn<QString>("bonds");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QString>("after");

    const QPointF a(1000, 3000), b(2500, 3000), c(4000, 3000);
    // A, B, C on a line, bonded A-B and B-C; a press on A-B also lies on A-C.
    QTest::newRow("A-B line, C last: unbonded A-C wins")
        << QList<QPointF>{a, b, c} << QStringLiteral("1-2:1,2-3:1") << QPointF(1750, 3000)
        << QStringLiteral("1-2:1,2-3:1");
    // In the rows on one line, the expected results match the later pair in (i, j) order deciding.
    // Pairs 1-2 and 1-3 both contain (1750, 3000) and 1-3 is acted on; it is unbonded in the first
    // row and is A–B here.
    QTest::newRow("A-B line, B last: A-B deleted")
        << QList<QPointF>{a, c, b} << QStringLiteral("1-3:1,2-3:1") << QPointF(1750, 3000)
        << QStringLiteral("2-3:1");
    // (3250, 3000) lies on pair 2-3 and on pair 1-3; 2-3, the later pair, is deleted.
    QTest::newRow("B-C line, C last: B-C deleted")
        << QList<QPointF>{a, b, c} << QStringLiteral("1-2:1,2-3:1") << QPointF(3250, 3000)
        << QStringLiteral("1-2:1");
    // 32 twips off the axis is the double line's outer edge, the same offset sampled in
    // bondDrawnAndStored.
    QTest::newRow("double bond, press on its edge mid-way")
        << QList<QPointF>{a, b} << QStringLiteral("1-2:2") << QPointF(1750, 3032) << QString();
    // Near the atoms the tolerance is narrower than a double line.
    QTest::newRow("short double bond, edge near an atom")
        << QList<QPointF>{QPointF(1000, 5000), QPointF(1600, 5000)} << QStringLiteral("1-2:2")
        << QPointF(1290, 5040) << QStringLiteral("1-2:2");
    // A triple bond is found by its outer lines and its gaps alike.
    QTest::newRow("triple bond, press on its outer line mid-way")
        << QList<QPointF>{a, b} << QStringLiteral("1-2:3") << QPointF(1750, 3060) << QString();
    QTest::newRow("triple bond, press on a light gap")
        << QList<QPointF>{a, b} << QStringLiteral("1-2:3") << QPointF(1750, 2970) << QString();
    QTest::newRow("triple bond beside a single one, single bond deleted")
        << QList<QPointF>{a, b, c} << QStringLiteral("1-2:3,2-3:1") << QPointF(3250, 3000)
        << QStringLiteral("1-2:3");
    QTest::newRow("short triple bond, outer line near an atom")
        << QList<QPointF>{QPointF(1000, 5000), QPointF(1600, 5000)} << QStringLiteral("1-2:3")
        << QPointF(1290, 5060) << QStringLiteral("1-2:3");
    // Mid-way along a 6000 twips bond the distance sum grows by 4.96 at 122 off the line, 5.04 at 123.
    QTest::newRow("122 off a long bond's middle: inside the tolerance")
        << QList<QPointF>{QPointF(1000, 1000), QPointF(7000, 1000)} << QStringLiteral("1-2:1")
        << QPointF(4000, 1000 + 122) << QString();
    // Trace: 2·√(3000² + 123²) − 6000 ≈ 5.04 and 2·√(3000² + 122²) − 6000 ≈ 4.96, so the cutoff
    // lies between the two rows.
    QTest::newRow("123 off a long bond's middle: outside it")
        << QList<QPointF>{QPointF(1000, 1000), QPointF(7000, 1000)} << QStringLiteral("1-2:1")
        << QPointF(4000, 1000 + 123) << QStringLiteral("1-2:1");
}

// Builds the scene with addAtom and bond and snapshots the matrix and image. It then calls
// mnu15_Click directly, after a right press that only sets the menu point.
void TestBonds::deleteBond()
{
    QFETCH(QList<QPointF>, atoms);
    QFETCH(QString, bonds);
    QFETCH(QPointF, press);
    QFETCH(QString, after);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    for (const QPointF& p : atoms)
        QVERIFY(fx.addAtom(p.x(), p.y()));
    const BondMatrix wanted = bondsFrom(bonds);
    // Only the upper triangle of the parsed matrix is walked, so each bond is created once.
    for (int i = 1; i <= atoms.size(); ++i)
        for (int j = i + 1; j <= atoms.size(); ++j)
            if (wanted[i][j] != 0)
                fx.bond(i, j, wanted[i][j]);
    QCOMPARE(bondsText(fx.ws().Bonds), bondsText(wanted));
    const QImage before = fx.image();

    // Whatever the menu offers, the command acts on the menu point.
    fx.rightPress(press.x(), press.y());
    fx.ed().mnu15_Click();
    QCOMPARE(bondsText(fx.ws().Bonds), bondsText(bondsFrom(after)));
    // When nothing is deleted the image must be identical. Otherwise the press point turns white
    // and every circle is green after the repaint.
    if (bondsText(fx.ws().Bonds) == bondsText(wanted)) {
        QCOMPARE(fx.image(), before); // nothing happened: no repaint
    } else {
        QCOMPARE(fx.pixel(press.x(), press.y()), White);
        // Repainted: no atom keeps a highlight.
        for (int i = 1; i <= atoms.size(); ++i)
            QCOMPARE(fx.circleColour(i), Green);
    }
}

// Deleting the last bond leaves Mark at atom 2's centre, while the repaint shows atom 2 in green.
void TestBonds::deletingOnlyBondKeepsMark()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}});
    fx.bond(1, 2);
    QCOMPARE(fx.ed().MarkX, 3000);
    fx.rightPress(2000, 1000, QStringLiteral("mnu15"));
    QCOMPARE(bondsText(fx.ws().Bonds), QString());
    QCOMPARE(fx.ed().MarkX, 3000);
    QCOMPARE(fx.ed().MarkY, 1000);
    QCOMPARE(fx.circleColour(2), Green);
    QCOMPARE(fx.pixel(2000, 1000), White);
}

// The atoms can disappear in three ways: the clear button, loading the written molecule, or
// cancelling the chooser.
void TestBonds::noHighlightLeftWhereAnAtomWas_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("cleared") << QStringLiteral("clear");
    QTest::newRow("a molecule loaded") << QStringLiteral("load");
    QTest::newRow("the choice cancelled") << QStringLiteral("cancel");
}

void TestBonds::noHighlightLeftWhereAnAtomWas()
{
    // GIVEN a bond whose second atom is the highlighted one
    QFETCH(QString, event);
    // A temporary directory holds the molecule file that the load rows receive from the file
    // dialog.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString library = dir.filePath(QStringLiteral("h2.mol"));
    {
        QFile f(library);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "ЖУВ-МОЛ", then H2: two H atoms bonded to each other.
        f.write(QByteArray::fromHex("C6D3C22DCCCECB0D0A2032200D0A48320D0A480D0A2030200D0A2031200D0A"
                                    "480D0A2031200D0A2030200D0A"));
    }
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}});
    fx.bond(1, 2);
    QCOMPARE(fx.ed().MarkX, 3000);

    // WHEN the atoms go, and a bond then starts on an atom elsewhere
    if (event == QLatin1String("clear")) {
        fx.form().Command20->click();
    } else {
        // The file dialog returns the temporary file, and the modal action drives the chooser:
        // load selects row 0 and presses Command1, while cancel presses Command2.
        fx.services.fileAnswers = {library};
        fx.services.modalActions.push_back([event](QWidget* w) {
            auto* chooser = qobject_cast<frmSelMol*>(w);
            if (event == QLatin1String("load"))
                chooser->List1->setCurrentRow(0);
            (event == QLatin1String("load") ? chooser->Command1 : chooser->Command2)->click();
        });
        fx.form().Command23_Click();
    }
    // Every event is expected to reset Mark to 0,0, so no later repaint restores a circle at the
    // old atom 2.
    QCOMPARE(fx.ed().MarkX, 0);
    QCOMPARE(fx.ed().MarkY, 0);
    // When the event leaves no atoms, one is added so the new bond has a start.
    if (fx.ws().AtomCount == 0)
        QVERIFY(fx.addAtom(5000, 3000));
    fx.rightPress(fx.ws().AtomX[1], fx.ws().AtomY[1], QStringLiteral("mnu12"));
    QCOMPARE(fx.ed().BondPending, int16_t(1));

    // THEN the only circles are those of the atoms present
    QCOMPARE(fx.circleColourAt(3000, 1000), White);
    QCOMPARE(fx.circleColour(1), Red);
    const QImage picture = fx.image();
    // A pixel counts as stray when it is green or red and its centre, converted to twips, lies
    // farther than the radius plus 4 pixels from every atom.
    const double reach = fx.radius() + 4 * TwipsPerPixel;
    int stray = 0;
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            // RGB_MASK strips alpha, so the colours compare with the palette values.
            if ((picture.pixel(px, py) & RGB_MASK) != Green && (picture.pixel(px, py) & RGB_MASK) != Red)
                continue;
            const double x = (px + 0.5) * TwipsPerPixel, y = (py + 0.5) * TwipsPerPixel;
            bool onAtom = false;
            for (int i = 1; i <= fx.ws().AtomCount; ++i)
                onAtom = onAtom || std::hypot(x - fx.ws().AtomX[i], y - fx.ws().AtomY[i]) <= reach;
            stray += onAtom ? 0 : 1;
        }
    }
    QCOMPARE(stray, 0);
}

QTEST_MAIN(TestBonds)
#include "test_bonds.moc"
