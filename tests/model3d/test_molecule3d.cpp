/*
 * Checks the model3d text and geometry helpers: Russian wording for neighbour counts, angles
 * printed with a decimal comma, the shape line that describes a centre atom's surroundings, how
 * repeated or stray bonds are dropped, the first viewing turn, and aligning a molecule onto a
 * turned copy of itself. The helpers in the anonymous namespace build the test molecules. star
 * puts ligands around atom 0 along given directions, and polar, bent, pyramid and Tetrahedron
 * supply those directions. Each data slot feeds the test slot of the same name, which reads its
 * columns with QFETCH.
 */
#include "model3d/molecule3d.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace model3d;

namespace {

// A centre atom at the origin with neighbours along the given directions.
Molecule3d star(const QString& centre, const QString& ligand, const std::vector<Vec3>& directions,
    double length = 1.0)
{
    Molecule3d m;
    m.atoms.push_back({ centre, {} });
    for (const Vec3& d : directions) {
        // Each direction is rescaled to the requested bond length, so callers can pass vectors of
        // any length, such as the cube corners of Tetrahedron. The new atom's index is size minus
        // one, and it is bonded to the centre at index 0 with order 1.
        m.atoms.push_back({ ligand, d * (length / d.length()) });
        m.bonds.push_back({ 0, int(m.atoms.size()) - 1, 1 });
    }
    return m;
}

Vec3 polar(double degreesInPlane, double elevation = 0)
{
    // Degrees are converted to radians. Elevation lifts the point out of the xy plane, so polar(0,
    // 90) points along +z and polar(0, -90) along −z.
    const double a = degreesInPlane * std::numbers::pi / 180, e = elevation * std::numbers::pi / 180;
    return { std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e) };
}

Vec3 bent(double angle)
{
    // A direction in the xy plane; paired with bent(0), it makes exactly this angle at the centre.
    return polar(angle);
}

// Three bonds around the z axis, at the given angle to one another.
std::vector<Vec3> pyramid(double angle)
{
    const double cosine = std::cos(angle * std::numbers::pi / 180);
    // Three unit vectors at the same elevation −e, 120° apart in azimuth, meet at angles whose
    // cosine is 1 − 1.5·cos²e, and this line solves that for e. For 120° the cosine is −0.5, the
    // root is 1 and the tilt is 0, which gives a flat triangle. For 107° the tilt comes out near
    // 21.8°.
    const double tilt = std::acos(std::sqrt((1 - cosine) / 1.5)) * 180 / std::numbers::pi;
    return { polar(0, -tilt), polar(120, -tilt), polar(240, -tilt) };
}

// These are alternate cube corners. Every pair has dot product −1 over lengths of √3, so the
// cosine is −1/3, which gives the 109,5° expected in the shapes table.
const std::vector<Vec3> Tetrahedron { { 1, 1, 1 }, { 1, -1, -1 }, { -1, 1, -1 }, { -1, -1, 1 } };

} // namespace

class TestMolecule3d : public QObject {
    Q_OBJECT

private slots:
    void neighboursInRussian_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The rows cover the Russian plural rules. Endings 1 and 2–4 take their own forms, but 11
        // and 12 take the form used for 5 and 0. 21 and 22 follow their last digit again.
        QTest::newRow("1") << 1 << "1 сосед";
        QTest::newRow("2") << 2 << "2 соседа";
        QTest::newRow("4") << 4 << "4 соседа";
        QTest::newRow("5") << 5 << "5 соседей";
        QTest::newRow("11") << 11 << "11 соседей";
        QTest::newRow("12") << 12 << "12 соседей";
        QTest::newRow("21") << 21 << "21 сосед";
        QTest::newRow("22") << 22 << "22 соседа";
        QTest::newRow("0") << 0 << "0 соседей";
    }
    void neighboursInRussian()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(neighboursText(count), text);
    }

    void degreesWithDecimalComma()
    {
        // Angles get one decimal and a comma; 89.96 rounds up into the next whole degree and
        // prints as 90,0°.
        QCOMPARE(degreesText(104.47), QStringLiteral("104,5°"));
        QCOMPARE(degreesText(180), QStringLiteral("180,0°"));
        QCOMPARE(degreesText(89.96), QStringLiteral("90,0°"));
    }

    void shapes_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QList<double>>("directions"); // x, y, z triples
        QTest::addColumn<QString>("line");
        // The column type is QList<double>, so direction vectors travel flattened into x, y, z
        // triples, and shapes() rebuilds them.
        auto flat = [](const std::vector<Vec3>& v) {
            QList<double> l;
            for (const Vec3& d : v)
                l << d.x << d.y << d.z;
            return l;
        };
        QTest::newRow("water") << "O" << flat({ bent(0), bent(104.5) }) << "O: 2 соседа, угловое, 104,5°";
        // 169.9° and 170.1° sit on either side of where the expected wording changes from угловое
        // to линейное.
        QTest::newRow("just bent") << "O" << flat({ bent(0), bent(169.9) }) << "O: 2 соседа, угловое, 169,9°";
        QTest::newRow("straight") << "C" << flat({ bent(0), bent(170.1) }) << "C: 2 соседа, линейное, 170,1°";
        QTest::newRow("trigonal planar") << "B" << flat({ bent(0), bent(120), bent(240) })
                                         << "B: 3 соседа, плоский треугольник, 120,0°";
        // The sum of the angles either side of 357°.
        QTest::newRow("nearly flat") << "B" << flat(pyramid(119.1)) << "B: 3 соседа, плоский треугольник, 119,1°";
        QTest::newRow("just a pyramid") << "N" << flat(pyramid(118.9)) << "N: 3 соседа, тригональная пирамида, 118,9°";
        QTest::newRow("pyramid") << "N" << flat(pyramid(107)) << "N: 3 соседа, тригональная пирамида, 107,0°";
        QTest::newRow("tetrahedron") << "C" << flat(Tetrahedron) << "C: 4 соседа, тетраэдр, 109,5°";
        QTest::newRow("square") << "Xe" << flat({ bent(0), bent(90), bent(180), bent(270) })
                                << "Xe: 4 соседа, плоский квадрат, 90,0°, 180,0°";
        // Each expected line lists every distinct rounded angle once, in ascending order. Here the
        // two axial bonds give 180,0°, axial to equatorial gives 90,0° and the equatorial pair
        // gives 120,0°.
        QTest::newRow("seesaw") << "S" << flat({ polar(0, 90), polar(0, -90), bent(0), bent(120) })
                                << "S: 4 соседа, искажённый тетраэдр, 90,0°, 120,0°, 180,0°";
        QTest::newRow("bipyramid") << "P" << flat({ polar(0, 90), polar(0, -90), bent(0), bent(120), bent(240) })
                                   << "P: 5 соседей, тригональная бипирамида, 90,0°, 120,0°, 180,0°";
        QTest::newRow("octahedron") << "S" << flat({ { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } })
                                    << "S: 6 соседей, октаэдр, 90,0°, 180,0°";
        QTest::newRow("seven") << "I" << flat({ bent(0), bent(72), bent(144), bent(216), bent(288), polar(0, 90), polar(0, -90) })
                               << "I: 7 соседей, другое, 72,0°, 90,0°, 144,0°, 180,0°";
        QTest::newRow("one") << "H" << flat({ bent(0) }) << "H: 1 сосед";
        QTest::newRow("none") << "Ne" << QList<double>() << "Ne: нет соседей";
    }
    void shapes()
    {
        QFETCH(QString, centre);
        QFETCH(QList<double>, directions);
        QFETCH(QString, line);
        std::vector<Vec3> dirs;
        // Only whole triples are read; the empty list for neon yields no ligands, hence нет
        // соседей.
        for (int i = 0; i + 2 < directions.size(); i += 3)
            dirs.push_back({ directions[i], directions[i + 1], directions[i + 2] });
        const Molecule3d m = star(centre, QStringLiteral("F"), dirs, 1.4);
        // Atom 0 is the centre, because star places it first.
        QCOMPARE(surroundingsLine(m, 0), line);
        // Turned anyhow, the surroundings are the same.
        Molecule3d turned = m;
        const Rotation r = Rotation::aboutX(37).then(Rotation::aboutY(-71));
        for (Atom3d& a : turned.atoms)
            a.position = r.apply(a.position + Vec3 { 2, -3, 5 });
        QCOMPARE(surroundingsLine(turned, 0), line);
    }

    void tetrahedronToleranceIsFiveDegrees()
    {
        // Squeezed along z: the two angles across shrink, the others grow.
        auto squeezed = [](double k) {
            std::vector<Vec3> v;
            for (const Vec3& d : Tetrahedron)
                v.push_back({ d.x, d.y, d.z * k });
            // With z scaled by k, four angles use cos = −k²/(2+k²) and two use (k²−2)/(2+k²). At
            // 0.95 that gives about 108.1° and 112.2°, which the test expects to count as
            // tetrahedral. At 0.8 it gives about 104.0° and 121.0°.
            return star("C", "H", v);
        };
        QCOMPARE(shapeOf(squeezed(0.95), 0), Shape::Tetrahedral);
        QCOMPARE(shapeOf(squeezed(0.8), 0), Shape::DistortedTetrahedral);
    }

    void bondsAndNeighboursIgnoreRepeatsAndStrays()
    {
        Molecule3d m = star("O", "H", { bent(0), bent(104.5) });
        m.bonds.push_back({ 1, 0, 2 }); // the same pair again
        m.bonds.push_back({ 0, 7, 1 }); // to no atom
        m.bonds.push_back({ 2, 2, 1 }); // to itself
        // The reversed duplicate, the bond to the missing atom 7 and the self bond on atom 2 must
        // all be skipped, leaving two hydrogens and the single angle between them.
        QCOMPARE(m.neighbours(0).size(), size_t(2));
        QCOMPARE(bondAngles(m, 0).size(), size_t(1));
        // An index past the last atom gives an empty line instead of a failure.
        QCOMPARE(surroundingsLine(m, 9), QString());
    }

    // Water seen first lies across the view: all three atoms in the picture's
    // plane, the two hydrogens side by side and the oxygen between them.
    void firstViewShowsTheMoleculeWidest()
    {
        // Elevation 30° lifts both hydrogens out of the xy plane even before the tilt below.
        Molecule3d water = star("O", "H", { polar(10, 30), polar(114.5, 30) }, 0.96);
        // Tilted out of every axis plane.
        const Rotation tilt = Rotation::aboutX(50).then(Rotation::aboutY(20));
        for (Atom3d& a : water.atoms)
            a.position = tilt.apply(a.position);
        const Rotation view = firstView(water);
        const Vec3 c = water.centre();
        std::vector<Vec3> seen;
        for (const Atom3d& a : water.atoms)
            seen.push_back(view.apply(a.position - c));
        for (const Vec3& s : seen)
            QVERIFY(std::abs(s.z) < 1e-9);
        // H…H across the view, at their full distance.
        QVERIFY(std::abs(std::abs(seen[1].x - seen[2].x) - (water.atoms[1].position - water.atoms[2].position).length()) < 1e-9);
        QVERIFY(std::min(seen[1].x, seen[2].x) < seen[0].x && seen[0].x < std::max(seen[1].x, seen[2].x));
        // A proper turn: no mirror image.
        QVERIFY(std::abs(view.m[0][0] * (view.m[1][1] * view.m[2][2] - view.m[1][2] * view.m[2][1])
                    - view.m[0][1] * (view.m[1][0] * view.m[2][2] - view.m[1][2] * view.m[2][0])
                    + view.m[0][2] * (view.m[1][0] * view.m[2][1] - view.m[1][1] * view.m[2][0]) - 1)
            < 1e-9);
    }

    void alignmentUndoesATurn()
    {
        Molecule3d a = star("C", "H", Tetrahedron, 1.09);
        a.atoms.push_back({ "Cl", { 0.3, 2.5, -0.7 } });
        Molecule3d b = a;
        const Rotation r = Rotation::aboutY(123).then(Rotation::aboutX(-48));
        for (Atom3d& atom : b.atoms)
            atom.position = r.apply(atom.position) + Vec3 { 4, 4, 4 };
        const Rotation back = alignment(a, b);
        const Vec3 ca = a.centre(), cb = b.centre();
        for (size_t i = 0; i < a.atoms.size(); ++i) {
            // Atoms are matched by index and must agree to within 1e-6; the failure message prints
            // the distance.
            const Vec3 d = back.apply(b.atoms[i].position - cb) - (a.atoms[i].position - ca);
            QVERIFY2(d.length() < 1e-6, qPrintable(QString::number(d.length())));
        }
        // Too few matching atoms: no turn at all.
        Molecule3d two;
        two.atoms = { a.atoms[0], a.atoms[1] };
        const Rotation none = alignment(two, two);
        QCOMPARE(none.m, Rotation().m);
    }
};

// Runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TestMolecule3d)
#include "test_molecule3d.moc"
