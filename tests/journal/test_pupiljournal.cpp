/*
 * Tests the pupil's journal through the whole program, from choosing the role and entering a name
 * to the lines that checks write. It also covers how write failures are reported and the teacher's
 * menu that opens the journal window. Each pupil run has its own ProgramState, FakeServices and
 * Program. Modal dialogs are answered by actions queued in the services and taken in the order the
 * dialogs appear. Settings go to a temporary folder and the computer name comes from an
 * environment variable, so every run sees the same name PC-12.
 */
#include "journal/journalbook.h"
#include "journal/journalwindow.h"
#include "journal/namewindow.h"
#include "journal/pupiljournal.h"
#include "mainwindow/canvaswidget.h"
#include "support/programfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QtTest>

using namespace journal;

namespace {

// The action for the first dialog: Option2 for a teacher, Option1 for a pupil, then Command1 to
// confirm.
FakeServices::ModalAction chooseRole(bool teacher)
{
    return [teacher](QWidget* w) {
        auto* form4 = qobject_cast<Form4*>(w);
        QVERIFY(form4);
        (teacher ? form4->Option2 : form4->Option1)->click();
        form4->Command1->click();
    };
}

// Fills in the name window's two fields and confirms. The program does its own checking and
// trimming afterwards.
FakeServices::ModalAction giveName(const QString& name, const QString& klass)
{
    return [name, klass](QWidget* w) {
        auto* window = qobject_cast<NameWindow*>(w);
        QVERIFY(window);
        window->txtName->setText(name);
        window->txtClass->setText(klass);
        window->Command1->click();
    };
}

QList<Entry> entriesIn(const QString& folder)
{
    return readFolder(folder).checks;
}

} // namespace

class TestPupilJournal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void namesAreChecked_data();
    void namesAreChecked();
    void theNameIsKeptForTheNextStart();
    void everyCheckIsALineALoadIsNone();
    void theNameStandsInTheMenuBarAndTheCanvasStays();
    void aReadOnlyFolderIsSaidOnce();
    void linesNotWrittenAreCountedAtTheEnd();
    void theJournalMenuIsTheTeachers();

private:
    // program is declared last so it is destroyed first, while the state and services it was built
    // on still exist.
    struct Run {
        std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
        FakeServices services;
        std::unique_ptr<Program> program;
    };
    std::unique_ptr<Run> startPupil(const QString& name, const QString& klass);
    void loadAndCheck(Run& run, const QString& library);

    QTemporaryDir m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_library;
};

void TestPupilJournal::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Settings for both formats go to a temporary folder, so a saved pupil name neither reads nor
    // changes the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    // This computer name appears in the journal file names and entries below.
    qputenv("MOL_JOURNAL_COMPUTER", "PC-12");
}

void TestPupilJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath("share")));
    m_library = m_dir->filePath(QStringLiteral("share/school.mol"));
    // A copy of the example library inside share/, so its results folder is made in the test's own
    // folder.
    QVERIFY(QFile::copy(QStringLiteral(MOL_EXAMPLES_DIR "/school.mol"), m_library));
}

std::unique_ptr<TestPupilJournal::Run> TestPupilJournal::startPupil(const QString& name, const QString& klass)
{
    auto run = std::make_unique<Run>();
    run->program = std::make_unique<Program>(*run->state, run->services);
    // Queued in dialog order: the role is asked first, then the name.
    run->services.modalActions.push_back(chooseRole(false));
    run->services.modalActions.push_back(giveName(name, klass));
    run->program->start(false);
    return run;
}

void TestPupilJournal::loadAndCheck(Run& run, const QString& library)
{
    // Command23 opens the library (the file answer) and picks Вода, which writes no line. The
    // Command1 click is the first check and writes one.
    run.services.fileAnswers = {library};
    run.services.modalActions.push_back(chooseNamed(QStringLiteral("Вода")));
    run.program->form1().Command23->click();
    run.program->form1().Command1->click();
}

void TestPupilJournal::namesAreChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("klass");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blank name") << "   " << "8Б" << "Напиши свои фамилию и имя." << "";
    // 61 characters is one over the limit.
    QTest::newRow("61 characters") << QString(61, QChar(u'Ж')) << "" << "Фамилия и имя — не длиннее 60 знаков." << "";
    // The blanks are trimmed first, so exactly 60 characters remain and the name is accepted.
    QTest::newRow("60 and blanks") << "  " + QString(60, QChar(u'Ж')) + " " << "" << "" << QString(60, QChar(u'Ж'));
    // The class limit is ten characters; this one has eleven.
    QTest::newRow("class of 11") << "Иванов" << "8Б123456789" << "Класс — не длиннее 10 знаков." << "";
    QTest::newRow("no class") << "Иванов Пётр" << "" << "" << "Иванов Пётр";
    QTest::newRow("trimmed") << " Иванов Пётр " << " 8Б " << "" << "Иванов Пётр, 8Б";
}

void TestPupilJournal::namesAreChecked()
{
    QFETCH(QString, name);
    QFETCH(QString, klass);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    auto run = startPupil(name, klass);
    QCOMPARE(run->services.messages, message.isEmpty() ? QStringList() : QStringList{message});
    PupilJournal& journal = run->program->pupilJournal();
    QCOMPARE(journal.active(), message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(journal.pupilText(), shown);
        // The whole name in the tip; the bar shows what fits beside the menus.
        QLabel* label = run->program->form1().lblPupil;
        QCOMPARE(label->toolTip(), shown);
        // U+2026 is the ellipsis that ends a shortened name. Either way the label stays within 160
        // pixels.
        QVERIFY(label->text() == shown || label->text().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= 160);
    } else {
        // The window stays, with what was typed.
        QVERIFY(!run->services.hidden.contains(journal.nameWindow()));
    }
}

void TestPupilJournal::theNameIsKeptForTheNextStart()
{
    // The first program is destroyed at the end of this statement. Only the saved settings carry
    // the name over to the second start.
    startPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"));
    Run run;
    run.program = std::make_unique<Program>(*run.state, run.services);
    QString name, klass;
    run.services.modalActions.push_back(chooseRole(false));
    run.services.modalActions.push_back([&](QWidget* w) {
        auto* window = qobject_cast<NameWindow*>(w);
        QVERIFY(window);
        name = window->txtName->text();
        klass = window->txtClass->text();
        window->Command1->click();
    });
    QVERIFY(run.program->start(false));
    QCOMPARE(name, QStringLiteral("Иванов Пётр"));
    QCOMPARE(klass, QStringLiteral("8Б"));
}

void TestPupilJournal::everyCheckIsALineALoadIsNone()
{
    auto run = startPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"));
    Form1& f = run->program->form1();
    const QString results = m_dir->filePath(QStringLiteral("share/Результаты"));
    run->services.fileAnswers = {m_library};
    run->services.modalActions.push_back(chooseNamed(QStringLiteral("Вода")));
    f.Command23->click();
    // Loading a library and picking a molecule makes no journal line, so the results folder does
    // not exist yet.
    QVERIFY(!QFileInfo::exists(results));

    f.Command1->click(); // nothing joined: failed, with its hint
    const QStringList files = QDir(results).entryList(QDir::Files);
    QCOMPARE(files, QStringList{QStringLiteral("Иванов Пётр, 8Б — PC-12.csv")});
    QList<Entry> entries = entriesIn(results);
    QCOMPARE(entries.size(), 1);
    const Entry& e = entries.front();
    QCOMPARE(e.name, QStringLiteral("Иванов Пётр"));
    QCOMPARE(e.klass, QStringLiteral("8Б"));
    QCOMPARE(e.computer, QStringLiteral("PC-12"));
    QCOMPARE(e.library, QStringLiteral("school.mol"));
    QCOMPARE(e.molecule, QStringLiteral("Вода"));
    QVERIFY(!e.passed);
    // The line stores the same hint text the program showed the pupil.
    QCOMPARE(e.hint, run->services.messageDetails.front());
    QVERIFY(!e.hint.isEmpty());
    // On the first check, nothing joined gives score -1, attempts 1 and mark 2. The second check
    // below gives -2 and 2.
    QCOMPARE(e.score, -1);
    QCOMPARE(e.attempts, 1);
    QCOMPARE(e.mark, 2);
    QVERIFY(qAbs(e.when.secsTo(QDateTime::currentDateTime())) < 600);
    QCOMPARE(e.when.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());

    f.Command1->click();
    entries = entriesIn(results);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.back().attempts, 2);
    QCOMPARE(entries.back().score, -2);
}

void TestPupilJournal::theNameStandsInTheMenuBarAndTheCanvasStays()
{
    // A teacher's window, built the same way, serves as the measure for canvas position and menu
    // bar height.
    ProgramFixture teacher(ProgramFixture::Role::Teacher, true);
    auto run = startPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"));
    Form1& f = run->program->form1();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.menuBar()->cornerWidget(Qt::TopRightCorner)->findChild<QLabel*>("lblPupil")->text(),
        QStringLiteral("Иванов Пётр, 8Б"));
    QCOMPARE(f.Picture1->geometry(), teacher.form().Picture1->geometry());
    QCOMPARE(f.menuBar()->height(), teacher.form().menuBar()->height());
    QCOMPARE(f.windowTitle(), QStringLiteral("Собери молекулу"));
}

void TestPupilJournal::aReadOnlyFolderIsSaidOnce()
{
    // The results folder cannot be made: a file stands in its place.
    QFile blocker(m_dir->filePath(QStringLiteral("share/Результаты")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto run = startPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"));
    loadAndCheck(*run, m_library);
    Form1& f = run->program->form1();
    QVERIFY(f.lblJournalNote->toolTip().startsWith(QStringLiteral("Журнал пишется на этот компьютер: ")));
    // Clears the note by hand. If the next check sets it again, it would show up as a non-empty
    // tooltip.
    f.lblJournalNote->setToolTip(QString());
    f.Command1->click();
    QVERIFY(f.lblJournalNote->toolTip().isEmpty());
    // At least this test's two lines, since the fallback folder lies outside the temporary folder.
    // It is removed so later runs start without them.
    QCOMPARE(entriesIn(fallbackFolder()).size() >= 2, true);
    QDir(fallbackFolder()).removeRecursively();
}

void TestPupilJournal::linesNotWrittenAreCountedAtTheEnd()
{
    auto run = startPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"));
    loadAndCheck(*run, m_library);
    Form1& f = run->program->form1();
    const QString share = m_dir->filePath(QStringLiteral("share"));
    const QString away = m_dir->filePath(QStringLiteral("away"));
    // With the share gone, both checks below are kept in memory instead of written.
    QVERIFY(QDir().rename(share, away));
    f.Command1->click();
    f.Command1->click();
    QCOMPARE(f.lblJournalNote->toolTip(), QStringLiteral("Журнал не записан, допишу при следующей проверке"));
    // Cleared so that the only message left after exit is the report of the two lines that were
    // never written.
    run->services.messages.clear();
    run->services.messageDetails.clear();
    f.mnuExit->trigger();
    QCOMPARE(run->services.messages, QStringList{QStringLiteral("Не удалось записать в журнал строк: 2")});
    QCOMPARE(run->services.endCount, 1);
}

void TestPupilJournal::theJournalMenuIsTheTeachers()
{
    auto pupil = startPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"));
    // A pupil never sees the journal menu, and its action is disabled, not just hidden.
    QVERIFY(!pupil->program->form1().mnuJournal->menuAction()->isVisible());
    QVERIFY(!pupil->program->form1().mnuOpenJournal->isEnabled());
    // This pupil's one check is the single line the teacher's window reads at the end.
    loadAndCheck(*pupil, m_library);

    ProgramFixture teacher(ProgramFixture::Role::Teacher);
    Form1& f = teacher.form();
    QVERIFY(f.mnuJournal->menuAction()->isVisible());
    QCOMPARE(f.mnuOpenJournal->text(), QStringLiteral("Открыть журнал…"));
    QCOMPARE(f.mnuOpenJournal->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    // At least one dialog was shown to the teacher, and the name window was not among them.
    QVERIFY(!teacher.services.modalShown.isEmpty());
    for (const auto& shown : teacher.services.modalShown)
        QVERIFY(!qobject_cast<NameWindow*>(shown.data()));

    // A library without results says so.
    teacher.services.fileAnswers = {QStringLiteral(MOL_EXAMPLES_DIR "/school.mol")};
    f.mnuOpenJournal->trigger();
    QCOMPARE(teacher.services.messages,
        QStringList{QStringLiteral("Журналов у этой библиотеки ещё нет: нет папки «Результаты».")});
    QVERIFY(!teacher.program->journalWindow());

    teacher.services.fileAnswers = {m_library};
    f.mnuOpenJournal->trigger();
    JournalWindow* window = teacher.program->journalWindow();
    QVERIFY(window);
    QCOMPARE(window->folder(), m_dir->filePath(QStringLiteral("share/Результаты")));
    QSignalSpy done(window, &JournalWindow::readingDone);
    // Waits only while a reading is in progress, since it may have finished before the spy was
    // attached.
    QVERIFY(window->reading() ? done.wait(60000) : true);
    QCOMPARE(window->summary().checks, 1);
    QCOMPARE(teacher.services.fileRequests.back().filter, QStringLiteral("Библиотека или журнал|*.mol;*.csv"));
}

QTEST_MAIN(TestPupilJournal)
#include "test_pupiljournal.moc"
