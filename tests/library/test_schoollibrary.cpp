/*
 * Checks the school sample library file. Its bytes must match schoollibrary::libraryBytes, and its
 * listing must be undamaged, with unique names a plain reader can handle. Each record must read
 * back as one connected molecule whose atoms keep school valences, and chosen molecules must have
 * the expected formula and triple-bond count. Names come from listLibrary and records from
 * readLibraryRecord by 1-based position. The helpers in the anonymous namespace supply the valence
 * table and derive formula and triple-bond counts from a LoadedRecord.
 */
#include "library/libraryfile.h"
#include "schoollibrary.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QtTest>

using namespace libraryfile;

namespace {

const QString SchoolPath = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");

// The bond sums an atom of each element may have in a neutral molecule
// drawn without charges, as the school course teaches them.
const QMap<QString, QList<int>>& usualValences()
{
    // The table is built once, on first call, and shared by all tests. Its symbols are the only
    // ones a record may use. Each atom's bond-order sum must be one of the listed values, for
    // example 2, 4 or 6 for sulphur.
    static const QMap<QString, QList<int>> table = {
        { "H", { 1 } },
        { "He", { 0 } },
        { "Li", { 1 } },
        { "Be", { 2 } },
        { "B", { 3 } },
        { "C", { 4 } },
        { "N", { 3 } },
        { "O", { 2 } },
        { "F", { 1 } },
        { "Ne", { 0 } },
        { "Na", { 1 } },
        { "Mg", { 2 } },
        { "Al", { 3 } },
        { "Si", { 4 } },
        { "P", { 3, 5 } },
        { "S", { 2, 4, 6 } },
        { "Cl", { 1, 3, 5, 7 } },
        { "Ar", { 0 } },
    };
    return table;
}

// The elements that a school molecule joins by a triple bond: N≡N, C≡C, C≡N.
bool takesTripleBond(const QString& symbol)
{
    return symbol == "C" || symbol == "N";
}

// Triple bonds of a record, each counted once.
int tripleBonds(const LoadedRecord& m)
{
    // Only the upper triangle (k > i) is read, so a triple bond stored in both halves counts once.
    int count = 0;
    for (int i = 1; i <= m.count; ++i)
        for (int k = i + 1; k <= m.count; ++k)
            count += m.bonds[i][k] == 3 ? 1 : 0;
    return count;
}

// "H2O"-style formula with the elements in alphabetical order.
QString formulaOf(const LoadedRecord& m)
{
    // QMap keeps keys in QString order, so symbols appear by code point, not carbon first.
    // Sulphuric acid gives H2O4S, and a count of 1 is left out.
    QMap<QString, int> counts;
    for (int i = 1; i <= m.count; ++i)
        ++counts[m.symbols[i]];
    QString formula;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        formula += it.key() + (it.value() > 1 ? QString::number(it.value()) : QString());
    return formula;
}

} // namespace

class TestSchoolLibrary : public QObject {
    Q_OBJECT

private slots:
    void fileIsUpToDateWithItsGenerator();
    void listsWholeAndClean();
    void everyMoleculeIsChemicallySound();
    void knownMolecules_data();
    void knownMolecules();
};

void TestSchoolLibrary::fileIsUpToDateWithItsGenerator()
{
    QFile file(SchoolPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte, so any difference in encoding or line endings
    // fails too.
    QVERIFY2(file.readAll() == schoollibrary::libraryBytes(),
        "examples/school.mol differs from what mol-makeschool writes: regenerate it");
}

void TestSchoolLibrary::listsWholeAndClean()
{
    const Listing listing = listLibrary(SchoolPath);
    QCOMPARE(listing.status, OpenStatus::Ok);
    QVERIFY(!listing.damaged);
    QVERIFY(listing.names.size() >= 25);
    // Building a set drops repeated names, so equal sizes mean no name occurs twice.
    QCOMPARE(QSet<QString>(listing.names.cbegin(), listing.names.cend()).size(), listing.names.size());
    for (const QString& name : listing.names) {
        QVERIFY(!name.isEmpty());
        // Readers that stop a name at a comma or a quote must read it whole too.
        QVERIFY2(!name.contains(',') && !name.contains('"') && name == name.trimmed(), qPrintable(name));
        // Each name must come back unchanged after encoding to the file's text form and decoding
        // again.
        QVERIFY2(molformat::decodeText(molformat::encodeText(name)) == name, qPrintable(name));
    }
}

void TestSchoolLibrary::everyMoleculeIsChemicallySound()
{
    const Listing listing = listLibrary(SchoolPath);
    for (int r = 1; r <= listing.names.size(); ++r) {
        // Records are numbered from 1 and listing names from 0, hence r - 1 below.
        const std::optional<LoadedRecord> m = readLibraryRecord(SchoolPath, r);
        QVERIFY(m);
        const QString name = m->name;
        QCOMPARE(name, listing.names[r - 1]);
        QVERIFY2(m->count >= 1 && m->count <= MaxAtoms, qPrintable(name));

        // Heavy atoms must all come before the first hydrogen; once an H has been seen, any later
        // non-H atom fails.
        bool hydrogensBegun = false;
        for (int i = 1; i <= m->count; ++i) {
            const QString& symbol = m->symbols[i];
            QVERIFY2(usualValences().contains(symbol), qPrintable(name + ": " + symbol));
            if (symbol == "H")
                hydrogensBegun = true;
            else
                QVERIFY2(!hydrogensBegun, qPrintable(name + ": heavy atom after a hydrogen"));

            // sum adds every order in atom i's matrix row, so a double bond adds 2. The total must
            // be one of the element's usual valences.
            int sum = 0;
            for (int k = 1; k <= m->count; ++k) {
                const int order = m->bonds[i][k];
                QVERIFY2(order >= 0 && order <= 3, qPrintable(name));
                QVERIFY2(order != 3 || takesTripleBond(symbol),
                    qPrintable(QString("%1: triple bond on atom %2 (%3)").arg(name).arg(i).arg(symbol)));
                // Every bond must appear in both halves of the matrix with the same order.
                QVERIFY2(order == m->bonds[k][i], qPrintable(name + ": bonds not symmetric"));
                sum += order;
            }
            QVERIFY2(m->bonds[i][i] == 0, qPrintable(name));
            QVERIFY2(usualValences()[symbol].contains(sum),
                qPrintable(
                    QString("%1: atom %2 (%3) has bond sum %4").arg(name).arg(i).arg(symbol).arg(sum)));
        }

        // One molecule, not several pieces.
        QList<bool> reached(m->count + 1, false);
        // Breadth-first search from atom 1 over bonded atoms. reached has count + 1 entries so
        // atom numbers index it directly, leaving slot 0 unused.
        QList<int> queue { 1 };
        reached[1] = true;
        while (!queue.isEmpty()) {
            const int i = queue.takeFirst();
            for (int k = 1; k <= m->count; ++k) {
                if (m->bonds[i][k] != 0 && !reached[k]) {
                    reached[k] = true;
                    queue << k;
                }
            }
        }
        // mid(1) skips the unused slot 0. Any atom left unreached means the record is in pieces.
        QVERIFY2(!reached.mid(1).contains(false), qPrintable(name + ": not connected"));
    }
}

void TestSchoolLibrary::knownMolecules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("triples");
    // Formulas follow formulaOf's code-point order, as in ammonia's H3N. triples is the expected
    // number of order-3 bonds.
    QTest::newRow("water") << QString::fromUtf8("Вода") << "H2O" << 0;
    QTest::newRow("methane") << QString::fromUtf8("Метан") << "CH4" << 0;
    QTest::newRow("ethanol") << QString::fromUtf8("Этанол") << "C2H6O" << 0;
    QTest::newRow("carbon dioxide") << QString::fromUtf8("Углекислый газ") << "CO2" << 0;
    QTest::newRow("sulphuric acid") << QString::fromUtf8("Серная кислота") << "H2O4S" << 0;
    QTest::newRow("ammonia") << QString::fromUtf8("Аммиак") << "H3N" << 0;
    QTest::newRow("ethylene") << QString::fromUtf8("Этилен") << "C2H4" << 0;
    QTest::newRow("acetic acid") << QString::fromUtf8("Уксусная кислота") << "C2H4O2" << 0;
    QTest::newRow("benzene") << QString::fromUtf8("Бензол") << "C6H6" << 0;
    QTest::newRow("phosphoric acid") << QString::fromUtf8("Фосфорная кислота") << "H3O4P" << 0;
    QTest::newRow("glycine") << QString::fromUtf8("Глицин") << "C2H5NO2" << 0;
    QTest::newRow("nitrogen") << QString::fromUtf8("Азот") << "N2" << 1;
    QTest::newRow("acetylene") << QString::fromUtf8("Ацетилен") << "C2H2" << 1;
    QTest::newRow("hydrogen cyanide") << QString::fromUtf8("Циановодород") << "CHN" << 1;
    QTest::newRow("acetonitrile") << QString::fromUtf8("Ацетонитрил") << "C2H3N" << 1;
}

void TestSchoolLibrary::knownMolecules()
{
    QFETCH(QString, name);
    QFETCH(QString, formula);
    QFETCH(int, triples);
    // The listing's 0-based index becomes the 1-based record number that readLibraryRecord takes.
    const qsizetype at = listLibrary(SchoolPath).names.indexOf(name);
    QVERIFY2(at >= 0, qPrintable(name));
    const std::optional<LoadedRecord> m = readLibraryRecord(SchoolPath, int(at) + 1);
    QVERIFY(m);
    QCOMPARE(formulaOf(*m), formula);
    QCOMPARE(tripleBonds(*m), triples);
}

QTEST_GUILESS_MAIN(TestSchoolLibrary)
#include "test_schoollibrary.moc"
