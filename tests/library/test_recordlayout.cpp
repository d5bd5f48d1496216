/*
 * Tests recordlayout::drawRecord on the school sample library, on records built by hand and on
 * random ones. checkPromises holds the geometric rules every drawing must keep. The helpers after
 * it measure the shape a chemist expects: bond angles, gaps between bonds round an atom, crossing
 * bonds, and which atoms must be straight. Each test hands drawRecord a record, the atom radius
 * and a canvas size, then checks the Places it returns. Where a fallback to rows is expected, the
 * positions are compared point by point with placeInRows.
 */
#include "chemistry/chemistryloader.h"
#include "library/libraryfile.h"
#include "library/recordlayout.h"
#include "support/randomrecord.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using recordlayout::Places;

namespace {

// Atoms as tall as at the start window size (a fifth of a finger wide).
constexpr double Radius = 270.9;
// The half width of the widest bond line (a triple bond's 10 pixels), twips.
constexpr double WidestHalfLine = 75.0;

// Names atom i in failure messages, so atomText(3) reads "atom 3".
QString atomText(int i)
{
    return QStringLiteral("atom %1").arg(i);
}

// Checks the drawing's promises, independently of how it was made: every
// circle inside the canvas, no two centres closer than 2.5 radii, and,
// unless the atoms stand in rows, no bond line through or touching the
// circle of an atom it does not join.
void checkPromises(const Places& p, int n, const BondMatrix& bonds, double width, double height)
{
    // Atoms run from 1 to n and index 0 of the Places arrays is never read. With Radius 270.9, a
    // centre x must satisfy 270.9 <= x <= width - 270.9, and likewise for y.
    for (int i = 1; i <= n; ++i) {
        const double x = p.x[i], y = p.y[i];
        QVERIFY2(x - Radius >= 0 && x + Radius <= width && y - Radius >= 0 && y + Radius <= height,
            qPrintable(atomText(i) + QStringLiteral(" outside the canvas")));
        // Each unordered pair is checked once, since j starts after i. 2.5 radii is 677.25 twips.
        for (int j = i + 1; j <= n; ++j)
            QVERIFY2(std::hypot(x - p.x[j], y - p.y[j]) >= 2.5 * Radius,
                qPrintable(atomText(i) + QStringLiteral(" too close to ") + atomText(j)));
    }
    // A drawing in rows promises no clearance from bond lines, so only the canvas and spacing
    // rules apply to it.
    if (p.rows)
        return;
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            // A bond counts if either half of the matrix holds it, so a matrix filled on one side
            // only is still checked.
            if (bonds[a][b] == 0 && bonds[b][a] == 0)
                continue;
            // (dx, dy) is the bond vector from a to b.
            const double ax = p.x[a], ay = p.y[a], dx = p.x[b] - ax, dy = p.y[b] - ay;
            for (int c = 1; c <= n; ++c) {
                if (c == a || c == b)
                    continue;
                // t projects c's centre onto the line ab as a fraction of the bond, clamped to the
                // segment. For a bond from (0,0) to (1000,0) and c at (1500,300), t is 1.5,
                // clamped to 1, so the nearest point is b itself.
                const double t
                    = std::clamp(((p.x[c] - ax) * dx + (p.y[c] - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                // The nearest point of the bond must be at least Radius + WidestHalfLine = 345.9
                // twips from c's centre, so even a triple bond's outer line clears the circle.
                QVERIFY2(std::hypot(ax + t * dx - p.x[c], ay + t * dy - p.y[c]) >= Radius + WidestHalfLine,
                    qPrintable(QStringLiteral("the bond %1-%2 crosses ").arg(a).arg(b) + atomText(c)));
            }
        }
}

// Reads every record named in the library's listing, by 1-based position. A record
// readLibraryRecord cannot read is left out here rather than failing, and the count check in
// sampleLibraryDrawnWithBonds then catches it.
std::vector<libraryfile::LoadedRecord> sampleLibrary()
{
    const QString path = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
    std::vector<libraryfile::LoadedRecord> records;
    const int count = int(libraryfile::listLibrary(path).names.size());
    for (int k = 1; k <= count; ++k)
        if (const auto r = libraryfile::readLibraryRecord(path, k))
            records.push_back(*r);
    return records;
}

// Looks up a record by exact name. A missing name ends the whole run through qFatal, because there
// would be no record to return a reference to.
const libraryfile::LoadedRecord& byName(const std::vector<libraryfile::LoadedRecord>& records, const QString& name)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.name == name; });
    if (it == records.end())
        qFatal("no record %s in the sample library", qPrintable(name));
    return *it;
}

// True when a and b are different atoms joined in either half of the matrix.
bool joined(const BondMatrix& bonds, int a, int b)
{
    return a != b && (bonds[a][b] != 0 || bonds[b][a] != 0);
}

// Lists the atoms bonded to a, in increasing atom number.
std::vector<int> neighbours(const libraryfile::LoadedRecord& r, int a)
{
    std::vector<int> next;
    for (int b = 1; b <= r.count; ++b)
        if (joined(r.bonds, a, b))
            next.push_back(b);
    return next;
}

// The angle at atom a between its bonds to b and c, degrees.
double angleAt(const Places& p, int a, int b, int c)
{
    const double ux = p.x[b] - p.x[a], uy = p.y[b] - p.y[a];
    const double vx = p.x[c] - p.x[a], vy = p.y[c] - p.y[a];
    // atan2 of the cross and dot products gives the signed angle, and its absolute value is the
    // inner angle from 0 to 180. For example, arms along +x and +y give 90.
    return std::abs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy)) * 180.0 / std::numbers::pi;
}

// The angles between neighbouring bonds around atom a, going round.
std::vector<double> anglesAround(const Places& p, int a, const std::vector<int>& next)
{
    // Each direction is a bond's angle in degrees. Sorting them makes neighbours in the list
    // neighbours round the atom.
    std::vector<double> directions;
    for (int b : next)
        directions.push_back(std::atan2(p.y[b] - p.y[a], p.x[b] - p.x[a]) * 180.0 / std::numbers::pi);
    std::sort(directions.begin(), directions.end());
    std::vector<double> gaps;
    // The last gap wraps through 360. For directions -90, 0, 90 and 180 the gaps are 90, 90, 90
    // and -90 + 360 - 180 = 90, a regular cross. The gaps always add up to 360.
    for (size_t k = 0; k < directions.size(); ++k)
        gaps.push_back(k + 1 < directions.size() ? directions[k + 1] - directions[k]
                                                 : directions.front() + 360.0 - directions[k]);
    return gaps;
}

// Do the segments ab and cd cross at a point inside both?
bool cross(const Places& p, int a, int b, int c, int d)
{
    // side is the cross product of (i - o) and (j - o): positive on one side of the line o-i,
    // negative on the other, and zero on it.
    auto side = [&p](int o, int i, int j) {
        return (p.x[i] - p.x[o]) * (p.y[j] - p.y[o]) - (p.y[i] - p.y[o]) * (p.x[j] - p.x[o]);
    };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    // Both pairs of endpoints must lie strictly on opposite sides. Segments that only touch, or
    // meet at an end, give a zero product and do not count as crossing.
    return ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0));
}

// Chemistry makes an atom straight when it has a triple bond, or two double
// bonds and is a carbon.
bool straight(const libraryfile::LoadedRecord& r, int a)
{
    int doubles = 0;
    for (int b = 1; b <= r.count; ++b) {
        // The larger of the two matrix halves is taken, so a bond stored on one side still counts.
        // Carbon dioxide's carbon, with two doubles, is straight; a nitrogen with two doubles is
        // not.
        const int order = std::max(r.bonds[a][b], r.bonds[b][a]);
        if (b != a && order == 3)
            return true;
        if (b != a && order == 2)
            ++doubles;
    }
    return doubles == 2 && r.symbols[a] == QLatin1String("C");
}

} // namespace

// Each private slot is one Qt Test case. A slot with a _data partner runs once for each row that
// partner adds.
class TestRecordLayout : public QObject {
    Q_OBJECT
private slots:
    void sampleLibraryDrawnWithBonds_data();
    void sampleLibraryDrawnWithBonds();
    void sampleLibraryDrawnAsChemistsDraw();
    void ringsRegular_data();
    void ringsRegular();
    void methaneIsACross();
    void rowsWithoutModule();
    void recordsKeepPromises_data();
    void recordsKeepPromises();
    void smallCanvasShortensBondsThenRows();
    void sameRecordSamePicture();
    void fewAtoms();
};

void TestRecordLayout::sampleLibraryDrawnWithBonds_data()
{
    // The canvas at the start window size on Linux, and a maximised window.
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Sizes are in twips, like Radius. 8790 by 7110 is about 32 by 26 radii.
    QTest::newRow("start size") << 8790.0 << 7110.0;
    QTest::newRow("maximised") << 15120.0 << 10020.0;
}

void TestRecordLayout::sampleLibraryDrawnWithBonds()
{
    // Every school molecule is drawn, none falls back to rows, with bonds of
    // about 4 radii.
    QFETCH(double, width);
    QFETCH(double, height);
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    // The sample library holds exactly 51 records, so a record that fails to read lowers this
    // count.
    QCOMPARE(records.size(), size_t(51));
    for (const libraryfile::LoadedRecord& r : records) {
        const Places p = recordlayout::drawRecord(r.count, r.symbols, r.bonds, Radius, width, height);
        checkPromises(p, r.count, r.bonds, width, height);
        QVERIFY2(!p.rows, qPrintable(r.name));
        // With room to spare the layout keeps its full bond length exactly: 4 × 270.9 = 1083.6
        // twips.
        QCOMPARE(p.bondLength, 4.0 * Radius);
        // Only bonds stored at [a][b] with a < b are measured. Each must be 3 to 5 radii long,
        // which is 812.7 to 1354.5 twips.
        for (int a = 1; a <= r.count; ++a)
            for (int b = a + 1; b <= r.count; ++b)
                if (r.bonds[a][b] != 0) {
                    const double length = std::hypot(p.x[a] - p.x[b], p.y[a] - p.y[b]) / Radius;
                    QVERIFY2(length >= 3.0 && length <= 5.0,
                        qPrintable(r.name + QStringLiteral(": a bond of %1 radii").arg(length)));
                }
    }
}

void TestRecordLayout::sampleLibraryDrawnAsChemistsDraw()
{
    // Bonds never cross; an atom chemistry makes straight is straight, any
    // other atom of two bonds is bent as water is; no two bonds of an atom
    // crowd each other.
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    int straightAtoms = 0;
    int bentAtoms = 0;
    for (const libraryfile::LoadedRecord& r : records) {
        const Places p = recordlayout::drawRecord(r.count, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
        QVERIFY2(!p.rows, qPrintable(r.name));
        // Every pair of bonds a-b and c-d is tested once: c starts after a, d after c, and c or d
        // equal to b is skipped. So bonds that share an atom, and therefore meet there, are never
        // compared.
        for (int a = 1; a <= r.count; ++a)
            for (int b = a + 1; b <= r.count; ++b)
                for (int c = a + 1; c <= r.count; ++c)
                    for (int d = c + 1; d <= r.count; ++d)
                        if (joined(r.bonds, a, b) && joined(r.bonds, c, d) && c != b && d != b)
                            QVERIFY2(!cross(p, a, b, c, d),
                                qPrintable(r.name + QStringLiteral(": %1-%2 crosses %3-%4").arg(a).arg(b).arg(c).arg(d)));
        for (int a = 1; a <= r.count; ++a) {
            const std::vector<int> next = neighbours(r, a);
            // Round any atom with two or more bonds, neighbouring bonds must be at least 75
            // degrees apart.
            if (next.size() >= 2) {
                const std::vector<double> gaps = anglesAround(p, a, next);
                const double smallest = *std::min_element(gaps.begin(), gaps.end());
                QVERIFY2(smallest >= 75.0,
                    qPrintable(r.name + QStringLiteral(": bonds %1° apart at atom %2").arg(smallest).arg(a)));
            }
            // Only an atom with exactly two bonds has a single angle to judge as straight or bent.
            if (next.size() != 2)
                continue;
            const double angle = angleAt(p, a, next[0], next[1]);
            const QString where = r.name + QStringLiteral(": %1° at atom %2 (%3)").arg(angle).arg(a).arg(r.symbols[a]);
            if (straight(r, a)) {
                ++straightAtoms;
                QVERIFY2(angle >= 175.0, qPrintable(where));
            } else {
                ++bentAtoms;
                QVERIFY2(angle >= 100.0 && angle <= 150.0, qPrintable(where));
            }
        }
    }
    // CO2's carbon, both of acetylene, HCN's carbon, acetonitrile's nitrile carbon.
    QCOMPARE(straightAtoms, 5);
    QVERIFY(bentAtoms >= 18);
}

void TestRecordLayout::ringsRegular_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("benzene") << QStringLiteral("Бензол");
    QTest::newRow("cyclohexane") << QStringLiteral("Циклогексан");
    QTest::newRow("phenol") << QStringLiteral("Фенол");
}

void TestRecordLayout::ringsRegular()
{
    // The ring is its first six atoms: sides equal within 2 %, angles of 120° ± 3°.
    QFETCH(QString, name);
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    const libraryfile::LoadedRecord& r = byName(records, name);
    const Places p = recordlayout::drawRecord(r.count, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
    // shortest starts at infinity so the first side measured replaces it.
    double shortest = std::numeric_limits<double>::infinity(), longest = 0.0;
    for (int i = 1; i <= 6; ++i) {
        // next and previous go round the ring. For i = 1, next is 2 and previous is (1 + 4) % 6 +
        // 1 = 6; for i = 6, next is 1 and previous is 5.
        const int next = i % 6 + 1, previous = (i + 4) % 6 + 1;
        // The first six atoms must be joined in order round the ring, or the sides and angles
        // measured would belong to something else.
        QVERIFY(joined(r.bonds, i, next));
        const double side = std::hypot(p.x[next] - p.x[i], p.y[next] - p.y[i]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
        const double angle = angleAt(p, i, previous, next);
        QVERIFY2(std::abs(angle - 120.0) <= 3.0, qPrintable(QStringLiteral("%1° at atom %2").arg(angle).arg(i)));
    }
    // For 1083.6-twip sides, 2 % allows about 21.7 twips between the shortest and the longest
    // side.
    QVERIFY2(longest <= shortest * 1.02, qPrintable(QStringLiteral("sides %1 to %2").arg(shortest).arg(longest)));
}

void TestRecordLayout::methaneIsACross()
{
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    const libraryfile::LoadedRecord& r = byName(records, QStringLiteral("Метан"));
    const Places p = recordlayout::drawRecord(r.count, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
    const std::vector<int> next = neighbours(r, 1);
    // Methane's carbon is atom 1 and has four bonded atoms. Every gap round it must be 90 ± 5
    // degrees.
    QCOMPARE(next.size(), size_t(4));
    for (double gap : anglesAround(p, 1, next))
        QVERIFY2(std::abs(gap - 90.0) <= 5.0, qPrintable(QStringLiteral("%1°").arg(gap)));
}

void TestRecordLayout::rowsWithoutModule()
{
    // Run alone, with the module out of reach, by library-recordlayout-nomodule:
    // every record then stands in rows, and nothing else changes.
    if (!qEnvironmentVariableIsSet("MOL_CHEMISTRY_MODULE"))
        QSKIP("run by library-recordlayout-nomodule");
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    for (const libraryfile::LoadedRecord& r : records) {
        const Places p = recordlayout::drawRecord(r.count, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
        QVERIFY(p.rows);
        // placeInRows fills a fresh Places directly, giving the exact positions drawRecord must
        // reproduce.
        Places rows;
        recordlayout::placeInRows(r.count, Radius, 8790.0, 7110.0, rows);
        for (int i = 1; i <= r.count; ++i)
            QVERIFY(p.x[i] == rows.x[i] && p.y[i] == rows.y[i]);
    }
    // After all records are drawn, the chemistry module must still report itself as not loaded.
    QVERIFY(!chemistry::isLoaded());
}

void TestRecordLayout::recordsKeepPromises_data()
{
    QTest::addColumn<int>("size"); // 0: every size from 1 to 100
    QTest::addColumn<int>("seeds");
    QTest::addColumn<QString>("shape");
    // Each row gives an atom count, a number of seeds and a shape built in recordsKeepPromises.
    // Only the first row tries all 100 sizes, one seed each.
    QTest::newRow("random molecules of 1 to 100 atoms") << 0 << 1 << QStringLiteral("molecule");
    QTest::newRow("random molecules of 50 atoms") << 50 << 10 << QStringLiteral("molecule");
    QTest::newRow("random molecules of 100 atoms") << 100 << 5 << QStringLiteral("molecule");
    // Size 60 makes two molecules of 30 atoms each.
    QTest::newRow("two random molecules of 30 atoms side by side") << 60 << 5 << QStringLiteral("two");
    QTest::newRow("100 atoms, no bond") << 100 << 1 << QStringLiteral("none");
    QTest::newRow("a chain of 100") << 100 << 1 << QStringLiteral("chain");
    QTest::newRow("a ring of 100") << 100 << 1 << QStringLiteral("ring");
    QTest::newRow("one atom bonded to 99") << 100 << 1 << QStringLiteral("star");
    // Twelve atoms all joined to each other give 66 bonds.
    QTest::newRow("every pair of 12 atoms bonded") << 12 << 1 << QStringLiteral("complete");
}

void TestRecordLayout::recordsKeepPromises()
{
    QFETCH(int, size);
    QFETCH(int, seeds);
    QFETCH(QString, shape);
    const double width = 8790.0, height = 7110.0;
    // Size 0 widens the loop to n = 1..100; any other size runs it once with n = size.
    for (int n = size == 0 ? 1 : size; n <= (size == 0 ? 100 : size); ++n)
        for (int seed = 1; seed <= seeds; ++seed) {
            randomrecord::Record r;
            if (shape == QLatin1String("molecule")) {
                r = randomrecord::molecule(n, uint32_t(seed));
            } else if (shape == QLatin1String("two")) {
                // The second piece uses seed + 100, and its atoms are shifted by n / 2 into the
                // lower right block of the matrix. No bond is set between the two halves.
                const randomrecord::Record a = randomrecord::molecule(n / 2, uint32_t(seed));
                const randomrecord::Record b = randomrecord::molecule(n / 2, uint32_t(seed + 100));
                r.n = n;
                for (int i = 1; i <= n / 2; ++i)
                    for (int j = 1; j <= n / 2; ++j) {
                        r.bonds[i][j] = a.bonds[i][j];
                        r.bonds[n / 2 + i][n / 2 + j] = b.bonds[i][j];
                    }
            } else {
                r.n = n;
                // Hand-built shapes fill the whole n × n matrix symmetrically. A chain joins atoms
                // one apart; a ring also closes 1 to n, where |i - j| is n - 1; a star joins atom
                // 1 to every other atom; complete joins every pair.
                for (int i = 1; i <= n; ++i)
                    for (int j = 1; j <= n; ++j) {
                        const bool joined = (shape == QLatin1String("chain") && std::abs(i - j) == 1)
                            || (shape == QLatin1String("ring")
                                && (std::abs(i - j) == 1 || std::abs(i - j) == n - 1))
                            || (shape == QLatin1String("star") && i != j && (i == 1 || j == 1))
                            || (shape == QLatin1String("complete") && i != j);
                        r.bonds[i][j] = joined ? 1 : 0;
                    }
            }
            const Places p = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, width, height);
            checkPromises(p, r.n, r.bonds, width, height);
            // QVERIFY inside checkPromises returns only from that helper. So the failure is
            // detected here, logged with the atom count and seed, and the row stops.
            if (QTest::currentTestFailed()) {
                qWarning("%d atoms, seed %d", n, seed);
                return;
            }
        }
}

void TestRecordLayout::smallCanvasShortensBondsThenRows()
{
    // Benzene with its hydrogens: bonds of 4 radii on the start canvas,
    // shorter on a small one, and rows where even 2.5 radii do not fit.
    randomrecord::Record r;
    // Atoms 1 to 6 are the carbon ring and 7 to 12 their hydrogens, with hydrogen i + 6 on carbon
    // i.
    r.n = 12;
    for (int i = 1; i <= 6; ++i) {
        r.symbols[i] = QStringLiteral("C");
        r.symbols[i + 6] = QStringLiteral("H");
        const int next = i % 6 + 1;
        // Ring bonds alternate: odd i gives a double bond to the next carbon. So 1-2, 3-4 and 5-6
        // are double, and 2-3, 4-5 and 6-1 are single.
        r.bonds[i][next] = r.bonds[next][i] = int16_t(i % 2 ? 2 : 1);
        r.bonds[i][i + 6] = r.bonds[i + 6][i] = 1;
    }
    const Places roomy = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
    QVERIFY(!roomy.rows);
    QCOMPARE(roomy.bondLength, 4.0 * Radius);

    // A 3600-twip square is about 13.3 radii across, too small for 4-radius bonds. The layout must
    // shorten them but keep at least the 2.5 radii that checkPromises demands.
    const Places small = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, 3600.0, 3600.0);
    checkPromises(small, r.n, r.bonds, 3600.0, 3600.0);
    QVERIFY(!small.rows);
    QVERIFY(small.bondLength < 4.0 * Radius && small.bondLength >= 2.5 * Radius);

    // A canvas 2000 twips wide, about 7.4 radii, takes no drawing even at 2.5 radii despite its
    // 9000-twip height. So the record must fall back to the rows placeInRows gives.
    const Places tiny = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, 2000.0, 9000.0);
    QVERIFY(tiny.rows);
    Places rows;
    recordlayout::placeInRows(r.n, Radius, 2000.0, 9000.0, rows);
    for (int i = 1; i <= r.n; ++i)
        QVERIFY(tiny.x[i] == rows.x[i] && tiny.y[i] == rows.y[i]);
}

void TestRecordLayout::sameRecordSamePicture()
{
    const randomrecord::Record r = randomrecord::molecule(40, 3u);
    const Places first = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
    // A different record is drawn in between, so any state drawRecord kept from one call to the
    // next would show up as a change in the second picture of r.
    recordlayout::drawRecord(30, randomrecord::molecule(30, 4u).symbols, randomrecord::molecule(30, 4u).bonds, Radius, 8790.0, 7110.0);
    const Places again = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, 8790.0, 7110.0);
    QCOMPARE(again.rows, first.rows);
    for (int i = 1; i <= r.n; ++i)
        QVERIFY(again.x[i] == first.x[i] && again.y[i] == first.y[i]);
}

void TestRecordLayout::fewAtoms()
{
    // One atom stands in the middle; two bonded atoms side by side, 4 radii
    // apart, around the middle.
    BondMatrix bonds {};
    // Index 0 is left empty to match 1-based atom numbers. Entries follow for atoms 1 and 2.
    const molformat::SymbolArray symbols { QString(), QStringLiteral("C"), QStringLiteral("O") };
    Places one = recordlayout::drawRecord(1, symbols, bonds, Radius, 8790.0, 7110.0);
    // A lone atom sits at the canvas centre, 8790 / 2 by 7110 / 2. Places coordinates are float,
    // hence the float literals.
    QCOMPARE(one.x[1], 4395.0f);
    QCOMPARE(one.y[1], 3555.0f);
    bonds[1][2] = bonds[2][1] = 1;
    Places two = recordlayout::drawRecord(2, symbols, bonds, Radius, 8790.0, 7110.0);
    QVERIFY(!two.rows);
    // The pair lies on one horizontal line, 4 radii (1083.6 twips) apart and centred, so x1 + x2 =
    // 8790: x1 is about 3853.2 and x2 about 4936.8.
    QCOMPARE(two.y[1], two.y[2]);
    QVERIFY(std::abs(double(two.x[2] - two.x[1]) - 4.0 * Radius) < 0.01);
    QCOMPARE(two.x[1] + two.x[2], 8790.0f);
    // No atoms: nothing to place.
    QVERIFY(!recordlayout::drawRecord(0, symbols, bonds, Radius, 8790.0, 7110.0).rows);
}

QTEST_MAIN(TestRecordLayout)
#include "test_recordlayout.moc"
