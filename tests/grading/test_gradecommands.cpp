#include "grading/form5.h"
#include "grading/gradecommands.h"
#include "library/frmselmol.h"
#include "moleculefixture.h"
#include "support/fakeservices.h"
#include "support/programfixture.h"

#include <QListWidget>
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
};

namespace {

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
    GradeWindowOwner(RunWide& r, WindowServices& s)
        : run(r)
        , services(s)
    {
    }

    RunWide& run;
    WindowServices& services;
    std::unique_ptr<Form5> window;
    int created = 0;
    QStringList visibleAfterLoad; // pictures shown as the window was made

    Form5* get()
    {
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
    return [&seen](QWidget* window) {
        auto* form5 = qobject_cast<Form5*>(window);
        if (!form5)
            return;
        seen = visibleImages(*form5);
        form5->Command1->click();
    };
}

} // namespace

void TestGradeCommands::checkCountsAfterTheBoxCloses_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("gradeTotal");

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
    services.onMessage = [&](const QString&) {
        seen.append({ Score, Attempts, run.GradeTotal, gradeButtonEnabled });
    };

    grading::runCheckCommand(*ws, Score, Attempts, run, services, [&] { gradeButtonEnabled = true; });

    QCOMPARE(services.messages, QStringList { text });
    QCOMPARE(seen.size(), 1);
    // While the box is open: the attempt is counted and the grade offered,
    // but neither the point nor the mark is given yet.
    QCOMPARE(seen[0].attempts, 3);
    QVERIFY(seen[0].gradeButtonEnabled);
    QCOMPARE(seen[0].score, 3);
    QCOMPARE(seen[0].gradeTotal, 10);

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
    const auto expected = fixture::molecule(QStringLiteral("C C O H H H H H H"), QString(), bonds);
    QCOMPARE(ws.Bonds, expected->Bonds);

    QVERIFY(f.Command1->isEnabled());
    f.Command1->click();
    QCOMPARE(fx.services.messages, QStringList { text });
    QCOMPARE(int(f.Score), score);
}

QTEST_MAIN(TestGradeCommands)
#include "test_gradecommands.moc"
