/*
 * Checks the geometry tests of MoleculeWorkspace and the numeric helpers it relies on. Each
 * geometry test sets one atom at index 1 directly in the workspace's arrays, together with
 * AtomRadius, and asks for one hit, nearness or spacing result. The rows sit on the exact
 * boundaries, down to one float step, so they fix whether each comparison is strict or inclusive.
 * The other tests fix what ResetAtoms clears and keeps, and how numeric rounds to single
 * precision, rounds half to even and saturates at the 16-bit limits.
 */
#include "workspace/moleculeworkspace.h"
#include "workspace/numeric.h"

#include <QtTest>

#include <cmath>
#include <memory>

class TestMoleculeWorkspace : public QObject {
    Q_OBJECT

private slots:
    void hitSquare_data();
    void hitSquare();
    void nearTest_data();
    void nearTest();
    void spacingTest_data();
    void spacingTest();
    void resetAtomsKeepsCountAndTarget();
    void radiusFromStartWidth_data();
    void radiusFromStartWidth();
    void roundingIsHalfToEven_data();
    void roundingIsHalfToEven();
    void countersStopAtTheirLimits();
};

void TestMoleculeWorkspace::hitSquare_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("inside");

    // Atom at (1000.3, 2000.7) with radius 270.9: bounds are rounded to single.
    const float cx = 1000.3f, cy = 2000.7f, r = 270.9f;
    // The bounds are summed in double and then rounded to float, so the rows land exactly on the
    // square's edges as InAtomBox sees them.
    const float right = float(double(cx) + double(r));
    const float bottom = float(double(cy) + double(r));
    const float left = float(double(cx) - double(r));
    const float top = float(double(cy) - double(r));
    QTest::newRow("centre") << cx << cy << true;
    QTest::newRow("bottom-right corner") << right << bottom << true;
    QTest::newRow("top-left corner") << left << top << true;
    // nextafter moves one float step past an edge, which shows that the edges themselves count as
    // inside.
    QTest::newRow("just right of the square") << std::nextafter(right, 1e9f) << cy << false;
    QTest::newRow("just below the square") << cx << std::nextafter(bottom, 1e9f) << false;
    QTest::newRow("just left of the square") << std::nextafter(left, -1e9f) << cy << false;
    // Outside the drawn circle but inside the square's corner: still a hit.
    QTest::newRow("square corner outside circle") << cx + 260.0f << cy + 260.0f << true;
}

void TestMoleculeWorkspace::hitSquare()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, inside);
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = 270.9f;
    ws->AtomX[1] = 1000.3f;
    ws->AtomY[1] = 2000.7f;
    QCOMPARE(ws->InAtomBox(1, x, y), inside);
}

void TestMoleculeWorkspace::nearTest_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("near");
    // Near means a distance below 200, whatever AtomRadius is. Exactly 200, including the 120-160
    // right triangle, is not near.
    QTest::newRow("exactly 200 is not near") << 1200.0f << 1000.0f << false;
    QTest::newRow("199.99 is near") << 1199.99f << 1000.0f << true;
    QTest::newRow("3-4-5 triangle at 200") << 1120.0f << 1160.0f << false;
    QTest::newRow("centre") << 1000.0f << 1000.0f << true;
    // 141.42 × √2 ≈ 199.996, just under 200.
    QTest::newRow("diagonal just inside") << 1141.42f << 1141.42f << true;
}

void TestMoleculeWorkspace::nearTest()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, near);
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = 270.9f;
    ws->AtomX[1] = 1000.0f;
    ws->AtomY[1] = 1000.0f;
    QCOMPARE(ws->IsNearAtom(1, x, y), near);
}

void TestMoleculeWorkspace::spacingTest_data()
{
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("x");
    QTest::addColumn<bool>("tooClose");
    // The limit is twice the radius, 541.8. A distance equal to it passes, as touching circles at
    // 540 for radius 270 also do.
    QTest::newRow("541.8 from radius 270.9 is accepted") << 270.9f << 541.8f << false;
    QTest::newRow("541.7 from radius 270.9 is refused") << 270.9f << 541.7f << true;
    QTest::newRow("touching circles, radius 270") << 270.0f << 540.0f << false;
    QTest::newRow("far away") << 270.9f << 5000.0f << false;
    QTest::newRow("same place") << 270.9f << 0.0f << true;
}

void TestMoleculeWorkspace::spacingTest()
{
    QFETCH(float, radius);
    QFETCH(float, x);
    QFETCH(bool, tooClose);
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = radius;
    ws->AtomX[1] = 0.0f;
    ws->AtomY[1] = 0.0f;
    QCOMPARE(ws->IsTooCloseToAtom(1, x, 0.0f), tooClose);
}

void TestMoleculeWorkspace::resetAtomsKeepsCountAndTarget()
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomCount = 3;
    ws->AtomRadius = 270.9f;
    ws->SelectedSymbol = QStringLiteral("Cl");
    // Every slot from 1 to MaxAtoms gets a value other than its reset value, so that each reset
    // shows.
    for (int i = 1; i <= MaxAtoms; ++i) {
        ws->AtomX[i] = float(i);
        ws->AtomY[i] = float(-i);
        ws->AtomSymbol[i] = QStringLiteral("C");
        for (int j = 1; j <= MaxAtoms; ++j) {
            ws->Bonds[i][j] = 1;
            ws->TargetBonds[i][j] = 2;
        }
    }

    ws->ResetAtoms();

    for (int i = 1; i <= MaxAtoms; ++i) {
        QCOMPARE(ws->AtomX[i], 0.0f);
        QCOMPARE(ws->AtomY[i], 0.0f);
        // A reset symbol is the string "0".
        QCOMPARE(ws->AtomSymbol[i], QStringLiteral("0"));
        for (int j = 1; j <= MaxAtoms; ++j) {
            QCOMPARE(ws->Bonds[i][j], int16_t(0));
            // Bonds are cleared but TargetBonds keep their 2s; count, radius and selected symbol
            // are kept as well.
            QCOMPARE(ws->TargetBonds[i][j], int16_t(2));
        }
    }
    QCOMPARE(ws->AtomCount, int16_t(3));
    QCOMPARE(ws->AtomRadius, 270.9f);
    QCOMPARE(ws->SelectedSymbol, QStringLiteral("Cl"));
}

void TestMoleculeWorkspace::radiusFromStartWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<float>("radius");
    QTest::newRow("design width") << 9030 << 270.9f;
    QTest::newRow("9000 twips") << 9000 << 270.0f;
}

void TestMoleculeWorkspace::radiusFromStartWidth()
{
    // The start-up rule: the product in double, then rounded to single.
    QFETCH(int, width);
    QFETCH(float, radius);
    // 9030 × 0.03 = 270.9 in double, and the nearest float to it is 270.8999938964844, which the
    // check below pins down.
    const float r = numeric::toSingle(double(width) * 0.03);
    QCOMPARE(r, radius);
    if (width == 9030)
        QCOMPARE(double(r), 270.8999938964844);
}

void TestMoleculeWorkspace::roundingIsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // Ties go to the even neighbour, so 1000.5 rounds down while 1001.5 rounds up, and -2.5 goes
    // to -2.
    QTest::newRow("1000.5") << 1000.5 << 1000;
    QTest::newRow("1001.5") << 1001.5 << 1002;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("3.5") << 3.5 << 4;
    // Values outside the 16-bit range clamp to its ends instead of wrapping.
    QTest::newRow("beyond 16 bits saturates") << 40000.0 << 32767;
    QTest::newRow("below 16 bits saturates") << -40000.0 << -32768;
}

void TestMoleculeWorkspace::roundingIsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(int(numeric::roundToInt16(value)), rounded);
}

void TestMoleculeWorkspace::countersStopAtTheirLimits()
{
    // Sums past either end stay at that end: 32765 + 5 gives 32767, not a wrapped negative.
    QCOMPARE(numeric::addClamped16(32767, 1), int16_t(32767));
    QCOMPARE(numeric::addClamped16(32765, 5), int16_t(32767));
    QCOMPARE(numeric::addClamped16(-32768, -1), int16_t(-32768));
    QCOMPARE(numeric::addClamped16(-3, 1), int16_t(-2));
}

QTEST_GUILESS_MAIN(TestMoleculeWorkspace)
#include "test_moleculeworkspace.moc"
