/*
 * Tests moving, deleting and clearing atoms in the editor by driving the program's canvas handlers
 * and scripted menus through EditorFixture. After each step the tests read the workspace arrays,
 * the Editor's DragAtom, MarkX/MarkY and PickedAtom fields, the beep count and pixels of the
 * canvas surface. A left press near an atom starts a drag, each move carries that atom to the
 * pointer unless it would come too close to another, and any button release ends it. Deletion
 * through the menu renumbers the later atoms and their bonds down by one. Each test builds a fresh
 * fixture, as the teacher unless it says otherwise.
 */
#include "editorfixture.h"

using Role = ProgramFixture::Role;

namespace {
// Palette colours are masked to RGB here so they compare directly with pixels read through the
// fixture, which masks them the same way.
const QRgb Green = EditorFixture::colour(palette::AtomCircle);
const QRgb Red = EditorFixture::colour(palette::Highlight);
const QRgb Blue = EditorFixture::colour(palette::SingleBond);
const QRgb White = EditorFixture::colour(palette::White);

// True only if every pixel of the image is the palette white; a single other pixel ends the scan.
bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) != White)
                return false;
    return true;
}
} // namespace

class TestAtoms : public QObject {
    Q_OBJECT

private slots:
    void dragStartsWithin200_data();
    void dragStartsWithin200();
    void dragTakesLowerIndexNotNearest();
    void firstMoveJumpsToPointer();
    void dragSpacing_data();
    void dragSpacing();
    void draggingThroughAnotherAtomBeeps();
    void releaseOfAnyButtonEndsDrag_data();
    void releaseOfAnyButtonEndsDrag();
    void dragFarBeyondCanvas_data();
    void dragFarBeyondCanvas();
    void dragFollowsItsAtomOrEnds_data();
    void dragFollowsItsAtomOrEnds();
    void studentDrags();
    void deleteAtom_data();
    void deleteAtom();
    void deleteAtomTakesHighestIndex();
    void deleteAtomMissingEveryBox();
    void doubleBondsHighlightedAfterDelete_data();
    void doubleBondsHighlightedAfterDelete();
    void clearThenAddAtom();
    void clearWithNoAtomsWipes();
};

void TestAtoms::dragStartsWithin200_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("dragged");
    // Atom 1 sits at (2000, 2000). A press 199.9 away starts a drag, but exactly 200 does not.
    QTest::newRow("199.9 below") << 2000.f << 2199.9f << 1;
    QTest::newRow("199.9 left") << 1800.1f << 2000.f << 1;
    QTest::newRow("200 below") << 2000.f << 2200.f << 0;
    QTest::newRow("200 right") << 2200.f << 2000.f << 0;
    // The press lies inside atom 1's box, yet is too far for a drag: starting a drag is stricter
    // than hitting the box.
    QTest::newRow("in the box, 250 away") << 2250.f << 2000.f << 0;
}

void TestAtoms::dragStartsWithin200()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, dragged);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    // bond() ends with a left press on atom 2, which leaves the mark at (4000, 2000) and atom 2
    // drawn red.
    fx.bond(1, 2); // marks atom 2
    fx.leftPress(x, y);
    QCOMPARE(fx.ed().DragAtom, int16_t(dragged));
    // A press that starts a drag keeps the mark. A press that starts nothing clears it to 0, yet
    // atom 2 stays red because nothing is redrawn.
    QCOMPARE(fx.ed().MarkX, dragged ? 4000 : 0);
    QCOMPARE(fx.ed().MarkY, dragged ? 2000 : 0);
    QCOMPARE(fx.circleColour(2), Red); // nothing drawn by the press
}

void TestAtoms::dragTakesLowerIndexNotNearest()
{
    EditorFixture fx;
    // Closer together than the editor lets anyone place them: as a library may hold them.
    MoleculeWorkspace& ws = fx.ws();
    ws.AtomCount = 2;
    ws.AtomX[1] = 2000, ws.AtomY[1] = 2000, ws.AtomSymbol[1] = QStringLiteral("H");
    ws.AtomX[2] = 2300, ws.AtomY[2] = 2000, ws.AtomSymbol[2] = QStringLiteral("H");
    fx.leftPress(2190, 2000); // 190 from atom 1, 110 from atom 2
    // The lowest index within reach wins, even though atom 2 is nearer to the pointer.
    QCOMPARE(fx.ed().DragAtom, int16_t(1));
    // The move lands far from atom 2, so it is accepted, and only atom 1 changes.
    fx.move(2000, 5000);
    QCOMPARE(ws.AtomX[1], 2000.0f);
    QCOMPARE(ws.AtomY[1], 5000.0f);
    QCOMPARE(ws.AtomX[2], 2300.0f);
}

void TestAtoms::firstMoveJumpsToPointer()
{
    EditorFixture fx;
    Editor& e = fx.ed();
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {5000, 2000}});
    fx.bond(1, 2);
    // The press is off the centre, but the first move puts the centre exactly on the pointer: the
    // grab offset is not kept.
    fx.leftPress(2100, 2050);
    fx.move(3000.5f, 5000.25f);
    // Positions keep their fractions; only the mark below is rounded.
    QCOMPARE(fx.ws().AtomX[1], 3000.5f);
    QCOMPARE(fx.ws().AtomY[1], 5000.25f);
    // Repainted: the atom at its new place, nothing at the old one, the bond follows.
    QCOMPARE(fx.circleColour(1), Green);
    QCOMPARE(fx.circleColourAt(2000, 2000), White);
    QCOMPARE(fx.circleColour(2), Green); // its highlight is gone
    // (4000, 3500) is the midpoint of the bond from atom 1 at about (3000.5, 5000.25) to atom 2 at
    // (5000, 2000), so the bond was redrawn there.
    QCOMPARE(fx.pixel(4000, 3500), Blue);
    // The last pair drawn is (2, 1): the mark is atom 1's rounded centre.
    QCOMPARE(e.MarkX, 3000);
    QCOMPARE(e.MarkY, 5000);
    QCOMPARE(fx.services.beeps, 0);
}

void TestAtoms::dragSpacing_data()
{
    QTest::addColumn<float>("gap");
    QTest::addColumn<bool>("accepted");
    // A gap equal to the row's "twice the radius" is accepted; 0.1 less is refused.
    QTest::newRow("twice the radius") << 541.8f << true;
    QTest::newRow("just under") << 541.7f << false;
}

void TestAtoms::dragSpacing()
{
    QFETCH(float, gap);
    QFETCH(bool, accepted);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    fx.leftPress(2000, 2000);
    fx.move(4000 - gap, 2000);
    // The refused move leaves atom 1 at 2000 and beeps once.
    QCOMPARE(fx.ws().AtomX[1], accepted ? 4000 - gap : 2000.0f);
    QCOMPARE(fx.services.beeps, accepted ? 0 : 1);
    // A refused move does not end the drag.
    QCOMPARE(fx.ed().DragAtom, int16_t(1));
}

void TestAtoms::draggingThroughAnotherAtomBeeps()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    fx.leftPress(2000, 2000);
    float last = 2000;
    int refused = 0;
    // Steps of 100 from 2100 to 6000 carry atom 1 towards atom 2 at 4000 and past it. Whole
    // hundreds are exact in float, so x stays exact as it grows.
    for (float x = 2100; x <= 6000; x += 100) {
        const QImage before = fx.image();
        fx.move(x, 2000);
        // The positions 3500 to 4500 are within 500 of atom 2, below 541.8; 3400 and 4600 are 600
        // away and allowed.
        const bool tooClose = std::abs(x - 4000) < 541.8f;
        if (tooClose) {
            ++refused;
            QCOMPARE(fx.ws().AtomX[1], last);
            // A refused move repaints nothing: the whole image stays as it was.
            QCOMPARE(fx.image(), before);
        } else {
            last = x;
            QCOMPARE(fx.ws().AtomX[1], x);
        }
        // Each refusal beeps exactly once, so beeps track the refusal count at every step.
        QCOMPARE(fx.services.beeps, refused);
    }
    QCOMPARE(refused, 11); // 3500 to 4500
    // Once past the forbidden band, the atom lands beyond atom 2; passing through it does not end
    // the drag.
    QCOMPARE(fx.ws().AtomX[1], 6000.0f);
    QCOMPARE(fx.ws().AtomX[2], 4000.0f);
}

void TestAtoms::releaseOfAnyButtonEndsDrag_data()
{
    QTest::addColumn<int>("button");
    // Buttons are given as bit values: 1 left, 2 right, 4 middle.
    QTest::newRow("left") << 1;
    QTest::newRow("right") << 2;
    QTest::newRow("middle") << 4;
}

void TestAtoms::releaseOfAnyButtonEndsDrag()
{
    QFETCH(int, button);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtom(2000, 2000);
    fx.leftPress(2000, 2000);
    fx.move(3000, 3000);
    fx.release(button, 3000, 3000);
    QCOMPARE(fx.ed().DragAtom, int16_t(0));
    // A move with no button after the release must not carry the atom.
    fx.move(5000, 5000, 0);
    QCOMPARE(fx.ws().AtomX[1], 3000.0f);

    // Through real events on the canvas: press, move with the button held, release.
    QWidget* canvas = fx.form().Picture1;
    // Canvas pixels map to 15 units each, so pixel (200, 200) is (3000, 3000), where atom 1 now
    // sits.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(fx.ed().DragAtom, int16_t(1));
    // Qt takes the held buttons from the fourth argument, so this move reports the left button as
    // down.
    QMouseEvent moveEvent(QEvent::MouseMove, QPointF(300, 250), canvas->mapToGlobal(QPointF(300, 250)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &moveEvent);
    // Pixel (300, 250) times 15 gives (4500, 3750).
    QCOMPARE(fx.ws().AtomX[1], 4500.0f);
    QCOMPARE(fx.ws().AtomY[1], 3750.0f);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(fx.ed().DragAtom, int16_t(0));
}

void TestAtoms::dragFarBeyondCanvas_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // 40000 is above the largest 16-bit signed value, 32767; the coordinate is still kept exactly
    // as a float.
    QTest::newRow("beyond the 16-bit range") << 40000.f << 40000.f;
    QTest::newRow("far left and below") << -100000.f << 90000.f;
    QTest::newRow("a billion twips") << 1e9f << -1e9f;
}

void TestAtoms::dragFarBeyondCanvas()
{
    QFETCH(float, x);
    QFETCH(float, y);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}, {6000, 2000}});
    fx.bond(1, 2, 2);
    fx.bond(2, 3, 1);
    fx.leftPress(4000, 2000);
    fx.move(x, y);
    QCOMPARE(fx.ws().AtomX[2], x);
    QCOMPARE(fx.ws().AtomY[2], y);
    fx.release();
    // Out of sight and out of reach, but still in the molecule.
    QCOMPARE(fx.ws().AtomCount, int16_t(3));
    // The drag changes no bonds, however far the atom goes.
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:2,2-3:1"));
    // Halfway between atoms 1 and 2's old places: the double bond is no longer drawn there.
    QCOMPARE(fx.pixel(3000, 2000), White);
    fx.rightPress(5000, 2000, QStringLiteral("mnu15"));
    // A new single bond from atom 1 to atom 3 still works while atom 2 is far away.
    fx.rightPress(2000, 2000, QStringLiteral("mnu12"));
    fx.leftPress(6000, 2000);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:2,1-3:1,2-3:1"));
    // mnu14 deletes the atom whose box holds the press.
    fx.rightPress(4000, 2000, QStringLiteral("mnu14")); // misses: the atom is not there
    QCOMPARE(fx.ws().AtomCount, int16_t(3));

    // A drag only starts near the atom, so bring it back through the workspace.
    fx.ws().AtomX[2] = 4000, fx.ws().AtomY[2] = 4000;
    fx.leftPress(4000, 4000);
    fx.move(4000, 5000);
    // (3000, 3500) is the midpoint of the double bond from (2000, 2000) to (4000, 5000), and
    // (5000, 3500) is the midpoint of the single bond to atom 3 at (6000, 2000).
    QCOMPARE(fx.pixel(3000, 3500), EditorFixture::colour(palette::DoubleInner));
    QCOMPARE(fx.pixel(5000, 3500), Blue);
}

void TestAtoms::dragFollowsItsAtomOrEnds_data()
{
    // Three atoms at (1000, 1000), (3000, 1000), (5000, 1000). The left button
    // stays down on the dragged atom while the menu or the clear button works.
    QTest::addColumn<int>("dragged");
    QTest::addColumn<QString>("meanwhile"); // "delete N" or "clear"
    QTest::addColumn<float>("movedFromX");  // the atom the pointer then carries, 0 for none
    QTest::newRow("the dragged atom deleted, another takes its number") << 2 << "delete 2" << 0.0f;
    QTest::newRow("the last atom dragged and deleted") << 3 << "delete 3" << 0.0f;
    QTest::newRow("an atom before it deleted") << 3 << "delete 1" << 5000.0f;
    QTest::newRow("an atom after it deleted") << 1 << "delete 3" << 1000.0f;
    QTest::newRow("cleared, then a new atom 1 added") << 1 << "clear" << 0.0f;
}

void TestAtoms::dragFollowsItsAtomOrEnds()
{
    QFETCH(int, dragged);
    QFETCH(QString, meanwhile);
    QFETCH(float, movedFromX);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    // Atoms stand 2000 apart from x = 1000, so this presses on the centre of the dragged atom.
    fx.leftPress(1000.0f + 2000.0f * float(dragged - 1), 1000);
    QCOMPARE(fx.ed().DragAtom, int16_t(dragged));

    if (meanwhile == QLatin1String("clear")) {
        fx.form().Command20->click();
        QVERIFY(fx.addAtom(1000, 1000));
    } else {
        // The number after the space in "delete N".
        const int victim = meanwhile.section(QLatin1Char(' '), 1).toInt();
        fx.rightPress(1000.0f + 2000.0f * float(victim - 1), 1000, QStringLiteral("mnu14"));
        QCOMPARE(int(fx.ws().AtomCount), 2);
    }
    QList<float> before;
    for (int i = 1; i <= fx.ws().AtomCount; ++i)
        before << fx.ws().AtomX[i];

    fx.move(3000, 4000);
    for (int i = 1; i <= fx.ws().AtomCount; ++i) {
        // Atoms are told apart by their original x, which survives the renumbering after a delete.
        const bool carried = before[i - 1] == movedFromX;
        QCOMPARE(fx.ws().AtomX[i], carried ? 3000.0f : before[i - 1]);
        QCOMPARE(fx.ws().AtomY[i], carried ? 4000.0f : 1000.0f);
    }
    // The drag is still alive exactly when an atom was carried. Deleting the dragged atom, or
    // clearing, ends it, even though another atom now has its number.
    QCOMPARE(fx.ed().DragAtom != 0, movedFromX != 0.0f);
}

void TestAtoms::studentDrags()
{
    EditorFixture fx(Role::Student);
    MoleculeWorkspace& ws = fx.ws();
    ws.AtomCount = 1;
    ws.AtomX[1] = 677.25f, ws.AtomY[1] = 6000, ws.AtomSymbol[1] = QStringLiteral("O");
    // The press is 22.75 from the atom's centre, well within reach for a drag.
    fx.leftPress(700, 6000);
    fx.move(3000, 3000);
    QCOMPARE(ws.AtomX[1], 3000.0f);
    // A student's drag repaints just as the teacher's does.
    QCOMPARE(fx.circleColour(1), Green);
}

void TestAtoms::deleteAtom_data()
{
    QTest::addColumn<QString>("bonds");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("after");
    // Four atoms H, C, N, O in a row, 1500 apart.
    QTest::newRow("chain 1-2-3-4, delete 2") << QStringLiteral("1-2:1,2-3:1,3-4:1") << 2 << QStringLiteral("2-3:1");
    QTest::newRow("double bond to the next atom") << QStringLiteral("1-2:1,2-3:2") << 2 << QString();
    QTest::newRow("triple bond to the next atom") << QStringLiteral("1-2:3,2-3:1") << 2 << QString();
    // 1-3 becomes 1-2 because atom 3 moves down to 2, and 2-4 goes with atom 2.
    QTest::newRow("triple bond passing over it")
        << QStringLiteral("1-3:3,2-4:2") << 2 << QStringLiteral("1-2:3");
    QTest::newRow("the last atom") << QStringLiteral("1-2:1,2-3:1,3-4:2") << 4 << QStringLiteral("1-2:1,2-3:1");
    QTest::newRow("the first atom") << QStringLiteral("1-2:1,2-3:1,3-4:1") << 1 << QStringLiteral("1-2:1,2-3:1");
    QTest::newRow("bonds passing over it")
        << QStringLiteral("1-3:2,1-4:1,2-4:1") << 2 << QStringLiteral("1-2:2,1-3:1");
    QTest::newRow("no bonds") << QString() << 3 << QString();
}

void TestAtoms::deleteAtom()
{
    QFETCH(QString, bonds);
    QFETCH(int, deleted);
    QFETCH(QString, after);
    EditorFixture fx;
    const QStringList symbols{QStringLiteral("H"), QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("O")};
    for (int i = 0; i < 4; ++i) {
        fx.pick(symbols[i]);
        // Atoms alternate between y = 2000 and 2300. Each symbol is picked before its atom is
        // added, so the atoms come out H, C, N, O.
        QVERIFY(fx.addAtom(1000 + 1500 * i, 2000 + 300 * (i % 2)));
    }
    const BondMatrix wanted = bondsFrom(bonds);
    // Each wanted bond is drawn once, from the lower to the higher index, through the menu.
    for (int i = 1; i <= 4; ++i)
        for (int j = i + 1; j <= 4; ++j)
            if (wanted[i][j] != 0)
                fx.bond(i, j, wanted[i][j]);
    // Makes sure the bonds were really built before the delete is tested.
    QCOMPARE(bondsText(fx.ws().Bonds), bondsText(wanted));
    const float goneX = fx.ws().AtomX[deleted], goneY = fx.ws().AtomY[deleted];

    // The press is off the centre by (100, -100) but still inside the atom's box.
    fx.rightPress(goneX + 100, goneY - 100, QStringLiteral("mnu14"));
    const MoleculeWorkspace& ws = fx.ws();
    QCOMPARE(ws.AtomCount, int16_t(3));
    QCOMPARE(fx.ed().PickedAtom, int16_t(0));
    int k = 1;
    // The surviving atoms keep their order, symbols and places, only renumbered from 1.
    for (int old = 1; old <= 4; ++old) {
        if (old == deleted)
            continue;
        QCOMPARE(ws.AtomSymbol[k], symbols[old - 1]);
        QCOMPARE(ws.AtomX[k], float(1000 + 1500 * (old - 1)));
        QCOMPARE(ws.AtomY[k], float(2000 + 300 * ((old - 1) % 2)));
        ++k;
    }
    // The whole matrix, row and column 4 included.
    QCOMPARE(bondsText(ws.Bonds), bondsText(bondsFrom(after)));
    // The deleted atom's place is repainted empty, and no beep is expected.
    QCOMPARE(fx.circleColourAt(goneX, goneY), White);
    QCOMPARE(fx.services.beeps, 0);
}

void TestAtoms::deleteAtomTakesHighestIndex()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {2400, 2400}, {5000, 2000}});
    // The press lies in both boxes. Delete takes the higher index, where a drag takes the lower.
    QVERIFY(fx.ws().InAtomBox(1, 2200, 2200) && fx.ws().InAtomBox(2, 2200, 2200));
    fx.rightPress(2200, 2200, QStringLiteral("mnu14"));
    QCOMPARE(fx.ws().AtomCount, int16_t(2));
    QCOMPARE(fx.ws().AtomX[1], 2000.0f);
    QCOMPARE(fx.ws().AtomX[2], 5000.0f);
}

void TestAtoms::deleteAtomMissingEveryBox()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    fx.bond(1, 2);
    const QImage before = fx.image();
    // Just outside atom 1's box the press deletes nothing, clears the pick, keeps the bond and
    // leaves the picture untouched.
    fx.rightPress(2000, 2272, QStringLiteral("mnu14")); // just below the box
    QCOMPARE(fx.ws().AtomCount, int16_t(2));
    QCOMPARE(fx.ed().PickedAtom, int16_t(0));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
    QCOMPARE(fx.image(), before);
}

void TestAtoms::doubleBondsHighlightedAfterDelete_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("double") << 2;
    QTest::newRow("triple") << 3;
}

void TestAtoms::doubleBondsHighlightedAfterDelete()
{
    QFETCH(int, order);
    EditorFixture fx;
    Editor& e = fx.ed();
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{1000, 1000}, {3000, 1000}, {1000, 4000}, {3000, 4000}, {6000, 4000}});
    fx.bond(1, 2, order);
    fx.bond(3, 4, 1);
    // Atom 5 has no bonds, so deleting it renumbers nothing; the repaint after a delete shows
    // atoms with double or triple bonds in red.
    fx.rightPress(6000, 4000, QStringLiteral("mnu14"));
    QCOMPARE(fx.circleColour(1), Red);
    QCOMPARE(fx.circleColour(2), Red);
    QCOMPARE(fx.circleColour(3), Green);
    QCOMPARE(fx.circleColour(4), Green);
    // The last pair drawn is (4, 3).
    QCOMPARE(e.MarkX, 1000);
    QCOMPARE(e.MarkY, 4000);

    // An ordinary repaint (a drag) shows them plain again.
    fx.leftPress(3000, 4000);
    fx.move(3100, 4000);
    // Atom 4 moves by only 100. The repaint after the move draws atoms 1 and 2 green although
    // their bond is unchanged.
    QCOMPARE(fx.circleColour(1), Green);
    QCOMPARE(fx.circleColour(2), Green);
}

void TestAtoms::clearThenAddAtom()
{
    EditorFixture fx;
    Editor& e = fx.ed();
    Form1& f = fx.form();
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}, {6000, 2000}});
    fx.bond(1, 2, 2);
    fx.bond(2, 3, 1);
    // A target bond set straight in the workspace must survive the clear.
    fx.ws().TargetBonds[1][2] = 1; // a loaded answer
    fx.pick(QStringLiteral("N"));
    // The tooltip is blanked first, so the check after the click shows that clear sets it.
    f.Command20->setToolTip(QString());
    // The last bond press, on atom 3, left the mark at 6000.
    QCOMPARE(e.MarkX, 6000);
    const int16_t order = e.BondOrder;

    f.Command20->click();
    const MoleculeWorkspace& ws = fx.ws();
    QCOMPARE(f.Command20->toolTip(), QStringLiteral("Очистить"));
    QCOMPARE(ws.AtomCount, int16_t(0));
    for (int i = 1; i <= 3; ++i) {
        // Every former atom slot is reset to zero and an empty symbol, not merely hidden by the
        // count.
        QCOMPARE(ws.AtomX[i], 0.0f);
        QCOMPARE(ws.AtomY[i], 0.0f);
        QVERIFY(ws.AtomSymbol[i].isEmpty());
    }
    QCOMPARE(bondsText(ws.Bonds), QString());
    QVERIFY(allWhite(fx.image()));
    QCOMPARE(ws.TargetBonds[1][2], int16_t(1));
    // Clearing keeps the chosen element and bond order, so the next atom added is N.
    QCOMPARE(ws.SelectedSymbol, QStringLiteral("N"));
    // The highlighted atom is gone, and so is the mark.
    QCOMPARE(e.MarkX, 0);
    QCOMPARE(e.MarkY, 0);
    QCOMPARE(e.BondOrder, order);

    QVERIFY(fx.addAtom(5000, 5000));
    QCOMPARE(ws.AtomCount, int16_t(1));
    QCOMPARE(ws.AtomSymbol[1], QStringLiteral("N"));
    QCOMPARE(ws.AtomX[1], 5000.0f);
    QCOMPARE(fx.circleColour(1), Green);
}

void TestAtoms::clearWithNoAtomsWipes()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    fx.bond(1, 2);
    // A cancelled choice of a molecule empties the workspace but leaves the picture.
    fx.ws().ResetAtoms();
    fx.ws().AtomCount = 0;
    QVERIFY(!allWhite(fx.image()));
    fx.form().Command20->click();
    QVERIFY(allWhite(fx.image()));
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("0")); // slots of no atom are not touched
}

QTEST_MAIN(TestAtoms)
#include "test_atoms.moc"
