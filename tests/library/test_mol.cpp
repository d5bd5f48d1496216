/*
 * Drives the whole program through ProgramFixture, whose services answer file dialogs, name
 * prompts, popups and the modal molecule chooser from queued answers while the tests press
 * Command21 to save, Command23 to load and mnuOpenForEdit to open a record for editing. Results
 * are read back from the file's bytes, from the messages, prompts and requests the services
 * recorded, from the workspace arrays and from pixels of Picture1's surface. Files are mostly made
 * by a teacher fixture in its own scope and then loaded by a student fixture, or written raw with
 * molformat helpers to build damaged and oversized records. The open-for-edit cases also run the
 * load on the same file and require the same messages and workspace.
 */
#include "editor/editor.h"
#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "library/mol.h"
#include "library/molformat.h"
#include "mainwindow/canvaswidget.h"
#include "support/programfixture.h"
#include "workspace/palette.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using Role = ProgramFixture::Role;

namespace {

// An empty array when the file cannot be opened, so a file that was never written compares as
// empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    // Truncate replaces whatever an earlier case left under the same name.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Puts a molecule on the workspace as the editor would leave it.
void buildMolecule(MoleculeWorkspace& ws, const QStringList& symbols, const QList<std::array<int, 3>>& bonds)
{
    // Atoms go 600 apart on one line at y 1000, counted from 1; a bond {1, 2, 1} sets Bonds[1][2]
    // and Bonds[2][1] to 1. Slots past the new count and bonds not named are left as they were.
    ws.AtomCount = int16_t(symbols.size());
    for (int i = 1; i <= symbols.size(); ++i) {
        ws.AtomSymbol[i] = symbols[i - 1];
        ws.AtomX[i] = 600.0f * i;
        ws.AtomY[i] = 1000.0f;
    }
    for (const auto& b : bonds) {
        ws.Bonds[b[0]][b[1]] = int16_t(b[2]);
        ws.Bonds[b[1]][b[0]] = int16_t(b[2]);
    }
}

QByteArray h2Library()
{
    // The bytes saveCreatesThenAppends expects after saving H2 into a new file; other tests cut it
    // at the header's length to get the record alone.
    return QByteArray::fromHex("C6D3C22DCCCECB0D0A"
                               "2032200D0A" "48320D0A"
                               "480D0A" "2030200D0A" "2031200D0A"
                               "480D0A" "2031200D0A" "2030200D0A");
}

// Chooses list line `row` in the chooser and accepts it.
FakeServices::ModalAction choose(int row)
{
    // The chooser is modal, so the choice is made by the action the services run on it when it is
    // shown; Command1 is the accept button.
    return [row](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QVERIFY(chooser);
        chooser->List1->setCurrentRow(row);
        chooser->Command1->click();
    };
}

QStringList listed(frmSelMol* chooser)
{
    QStringList names;
    for (int i = 0; i < chooser->List1->count(); ++i)
        names << chooser->List1->item(i)->text();
    return names;
}

} // namespace

class TestMol : public QObject {
    Q_OBJECT

private slots:
    // m_dir is one folder shared by every test of the class, so tests use their own file names or
    // remove a file first.
    void init() { QVERIFY(m_dir.isValid()); }

    void saveCreatesThenAppends();
    void saveRefusesForeignFile();
    void saveWithCancelledNameAndDialog();
    void saveFailureSaysSoAndKeepsFile();
    void emptyCanvasSavesTwoLineRecord();
    void savedAfterBlankEndingIsOfferedLast_data();
    void savedAfterBlankEndingIsOfferedLast();

    void loadLaysOutChosenRecord();
    void layoutWrapsAtCanvasEdge_data();
    void layoutWrapsAtCanvasEdge();
    void loadedLongMoleculeWithinReach_data();
    void loadedLongMoleculeWithinReach();
    void loadByPositionWithSameNames();
    void loadRecordWithNoAtoms();
    void loadKeepsTargetOutsideMolecule();
    void chooserAcceptWithoutSelectionBeeps();
    void chooserCancelEmptiesAndWipes();
    void chooserCloseBoxChangesNothing();
    void loadRefusals_data();
    void loadRefusals();
    void loadDamagedOffersCompleteRecords();
    void loadDamagedMoleculeKeepsCanvas();
    void loadPassesOverOversizedRecord_data();
    void loadPassesOverOversizedRecord();
    void firstDialogStartsAtSampleLibrary();
    void loadEndsPendingBond_data();
    void loadEndsPendingBond();

    void openForEditDrawsTheMolecule();
    void openForEditSavesTheSameRecord();
    void openForEditFailsAsTheLoad_data();
    void openForEditFailsAsTheLoad();
    void openForEditCancelKeepsTheMolecule();

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestMol::saveCreatesThenAppends()
{
    ProgramFixture fx(Role::Teacher);
    buildMolecule(fx.ws(), {"H", "H"}, {{1, 2, 1}});
    const QString file = path("new.mol");
    fx.services.fileAnswers = {file};
    fx.services.inputAnswers = {QStringLiteral("H2")};
    fx.form().Command21->click();
    // The name is asked with this exact prompt, and the file dialog is asked once, in Save mode.
    QCOMPARE(fx.services.prompts, QStringList{QStringLiteral("Как назывется эта молекула?")});
    QCOMPARE(fx.services.fileRequests.size(), 1);
    QCOMPARE(fx.services.fileRequests[0].action, WindowServices::FileAction::Save);
    QCOMPARE(readAll(file), h2Library());
    QVERIFY(fx.services.messages.isEmpty());

    // Saving again appends a second record after the first.
    fx.services.fileAnswers = {file};
    fx.services.inputAnswers = {QStringLiteral("H2")};
    fx.form().Command21->click();
    // mid(9) drops the header, leaving one record, so the second save must add only that.
    const QByteArray record = h2Library().mid(9);
    QCOMPARE(readAll(file), h2Library() + record);
    // The workspace is unchanged by saving.
    QCOMPARE(int(fx.ws().AtomCount), 2);
}

void TestMol::saveRefusesForeignFile()
{
    ProgramFixture fx(Role::Teacher);
    buildMolecule(fx.ws(), {"O"}, {});
    const QString file = path("notes.mol");
    const QByteArray foreign("Shopping list\r\nmilk\r\n");
    writeAll(file, foreign);
    fx.services.fileAnswers = {file};
    fx.services.inputAnswers = {QStringLiteral("Вода")};
    fx.form().Command21_Click();
    // The name is asked for before the refusal.
    QCOMPARE(fx.services.prompts.size(), 1);
    QCOMPARE(fx.services.messages, QStringList{QStringLiteral("Это - не наш файл!")});
    QCOMPARE(readAll(file), foreign);
}

void TestMol::saveWithCancelledNameAndDialog()
{
    ProgramFixture fx(Role::Teacher);
    buildMolecule(fx.ws(), {"H", "H"}, {{1, 2, 1}});
    const QString file = path("lib.mol");
    // No input answer queued: the name prompt is cancelled and its empty answer becomes the name.
    fx.services.fileAnswers = {file}; // the name prompt is cancelled: empty answer
    fx.form().Command21_Click();
    // h2Library's header and count line, an empty name line, then h2Library's atom lines from byte
    // 18 on.
    const QByteArray withEmptyName = QByteArray::fromHex("C6D3C22DCCCECB0D0A" "2032200D0A" "0D0A")
                                     + h2Library().mid(9 + 9);
    QCOMPARE(readAll(file), withEmptyName);

    // A cancelled dialog, also after an earlier choice, asks and writes nothing.
    fx.services.fileAnswers = {QString()};
    fx.form().Command21_Click();
    // The cancelled dialog also clears the remembered file name, and no name is asked.
    QCOMPARE(fx.form().CommonDialog1.FileName, QString());
    QCOMPARE(fx.services.prompts.size(), 1);
    QCOMPARE(readAll(file), withEmptyName);
}

void TestMol::saveFailureSaysSoAndKeepsFile()
{
    ProgramFixture fx(Role::Teacher);
    buildMolecule(fx.ws(), {"H"}, {});
    // A folder, and a file in a folder that does not exist.
    for (const QString& target : {m_dir.path(), path("missing/sub/lib.mol")}) {
        fx.services.messages.clear();
        fx.services.fileAnswers = {target};
        fx.services.inputAnswers = {QStringLiteral("Водород")};
        fx.form().Command21_Click();
        QCOMPARE(fx.services.messages, QStringList{QStringLiteral("Не удалось записать файл!")});
    }
    // A failed save creates none of the missing folders.
    QVERIFY(!QFile::exists(path("missing")));
}

void TestMol::emptyCanvasSavesTwoLineRecord()
{
    ProgramFixture fx(Role::Teacher);
    const QString file = path("empty.mol");
    fx.services.fileAnswers = {file};
    fx.services.inputAnswers = {QStringLiteral("Пусто")};
    fx.form().Command21_Click();
    // An untouched workspace has 0 atoms, so the record is just its count line and name line.
    QCOMPARE(readAll(file), molformat::headerLine() + molformat::numberLine(0)
                                + molformat::textLine(QStringLiteral("Пусто")));
}

void TestMol::savedAfterBlankEndingIsOfferedLast_data()
{
    QTest::addColumn<QByteArray>("before");
    // records is the number of whole records already in the file, which is also the chooser row of
    // the appended one.
    QTest::addColumn<int>("records");
    const QByteArray header = molformat::headerLine();
    const QByteArray h2 = h2Library().mid(header.size());
    QTest::newRow("header and a blank line") << header + "\r\n" << 0;
    QTest::newRow("header and a line of spaces") << header + "    \r\n" << 0;
    QTest::newRow("record and a blank line") << header + h2 + "\r\n" << 1;
    QTest::newRow("record and two blank lines") << header + h2 + "\r\n\r\n" << 1;
    QTest::newRow("record and an LF alone") << header + h2 + "\n" << 1;
}

void TestMol::savedAfterBlankEndingIsOfferedLast()
{
    // A library touched in a text editor still takes the teacher's molecule,
    // and the student is offered it.
    QFETCH(QByteArray, before);
    QFETCH(int, records);
    const QString file = path("edited.mol");
    writeAll(file, before);
    {
        ProgramFixture teacher(Role::Teacher);
        buildMolecule(teacher.ws(), {"O", "H", "H"}, {{1, 2, 1}, {1, 3, 1}});
        teacher.services.fileAnswers = {file};
        teacher.services.inputAnswers = {QStringLiteral("Вода")};
        teacher.form().Command21_Click();
        QVERIFY(teacher.services.messages.isEmpty());
    }
    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    // Row `records` is the last line of the chooser: the molecule just saved.
    fx.services.modalActions.push_back(choose(records));
    fx.form().Command23_Click();
    QVERIFY(fx.services.messages.isEmpty());
    const QStringList names = listed(fx.program->mol().chooser());
    QCOMPARE(names.size(), records + 1);
    QCOMPARE(names.last(), QStringLiteral("Вода"));
    QCOMPARE(int(fx.ws().AtomCount), 3);
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("O"));
    QCOMPARE(int(fx.ws().TargetBonds[1][3]), 1);
}

void TestMol::loadLaysOutChosenRecord()
{
    const QString file = path("water.mol");
    {
        ProgramFixture teacher(Role::Teacher);
        buildMolecule(teacher.ws(), {"O", "H", "H"}, {{1, 2, 1}, {1, 3, 1}});
        teacher.services.fileAnswers = {file};
        teacher.services.inputAnswers = {QStringLiteral("Вода")};
        teacher.form().Command21_Click();
    }
    ProgramFixture fx(Role::Student);
    // A bond set before the load must be cleared by it.
    fx.ws().Bonds[1][2] = fx.ws().Bonds[2][1] = 1; // an earlier answer is dropped
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23->click();

    QCOMPARE(fx.services.fileRequests.last().action, WindowServices::FileAction::Open);
    QCOMPARE(fx.services.fileRequests.last().filter, QStringLiteral("Файлы типа mol|*.mol"));
    QCOMPARE(listed(fx.program->mol().chooser()), QStringList{QStringLiteral("Вода")});
    MoleculeWorkspace& ws = fx.ws();
    QCOMPARE(int(ws.AtomCount), 3);
    QCOMPARE(ws.AtomSymbol[1], QStringLiteral("O"));
    QCOMPARE(ws.AtomSymbol[3], QStringLiteral("H"));
    // Atom slots past the loaded count read "0".
    QCOMPARE(ws.AtomSymbol[4], QStringLiteral("0"));
    QCOMPARE(int(ws.TargetBonds[1][2]), 1);
    QCOMPARE(int(ws.TargetBonds[3][1]), 1);
    QCOMPARE(int(ws.TargetBonds[2][3]), 0);
    // The loaded bonds go into TargetBonds, the answer, while Bonds starts empty for the student
    // to draw.
    QCOMPARE(int(ws.Bonds[1][2]), 0);
    QCOMPARE(int(ws.ChoiceCancelled), 0);

    // 2.5 radii apart, the first 2.5 radii in, 2 radii above the bottom edge.
    QCOMPARE(ws.AtomX[1], 677.25f);
    QCOMPARE(ws.AtomX[2], 1354.5f);
    QCOMPARE(ws.AtomX[3], 2031.75f);
    // ×15 turns Picture1's pixel height into the workspace's coordinates.
    const float bottom = float(fx.form().Picture1->height() * 15.0 - 2.0 * double(ws.AtomRadius));
    QCOMPARE(ws.AtomY[1], bottom);
    QCOMPARE(ws.AtomY[3], bottom);
    // Drawn: a colour-10 circle pixel on each atom's right edge.
    const ImageSurface& canvas = fx.form().Picture1->surface();
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(canvas.pointColor(ws.AtomX[i] + ws.AtomRadius, ws.AtomY[i]), palette::rgb(palette::AtomCircle));
}

void TestMol::layoutWrapsAtCanvasEdge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("window"); // the main window's outer size, in pixels
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("rows");
    // At the start size Picture1 is 586 pixels wide, 586 × 15 = 8790 units: 12 columns end at 12 ×
    // 677.25 = 8127, and a 13th at 8804.25 would put its circle past the edge. Maximised, 1008 ×
    // 15 = 15120 holds 21 columns (14222.25 + 270.9) but not a 22nd (14899.5 + 270.9).
    const QSize start(602, 565);
    const QSize maximised(1024, 740); // on a 1024 x 768 screen
    QTest::newRow("12 at the start size: one row") << 12 << start << 12 << 1;
    QTest::newRow("13 at the start size: the 13th starts a row") << 13 << start << 12 << 2;
    QTest::newRow("24 at the start size") << 24 << start << 12 << 2;
    QTest::newRow("100 at the start size") << 100 << start << 12 << 9;
    QTest::newRow("24 maximised") << 24 << maximised << 21 << 2;
    QTest::newRow("100 maximised") << 100 << maximised << 21 << 5;
}

void TestMol::layoutWrapsAtCanvasEdge()
{
    QFETCH(int, count);
    QFETCH(QSize, window);
    QFETCH(int, perRow);
    QFETCH(int, rows);
    ProgramFixture fx(Role::Student, true);
    Form1& f = fx.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.resize(window);
    // Picture1 is 16 pixels narrower than the window; QTRY waits until the resize has reached it.
    QTRY_COMPARE(f.Picture1->width(), window.width() - 16);
    MoleculeWorkspace& ws = fx.ws();
    ws.AtomCount = int16_t(count);
    for (int i = 1; i <= count; ++i)
        ws.AtomSymbol[i] = QStringLiteral("C");
    // Layout is run directly, on symbols only, without a file.
    fx.program->mol().LayoutAtoms();

    // Columns 2.5 radii apart from the left edge, rows 2.5 radii apart from
    // 2 radii above the bottom edge; each step stored in single precision.
    const double r = ws.AtomRadius;
    const double width = f.Picture1->width() * 15.0, height = f.Picture1->height() * 15.0;
    QList<float> columnX, rowY;
    // Expected positions are built by the same single-precision steps, so rounding matches
    // exactly.
    for (float x = 0.0f; columnX.size() < perRow;)
        columnX << (x = float(double(x) + 2.5 * r));
    for (float y = float(height - 2.0 * r); rowY.size() < rows; y = float(double(y) - 2.5 * r))
        rowY << y;
    // Exact: a float QCOMPARE would pass a position a hair off.
    for (int i = 1; i <= count; ++i) {
        // Atom i sits in column (i - 1) % perRow and row (i - 1) / perRow; atom 13 at the start
        // size is column 0 of row 1, at x 677.25 and 2.5 radii above the bottom row.
        QVERIFY2(ws.AtomX[i] == columnX[(i - 1) % perRow] && ws.AtomY[i] == rowY[(i - 1) / perRow],
                 qPrintable(QStringLiteral("atom %1 at (%2, %3)").arg(i).arg(ws.AtomX[i]).arg(ws.AtomY[i])));
    }
    QVERIFY(ws.AtomY[count] == rowY.last());
    // The first row is the one row of old.
    QVERIFY(ws.AtomX[1] == 677.25f);
    QVERIFY(ws.AtomX[12] == 8127.0f);
    QVERIFY(ws.AtomY[12] == float(height - 2.0 * r));

    // Every circle whole inside the canvas, drawn, and clear of the others.
    const ImageSurface& canvas = f.Picture1->surface();
    for (int i = 1; i <= count; ++i) {
        const double x = ws.AtomX[i], y = ws.AtomY[i];
        QVERIFY2(x - r >= 0 && x + r <= width && y - r >= 0 && y + r <= height, qPrintable(QString::number(i)));
        // The pixel at y + r is the bottom of the circle.
        QCOMPARE(canvas.pointColor(x, y + r), palette::rgb(palette::AtomCircle));
        for (int j = i + 1; j <= count; ++j)
            QVERIFY(std::hypot(x - ws.AtomX[j], y - ws.AtomY[j]) >= 2 * r);
    }
}

void TestMol::loadedLongMoleculeWithinReach_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::newRow("the sample library's Циклогексан") << QStringLiteral("Циклогексан") << 18;
    QTest::newRow("a record of 100 atoms") << QStringLiteral("Сто") << 100;
}

void TestMol::loadedLongMoleculeWithinReach()
{
    // A student at the start size loads a long molecule: every atom can be
    // seen and pressed.
    QFETCH(QString, name);
    QFETCH(int, count);
    QString file = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
    // A 100-atom record, alternately C and H, with no bonds, written in place of the sample
    // library.
    if (count == 100) {
        file = path("long.mol");
        molformat::SymbolArray symbols{};
        for (int i = 1; i <= count; ++i)
            symbols[i] = i % 2 ? QStringLiteral("C") : QStringLiteral("H");
        writeAll(file, molformat::headerLine() + molformat::record(int16_t(count), name, symbols, BondMatrix{}));
    }
    ProgramFixture fx(Role::Student, true);
    Form1& f = fx.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // 586 is the start width of 602 less the 16 pixels around Picture1.
    QTRY_COMPARE(f.Picture1->width(), 586);
    fx.services.fileAnswers = {file};
    // Selects the line with the given name; if none matches, it accepts with nothing selected and
    // the count check below fails.
    fx.services.modalActions.push_back([name](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        const auto found = chooser->List1->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            chooser->List1->setCurrentItem(found.first());
        chooser->Command1->click();
    });
    f.Command23_Click();

    const MoleculeWorkspace& ws = fx.ws();
    QCOMPARE(int(ws.AtomCount), count);
    const double r = ws.AtomRadius;
    const double width = f.Picture1->width() * 15.0, height = f.Picture1->height() * 15.0;
    for (int i = 1; i <= count; ++i) {
        const double x = ws.AtomX[i], y = ws.AtomY[i];
        QVERIFY2(x - r >= 0 && x + r <= width && y - r >= 0 && y + r <= height, qPrintable(QString::number(i)));
        for (int j = i + 1; j <= count; ++j)
            QVERIFY(std::hypot(x - ws.AtomX[j], y - ws.AtomY[j]) >= 2 * r);
        // A press on its centre reaches it.
        fx.services.popupChoices.push_back(QString());
        f.Picture1_MouseDown(2, 0, float(x), float(y));
        // mnu12 enabled in the popup is taken as the sign that the press landed on an atom.
        QVERIFY(fx.services.popups.last().enabled.value(QStringLiteral("mnu12")));
    }
}

void TestMol::loadByPositionWithSameNames()
{
    const QString file = path("twins.mol");
    QByteArray bytes = molformat::headerLine();
    molformat::SymbolArray symbols{};
    BondMatrix bonds{};
    symbols[1] = QStringLiteral("C");
    bytes += molformat::record(1, QStringLiteral("Близнец"), symbols, bonds);
    symbols[1] = QStringLiteral("N");
    symbols[2] = QStringLiteral("N");
    bonds[1][2] = bonds[2][1] = 2;
    bytes += molformat::record(2, QStringLiteral("Близнец"), symbols, bonds);
    writeAll(file, bytes);

    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    // Row 1 is the second "Близнец", the N–N record with a double bond.
    fx.services.modalActions.push_back(choose(1));
    fx.form().Command23_Click();
    QCOMPARE(listed(fx.program->mol().chooser()).size(), 2);
    QCOMPARE(int(fx.ws().AtomCount), 2);
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("N"));
    QCOMPARE(int(fx.ws().TargetBonds[1][2]), 2);
}

void TestMol::loadRecordWithNoAtoms()
{
    const QString file = path("zero.mol");
    writeAll(file, molformat::headerLine() + molformat::numberLine(0) + molformat::textLine(QString()));
    ProgramFixture fx(Role::Student);
    // An atom is drawn first so the check below shows the load cleared the canvas.
    fx.form().renderer().DrawAtom(1000.0f, 1000.0f, QStringLiteral("C"));
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    QCOMPARE(listed(fx.program->mol().chooser()), QStringList{QString()});
    QCOMPARE(int(fx.ws().AtomCount), 0);
    // The canvas was cleared.
    QCOMPARE(fx.form().Picture1->surface().pointColor(1000.0 + fx.ws().AtomRadius, 1000.0), qRgb(255, 255, 255));
}

void TestMol::loadKeepsTargetOutsideMolecule()
{
    const QString file = path("h2.mol");
    writeAll(file, h2Library());
    ProgramFixture fx(Role::Student);
    // Entries beyond the two loaded atoms must survive: the load writes only within its own atoms.
    fx.ws().TargetBonds[3][4] = 2;
    fx.ws().TargetBonds[1][5] = 1;
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    QCOMPARE(int(fx.ws().AtomCount), 2);
    QCOMPARE(int(fx.ws().TargetBonds[1][2]), 1);
    QCOMPARE(int(fx.ws().TargetBonds[3][4]), 2);
    QCOMPARE(int(fx.ws().TargetBonds[1][5]), 1);
}

void TestMol::chooserAcceptWithoutSelectionBeeps()
{
    const QString file = path("header-only.mol");
    writeAll(file, molformat::headerLine());
    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    bool stayed = false;
    // Recorded so the action can tell whether the chooser was hidden by the accept.
    const auto hiddenBefore = fx.services.hidden.size();
    fx.services.modalActions.push_back([&fx, &stayed, hiddenBefore](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QCOMPARE(chooser->List1->count(), 0);
        // Accept with an empty list beeps and leaves the chooser up; Command2 then closes it so
        // the modal call returns.
        chooser->Command1->click();
        stayed = fx.services.hidden.size() == hiddenBefore;
        chooser->Command2->click();
    });
    fx.form().Command23_Click();
    QVERIFY(stayed);
    QCOMPARE(fx.services.beeps, 1);
    QCOMPARE(int(fx.ws().AtomCount), 0);
}

void TestMol::chooserCancelEmptiesAndWipes()
{
    const QString file = path("h2.mol");
    writeAll(file, h2Library());
    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    QCOMPARE(int(fx.ws().AtomCount), 2);
    // A point on the first atom's circle, checked below for having been wiped.
    const float x = fx.ws().AtomX[1] + fx.ws().AtomRadius, y = fx.ws().AtomY[1];

    fx.services.fileAnswers = {file};
    // Command2 cancels the chooser: the workspace is emptied and drawn blank, while TargetBonds
    // keep the earlier answer.
    fx.services.modalActions.push_back([](QWidget* w) { qobject_cast<frmSelMol*>(w)->Command2->click(); });
    fx.form().Command23_Click();
    QCOMPARE(int(fx.ws().AtomCount), 0);
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("0"));
    QCOMPARE(int(fx.ws().ChoiceCancelled), 0);
    QCOMPARE(int(fx.ws().TargetBonds[1][2]), 1);
    QCOMPARE(fx.form().Picture1->surface().pointColor(x, y), qRgb(255, 255, 255));
}

void TestMol::chooserCloseBoxChangesNothing()
{
    const QString file = path("h2.mol");
    writeAll(file, h2Library());
    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();

    QByteArray other = molformat::headerLine();
    molformat::SymbolArray symbols{};
    for (int i = 1; i <= 5; ++i)
        symbols[i] = QStringLiteral("C");
    other += molformat::record(5, QStringLiteral("Пять"), symbols, BondMatrix{});
    writeAll(path("five.mol"), other);
    fx.services.fileAnswers = {path("five.mol")};
    fx.services.modalActions.push_back([](QWidget* w) {
        qobject_cast<frmSelMol*>(w)->List1->setCurrentRow(0);
        // The close box, not Command2: the previous molecule stays and the chooser is dropped.
        w->close();
    });
    fx.form().Command23_Click();
    QCOMPARE(int(fx.ws().AtomCount), 2);
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("H"));
    QVERIFY(fx.program->mol().chooser() == nullptr);

    // The next load makes a fresh chooser.
    fx.services.fileAnswers = {path("five.mol")};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    QCOMPARE(int(fx.ws().AtomCount), 5);
}

void TestMol::loadRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Я не знаю этой структуры!");
    QTest::newRow("other header") << QByteArray("MOL\r\n") << QStringLiteral("Я не знаю этой структуры!");
    QTest::newRow("lines end in LF only") << QByteArray("\xC6\xD3\xC2-\xCC\xCE\xCB\n 0 \nx\n")
                                          << QStringLiteral("Я не знаю этой структуры!");
    // A header then a record cut after its first atom's symbol line: no whole record remains.
    QTest::newRow("damage and no whole record") << (molformat::headerLine() + QByteArray(" 2 \r\nH2\r\nH\r\n"))
                                                << QStringLiteral("Я не знаю этой структуры!");
    // "<missing>" marks the row whose file must not exist.
    QTest::newRow("missing file") << QByteArray("<missing>") << QStringLiteral("Не удалось открыть файл!");
}

void TestMol::loadRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString file = path("refused.mol");
    // The folder is shared, so a file from an earlier row is removed first.
    QFile::remove(file);
    if (bytes != "<missing>")
        writeAll(file, bytes);

    ProgramFixture fx(Role::Student);
    fx.ws().AtomCount = 1;
    fx.ws().AtomSymbol[1] = QStringLiteral("S");
    fx.services.fileAnswers = {file};
    const auto shownBefore = fx.services.modalShown.size();
    fx.form().Command23_Click();
    QCOMPARE(fx.services.messages, QStringList{message});
    // No chooser is shown for a refused file, and the workspace keeps its S atom.
    QCOMPARE(fx.services.modalShown.size(), shownBefore);
    QCOMPARE(int(fx.ws().AtomCount), 1);
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("S"));
}

void TestMol::loadDamagedOffersCompleteRecords()
{
    const QString file = path("cut.mol");
    // After the H2 record comes a 3-atom record cut short after its first bond line.
    writeAll(file, h2Library() + QByteArray(" 3 \r\nCut\r\nC\r\n 0 \r\n"));
    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    QCOMPARE(fx.services.messages,
             QStringList{QStringLiteral("Часть файла повреждена: показаны только целые молекулы.")});
    QCOMPARE(listed(fx.program->mol().chooser()), QStringList{QStringLiteral("H2")});
    QCOMPARE(int(fx.ws().AtomCount), 2);
}

void TestMol::loadDamagedMoleculeKeepsCanvas()
{
    // The listing passes a record's atom lines unread, so a bond order that
    // is not a number is found only when that molecule is chosen: it is
    // refused, and the student's molecule and bonds stay.
    const QString file = path("broken.mol");
    writeAll(file, h2Library()
                       + QByteArray(" 3 \r\nBroken\r\nO\r\n 0 \r\n one \r\n 1 \r\n"
                                    "H\r\n 1 \r\n 0 \r\n 0 \r\nH\r\n 1 \r\n 0 \r\n 0 \r\n"));
    ProgramFixture fx(Role::Student);
    const MoleculeWorkspace& ws = fx.ws();
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    // Right press with mnu12 on atom 1, then a left press on atom 2, draws the student's bond
    // between them.
    fx.services.popupChoices = {QStringLiteral("mnu12")};
    fx.form().Picture1_MouseDown(2, 0, ws.AtomX[1], ws.AtomY[1]);
    fx.form().Picture1_MouseDown(1, 0, ws.AtomX[2], ws.AtomY[2]);
    QCOMPARE(int(ws.Bonds[1][2]), 1);
    QVERIFY(fx.services.messages.isEmpty());

    fx.services.fileAnswers = {file};
    // Row 1 is "Broken", whose bond line " one " is only found when the record is read.
    fx.services.modalActions.push_back(choose(1));
    fx.form().Command23_Click();
    QCOMPARE(listed(fx.program->mol().chooser()), (QStringList{QStringLiteral("H2"), QStringLiteral("Broken")}));
    QCOMPARE(fx.services.messages,
             QStringList{QStringLiteral("Эта молекула в файле повреждена, её нельзя загрузить.")});
    QCOMPARE(int(ws.AtomCount), 2);
    QCOMPARE(ws.AtomSymbol[1], QStringLiteral("H"));
    QCOMPARE(int(ws.TargetBonds[1][2]), 1);
    QCOMPARE(int(ws.Bonds[1][2]), 1);
    // The middle of the bond line is not white: the drawing was kept as well.
    const QPointF middle((ws.AtomX[1] + ws.AtomX[2]) / 2.0, ws.AtomY[1]);
    QVERIFY(fx.form().Picture1->surface().pointColor(middle.x(), middle.y()) != qRgb(255, 255, 255));
}

void TestMol::loadPassesOverOversizedRecord_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("above the tables") << 101;
    QTest::newRow("negative") << -1;
}

void TestMol::loadPassesOverOversizedRecord()
{
    // A record the workspace cannot hold hides neither the records before it
    // nor those after it, and the chooser's lines still find their records.
    QFETCH(int, count);
    // count × (count + 1) lines follow the name, one symbol line then count bond lines per atom:
    // 10302 lines for 101; for -1 the product is 0, leaving only the count and name lines.
    QByteArray big = molformat::numberLine(int16_t(count)) + "Big\r\n";
    for (int i = 0; i < count * (count + 1); ++i)
        big += i % (count + 1) == 0 ? "C\r\n" : " 0 \r\n";
    molformat::SymbolArray symbols{};
    BondMatrix bonds{};
    symbols[1] = QStringLiteral("O");
    symbols[2] = symbols[3] = QStringLiteral("H");
    bonds[1][2] = bonds[2][1] = bonds[1][3] = bonds[3][1] = 1;
    const QString file = path("big.mol");
    writeAll(file, h2Library() + big + molformat::record(3, QStringLiteral("Вода"), symbols, bonds));

    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    // Row 1 is water, the record after the one passed over.
    fx.services.modalActions.push_back(choose(1));
    fx.form().Command23_Click();
    QCOMPARE(fx.services.messages,
             QStringList{QStringLiteral("Часть файла повреждена: показаны только целые молекулы.")});
    QCOMPARE(listed(fx.program->mol().chooser()), (QStringList{QStringLiteral("H2"), QStringLiteral("Вода")}));
    QCOMPARE(int(fx.ws().AtomCount), 3);
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("O"));
    QCOMPARE(int(fx.ws().TargetBonds[1][2]), 1);
}

void TestMol::firstDialogStartsAtSampleLibrary()
{
    ProgramFixture fx(Role::Student);
    fx.form().Command23_Click();
    QCOMPARE(fx.services.fileRequests.size(), 1);
    const QString start = fx.services.fileRequests[0].startDir;
    // The folder the first dialog starts in holds school.mol.
    QVERIFY2(QFile::exists(start + QStringLiteral("/school.mol")), qPrintable(start));
}

void TestMol::loadEndsPendingBond_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("a molecule taken") << false;
    QTest::newRow("the choice cancelled") << true;
}

void TestMol::loadEndsPendingBond()
{
    // A half-made bond must not join an atom of the next molecule.
    QFETCH(bool, cancel);
    const QString file = path("h2.mol");
    writeAll(file, h2Library());
    ProgramFixture fx(Role::Student);
    fx.services.fileAnswers = {file};
    fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    auto* editor = fx.form().findChild<Editor*>(QStringLiteral("editor"));
    QVERIFY(editor);
    fx.services.popupChoices = {QStringLiteral("mnu12")};
    // mnu12 on atom 1 leaves a bond pending, waiting for its second atom.
    fx.form().Picture1_MouseDown(2, 0, fx.ws().AtomX[1], fx.ws().AtomY[1]);
    QCOMPARE(int(editor->BondPending), 1);

    fx.services.fileAnswers = {file};
    if (cancel)
        fx.services.modalActions.push_back([](QWidget* w) { qobject_cast<frmSelMol*>(w)->Command2->click(); });
    else
        fx.services.modalActions.push_back(choose(0));
    fx.form().Command23_Click();
    QCOMPARE(int(editor->BondPending), 0);
    // A left press on an atom of the reloaded or emptied molecule must not finish the old bond
    // anywhere.
    fx.form().Picture1_MouseDown(1, 0, fx.ws().AtomX[2], fx.ws().AtomY[2]);
    for (int i = 1; i <= MaxAtoms; ++i)
        for (int j = 1; j <= MaxAtoms; ++j)
            QCOMPARE(int(fx.ws().Bonds[i][j]), 0);
}

namespace {

// The sample library shipped with the program, found through MOL_EXAMPLES_DIR.
const QString SchoolLibrary = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");

// The lines of the sample library's record with the given name, as they
// stand in the file: the count, the name, then the atoms' lines.
QList<QByteArray> sampleRecordLines(const QString& name)
{
    // Splitting on LF leaves each line's CR at its end, so lines compare with the encoded name
    // plus '\r'.
    const QList<QByteArray> lines = readAll(SchoolLibrary).split('\n');
    for (qsizetype k = 1; k < lines.size(); ++k) {
        if (lines[k] != molformat::encodeText(name) + '\r')
            continue;
        const int n = lines[k - 1].trimmed().toInt();
        // From the count line on, 2 + n(n + 1) lines: for n = 12 that is 158. A name not found
        // gives an empty list.
        return lines.mid(k - 1, 2 + n * (n + 1));
    }
    return {};
}

} // namespace

void TestMol::openForEditDrawsTheMolecule()
{
    // GIVEN a teacher with a molecule of her own, a pending bond, a history
    // of edits and counters that are not 0
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    MoleculeWorkspace& ws = fx.ws();
    ws.SelectedSymbol = QStringLiteral("C");
    // Two presses at one point, taking mnu11 and then mnu12, leave a bond pending and undo
    // enabled.
    fx.services.popupChoices = {QStringLiteral("mnu11"), QStringLiteral("mnu12")};
    f.Picture1_MouseDown(2, 0, 3000.0f, 3000.0f);
    f.Picture1_MouseDown(2, 0, 3000.0f, 3000.0f);
    auto* editor = f.findChild<Editor*>(QStringLiteral("editor"));
    QCOMPARE(int(editor->BondPending), 1);
    QVERIFY(f.mnuUndo->isEnabled());
    // Counters set away from 0 so the open can be seen to leave them.
    f.Score = 3;
    f.Attempts = 4;
    fx.run().GradeTotal = 14;

    // WHEN she opens "Бензол" for editing
    fx.services.fileAnswers = {SchoolLibrary};
    fx.services.modalActions.push_back(chooseNamed(QStringLiteral("Бензол")));
    f.mnuOpenForEdit->trigger();

    // THEN its atoms and bonds are the molecule and the answer, drawn on
    // the canvas, the old molecule's bond and history are gone, and the
    // counters are untouched
    QVERIFY(fx.services.messages.isEmpty());
    QCOMPARE(fx.services.fileRequests.last().filter, QStringLiteral("Файлы типа mol|*.mol"));
    // The listing counts from 0 and the record reader from 1; a name not found gives -1, position
    // 0, no record, and the check fails.
    const int index = int(libraryfile::listLibrary(SchoolLibrary).names.indexOf(QStringLiteral("Бензол")));
    const auto record = libraryfile::readLibraryRecord(SchoolLibrary, index + 1);
    QVERIFY(record);
    QCOMPARE(int(ws.AtomCount), int(record->count));
    QCOMPARE(ws.AtomCount, int16_t(12));
    const double r = ws.AtomRadius;
    const ImageSurface& canvas = f.Picture1->surface();
    for (int i = 1; i <= ws.AtomCount; ++i) {
        QCOMPARE(ws.AtomSymbol[i], record->symbols[i]);
        const double x = ws.AtomX[i], y = ws.AtomY[i];
        // Each circle lies wholly inside the canvas.
        QVERIFY(x - r >= 0 && x + r <= canvas.widthTwips() && y - r >= 0 && y + r <= canvas.heightTwips());
        for (int j = 1; j <= ws.AtomCount; ++j) {
            // The opened molecule is both drawn and the answer: Bonds and TargetBonds equal the
            // record's.
            QCOMPARE(ws.Bonds[i][j], record->bonds[i][j]);
            QCOMPARE(ws.TargetBonds[i][j], record->bonds[i][j]);
            // Each bond is drawn: the middle of its line has a bond's colour.
            if (j > i && ws.Bonds[i][j] != 0)
                QVERIFY(palette::isBondColour(canvas.pointColor((x + ws.AtomX[j]) / 2, (y + ws.AtomY[j]) / 2)));
        }
    }
    QCOMPARE(int(editor->BondPending), 0);
    QVERIFY(!f.mnuUndo->isEnabled());
    QCOMPARE(int(f.Score), 3);
    QCOMPARE(int(f.Attempts), 4);
    QCOMPARE(int(fx.run().GradeTotal), 14);
}

void TestMol::openForEditSavesTheSameRecord()
{
    // A teacher opens "Бензол", saves it under a new name: the record is
    // byte for byte the library's own, but for the name.
    ProgramFixture fx(Role::Teacher);
    fx.services.fileAnswers = {SchoolLibrary};
    fx.services.modalActions.push_back(chooseNamed(QStringLiteral("Бензол")));
    fx.form().mnuOpenForEdit->trigger();
    const QString file = path("variants.mol");
    fx.services.fileAnswers = {file};
    fx.services.inputAnswers = {QStringLiteral("Бензол, вариант")};
    fx.form().Command21_Click();
    QVERIFY(fx.services.messages.isEmpty());

    QList<QByteArray> expected = sampleRecordLines(QStringLiteral("Бензол"));
    // 12 atoms give 2 + 12 × 13 lines.
    QCOMPARE(expected.size(), 2 + 12 * 13);
    // Only the name line changes; its CR is kept as in the file.
    expected[1] = molformat::encodeText(QStringLiteral("Бензол, вариант")) + '\r';
    // Joining on LF with a final LF puts back the CR LF endings the split kept inside each line.
    QCOMPARE(readAll(file), molformat::headerLine() + expected.join('\n') + '\n');
}

void TestMol::openForEditFailsAsTheLoad_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file there
    QTest::addColumn<QString>("answer");   // the file dialog's answer: "file" or "" (cancelled)
    // -2 makes the action close the chooser by its close box instead of accepting a row.
    QTest::addColumn<int>("chooser");      // line to accept; -2 the close box
    const QByteArray broken = h2Library()
        + QByteArray(" 3 \r\nBroken\r\nO\r\n 0 \r\n one \r\n 1 \r\nH\r\n 1 \r\n 0 \r\n 0 \r\nH\r\n 1 \r\n 0 \r\n 0 \r\n");
    QTest::newRow("the dialog cancelled") << h2Library() << QString() << 0;
    QTest::newRow("no such file") << QByteArray("<missing>") << QStringLiteral("file") << 0;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("file") << 0;
    QTest::newRow("other header") << QByteArray("MOL\r\n") << QStringLiteral("file") << 0;
    // Said as the load says it, then the whole record before the damage taken.
    QTest::newRow("a record cut short") << h2Library() + QByteArray(" 3 \r\nCut\r\nC\r\n 0 \r\n")
                                        << QStringLiteral("file") << 0;
    QTest::newRow("a damaged molecule chosen") << broken << QStringLiteral("file") << 1;
    QTest::newRow("the chooser closed by its box") << h2Library() << QStringLiteral("file") << -2;
}

void TestMol::openForEditFailsAsTheLoad()
{
    // GIVEN two teachers with the same molecule, WHEN one opens the file for
    // editing and the other loads it, THEN both see the same messages and
    // are left with the same atoms and bonds, and no counter moves.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, answer);
    QFETCH(int, chooser);
    const QString file = path("library.mol");
    QFile::remove(file);
    if (bytes != "<missing>")
        writeAll(file, bytes);

    // Each run starts from a teacher with a C=O double bond and counters -2, 5 and 16, and queues
    // one chooser action, left unused when no chooser is shown.
    auto run = [&](bool forEdit) -> std::unique_ptr<ProgramFixture> {
        auto fx = std::make_unique<ProgramFixture>(Role::Teacher);
        buildMolecule(fx->ws(), {"C", "O"}, {{1, 2, 2}});
        fx->form().Score = -2;
        fx->form().Attempts = 5;
        fx->run().GradeTotal = 16;
        // An empty answer in the row cancels the file dialog.
        fx->services.fileAnswers = {answer.isEmpty() ? QString() : file};
        fx->services.modalActions.push_back([chooser](QWidget* w) {
            auto* c = qobject_cast<frmSelMol*>(w);
            QVERIFY(c);
            if (chooser == -2) {
                w->close();
                return;
            }
            c->List1->setCurrentRow(chooser);
            c->Command1->click();
        });
        if (forEdit)
            fx->form().mnuOpenForEdit->trigger();
        else
            fx->form().Command23_Click();
        return fx;
    };
    // Both paths run on the same file, one after the other.
    const auto forEdit = run(true);
    const auto load = run(false);
    QCOMPARE(forEdit->services.messages, load->services.messages);
    QCOMPARE(int(forEdit->form().Score), -2);
    QCOMPARE(int(forEdit->form().Attempts), 5);
    QCOMPARE(int(forEdit->run().GradeTotal), 16);
    const MoleculeWorkspace& a = forEdit->ws();
    const MoleculeWorkspace& b = load->ws();
    QCOMPARE(a.AtomCount, b.AtomCount);
    QCOMPARE(a.TargetBonds, b.TargetBonds);
    // The H2 record's first atom is H while the starting molecule's is C, so this tells whether a
    // record was taken.
    const bool taken = a.AtomSymbol[1] == QStringLiteral("H");
    for (int i = 1; i <= MaxAtoms; ++i) {
        QCOMPARE(a.AtomSymbol[i], b.AtomSymbol[i]);
        // Atom positions are compared only when no record was taken.
        if (!taken) {
            QCOMPARE(a.AtomX[i], b.AtomX[i]);
            QCOMPARE(a.AtomY[i], b.AtomY[i]);
        }
    }
    // A record taken is drawn with its bonds, where the load leaves none.
    QCOMPARE(a.Bonds, taken ? a.TargetBonds : b.Bonds);
}

void TestMol::openForEditCancelKeepsTheMolecule()
{
    // GIVEN a teacher's unsaved molecule, made by edits
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    MoleculeWorkspace& ws = fx.ws();
    ws.SelectedSymbol = QStringLiteral("C");
    // Atoms at 3000 and 4500 from two presses with mnu11, then mnu13b on the first and a left
    // press on the second make a double bond.
    fx.services.popupChoices = {QStringLiteral("mnu11"), QStringLiteral("mnu11"), QStringLiteral("mnu13b")};
    f.Picture1_MouseDown(2, 0, 3000.0f, 3000.0f);
    f.Picture1_MouseDown(2, 0, 4500.0f, 3000.0f);
    f.Picture1_MouseDown(2, 0, 3000.0f, 3000.0f);
    f.Picture1_MouseDown(1, 0, 4500.0f, 3000.0f);
    QCOMPARE(int(ws.Bonds[1][2]), 2);
    // The pixel midway between the atoms lies on the bond line.
    const QRgb bond = f.Picture1->surface().pointColor(3750.0, 3000.0);
    QVERIFY(palette::isBondColour(bond));

    // WHEN she opens a library for editing and cancels the choice
    fx.services.fileAnswers = {SchoolLibrary};
    fx.services.modalActions.push_back([](QWidget* w) { qobject_cast<frmSelMol*>(w)->Command2->click(); });
    f.mnuOpenForEdit->trigger();

    // THEN her molecule, its picture and its history are as they were
    QVERIFY(fx.services.messages.isEmpty());
    QCOMPARE(int(ws.AtomCount), 2);
    QCOMPARE(int(ws.ChoiceCancelled), 0);
    QCOMPARE(ws.AtomSymbol[2], QStringLiteral("C"));
    QCOMPARE(ws.AtomX[2], 4500.0f);
    QCOMPARE(int(ws.Bonds[1][2]), 2);
    QCOMPARE(int(ws.Bonds[2][1]), 2);
    QCOMPARE(f.Picture1->surface().pointColor(3750.0, 3000.0), bond);
    QVERIFY(f.mnuUndo->isEnabled());
    // Undo still takes back the bond and leaves both atoms, so the history survived the cancelled
    // open.
    f.mnuUndo->trigger();
    QCOMPARE(int(ws.Bonds[1][2]), 0);
    QCOMPARE(int(ws.AtomCount), 2);
}

QTEST_MAIN(TestMol)
#include "test_mol.moc"
