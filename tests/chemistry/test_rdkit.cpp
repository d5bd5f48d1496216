/*
 * Tests the chemistry module's SMILES and MDL reading, its SMILES writing and its drawing, all
 * through the one object that chem() fetches. Each slot with a _data partner runs once per row,
 * and the row gives the input and what must come back. Accepted molecules are checked by element
 * counts and bonds per order, worked out from the 1-based symbols and bonds arrays. Refused ones
 * are checked by the start of the reason text and by whether the toolkit's own detail came with
 * it.
 */
#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "library/libraryfile.h"

#include <QtTest>

#include <map>
#include <thread>

using chemistry::Molecule;
using chemistry::MoleculeResult;

namespace {

// Every test reaches the module through here. If it cannot be loaded, qFatal stops the whole run
// and prints the loader's reason, so no test goes on with a null module.
chemistry::Chemistry& chem()
{
    QString reason;
    chemistry::Chemistry* c = chemistry::instance(&reason);
    if (!c)
        qFatal("the chemistry module did not load: %s", qPrintable(reason));
    return *c;
}

// Element counts and bonds by order, as "C2H6O" and {1: 8}.
QString formula(const Molecule& m)
{
    // std::map keeps the symbols in QString order, so the text comes out alphabetical rather than
    // in Hill order: sulfuric acid gives "H2O4S".
    std::map<QString, int> count;
    // Atom slots are 1-based up to atomCount, and slot 0 is never counted.
    for (int i = 1; i <= m.atomCount; ++i)
        ++count[m.symbols[i]];
    QString text;
    for (const auto& [symbol, n] : count)
        text += n == 1 ? symbol : symbol + QString::number(n);
    return text;
}

// Only the upper triangle (j > i) is read, so a bond stored both ways counts once. Order o adds to
// orders[o - 1]: ethanol read with its hydrogens gives C-C, C-O, five C-H and O-H, so {8, 0, 0}.
QList<int> bondOrders(const Molecule& m)
{
    QList<int> orders { 0, 0, 0 };
    for (int i = 1; i <= m.atomCount; ++i)
        for (int j = i + 1; j <= m.atomCount; ++j)
            if (m.bonds[i][j] > 0)
                ++orders[m.bonds[i][j] - 1];
    return orders;
}

QByteArray readData(const QString& name)
{
    // MOL_TEST_DATA_DIR comes from the build as a string literal and is pasted onto the file name.
    QFile f(QStringLiteral(MOL_TEST_DATA_DIR "/") + name);
    // A missing data file ends the whole run rather than failing one row.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no test file %s", qPrintable(name));
    return f.readAll();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named X_data supplies the rows for X.
class TestRdkit : public QObject {
    Q_OBJECT
private slots:
    void smilesRead_data();
    void smilesRead();
    void smilesRefused_data();
    void smilesRefused();
    void readingOnAThreadOfItsOwn();
    void molBlockRefused_data();
    void molBlockRefused();
    void molBlockKeepsFlatCoordinates();
    void writtenSmilesIsCanonical_data();
    void writtenSmilesIsCanonical();
    void unsanitisableStillDrawnAndWritten();
    void drawingIsTheSameEveryTime();
};

void TestRdkit::smilesRead_data()
{
    QTest::addColumn<QString>("smiles");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QList<int>>("orders"); // single, double, triple
    // Hydrogens come back as real atoms, so they appear in both the formula and the single-bond
    // count.
    QTest::newRow("ethanol") << "CCO" << "C2H6O" << QList<int> { 8, 0, 0 };
    // Aromatic input comes back kekulised: three double ring bonds, and nine single bonds from
    // three ring bonds and six C-H.
    QTest::newRow("benzene, aromatic") << "c1ccccc1" << "C6H6" << QList<int> { 9, 3, 0 };
    QTest::newRow("carbon dioxide") << "O=C=O" << "CO2" << QList<int> { 0, 2, 0 };
    QTest::newRow("nitrogen") << "N#N" << "N2" << QList<int> { 0, 0, 1 };
    QTest::newRow("pyridine") << "c1ccncc1" << "C5H5N" << QList<int> { 8, 3, 0 };
    QTest::newRow("sulfuric acid") << "OS(=O)(=O)O" << "H2O4S" << QList<int> { 4, 2, 0 };
    QTest::newRow("two pieces") << "O.O" << "H4O2" << QList<int> { 4, 0, 0 };
    QTest::newRow("bracket hydrogens") << "[CH4]" << "CH4" << QList<int> { 4, 0, 0 };
    // Too many bonds on a carbon is not refused here. The centre carbon takes five carbons and no
    // hydrogen, and the outer carbons take three each, so 15 H and 5 + 15 = 20 single bonds.
    QTest::newRow("pentavalent carbon") << "C(C)(C)(C)(C)C" << "C6H15" << QList<int> { 20, 0, 0 };
    // Surrounding spaces are dropped before reading.
    QTest::newRow("spaces around") << "  CC  " << "C2H6" << QList<int> { 7, 0, 0 };
    // 32 C, 66 H and one O make 99 atoms in a chain-like tree, hence 98 single bonds. One more
    // carbon crosses the size limit in the refused rows.
    QTest::newRow("100 atoms with hydrogens") << QString(32, u'C') + u'O' << "C32H66O" << QList<int> { 98, 0, 0 };
}

void TestRdkit::smilesRead()
{
    QFETCH(QString, smiles);
    QFETCH(QString, formula);
    QFETCH(QList<int>, orders);
    const MoleculeResult r = chem().fromSmiles(smiles);
    // On failure the message shows the reason and the toolkit's detail together.
    QVERIFY2(r.ok, qPrintable(r.reason + u' ' + r.detail));
    QCOMPARE(::formula(r.molecule), formula);
    QCOMPARE(bondOrders(r.molecule), orders);
    // No atom may be bonded to itself after reading.
    for (int i = 1; i <= r.molecule.atomCount; ++i)
        QCOMPARE(r.molecule.bonds[i][i], int16_t(0));
}

void TestRdkit::smilesRefused_data()
{
    QTest::addColumn<QString>("smiles");
    // Compared with startsWith, so a row needs only the fixed opening of a message whose end names
    // the element or count.
    QTest::addColumn<QString>("reason"); // the start of the message
    // True where the toolkit itself failed (parsing, kekulisation) and false where the program's
    // own checks refused an otherwise readable molecule.
    QTest::addColumn<bool>("detail");   // the toolkit's words on the second line
    const QString unreadable = QStringLiteral("Строку SMILES не удалось прочитать.");
    QTest::newRow("cannot be read") << "C1CC(" << unreadable << true;
    QTest::newRow("unbalanced brackets") << "CC(C(C)C" << unreadable << true;
    QTest::newRow("unclosed atom bracket") << "[CH4" << unreadable << true;
    QTest::newRow("not SMILES at all") << "привет" << unreadable << true;
    QTest::newRow("bromine")
        << "CBr" << "В молекуле есть элемент Br: программа знает только элементы от H до Ar." << false;
    QTest::newRow("iron") << "[Fe]" << "В молекуле есть элемент Fe:" << false;
    QTest::newRow("a dummy atom") << "C*" << "В молекуле есть элемент *:" << false;
    QTest::newRow("salt, charged") << "[Na+].[Cl-]" << "В молекуле есть заряженный атом" << false;
    QTest::newRow("ammonium") << "[NH4+]" << "В молекуле есть заряженный атом" << false;
    QTest::newRow("isotope") << "[13CH4]" << "В молекуле указан изотоп" << false;
    QTest::newRow("deuterium") << "[2H]O[2H]" << "В молекуле указан изотоп" << false;
    QTest::newRow("radical") << "[CH3]" << "В молекуле есть радикал" << false;
    QTest::newRow("dative bond") << "N->B(F)(F)F" << "В молекуле есть связь, которую нельзя" << false;
    QTest::newRow("aromatic, cannot be kekulised") << "c1cccc1" << "Ароматическую систему" << true;
    // C33H68 is 33 + 68 = 101 atoms, just past what the C32H66O row shows is accepted.
    QTest::newRow("101 atoms with hydrogens") << QString(33, u'C') << "В молекуле вместе с атомами водорода 101" << false;
    // This row goes through the same size refusal, and only the prefix is compared because the
    // count in the message differs.
    QTest::newRow("1,000 characters") << QString(1000, u'C') << "В молекуле вместе с атомами водорода" << false;
    QTest::newRow("quadruple bond") << "C$C" << "В молекуле есть связь, которую нельзя" << false;
}

void TestRdkit::smilesRefused()
{
    QFETCH(QString, smiles);
    QFETCH(QString, reason);
    QFETCH(bool, detail);
    const MoleculeResult r = chem().fromSmiles(smiles);
    QVERIFY(!r.ok);
    QVERIFY2(r.reason.startsWith(reason), qPrintable(r.reason));
    QCOMPARE(!r.detail.isEmpty(), detail);
    // A refused result carries an empty molecule, never a partial one.
    QVERIFY(r.molecule.atomCount == 0);
}

void TestRdkit::readingOnAThreadOfItsOwn()
{
    // As the model in space reads, on a thread that then ends: the toolkit's
    // words reach that reading, and none of them the next reading here. In
    // the Windows build a thread's end once left the program unable to exit.
    MoleculeResult onThread;
    // The lambda writes onThread by reference. The join below must finish before onThread is read.
    std::thread reading([&] { onThread = chem().fromSmiles(QStringLiteral("C1CC(")); });
    reading.join();
    QVERIFY(!onThread.ok);
    QVERIFY(!onThread.detail.isEmpty());

    // CBr is refused by the program's own element check, which adds no toolkit detail. A non-empty
    // detail here could only be the thread's parse message carried over.
    const MoleculeResult here = chem().fromSmiles(QStringLiteral("CBr"));
    QVERIFY(!here.ok);
    QCOMPARE(here.detail, QString());
}

void TestRdkit::molBlockRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString unreadable = QStringLiteral("Файл MDL не удалось прочитать.");
    QTest::newRow("wrong count line") << "bad-counts.mol" << unreadable;
    QTest::newRow("atoms past the end") << "atoms-past-end.mol" << unreadable;
    QTest::newRow("bond to atom 0") << "bond-to-0.mol" << unreadable;
    QTest::newRow("bond to atom 999") << "bond-to-999.mol" << unreadable;
    QTest::newRow("V3000 blocks cut off") << "v3000-cut.mol" << unreadable;
    QTest::newRow("binary") << "binary.mol" << unreadable;
    QTest::newRow("empty") << "empty.mol" << unreadable;
    // A file that parses but holds no atoms gets its own message instead of the unreadable one.
    QTest::newRow("no atoms") << "no-atoms.mol" << QStringLiteral("В молекуле нет ни одного атома.");
    QTest::newRow("bromine") << "bromomethane.mol" << QStringLiteral("В молекуле есть элемент Br:");
    QTest::newRow("charged") << "ammonium.mol" << QStringLiteral("В молекуле есть заряженный атом");
    QTest::newRow("radical") << "methyl-radical.mol" << QStringLiteral("В молекуле есть радикал");
    QTest::newRow("isotope") << "heavy-water.mol" << QStringLiteral("В молекуле указан изотоп");
    QTest::newRow("aromatic, cannot be kekulised") << "aromatic-5.mol" << QStringLiteral("Ароматическую систему");
}

void TestRdkit::molBlockRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const MoleculeResult r = chem().fromMolBlock(readData(file));
    QVERIFY(!r.ok);
    // Detail is not checked for files; the message shows it only to explain a failure.
    QVERIFY2(r.reason.startsWith(reason), qPrintable(r.reason + u' ' + r.detail));
}

void TestRdkit::molBlockKeepsFlatCoordinates()
{
    // Acetic acid drawn flat in the file, hydrogens implicit: they come in
    // as atoms placed beside theirs, and the file's atoms keep their places.
    const MoleculeResult r = chem().fromMolBlock(readData(QStringLiteral("acetic-acid.mol")));
    QVERIFY2(r.ok, qPrintable(r.reason + u' ' + r.detail));
    QCOMPARE(formula(r.molecule), QStringLiteral("C2H4O2"));
    QCOMPARE(r.molecule.coordinates, Molecule::Coordinates::Flat);
    // The title line of the file is kept as the molecule's title.
    QCOMPARE(r.molecule.title, QStringLiteral("Уксусная кислота"));
    // QCOMPARE on doubles is a fuzzy comparison, so the four-decimal value from the file matches
    // within rounding.
    QCOMPARE(r.molecule.x[1], -0.8660);
    QCOMPARE(r.molecule.y[2], 0.0);
    // Acetic acid has four heavy atoms, so slots 5 onward are the added hydrogens, and none may be
    // left at the origin.
    for (int i = 5; i <= r.molecule.atomCount; ++i)
        QVERIFY(r.molecule.x[i] != 0.0 || r.molecule.y[i] != 0.0);
}

void TestRdkit::writtenSmilesIsCanonical_data()
{
    QTest::addColumn<QString>("smiles");
    QTest::addColumn<QString>("canonical");
    // Different spellings of one molecule must be written the same way. Here the kekulised benzene
    // is written back aromatic.
    QTest::newRow("ethanol") << "OCC" << "CCO";
    QTest::newRow("benzene") << "C1=CC=CC=C1" << "c1ccccc1";
    QTest::newRow("water") << "O" << "O";
    QTest::newRow("acetylene") << "C#C" << "C#C";
}

void TestRdkit::writtenSmilesIsCanonical()
{
    QFETCH(QString, smiles);
    QFETCH(QString, canonical);
    const MoleculeResult r = chem().fromSmiles(smiles);
    QVERIFY(r.ok);
    const chemistry::TextResult written = chem().toSmiles(r.molecule);
    QVERIFY2(written.ok, qPrintable(written.reason));
    // The written text is UTF-8 bytes, so it is decoded before the comparison.
    QCOMPARE(QString::fromUtf8(written.text), canonical);
}

void TestRdkit::unsanitisableStillDrawnAndWritten()
{
    // A carbon with five bonds, a bonded neon, a self-bond.
    Molecule m;
    m.atomCount = 7;
    // Slot 0 is left empty because atoms are numbered from 1.
    m.symbols = { QString(), "C", "H", "H", "H", "H", "H", "Ne" };
    for (int j = 2; j <= 6; ++j)
        m.bonds[1][j] = m.bonds[j][1] = 1;
    // A self-bond, which reading would never produce; drawing and writing must still cope with it.
    m.bonds[7][7] = 1;
    m.bonds[6][7] = m.bonds[7][6] = 2;
    const chemistry::Drawing d = chem().draw(m);
    QVERIFY2(d.ok, qPrintable(d.reason));
    // Drawing must succeed and keep every pair of the seven atoms more than 0.5 apart, even though
    // the structure breaks valence rules.
    for (int i = 1; i <= 7; ++i)
        for (int j = i + 1; j <= 7; ++j)
            QVERIFY(std::hypot(d.x[i] - d.x[j], d.y[i] - d.y[j]) > 0.5);
    QVERIFY(chem().toSmiles(m).ok);
    QVERIFY(chem().toMolBlock(m).ok);
}

void TestRdkit::drawingIsTheSameEveryTime()
{
    const MoleculeResult r = chem().fromSmiles(QStringLiteral("CC(=O)Oc1ccccc1C(=O)O"));
    QVERIFY(r.ok);
    const chemistry::Drawing first = chem().draw(r.molecule);
    // A different molecule drawn in between. Any layout state it left behind would show up as a
    // change in the second aspirin drawing.
    chem().draw(chem().fromSmiles(QStringLiteral("CCCCCC")).molecule);
    const chemistry::Drawing again = chem().draw(r.molecule);
    QVERIFY(first.ok && again.ok);
    // Exact equality of the coordinate lists, not a tolerance, so the layout must be fully
    // repeatable.
    QVERIFY(first.x == again.x && first.y == again.y);
}

QTEST_MAIN(TestRdkit)
#include "test_rdkit.moc"
