/*
 * Tests the grading commands from both sides. `grading::runCheckCommand` counts the attempt and
 * offers the grade before its verdict box opens, then changes the score and the grade total once
 * the box closes. `grading::runGradeCommand` averages the grade total over the attempts and shows
 * one picture in a grade window that is made on first use. The student tests drive a full
 * `ProgramFixture`: they load ethanol from the sample library, draw bonds through the popup menu
 * and press the check button, which rings mismatched atoms until the molecule next changes.
 * `FakeServices` queues such as `modalActions` and `popupChoices` are filled before the command
 * that uses them.
 */
#include "grading/form5.h"
#include "grading/gradecommands.h"
#include "library/frmselmol.h"
#include "mainwindow/canvaswidget.h"
#include "moleculefixture.h"
#include "support/fakeservices.h"
#include "support/programfixture.h"
#include "workspace/palette.h"

#include <QAction>
#include <QListWidget>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestGradeCommands : public QObject {
    Q_OBJECT
private slots:
    void checkCountsAfterTheBoxCloses_data();
    void checkCountsAfterTheBoxCloses();
    void gradeShowsOnePicture_data();
    void gradeShowsOnePicture();
    void nothingBeforeFirstCheck();
    void nextDisplayShowsOnlyNewPicture();
    void studentBuildsLoadedMolecule_data();
    void studentBuildsLoadedMolecule();
    void failedCheckHintsAndRings_data();
    void failedCheckHintsAndRings();
    void ringsGoAtTheNextChange_data();
    void ringsGoAtTheNextChange();
};

namespace {

// Lists the object names of the four pictures that would show if the window were shown, in
// `Image1`..`Image4` order. `isVisibleTo(&w)` ignores whether the window itself is on screen.
QStringList visibleImages(Form5& w)
{
    QStringList out;
    for (PictureBox* image : { w.Image1, w.Image2, w.Image3, w.Image4 })
        if (image->isVisibleTo(&w))
            out << image->objectName();
    return out;
}

// The main window's side of the grade window: made at first use, then kept.
struct GradeWindowOwner {
    // Keeps references only, so `run` and `services` must outlive the owner and any window it
    // makes.
    GradeWindowOwner(RunWide& r, WindowServices& s)
        : run(r)
        , services(s)
    {
    }

    RunWide& run;
    WindowServices& services;
    // Stays null until `get` is called, so a test can tell whether the grade command asked for a
    // window at all.
    std::unique_ptr<Form5> window;
    // Counts constructions; 1 after two grade commands proves the window is reused rather than
    // remade.
    int created = 0;
    // Filled right after construction, before any modal show. Matching the grade's picture here
    // shows that the window picks its picture as it is made, so the grade must already be set when
    // the getter runs.
    QStringList visibleAfterLoad; // pictures shown as the window was made

    Form5* get()
    {
        // Builds the window on the first call and returns the same one on every later call.
        if (!window) {
            window = std::make_unique<Form5>(run, services, nullptr);
            ++created;
            visibleAfterLoad = visibleImages(*window);
        }
        return window.get();
    }
};

// A modal show of the grade window: notes the pictures, then presses "OK".
FakeServices::ModalAction pressOk(QStringList& seen)
{
    // Captures `seen` by reference, so the list must outlive the queued action. A non-`Form5`
    // window is ignored and leaves `seen` untouched.
    return [&seen](QWidget* window) {
        auto* form5 = qobject_cast<Form5*>(window);
        if (!form5)
            return;
        // Records the pictures while the window is modal, before "OK" hides them.
        seen = visibleImages(*form5);
        form5->Command1->click();
    };
}

// A student's exercise: "Этанол" loaded from the sample library (C C O,
// then H 4..6 on carbon 1, 7 and 8 on carbon 2, 9 on the oxygen) and bonds
// drawn as a student draws them: "добавить связь(1)" ("1-2") or
// "добавить связь(2)" ("1=2") on one atom, then a left click on the other.
void loadEthanolAndDraw(ProgramFixture& fx, const QString& bonds)
{
    Form1& f = fx.form();
    // The file dialog answers with the sample library, and the queued chooser action then picks
    // "Этанол" from it.
    fx.services.fileAnswers = { QStringLiteral(MOL_EXAMPLES_DIR "/school.mol") };
    fx.services.modalActions.push_back(chooseNamed(QStringLiteral("Этанол")));
    f.Command23->click();
    const MoleculeWorkspace& ws = fx.ws();
    QCOMPARE(int(ws.AtomCount), 9);
    // `SkipEmptyParts` lets an empty bond string draw nothing. Atom numbers are 1-based, as
    // `AtomX`/`AtomY` are indexed.
    for (const QString& bond : bonds.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A "=" makes a double bond through the "mnu13b" menu item; "-" uses "mnu12".
        const bool twice = bond.contains(QLatin1Char('='));
        const int a = bond.section(QRegularExpression(QStringLiteral("[-=]")), 0, 0).toInt();
        const int b = bond.section(QRegularExpression(QStringLiteral("[-=]")), 1, 1).toInt();
        fx.services.popupChoices.push_back(twice ? QStringLiteral("mnu13b") : QStringLiteral("mnu12"));
        // Button 2 on the first atom opens the popup, which takes the queued choice; button 1 on
        // the second atom ends the bond.
        f.Picture1_MouseDown(2, 0, ws.AtomX[a], ws.AtomY[a]);
        f.Picture1_MouseDown(1, 0, ws.AtomX[b], ws.AtomY[b]);
    }
}

// The colour of each atom's circle at its top, where no bond of a row ends.
QList<QRgb> circleColours(ProgramFixture& fx)
{
    const MoleculeWorkspace& ws = fx.ws();
    QList<QRgb> colours;
    for (int i = 1; i <= ws.AtomCount; ++i)
        colours << (fx.form().Picture1->surface().pointColor(ws.AtomX[i], ws.AtomY[i] - ws.AtomRadius) & RGB_MASK);
    return colours;
}

QList<int> ringedAtoms(ProgramFixture& fx)
{
    QList<int> atoms;
    const QList<QRgb> colours = circleColours(fx);
    for (int i = 0; i < colours.size(); ++i)
        if (colours[i] == (palette::rgb(palette::Ring) & RGB_MASK))
            atoms << i + 1;
    return atoms;
}

} // namespace

void TestGradeCommands::checkCountsAfterTheBoxCloses_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("gradeTotal");

    // A pass gives +1 point (3 to 4) and +5 to the grade total (10 to 15). A fail gives -1 (3 to
    // 2) and +2 (10 to 12).
    QTest::newRow("passed") << QStringLiteral("1-2 1-3")
                            << QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл.") << 4
                            << 15;
    QTest::newRow("failed") << QStringLiteral("1-2") << QStringLiteral("Извини, но ты потерял балл") << 2
                            << 12;
}

void TestGradeCommands::checkCountsAfterTheBoxCloses()
{
    QFETCH(QString, answer);
    QFETCH(QString, text);
    QFETCH(int, score);
    QFETCH(int, gradeTotal);

    // The third string becomes the workspace's `Bonds`, as the comparison in
    // `studentBuildsLoadedMolecule` shows. Checked against the second string, drawing only "1-2"
    // leaves a bond short and fails.
    const auto ws = fixture::molecule(QStringLiteral("O H H"), QStringLiteral("1-2 1-3"), answer);
    RunWide run;
    run.GradeTotal = 10;
    int16_t Score = 3;
    int16_t Attempts = 2;
    bool gradeButtonEnabled = false;

    FakeServices services;
    struct Seen {
        int score, attempts, gradeTotal;
        bool gradeButtonEnabled;
    };
    QList<Seen> seen;
    // Snapshots the counters at the moment the verdict box opens, so the test can separate what
    // happens before it from what happens after it.
    services.onMessage = [&](const QString&) {
        seen.append({ Score, Attempts, run.GradeTotal, gradeButtonEnabled });
    };

    // The callback stands for enabling the grade button, and it must already have run when the
    // message appears.
    grading::runCheckCommand(*ws, Score, Attempts, run, services, [&] { gradeButtonEnabled = true; });

    QCOMPARE(services.messages, QStringList { text });
    QCOMPARE(seen.size(), 1);
    // While the box is open: the attempt is counted and the grade offered,
    // but neither the point nor the mark is given yet.
    QCOMPARE(seen[0].attempts, 3);
    QVERIFY(seen[0].gradeButtonEnabled);
    QCOMPARE(seen[0].score, 3);
    QCOMPARE(seen[0].gradeTotal, 10);

    // After the box closes, the point and the grade total follow the row's verdict, while the
    // attempt count stays at 3.
    QCOMPARE(int(Score), score);
    QCOMPARE(int(Attempts), 3);
    QCOMPARE(int(run.GradeTotal), gradeTotal);
}

void TestGradeCommands::gradeShowsOnePicture_data()
{
    QTest::addColumn<int>("passedChecks");
    QTest::addColumn<int>("failedChecks");
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("image");

    // The grade is the rounded average of `GradeTotal / attempts`, where a pass adds 5 and a fail
    // adds 2. The rows show halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 4.5
    // gives 4. Grades 5, 4, 3 and 2 show `Image4`, `Image3`, `Image2` and `Image1`.
    QTest::newRow("1 passed") << 1 << 0 << 5 << QStringLiteral("Image4");
    QTest::newRow("1 failed") << 0 << 1 << 2 << QStringLiteral("Image1");
    QTest::newRow("1 passed, 1 failed: 3.5") << 1 << 1 << 4 << QStringLiteral("Image3");
    QTest::newRow("1 passed, 2 failed") << 1 << 2 << 3 << QStringLiteral("Image2");
    QTest::newRow("2 passed, 1 failed") << 2 << 1 << 4 << QStringLiteral("Image3");
    QTest::newRow("1 passed, 3 failed: 2.75") << 1 << 3 << 3 << QStringLiteral("Image2");
    QTest::newRow("3 passed, 1 failed: 4.25") << 3 << 1 << 4 << QStringLiteral("Image3");
    QTest::newRow("1 passed, 5 failed: 2.5") << 1 << 5 << 2 << QStringLiteral("Image1");
    QTest::newRow("5 passed, 1 failed: 4.5") << 5 << 1 << 4 << QStringLiteral("Image3");
}

void TestGradeCommands::gradeShowsOnePicture()
{
    QFETCH(int, passedChecks);
    QFETCH(int, failedChecks);
    QFETCH(int, grade);
    QFETCH(QString, image);

    RunWide run;
    // Rebuilds the total that the given mix of checks would leave. For example, 1 passed and 3
    // failed gives 5 + 6 = 11 over 4 attempts, which is 2.75 and rounds to 3.
    run.GradeTotal = static_cast<int16_t>(5 * passedChecks + 2 * failedChecks);
    const auto attempts = static_cast<int16_t>(passedChecks + failedChecks);
    FakeServices services;
    GradeWindowOwner owner(run, services);
    QStringList seen;
    services.modalActions.push_back(pressOk(seen));

    grading::runGradeCommand(
        attempts, run, [&] { return owner.get(); }, services);

    QCOMPARE(int(run.CurrentGrade), grade);
    QCOMPARE(owner.created, 1);
    QCOMPARE(owner.visibleAfterLoad, QStringList { image });
    QCOMPARE(services.modalShown.size(), 1);
    // The one modal show must be the owner's window and not a fresh one.
    QCOMPARE(services.modalShown.front().data(), owner.window.get());
    QCOMPARE(seen, QStringList { image });
    // "OK" leaves the window hidden with no picture.
    QVERIFY(visibleImages(*owner.window).isEmpty());
    QCOMPARE(services.hidden.size(), 1);
}

void TestGradeCommands::nothingBeforeFirstCheck()
{
    RunWide run;
    FakeServices services;
    GradeWindowOwner owner(run, services);

    grading::runGradeCommand(
        0, run, [&] { return owner.get(); }, services);

    QCOMPARE(int(run.CurrentGrade), 0);
    QCOMPARE(owner.created, 0);
    QVERIFY(services.modalShown.isEmpty());
}

void TestGradeCommands::nextDisplayShowsOnlyNewPicture()
{
    const auto ws
        = fixture::molecule(QStringLiteral("O H H"), QStringLiteral("1-2 1-3"), QStringLiteral("1-2 1-3"));
    RunWide run;
    int16_t Score = 0;
    int16_t Attempts = 0;
    FakeServices services;
    GradeWindowOwner owner(run, services);
    const auto getter = [&] { return owner.get(); };

    // The first check passes (total 5 over 1 attempt gives grade 5 and `Image4`); an empty
    // callback is allowed.
    grading::runCheckCommand(*ws, Score, Attempts, run, services, {});
    QStringList first;
    services.modalActions.push_back(pressOk(first));
    grading::runGradeCommand(Attempts, run, getter, services);
    QCOMPARE(first, QStringList { QStringLiteral("Image4") });

    // A broken bond fails the second check: average 3.5, grade 4.
    ws->Bonds[1][3] = ws->Bonds[3][1] = 0;
    grading::runCheckCommand(*ws, Score, Attempts, run, services, {});
    QStringList second;
    services.modalActions.push_back(pressOk(second));
    grading::runGradeCommand(Attempts, run, getter, services);

    // Only the new picture shows: the earlier `Image4` was hidden by "OK" and the window was
    // reused. The score goes +1 then -1 back to 0, and the total is 5 + 2 = 7.
    QCOMPARE(second, QStringList { QStringLiteral("Image3") });
    QCOMPARE(owner.created, 1);
    QCOMPARE(services.modalShown.size(), 2);
    QCOMPARE(int(Score), 0);
    QCOMPARE(int(run.GradeTotal), 7);
}

void TestGradeCommands::studentBuildsLoadedMolecule_data()
{
    QTest::addColumn<QString>("bonds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("score");

    // "Этанол" is loaded as C C O and six H: H 4..6 on carbon 1, 7 and 8 on
    // carbon 2, 9 on the oxygen.
    QTest::newRow("ethanol") << QStringLiteral("1-2 2-3 1-4 1-5 1-6 2-7 2-8 3-9")
                             << QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл.") << 1;
    // Dimethyl ether puts the oxygen between the two carbons: same atoms, different connections,
    // so it fails.
    QTest::newRow("dimethyl ether") << QStringLiteral("1-3 2-3 1-4 1-5 1-6 2-7 2-8 2-9")
                                    << QStringLiteral("Извини, но ты потерял балл") << -1;
}

void TestGradeCommands::studentBuildsLoadedMolecule()
{
    QFETCH(QString, bonds);
    QFETCH(QString, text);
    QFETCH(int, score);

    ProgramFixture fx(ProgramFixture::Role::Student);
    Form1& f = fx.form();
    fx.services.fileAnswers = { QStringLiteral(MOL_EXAMPLES_DIR "/school.mol") };
    // The chooser must list exactly one "Этанол"; selecting it and pressing `Command1` loads the
    // molecule.
    fx.services.modalActions.push_back([](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QVERIFY(chooser);
        const auto found = chooser->List1->findItems(QStringLiteral("Этанол"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        chooser->List1->setCurrentItem(found.front());
        chooser->Command1->click();
    });
    f.Command23->click();
    MoleculeWorkspace& ws = fx.ws();
    QStringList symbols;
    for (int i = 1; i <= ws.AtomCount; ++i)
        symbols << ws.AtomSymbol[i];
    // Pins the atom order that the bond numbers below depend on.
    QCOMPARE(symbols.join(QLatin1Char(' ')), QStringLiteral("C C O H H H H H H"));

    // Each bond as a student makes it: "добавить связь(1)" on one atom, then
    // a left click on the other.
    for (const QString& bond : bonds.split(QLatin1Char(' '))) {
        const int a = bond.section(QLatin1Char('-'), 0, 0).toInt();
        const int b = bond.section(QLatin1Char('-'), 1, 1).toInt();
        fx.services.popupChoices.push_back(QStringLiteral("mnu12"));
        f.Picture1_MouseDown(2, 0, ws.AtomX[a], ws.AtomY[a]);
        f.Picture1_MouseDown(1, 0, ws.AtomX[b], ws.AtomY[b]);
    }
    // The expected matrix is built from the same bond string with no answer. Equality proves that
    // each menu-and-click pair drew exactly one single bond.
    const auto expected = fixture::molecule(QStringLiteral("C C O H H H H H H"), QString(), bonds);
    QCOMPARE(ws.Bonds, expected->Bonds);

    // The check button has to be enabled after loading and drawing, otherwise the click would do
    // nothing.
    QVERIFY(f.Command1->isEnabled());
    f.Command1->click();
    QCOMPARE(fx.services.messages, QStringList { text });
    // The score starts at 0, so it becomes +1 or -1 after one check.
    QCOMPARE(int(f.Score), score);
}

void TestGradeCommands::failedCheckHintsAndRings_data()
{
    QTest::addColumn<QString>("bonds");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QList<int>>("ringed");

    QTest::newRow("passed") << QStringLiteral("1-2 2-3 1-4 1-5 1-6 2-7 2-8 3-9") << QString() << QList<int> {};
    // Leaving 3-9 out gives oxygen and that hydrogen each one bond fewer than in the answer, so
    // both are ringed.
    QTest::newRow("too few: no bond on the hydroxyl's hydrogen")
        << QStringLiteral("1-2 2-3 1-4 1-5 1-6 2-7 2-8") << QStringLiteral("Связей меньше, чем нужно.")
        << QList<int> { 3, 9 };
    // A double 1=2 bond gives each carbon a bond sum of 5, so both carbons are ringed.
    QTest::newRow("too many: the carbons joined twice") << QStringLiteral("1=2 2-3 1-4 1-5 1-6 2-7 2-8 3-9")
                                                        << QStringLiteral("Связей больше, чем нужно.")
                                                        << QList<int> { 1, 2 };
    // Moving hydrogen 9 to carbon 1 gives carbon 1 five bonds and the oxygen one. The total bond
    // count stays right, but atoms 1 and 3 are ringed.
    QTest::newRow("misplaced: the hydroxyl's hydrogen on carbon 1")
        << QStringLiteral("1-2 2-3 1-4 1-5 1-6 2-7 2-8 1-9")
        << QStringLiteral("Связей столько, сколько нужно, но не у тех атомов.") << QList<int> { 1, 3 };
    // Every atom's bond sum matches its element in the answer, so nothing is ringed even though
    // the check fails.
    QTest::newRow("isomer: dimethyl ether") << QStringLiteral("1-3 2-3 1-4 1-5 1-6 2-7 2-8 2-9")
                                           << QStringLiteral(
                                                  "У каждого атома верное число связей, но атомы соединены иначе.")
                                           << QList<int> {};
}

void TestGradeCommands::failedCheckHintsAndRings()
{
    // GIVEN a student's ethanol, drawn right or wrong
    QFETCH(QString, bonds);
    QFETCH(QString, details);
    QFETCH(QList<int>, ringed);
    ProgramFixture fx(ProgramFixture::Role::Student);
    Form1& f = fx.form();
    loadEthanolAndDraw(fx, bonds);
    // The sentinel `-1` proves that the message callback ran, and the callback records that no
    // atom was ringed while the box was open.
    QList<int> ringedWhileOpen { -1 };
    fx.services.onMessage = [&](const QString&) { ringedWhileOpen = ringedAtoms(fx); };

    // WHEN it is checked
    f.Command1->click();

    // THEN the verdict keeps its text, a failed one has the hint below it,
    // the points follow the verdict alone, and once the box is closed the
    // atoms with sums the answer's atoms of their element do not have are
    // ringed
    const bool passed = details.isEmpty();
    // The verdict text depends only on pass or fail; the specific hint goes into the message
    // details.
    QCOMPARE(fx.services.messages, QStringList { grading::verdictText(passed) });
    QCOMPARE(fx.services.messageDetails, QStringList { details });
    QCOMPARE(int(f.Score), passed ? 1 : -1);
    QCOMPARE(int(f.Attempts), 1);
    QCOMPARE(int(fx.run().GradeTotal), passed ? 5 : 2);
    QCOMPARE(ringedWhileOpen, QList<int> {});
    QCOMPARE(ringedAtoms(fx), ringed);
    const QList<QRgb> colours = circleColours(fx);
    // An atom that is not ringed shows either the plain circle colour or the highlight that the
    // last drawn bond leaves on its second atom.
    for (int i = 1; i <= colours.size(); ++i)
        if (!ringed.contains(i))
            QVERIFY(colours[i - 1] == (palette::rgb(palette::AtomCircle) & RGB_MASK)
                || colours[i - 1] == (palette::rgb(palette::Highlight) & RGB_MASK));
}

void TestGradeCommands::ringsGoAtTheNextChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a bond drawn between two atoms not ringed") << QStringLiteral("bond");
    QTest::newRow("an atom dragged") << QStringLiteral("drag");
    QTest::newRow("the last bond undone") << QStringLiteral("undo");
}

void TestGradeCommands::ringsGoAtTheNextChange()
{
    // GIVEN ethanol without the hydroxyl's bond, checked: oxygen 3 and
    // hydrogen 9 are ringed
    QFETCH(QString, change);
    ProgramFixture fx(ProgramFixture::Role::Student);
    Form1& f = fx.form();
    // Drawing every bond except 3-9 leaves the oxygen and hydrogen 9 ringed after the check.
    loadEthanolAndDraw(fx, QStringLiteral("1-2 2-3 1-4 1-5 1-6 2-7 2-8"));
    f.Command1->click();
    QCOMPARE(ringedAtoms(fx), (QList<int> { 3, 9 }));
    // A second check of the same molecule rings the same atoms once more.
    f.Command1->click();
    // Checking again without a change must ring the same atoms rather than clear or toggle them.
    QCOMPARE(ringedAtoms(fx), (QList<int> { 3, 9 }));

    // WHEN the molecule changes
    MoleculeWorkspace& ws = fx.ws();
    if (change == QLatin1String("bond")) {
        fx.services.popupChoices.push_back(QStringLiteral("mnu12"));
        // Hydrogens 5 and 6 are not ringed, so the new bond is a change that does not touch a
        // ringed atom.
        f.Picture1_MouseDown(2, 0, ws.AtomX[5], ws.AtomY[5]);
        f.Picture1_MouseDown(1, 0, ws.AtomX[6], ws.AtomY[6]);
    } else if (change == QLatin1String("drag")) {
        // Presses on hydrogen 5, moves it far up and releases it. Any of the three changes must
        // clear the rings.
        f.Picture1_MouseDown(1, 0, ws.AtomX[5], ws.AtomY[5]);
        f.Picture1_MouseMove(1, 0, ws.AtomX[5], ws.AtomY[5] - 2000.0f);
        f.Picture1_MouseUp(1, 0, ws.AtomX[5], ws.AtomY[5]);
    } else {
        // Undo removes the last drawn bond, 2-8.
        f.mnuUndo->trigger();
    }

    // THEN no ring is left: every circle shows the atom's colour, but for
    // the highlight that a bond just drawn gives its second atom
    QCOMPARE(ringedAtoms(fx), QList<int> {});
    const QList<QRgb> after = circleColours(fx);
    const QRgb atom = palette::rgb(palette::AtomCircle) & RGB_MASK;
    const QRgb highlight = palette::rgb(palette::Highlight) & RGB_MASK;
    for (int i = 1; i <= after.size(); ++i) {
        // Only the bond case leaves atom 6, the second atom of the new bond, highlighted.
        const QRgb expected = change == QLatin1String("bond") && i == 6 ? highlight : atom;
        QVERIFY2(after[i - 1] == expected, qPrintable(QStringLiteral("atom %1").arg(i)));
    }
}

QTEST_MAIN(TestGradeCommands)
#include "test_gradecommands.moc"
