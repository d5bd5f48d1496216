#include "library/libraryfile.h"
#include "library/recordlayout.h"
#include "support/randomrecord.h"

#include <QtTest>

#include <cmath>
#include <functional>

using recordlayout::Places;

namespace {

// Atoms as tall as at the start window size (a fifth of a finger wide).
constexpr double Radius = 270.9;
// The half width of the widest bond line (a triple bond's 10 pixels), twips.
constexpr double WidestHalfLine = 75.0;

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
    for (int i = 1; i <= n; ++i) {
        const double x = p.x[i], y = p.y[i];
        QVERIFY2(x - Radius >= 0 && x + Radius <= width && y - Radius >= 0 && y + Radius <= height,
            qPrintable(atomText(i) + QStringLiteral(" outside the canvas")));
        for (int j = i + 1; j <= n; ++j)
            QVERIFY2(std::hypot(x - p.x[j], y - p.y[j]) >= 2.5 * Radius,
                qPrintable(atomText(i) + QStringLiteral(" too close to ") + atomText(j)));
    }
    if (p.rows)
        return;
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            if (bonds[a][b] == 0 && bonds[b][a] == 0)
                continue;
            const double ax = p.x[a], ay = p.y[a], dx = p.x[b] - ax, dy = p.y[b] - ay;
            for (int c = 1; c <= n; ++c) {
                if (c == a || c == b)
                    continue;
                const double t
                    = std::clamp(((p.x[c] - ax) * dx + (p.y[c] - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                QVERIFY2(std::hypot(ax + t * dx - p.x[c], ay + t * dy - p.y[c]) >= Radius + WidestHalfLine,
                    qPrintable(QStringLiteral("the bond %1-%2 crosses ").arg(a).arg(b) + atomText(c)));
            }
        }
}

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

} // namespace

class TestRecordLayout : public QObject {
    Q_OBJECT
private slots:
    void sampleLibraryDrawnWithBonds_data();
    void sampleLibraryDrawnWithBonds();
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
    QCOMPARE(records.size(), size_t(51));
    for (const libraryfile::LoadedRecord& r : records) {
        const Places p = recordlayout::drawRecord(r.count, r.bonds, Radius, width, height);
        checkPromises(p, r.count, r.bonds, width, height);
        QVERIFY2(!p.rows, qPrintable(r.name));
        QCOMPARE(p.bondLength, 4.0 * Radius);
        for (int a = 1; a <= r.count; ++a)
            for (int b = a + 1; b <= r.count; ++b)
                if (r.bonds[a][b] != 0) {
                    const double length = std::hypot(p.x[a] - p.x[b], p.y[a] - p.y[b]) / Radius;
                    QVERIFY2(length >= 3.0 && length <= 5.0,
                        qPrintable(r.name + QStringLiteral(": a bond of %1 radii").arg(length)));
                }
    }
}

void TestRecordLayout::recordsKeepPromises_data()
{
    QTest::addColumn<int>("size"); // 0: every size from 1 to 100
    QTest::addColumn<int>("seeds");
    QTest::addColumn<QString>("shape");
    QTest::newRow("random molecules of 1 to 100 atoms") << 0 << 1 << QStringLiteral("molecule");
    QTest::newRow("random molecules of 50 atoms") << 50 << 10 << QStringLiteral("molecule");
    QTest::newRow("random molecules of 100 atoms") << 100 << 5 << QStringLiteral("molecule");
    QTest::newRow("two random molecules of 30 atoms side by side") << 60 << 5 << QStringLiteral("two");
    QTest::newRow("100 atoms, no bond") << 100 << 1 << QStringLiteral("none");
    QTest::newRow("a chain of 100") << 100 << 1 << QStringLiteral("chain");
    QTest::newRow("a ring of 100") << 100 << 1 << QStringLiteral("ring");
    QTest::newRow("one atom bonded to 99") << 100 << 1 << QStringLiteral("star");
    QTest::newRow("every pair of 12 atoms bonded") << 12 << 1 << QStringLiteral("complete");
}

void TestRecordLayout::recordsKeepPromises()
{
    QFETCH(int, size);
    QFETCH(int, seeds);
    QFETCH(QString, shape);
    const double width = 8790.0, height = 7110.0;
    for (int n = size == 0 ? 1 : size; n <= (size == 0 ? 100 : size); ++n)
        for (int seed = 1; seed <= seeds; ++seed) {
            randomrecord::Record r;
            if (shape == QLatin1String("molecule")) {
                r = randomrecord::molecule(n, uint32_t(seed));
            } else if (shape == QLatin1String("two")) {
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
            const Places p = recordlayout::drawRecord(r.n, r.bonds, Radius, width, height);
            checkPromises(p, r.n, r.bonds, width, height);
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
    r.n = 12;
    for (int i = 1; i <= 6; ++i) {
        const int next = i % 6 + 1;
        r.bonds[i][next] = r.bonds[next][i] = int16_t(i % 2 ? 2 : 1);
        r.bonds[i][i + 6] = r.bonds[i + 6][i] = 1;
    }
    const Places roomy = recordlayout::drawRecord(r.n, r.bonds, Radius, 8790.0, 7110.0);
    QVERIFY(!roomy.rows);
    QCOMPARE(roomy.bondLength, 4.0 * Radius);

    const Places small = recordlayout::drawRecord(r.n, r.bonds, Radius, 3600.0, 3600.0);
    checkPromises(small, r.n, r.bonds, 3600.0, 3600.0);
    QVERIFY(!small.rows);
    QVERIFY(small.bondLength < 4.0 * Radius && small.bondLength >= 2.5 * Radius);

    const Places tiny = recordlayout::drawRecord(r.n, r.bonds, Radius, 2000.0, 9000.0);
    QVERIFY(tiny.rows);
    Places rows;
    recordlayout::placeInRows(r.n, Radius, 2000.0, 9000.0, rows);
    for (int i = 1; i <= r.n; ++i)
        QVERIFY(tiny.x[i] == rows.x[i] && tiny.y[i] == rows.y[i]);
}

void TestRecordLayout::sameRecordSamePicture()
{
    const randomrecord::Record r = randomrecord::molecule(40, 3u);
    const Places first = recordlayout::drawRecord(r.n, r.bonds, Radius, 8790.0, 7110.0);
    recordlayout::drawRecord(30, randomrecord::molecule(30, 4u).bonds, Radius, 8790.0, 7110.0);
    const Places again = recordlayout::drawRecord(r.n, r.bonds, Radius, 8790.0, 7110.0);
    QCOMPARE(again.rows, first.rows);
    for (int i = 1; i <= r.n; ++i)
        QVERIFY(again.x[i] == first.x[i] && again.y[i] == first.y[i]);
}

void TestRecordLayout::fewAtoms()
{
    // One atom stands in the middle; two bonded atoms side by side, 4 radii
    // apart, around the middle.
    BondMatrix bonds {};
    Places one = recordlayout::drawRecord(1, bonds, Radius, 8790.0, 7110.0);
    QCOMPARE(one.x[1], 4395.0f);
    QCOMPARE(one.y[1], 3555.0f);
    bonds[1][2] = bonds[2][1] = 1;
    Places two = recordlayout::drawRecord(2, bonds, Radius, 8790.0, 7110.0);
    QVERIFY(!two.rows);
    QCOMPARE(two.y[1], two.y[2]);
    QVERIFY(std::abs(double(two.x[2] - two.x[1]) - 4.0 * Radius) < 0.01);
    QCOMPARE(two.x[1] + two.x[2], 8790.0f);
    // No atoms: nothing to place.
    QVERIFY(!recordlayout::drawRecord(0, bonds, Radius, 8790.0, 7110.0).rows);
}

QTEST_MAIN(TestRecordLayout)
#include "test_recordlayout.moc"
