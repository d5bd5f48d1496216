/*
 * Tests the molecule menu commands: placing a molecule from SMILES, importing Molfiles and SD
 * files, exporting a Molfile or a whole library as an SD file, and copying SMILES to the
 * clipboard. Each test builds a ProgramFixture in the teacher or student role and queues answers
 * on its fake services: files to open, text input, save targets, yes/no replies and actions on
 * modal dialogs. It then triggers a menu action by object name and inspects the workspace, the
 * counters and the messages the services recorded. Kept takes a snapshot before a refused command
 * so the test can prove nothing changed. passesAgainst judges round trips with the grading check
 * instead of comparing atom numbers.
 */
#include "chemistry/chemistryloader.h"
#include "grading/answercheck.h"
#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "library/mdlfile.h"
#include "library/mol.h"
#include "library/moleculecommands.h"
#include "mainwindow/canvaswidget.h"
#include "support/programfixture.h"
#include "workspace/moleculesnapshot.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>

using Role = ProgramFixture::Role;

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so a missing file or a folder compares
    // equal before and after a command.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On failure QVERIFY returns from this helper only, so the calling test goes on and fails
    // later on the file's contents.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString chemistryData(const QString& name)
{
    // cleanPath folds the two "..": for example "X/tests/library" plus
    // "/../../chemistry/data/acetic-acid.mol" becomes "X/chemistry/data/acetic-acid.mol".
    return QDir::cleanPath(QStringLiteral(MOL_TEST_DATA_DIR "/../../chemistry/data/") + name);
}

const QString SampleLibrary = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");

std::vector<libraryfile::LoadedRecord> sampleLibrary()
{
    std::vector<libraryfile::LoadedRecord> records;
    // Library records are numbered from 1 up to the count the listing reports.
    const int count = int(libraryfile::listLibrary(SampleLibrary).names.size());
    // A record that fails to read is skipped, so the result can be shorter than the listing; the
    // round-trip test pins the count at 51.
    for (int k = 1; k <= count; ++k)
        if (const auto r = libraryfile::readLibraryRecord(SampleLibrary, k))
            records.push_back(*r);
    return records;
}

// Does the molecule on the canvas pass the answer check against the record?
// Both are put in one order of their symbols, so that the check, which
// pairs atoms of one symbol however they are numbered, can compare them.
bool passesAgainst(const MoleculeWorkspace& ws, const libraryfile::LoadedRecord& record)
{
    // A different atom count can never pass, so the check is skipped.
    if (ws.AtomCount != record.count)
        return false;
    const int n = record.count;
    // Atom arrays are indexed from 1, so both permutations hold atom numbers 1..n rather than
    // 0-based positions.
    std::vector<int> byCanvas(static_cast<size_t>(n)), byRecord(static_cast<size_t>(n));
    std::iota(byCanvas.begin(), byCanvas.end(), 1);
    std::iota(byRecord.begin(), byRecord.end(), 1);
    // stable_sort keeps atoms of one symbol in their original order: canvas symbols C, O, C give
    // byCanvas = 1, 3, 2.
    std::stable_sort(byCanvas.begin(), byCanvas.end(), [&](int a, int b) { return ws.AtomSymbol[a] < ws.AtomSymbol[b]; });
    std::stable_sort(byRecord.begin(), byRecord.end(), [&](int a, int b) { return record.symbols[a] < record.symbols[b]; });
    // A fresh workspace holds only what the check reads: the record's symbols and bonds as the
    // target, and the canvas bonds as the answer, both renumbered into the sorted order.
    auto check = std::make_unique<MoleculeWorkspace>();
    check->AtomCount = int16_t(n);
    for (int k = 1; k <= n; ++k) {
        // After sorting, any position where the symbols differ means the two molecules have
        // different element counts.
        if (ws.AtomSymbol[byCanvas[k - 1]] != record.symbols[byRecord[k - 1]])
            return false;
        check->AtomSymbol[k] = record.symbols[byRecord[k - 1]];
        for (int l = 1; l <= n; ++l) {
            // Entry [k][l] of each matrix is the bond between the k-th and l-th atoms in sorted
            // order, so both matrices share one numbering.
            check->TargetBonds[k][l] = record.bonds[byRecord[k - 1]][byRecord[l - 1]];
            check->Bonds[k][l] = ws.Bonds[byCanvas[k - 1]][byCanvas[l - 1]];
        }
    }
    return grading::checkAnswer(*check).passed;
}

// Everything a refused command must leave as it was.
struct Kept {
    // Atom data as a comparable snapshot; a refused command must not alter a single atom or bond.
    MoleculeSnapshot molecule;
    // The answer bonds are kept apart from the snapshot because a placement overwrites them as
    // well.
    BondMatrix target;
    int16_t score, attempts, gradeTotal;
    // The undo item's enabled state shows whether the history was emptied or extended.
    bool canUndo;

    static Kept of(ProgramFixture& p)
    {
        // The undo item is looked up by name each time, so a renamed action makes this dereference
        // fail instead of the comparison.
        return { MoleculeSnapshot::of(p.ws()), p.ws().TargetBonds, p.form().Score, p.form().Attempts,
            p.run().GradeTotal, p.form().findChild<QAction*>(QStringLiteral("mnuUndo"))->isEnabled() };
    }
    void verifySame(ProgramFixture& p) const
    {
        QVERIFY(MoleculeSnapshot::of(p.ws()) == molecule);
        QVERIFY(p.ws().TargetBonds == target);
        QCOMPARE(p.form().Score, score);
        QCOMPARE(p.form().Attempts, attempts);
        QCOMPARE(p.run().GradeTotal, gradeTotal);
        QCOMPARE(p.form().findChild<QAction*>(QStringLiteral("mnuUndo"))->isEnabled(), canUndo);
        // Also guards against a refused import leaving an atom count outside the canvas range.
        QVERIFY(p.ws().AtomCount >= 0 && p.ws().AtomCount <= MaxAtoms);
    }
};

// A teacher with a molecule of her own on the canvas, one step of it in the history.
std::unique_ptr<ProgramFixture> teacherWithMolecule()
{
    auto p = std::make_unique<ProgramFixture>(Role::Teacher);
    // Ethane with its hydrogens gives eight atoms, which the check below relies on.
    p->program->molecules().placeSmiles(QStringLiteral("CC"));
    p->ws().SelectedSymbol = QStringLiteral("O");
    // «добавить атом» in a corner, which the history records.
    p->services.popupChoices.push_back(QStringLiteral("mnu11"));
    p->form().Picture1_MouseDown(2, 0, 400.0f, 400.0f);
    // This helper returns a pointer, so QVERIFY cannot be used here; qFatal stops the whole run
    // instead.
    if (p->ws().AtomCount != 9)
        qFatal("no atom added");
    // Non-zero counters let the tests detect a command that resets them.
    p->form().Score = 3;
    p->form().Attempts = 2;
    p->run().GradeTotal = 7;
    return p;
}

// The item as the menu offers it when it opens.
QAction* action(ProgramFixture& p, const char* name)
{
    // Recomputing enabled states first makes the action's isEnabled match the current atoms, the
    // way the menu shows it when opened; findChild returns null for an unknown name, and callers
    // dereference it.
    p.program->molecules().updateEnabled();
    return p.form().findChild<QAction*>(QString::fromLatin1(name));
}

FakeServices::ModalAction chooseRow(int row)
{
    // The row is captured by value because the action runs later, when the import command opens
    // its chooser.
    return [row](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QVERIFY(chooser);
        // Rows count from 0, so chooseRow(1) picks the second listed molecule.
        chooser->List1->setCurrentRow(row);
        // Command1 confirms the choice; Command2 cancels, as the SD-file test shows.
        chooser->Command1->click();
    };
}

} // namespace

class TestMoleculeCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test uses one object for every slot, so the temporary folder is created once and its
    // files persist from test to test.
    void init() { QVERIFY(m_dir.isValid()); }

    void startDoesNotLoadTheModule();
    void menuInBothRoles_data();
    void menuInBothRoles();
    void smilesPlacedForEditing();
    void emptySmilesDoesNothing();
    void smilesRefusedKeepsEverything_data();
    void smilesRefusedKeepsEverything();
    void molfileGoesStraightInWithItsDrawing();
    void sdfOffersItsMolecules();
    void mdlRefusedKeepsEverything_data();
    void mdlRefusedKeepsEverything();
    void largeSdfIsListed();
    void exportAsksBeforeReplacing();
    void copySmilesPutsItOnTheClipboard();
    void roundTripsOverTheSampleLibrary();
    void libraryToSdfAndBack();
    void missingModuleSaysSo();

private:
    QTemporaryDir m_dir;
    // Every file a test writes lands inside the temporary folder, which is removed with the test
    // object.
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestMoleculeCommands::startDoesNotLoadTheModule()
{
    // The start costs nothing for the chemistry: only a command loads it.
    QVERIFY(!chemistry::isLoaded());
    ProgramFixture p(Role::Teacher);
    QVERIFY(!chemistry::isLoaded());
    action(p, "mnuCopySmiles")->trigger(); // disabled without atoms: nothing
    QVERIFY(!chemistry::isLoaded());
    // The first command that needs chemistry loads the module as a side effect.
    QVERIFY(p.program->molecules().placeSmiles(QStringLiteral("O")));
    QVERIFY(chemistry::isLoaded());
}

void TestMoleculeCommands::menuInBothRoles_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::newRow("teacher") << true;
    QTest::newRow("student") << false;
}

void TestMoleculeCommands::menuInBothRoles()
{
    // «Молекула» stands right after «Рисунок»; a student has only the two
    // commands that send a molecule out.
    QFETCH(bool, teacher);
    ProgramFixture p(teacher ? Role::Teacher : Role::Student);
    const QList<QAction*> bar = p.form().menuBar()->actions();
    // -1 marks a menu that was not found, so a missing «Рисунок» menu fails the check that
    // follows.
    int picture = -1, molecule = -1;
    for (int k = 0; k < bar.size(); ++k) {
        if (bar[k]->menu() && bar[k]->menu()->objectName() == QLatin1String("mnuPicture"))
            picture = k;
        if (bar[k]->menu() && bar[k]->menu()->objectName() == QLatin1String("mnuMolecule"))
            molecule = k;
    }
    QVERIFY(picture >= 0);
    QCOMPARE(molecule, picture + 1);
    QCOMPARE(bar[molecule]->text(), QStringLiteral("Молекула"));
    // These three only make sense for a teacher, so a student's menu hides them.
    for (const char* name : { "mnuFromSmiles", "mnuImportMdl", "mnuExportSdf" })
        QCOMPARE(action(p, name)->isVisible(), teacher);
    for (const char* name : { "mnuExportMol", "mnuCopySmiles" })
        QVERIFY(action(p, name)->isVisible());
    // Enabled while there are atoms.
    p.program->molecules().updateEnabled();
    QVERIFY(!action(p, "mnuExportMol")->isEnabled());
    QVERIFY(!action(p, "mnuCopySmiles")->isEnabled());
    if (teacher) {
        // Only a teacher can place SMILES here, so the enabled state after adding atoms is checked
        // in that role alone.
        QVERIFY(p.program->molecules().placeSmiles(QStringLiteral("O")));
        p.program->molecules().updateEnabled();
        QVERIFY(action(p, "mnuExportMol")->isEnabled());
        QVERIFY(action(p, "mnuCopySmiles")->isEnabled());
    }
}

void TestMoleculeCommands::smilesPlacedForEditing()
{
    // As «Открыть для правки…» places a record: bonds drawn and as the
    // answer, the history emptied, the counters untouched.
    auto p = teacherWithMolecule();
    QVERIFY(action(*p, "mnuUndo")->isEnabled());
    // The queued text answers the SMILES prompt that the command opens.
    p->services.inputAnswers.push_back(QStringLiteral("c1ccccc1"));
    action(*p, "mnuFromSmiles")->trigger();
    QVERIFY2(p->services.messages.isEmpty(), qPrintable(p->services.messages.join(u'\n')));
    const MoleculeWorkspace& ws = p->ws();
    // Benzene is six carbons plus six hydrogens added by the command: 12 atoms.
    QCOMPARE(ws.AtomCount, int16_t(12));
    QVERIFY(ws.Bonds == ws.TargetBonds);
    int doubles = 0;
    // Counting only j > i visits each pair of atoms once, so a kekulised ring gives exactly 3
    // double bonds.
    for (int i = 1; i <= 12; ++i)
        for (int j = i + 1; j <= 12; ++j)
            doubles += ws.Bonds[i][j] == 2;
    QCOMPARE(doubles, 3);
    QVERIFY(!action(*p, "mnuUndo")->isEnabled());
    QCOMPARE(p->form().Score, int16_t(3));
    QCOMPARE(p->form().Attempts, int16_t(2));
    QCOMPARE(p->run().GradeTotal, int16_t(7));
    // Drawn, not in rows: the ring's atoms are not on one line.
    QVERIFY(ws.AtomY[1] != ws.AtomY[2] || ws.AtomY[2] != ws.AtomY[3]);
    QVERIFY(p->services.prompts.last().contains(QStringLiteral("SMILES")));
}

void TestMoleculeCommands::emptySmilesDoesNothing()
{
    auto p = teacherWithMolecule();
    const Kept kept = Kept::of(*p);
    // An empty string and a string of spaces are both treated as a cancelled prompt: no message
    // and no change.
    for (const QString& text : { QString(), QStringLiteral("   ") }) {
        p->services.inputAnswers.push_back(text);
        action(*p, "mnuFromSmiles")->trigger();
    }
    QVERIFY(p->services.messages.isEmpty());
    kept.verifySame(*p);
}

void TestMoleculeCommands::smilesRefusedKeepsEverything_data()
{
    QTest::addColumn<QString>("smiles");
    QTest::addColumn<QString>("message");
    // Whether the message carries a detail text, which only the parse and kekulisation failures
    // provide.
    QTest::addColumn<bool>("detail");
    QTest::newRow("unreadable") << "C1CC(" << "Строку SMILES не удалось прочитать." << true;
    QTest::newRow("unbalanced brackets") << "CC((C)" << "Строку SMILES не удалось прочитать." << true;
    QTest::newRow("bromine") << "CCBr" << "В молекуле есть элемент Br: программа знает только элементы от H до Ar."
                             << false;
    // 33 carbons need 68 hydrogens: C33H68 is 101 atoms, one more than the canvas holds.
    QTest::newRow("101 atoms") << QString(33, u'C') << "В молекуле вместе с атомами водорода 101 атомов, а на холсте помещается не больше 100." << false;
    // Only the prefix is given because the reported count depends on the chain length.
    QTest::newRow("1,000 characters") << QString(1000, u'C') << "В молекуле вместе с атомами водорода" << false;
    QTest::newRow("salt") << "[Na+].[Cl-]" << "В молекуле есть заряженный атом" << false;
    QTest::newRow("isotope") << "[13CH4]" << "В молекуле указан изотоп" << false;
    QTest::newRow("radical") << "[CH3]" << "В молекуле есть радикал" << false;
    QTest::newRow("dative bond") << "N->B(F)(F)F" << "В молекуле есть связь, которую нельзя" << false;
    QTest::newRow("cannot be kekulised") << "c1cccc1" << "Ароматическую систему" << true;
}

void TestMoleculeCommands::smilesRefusedKeepsEverything()
{
    QFETCH(QString, smiles);
    QFETCH(QString, message);
    QFETCH(bool, detail);
    auto p = teacherWithMolecule();
    const Kept kept = Kept::of(*p);
    p->services.inputAnswers.push_back(smiles);
    action(*p, "mnuFromSmiles")->trigger();
    QCOMPARE(p->services.messages.size(), 1);
    // startsWith lets each data row give just the stable start of a longer message.
    QVERIFY2(p->services.messages.first().startsWith(message), qPrintable(p->services.messages.first()));
    // The detail is compared as present or absent, not by its wording.
    QCOMPARE(!p->services.messageDetails.first().isEmpty(), detail);
    kept.verifySame(*p);
}

void TestMoleculeCommands::molfileGoesStraightInWithItsDrawing()
{
    // The file's flat drawing is kept, scaled: its angles stay.
    auto p = teacherWithMolecule();
    const QString file = chemistryData(QStringLiteral("acetic-acid.mol"));
    // The import must leave the source file untouched, which the last comparison checks.
    const QByteArray before = readAll(file);
    p->services.fileAnswers.push_back(file);
    action(*p, "mnuImportMdl")->trigger();
    QVERIFY2(p->services.messages.isEmpty(), qPrintable(p->services.messages.join(u'\n')));
    // The open dialog must be asked for MDL files with the command's own filter.
    QCOMPARE(p->services.fileRequests.last().filter, MoleculeCommands::mdlFilter());
    const MoleculeWorkspace& ws = p->ws();
    QCOMPARE(ws.AtomCount, int16_t(8));
    QVERIFY(ws.Bonds == ws.TargetBonds);
    // C1 (-0.866, -0.5), C2 (0, 0), O3 (0, 1): C2 straight above... O3 straight above C2.
    QVERIFY(std::abs(ws.AtomX[3] - ws.AtomX[2]) < 0.01);
    // Screen y grows downward, so a smaller y places O3 above C2.
    QVERIFY(ws.AtomY[3] < ws.AtomY[2]);
    const double bond = std::hypot(ws.AtomX[3] - ws.AtomX[2], ws.AtomY[3] - ws.AtomY[2]);
    // A one-unit bond in the file becomes about four atom radii on the canvas, within half a
    // pixel.
    QVERIFY(std::abs(bond - 4.0 * ws.AtomRadius) < 0.5);
    QVERIFY(!action(*p, "mnuUndo")->isEnabled());
    QCOMPARE(readAll(file), before);
}

void TestMoleculeCommands::sdfOffersItsMolecules()
{
    // Several molecules: the chooser lists the titles; an empty title is
    // named by its place; a damaged record is listed, refused when chosen.
    const QByteArray acetic = readAll(chemistryData(QStringLiteral("acetic-acid.mol")));
    QByteArray untitled = acetic;
    // The title line's text is removed but its newline stays, leaving the first record line empty.
    untitled.replace(0, untitled.indexOf('\n'), QByteArray());
    const QByteArray damaged = readAll(chemistryData(QStringLiteral("bond-to-999.mol")));
    // The first record carries a data field before its separator, the second has no title, and the
    // third has a bond to a missing atom.
    writeAll(path("three.sdf"), acetic + "> <NOTE>\nx\n\n$$$$\n" + untitled + "$$$$\n" + damaged + "$$$$\n");

    auto p = teacherWithMolecule();
    const Kept kept = Kept::of(*p);
    QStringList listed;
    p->services.fileAnswers.push_back(path("three.sdf"));
    p->services.modalActions.push_back([&listed](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        for (int k = 0; k < chooser->List1->count(); ++k)
            listed << chooser->List1->item(k)->text();
        // Row 2 is the damaged record, which is listed but refused once chosen.
        chooser->List1->setCurrentRow(2);
        chooser->Command1->click();
    });
    action(*p, "mnuImportMdl")->trigger();
    QCOMPARE(listed, (QStringList { QStringLiteral("Уксусная кислота"), QStringLiteral("Без названия 2"), QStringLiteral("far") }));
    QCOMPARE(p->services.messages.size(), 1);
    QCOMPARE(p->services.messages.first(), QStringLiteral("Файл MDL не удалось прочитать."));
    kept.verifySame(*p);

    // The chooser's cancel keeps the molecule, unlike a library load's.
    p->services.fileAnswers.push_back(path("three.sdf"));
    p->services.modalActions.push_back([](QWidget* w) { qobject_cast<frmSelMol*>(w)->Command2->click(); });
    action(*p, "mnuImportMdl")->trigger();
    kept.verifySame(*p);

    p->services.fileAnswers.push_back(path("three.sdf"));
    // Row 1 is the untitled copy of acetic acid, which imports as its eight atoms.
    p->services.modalActions.push_back(chooseRow(1));
    action(*p, "mnuImportMdl")->trigger();
    QCOMPARE(p->ws().AtomCount, int16_t(8));
}

void TestMoleculeCommands::mdlRefusedKeepsEverything_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString unreadable = QStringLiteral("Файл MDL не удалось прочитать.");
    // Each of these damaged files gives the same generic message.
    for (const char* name : { "bad-counts.mol", "atoms-past-end.mol", "bond-to-0.mol", "bond-to-999.mol",
             "v3000-cut.mol", "binary.mol" })
        QTest::newRow(name) << chemistryData(QString::fromLatin1(name)) << unreadable;
    QTest::newRow("empty") << chemistryData(QStringLiteral("empty.mol")) << QStringLiteral("В файле нет ни одной молекулы.");
    QTest::newRow("bromine") << chemistryData(QStringLiteral("bromomethane.mol"))
                             << QStringLiteral("В молекуле есть элемент Br: программа знает только элементы от H до Ar.");
    QTest::newRow("charged") << chemistryData(QStringLiteral("ammonium.mol")) << QStringLiteral("В молекуле есть заряженный атом");
    QTest::newRow("radical") << chemistryData(QStringLiteral("methyl-radical.mol")) << QStringLiteral("В молекуле есть радикал");
    QTest::newRow("isotope") << chemistryData(QStringLiteral("heavy-water.mol")) << QStringLiteral("В молекуле указан изотоп");
    QTest::newRow("cannot be kekulised") << chemistryData(QStringLiteral("aromatic-5.mol")) << QStringLiteral("Ароматическую систему");
    // A library file in this program's own format is recognised and pointed to the other command.
    QTest::newRow("our own library") << SampleLibrary << QStringLiteral("Это библиотека программы, а не файл MDL: откройте её командой «Открыть для правки…»");
    QTest::newRow("missing") << QStringLiteral("/no/such/file.mol") << QStringLiteral("Не удалось открыть файл!");
    // A folder fails to open just as a missing file does.
    QTest::newRow("a folder") << QStringLiteral(MOL_TEST_DATA_DIR) << QStringLiteral("Не удалось открыть файл!");
}

void TestMoleculeCommands::mdlRefusedKeepsEverything()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    auto p = teacherWithMolecule();
    const Kept kept = Kept::of(*p);
    // For a missing path or a folder readAll gives empty arrays, so the comparison still holds.
    const QByteArray before = readAll(file);
    p->services.fileAnswers.push_back(file);
    action(*p, "mnuImportMdl")->trigger();
    QCOMPARE(p->services.messages.size(), 1);
    QVERIFY2(p->services.messages.first().startsWith(message), qPrintable(p->services.messages.first()));
    kept.verifySame(*p);
    QCOMPARE(readAll(file), before);
}

void TestMoleculeCommands::largeSdfIsListed()
{
    // Ten thousand molecules are all offered; the last one comes in.
    QByteArray sdf;
    const QByteArray acetic = readAll(chemistryData(QStringLiteral("acetic-acid.mol")));
    // Each copy ends with its separator, so the file holds 10000 records.
    for (int k = 0; k < 10000; ++k)
        sdf += acetic + "$$$$\n";
    writeAll(path("many.sdf"), sdf);
    auto p = teacherWithMolecule();
    int listed = 0;
    p->services.fileAnswers.push_back(path("many.sdf"));
    p->services.modalActions.push_back([&listed](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        listed = chooser->List1->count();
        // The last row is index count - 1, proving the end of a large file is reachable.
        chooser->List1->setCurrentRow(listed - 1);
        chooser->Command1->click();
    });
    action(*p, "mnuImportMdl")->trigger();
    QCOMPARE(listed, 10000);
    QVERIFY(p->services.messages.isEmpty());
    QCOMPARE(p->ws().AtomCount, int16_t(8));
}

void TestMoleculeCommands::exportAsksBeforeReplacing()
{
    ProgramFixture p(Role::Student);
    // A student may export, so the student role also checks that the command is not teacher-only.
    QVERIFY(p.program->molecules().placeSmiles(QStringLiteral("O=C=O")));
    writeAll(path("old.mol"), "old");
    // «Нет»: the file stays; «Да»: replaced by the Molfile.
    p.services.saveAnswers.push_back({ path("old.mol") });
    // A "no" to the replace question leaves the existing file's bytes as they were.
    p.services.questionAnswers.push_back(false);
    action(p, "mnuExportMol")->trigger();
    QCOMPARE(p.services.questions.size(), 1);
    QVERIFY(p.services.questions.first().contains(QStringLiteral("old.mol")));
    QCOMPARE(readAll(path("old.mol")), QByteArray("old"));
    p.services.saveAnswers.push_back({ path("old.mol") });
    p.services.questionAnswers.push_back(true);
    action(p, "mnuExportMol")->trigger();
    const QByteArray written = readAll(path("old.mol"));
    // The written file must look like a Molfile in V2000 layout with its end marker.
    QVERIFY(written.contains("V2000"));
    QVERIFY(written.contains("M  END"));
    // A new file is written without a question.
    p.services.saveAnswers.push_back({ path("new.mol") });
    action(p, "mnuExportMol")->trigger();
    // The question count is still 2: a path that does not exist is written without asking.
    QCOMPARE(p.services.questions.size(), 2);
    QCOMPARE(readAll(path("new.mol")), written);
    // A folder that cannot be written says so.
    p.services.saveAnswers.push_back({ path("missing/sub/x.mol") });
    action(p, "mnuExportMol")->trigger();
    QCOMPARE(p.services.messages.size(), 1);
    QVERIFY(p.services.messages.first().startsWith(QStringLiteral("Не удалось записать файл")));
}

void TestMoleculeCommands::copySmilesPutsItOnTheClipboard()
{
    ProgramFixture p(Role::Student);
    QVERIFY(p.program->molecules().placeSmiles(QStringLiteral("OCC")));
    action(p, "mnuCopySmiles")->trigger();
    // OCC comes back as CCO, so the clipboard holds the command's own SMILES, not the input text.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CCO"));
    // The status label shows the same string as the clipboard.
    QVERIFY(p.form().findChild<QLabel*>(QStringLiteral("Label1"))->text().contains(QStringLiteral("CCO")));
}

void TestMoleculeCommands::roundTripsOverTheSampleLibrary()
{
    // Every sample molecule: its SMILES read back, and its Molfile imported
    // back at the same places, pass the check against the record.
    ProgramFixture p(Role::Teacher);
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    QCOMPARE(records.size(), size_t(51));
    for (const libraryfile::LoadedRecord& r : records) {
        p.program->mol().placeForEdit(r);
        // Positions are copied before the SMILES step redraws the molecule, so the Molfile round
        // trip can be compared to them.
        const std::array<float, MaxAtoms + 1> x = p.ws().AtomX, y = p.ws().AtomY;

        action(p, "mnuCopySmiles")->trigger();
        const QString smiles = QGuiApplication::clipboard()->text();
        // SMILES placement draws the molecule anew, so only the grading check is used here, not
        // positions.
        QVERIFY2(p.program->molecules().placeSmiles(smiles), qPrintable(r.name + u' ' + smiles));
        QVERIFY2(passesAgainst(p.ws(), r), qPrintable(r.name + u' ' + smiles));

        p.program->mol().placeForEdit(r);
        p.services.saveAnswers.push_back({ path("round.mol") });
        // Queued so the replace question, asked whenever round.mol already exists, is answered
        // yes.
        p.services.questionAnswers.push_back(true);
        action(p, "mnuExportMol")->trigger();
        p.services.fileAnswers.push_back(path("round.mol"));
        action(p, "mnuImportMdl")->trigger();
        QVERIFY2(p.services.messages.isEmpty(), qPrintable(r.name + u' ' + p.services.messages.join(u'\n')));
        QVERIFY2(passesAgainst(p.ws(), r), qPrintable(r.name));
        // A Molfile import keeps the file's drawing, so every atom must return within one unit of
        // where it was.
        for (int i = 1; i <= r.count; ++i)
            QVERIFY2(std::abs(p.ws().AtomX[i] - x[i]) <= 1.0f && std::abs(p.ws().AtomY[i] - y[i]) <= 1.0f,
                qPrintable(r.name + QStringLiteral(": atom %1 moved").arg(i)));
    }
}

void TestMoleculeCommands::libraryToSdfAndBack()
{
    // The sample library as one SD file: every molecule, each named, each
    // passing the check against its record when it comes back in.
    ProgramFixture p(Role::Teacher);
    // The open answer picks the library to convert; the save answer names the SD file to write.
    p.services.fileAnswers.push_back(SampleLibrary);
    p.services.saveAnswers.push_back({ path("school.sdf") });
    action(p, "mnuExportSdf")->trigger();
    QCOMPARE(p.services.messages.size(), 1);
    QCOMPARE(p.services.messages.first(), QStringLiteral("В файл «school.sdf» записано молекул: 51."));
    const mdlfile::Listing listing = mdlfile::list(readAll(path("school.sdf")));
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    QCOMPARE(listing.titles.size(), qsizetype(records.size()));
    for (size_t k = 0; k < records.size(); ++k) {
        // Records are written in library order, so the k-th title must be the k-th record's name.
        QCOMPARE(listing.titles[qsizetype(k)], records[k].name);
        p.services.fileAnswers.push_back(path("school.sdf"));
        p.services.modalActions.push_back(chooseRow(int(k)));
        action(p, "mnuImportMdl")->trigger();
        QVERIFY2(passesAgainst(p.ws(), records[k]), qPrintable(records[k].name));
    }
    // Only the export's summary was recorded; no import in the loop added a message.
    QCOMPARE(p.services.messages.size(), 1);

    // Damaged records are left out and counted.
    QByteArray damaged = readAll(SampleLibrary);
    // Cutting 30 bytes damages only the final record, so 50 of the 51 are written and one is
    // counted as skipped.
    damaged.chop(30); // the last record loses its last lines
    writeAll(path("damaged.mol"), damaged);
    p.services.fileAnswers.push_back(path("damaged.mol"));
    p.services.saveAnswers.push_back({ path("damaged.sdf") });
    action(p, "mnuExportSdf")->trigger();
    QVERIFY2(p.services.messages.last().endsWith(QStringLiteral("записано молекул: 50. Повреждённые записи пропущены: 1.")),
        qPrintable(p.services.messages.last()));
}

void TestMoleculeCommands::missingModuleSaysSo()
{
    // Run alone, with the module out of reach, by library-moleculecommands-nomodule.
    if (!qEnvironmentVariableIsSet("MOL_CHEMISTRY_MODULE"))
        QSKIP("run by library-moleculecommands-nomodule");
    ProgramFixture p(Role::Teacher);
    p.services.inputAnswers.push_back(QStringLiteral("CCO"));
    action(p, "mnuFromSmiles")->trigger();
    QCOMPARE(p.services.messages.size(), 1);
    QVERIFY(p.services.messages.first().startsWith(QStringLiteral("Модуль химии")));
    // Without the module the command places nothing and the canvas stays empty.
    QCOMPARE(p.ws().AtomCount, int16_t(0));
    // The rest works: a record opened for editing stands in rows.
    p.program->mol().placeForEdit(sampleLibrary().front());
    // The first sample record has two atoms, so opening it for editing works without the module.
    QCOMPARE(p.ws().AtomCount, int16_t(2));
}

QTEST_MAIN(TestMoleculeCommands)
#include "test_moleculecommands.moc"
