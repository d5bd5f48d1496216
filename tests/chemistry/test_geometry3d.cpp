/*
 * Tests the 3-D geometry that the chemistry module builds from molecule graphs taken from the
 * table: the angles at a centre atom, flatness measured by torsions, one bond length,
 * repeatability, which force field is chosen, fault messages, separate pieces and molecules of 100
 * atoms. Every helper reaches the module through chemistry::instance(), which initTestCase checks
 * before anything else. built() turns the Geometry3d result into a Molecule3d that the helpers
 * measure.
 */
#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "model3d/molecule3d.h"

#include "moleculetable.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace moleculetable;
using chemistry::Molecule;
using model3d::Molecule3d;
using model3d::Vec3;

// Registers the type so that molecules can be stored in QTest data columns.
Q_DECLARE_METATYPE(chemistry::Molecule)

namespace {

chemistry::Geometry3d geometry(const Molecule& molecule)
{
    chemistry::Chemistry* module = chemistry::instance();
    // Without the module the helper returns an empty Geometry3d, so the tests fail at their checks
    // instead of dereferencing null.
    return module ? module->geometry3d(molecule) : chemistry::Geometry3d {};
}

Molecule3d built(const Molecule& graph)
{
    const chemistry::Geometry3d g = geometry(graph);
    // The fault is only logged here; tests that need a model then check m.isEmpty().
    if (!g.fault.isEmpty())
        qWarning("%s", qPrintable(g.fault));
    return Molecule3d::fromGeometry(graph, g);
}

// Every angle at `atom` between two of its bonds.
QList<double> anglesAt(const Molecule3d& m, int atom)
{
    QList<double> result;
    for (const auto& a : model3d::bondAngles(m, atom))
        result << a.degrees;
    return result;
}

double torsion(const Molecule3d& m, int a, int b, int c, int d)
{
    // Atoms in the model count from 0, so the graph's atom 1 is atom 0 here. That is why the data
    // rows use 0 as the centre.
    const Vec3 b1 = m.atoms[b].position - m.atoms[a].position;
    const Vec3 b2 = m.atoms[c].position - m.atoms[b].position;
    const Vec3 b3 = m.atoms[d].position - m.atoms[c].position;
    const Vec3 n1 = b1.cross(b2), n2 = b2.cross(b3);
    // n1 and n2 are the normals of the planes a-b-c and b-c-d. x and y are the cosine and sine
    // parts of the angle between them, with the sign taken from b2, so atan2 gives a signed angle
    // in -180..180.
    const double x = n1.dot(n2), y = n1.cross(n2).dot(b2) / b2.length();
    return std::atan2(y, x) * 180 / std::numbers::pi;
}

// The largest departure of any torsion from 0° or 180°.
double worstTorsion(const Molecule3d& m)
{
    double worst = 0;
    for (const auto& bond : m.bonds) {
        for (int a : m.neighbours(bond.first)) {
            for (int d : m.neighbours(bond.second)) {
                // Pairs that lead back along the bond, or where a and d are the same atom, have no
                // torsion and are skipped.
                if (a == bond.second || d == bond.first || a == d)
                    continue;
                const double t = std::abs(torsion(m, a, bond.first, bond.second, d));
                // This is the distance to the nearer of 0 and 180: a torsion of 175 gives 5, and
                // one of 90 gives 90.
                worst = std::max(worst, std::min(t, 180 - t));
            }
        }
    }
    return worst;
}

} // namespace

class TestGeometry3d : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString reason;
        // If the module cannot be loaded, the whole run stops here with the reason.
        QVERIFY2(chemistry::instance(&reason), qPrintable(reason));
    }

    // Measured angles: each angle at the centre lies within the tolerance of
    // one of the expected values, and each expected value occurs.
    void anglesAtTheCentre_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<int>("centre");
        QTest::addColumn<QList<double>>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("water") << water() << 0 << QList<double> { 104.5 } << 3.0;
        QTest::newRow("hydrogen sulfide") << repeat("S", "H", 2) << 0 << QList<double> { 92 } << 4.0;
        QTest::newRow("ammonia") << ammonia() << 0 << QList<double> { 107 } << 3.0;
        QTest::newRow("methane") << methane() << 0 << QList<double> { 109.5 } << 1.0;
        QTest::newRow("carbon dioxide") << carbonDioxide() << 0 << QList<double> { 180 } << 2.0;
        QTest::newRow("acetylene") << acetylene() << 0 << QList<double> { 180 } << 2.0;
        QTest::newRow("hydrogen cyanide") << hydrogenCyanide() << 0 << QList<double> { 180 } << 2.0;
        QTest::newRow("sulfur dioxide") << repeat("S", "O", 2, 2) << 0 << QList<double> { 117.5 } << 7.5;
        QTest::newRow("boron trifluoride") << boronTrifluoride() << 0 << QList<double> { 120 } << 2.0;
        // The three expected values, 90, 120 and 180, must all occur among the angles at the
        // centre.
        QTest::newRow("phosphorus pentachloride") << phosphorusPentachloride() << 0 << QList<double> { 90, 120, 180 } << 3.0;
    }
    void anglesAtTheCentre()
    {
        QFETCH(Molecule, molecule);
        QFETCH(int, centre);
        QFETCH(QList<double>, expected);
        QFETCH(double, tolerance);
        const Molecule3d m = built(molecule);
        QVERIFY(!m.isEmpty());
        const QList<double> angles = anglesAt(m, centre);
        QVERIFY(!angles.isEmpty());
        // seen records which expected values have been met. Each angle must match some expected
        // value, and each expected value must be matched by at least one angle.
        QList<bool> seen(expected.size(), false);
        for (double a : angles) {
            bool matched = false;
            for (int i = 0; i < expected.size(); ++i) {
                if (std::abs(a - expected[i]) <= tolerance)
                    matched = seen[i] = true;
            }
            QVERIFY2(matched, qPrintable(QString::number(a)));
        }
        QVERIFY(!seen.contains(false));
    }

    void boronTrifluorideIsFlat()
    {
        double sum = 0;
        for (double a : anglesAt(built(boronTrifluoride()), 0))
            sum += a;
        // Three angles in one plane around the centre sum to 360; a pyramid gives less.
        QVERIFY2(std::abs(sum - 360) < 1, qPrintable(QString::number(sum)));
    }

    void flatMolecules_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::newRow("ethylene") << ethylene();
        QTest::newRow("benzene") << benzene();
    }
    void flatMolecules()
    {
        QFETCH(Molecule, molecule);
        const Molecule3d m = built(molecule);
        QVERIFY(!m.isEmpty());
        const double worst = worstTorsion(m);
        // Every torsion must lie within 3 degrees of 0 or 180.
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    void ethaneBondLength()
    {
        const Molecule3d m = built(ethane());
        QVERIFY(!m.isEmpty());
        const double cc = (m.atoms[0].position - m.atoms[1].position).length();
        // The carbon-carbon distance must be within 0.05 of 1.51, in the model's units.
        QVERIFY2(std::abs(cc - 1.51) <= 0.05, qPrintable(QString::number(cc)));
    }

    // The same molecule gives the same model every time.
    void sameMoleculeSameModel()
    {
        const chemistry::Geometry3d first = geometry(benzene());
        const chemistry::Geometry3d second = geometry(benzene());
        QVERIFY(first.fault.isEmpty());
        // The positions are compared exactly, so two runs must give identical numbers.
        QCOMPARE(first.positions, second.positions);
    }

    // Force fields in order: MMFF94 where it has parameters, else UFF, else
    // the embedded shape as it is (neither knows a bonded noble gas).
    void forceFieldChosen()
    {
        QCOMPARE(geometry(water()).method, QStringLiteral("MMFF94"));
        QCOMPARE(geometry(phosphorusPentachloride()).method, QStringLiteral("UFF"));
        const chemistry::Geometry3d neon = geometry(repeat("Ne", "H", 2));
        // When neither force field applies, the method is ETKDG, and there are still three
        // positions, for the neon and its two hydrogens.
        QCOMPARE(neon.method, QStringLiteral("ETKDG"));
        QCOMPARE(neon.positions.size(), size_t(3));
    }

    // Molecules without a model end in a clear Russian reason, never in an
    // exception or a half-filled result.
    void faults_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<QString>("fault");
        QTest::newRow("sulfur hexafluoride") << repeat("S", "F", 6) << "атомы не удалось расставить в пространстве";
        QTest::newRow("carbon with five bonds") << repeat("C", "H", 5) << "у атома C больше связей, чем он может образовать";
        // 99 hydrogens plus the carbon make 100 atoms, the most the canvas holds.
        QTest::newRow("carbon with 99 bonds") << repeat("C", "H", 99) << "у атома C больше связей, чем он может образовать";
        QTest::newRow("nothing") << Molecule {} << "в молекуле нет атомов";
        QTest::newRow("unknown element") << repeat("Qq", "H", 2) << "RDKit не смог обработать эту молекулу";
    }
    void faults()
    {
        QFETCH(Molecule, molecule);
        QFETCH(QString, fault);
        const chemistry::Geometry3d g = geometry(molecule);
        QCOMPARE(g.fault, fault);
        // A fault comes with no positions at all, never a partly filled list.
        QVERIFY(g.positions.empty());
    }

    // Pieces not bonded to one another still make one model.
    void separatePieces()
    {
        Molecule loose; // two atoms, no bond: two pieces
        addAtom(loose, "O");
        addAtom(loose, "O");
        const chemistry::Geometry3d apart = geometry(loose);
        QVERIFY(apart.fault.isEmpty());
        // Two atoms with no bond between them still get two positions and no fault.
        QCOMPARE(apart.positions.size(), size_t(2));
    }

    // The largest molecules the canvas holds.
    void hundredAtoms_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<int>("atoms");
        // alkane(32) has 32 carbons and 3 + 3 + 30 x 2 = 66 hydrogens, which makes 98 atoms.
        QTest::newRow("C32H66") << alkane(32) << 98;
        QTest::newRow("100 carbons in a chain") << chain("C", 100) << 100;
    }
    void hundredAtoms()
    {
        QFETCH(Molecule, molecule);
        QFETCH(int, atoms);
        const chemistry::Geometry3d g = geometry(molecule);
        QVERIFY(g.fault.isEmpty());
        QCOMPARE(g.positions.size(), size_t(atoms));
    }
};

// The tests need no GUI application.
QTEST_GUILESS_MAIN(TestGeometry3d)
#include "test_geometry3d.moc"
