/*
 * Stress-tests journal writing with real processes. Each writer is a separate MOL_TESTWRITER
 * process that gets library, pupil, class and line count as arguments and its computer name
 * through the environment. Thirty writers append into one library's results folder at once; each
 * CSV must then parse with attempts 1 to 200 and no unread lines, and JournalWindow's summary must
 * merge the pupil who sat at two computers into one row. A second test kills a writer after it
 * reports a cut line, and checks that the window counts that line as unread and still reads lines
 * appended later.
 */
#include "journal/journalbook.h"
#include "journal/journalwindow.h"
#include "support/fakeservices.h"

#include <QLabel>
#include <QtTest>

#include <memory>
#include <vector>

using namespace journal;

namespace {

// 30 computers times 200 lines gives the 6000 checks the summary and the checks view must show.
constexpr int Computers = 30;
constexpr int Lines = 200;

// Returns an already started process that the caller owns and must wait for; with cut set, the
// test expects the writer to print "cut" and then wait to be killed.
std::unique_ptr<QProcess> startWriter(const QString& library, const QString& name, const QString& klass,
    const QString& computer, int lines, bool cut = false)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The computer name reaches the writer only through this environment variable.
    env.insert(QStringLiteral("MOL_JOURNAL_COMPUTER"), computer);
    p->setProcessEnvironment(env);
    QStringList args{library, name, klass, QString::number(lines)};
    if (cut)
        args.append(QStringLiteral("--cut"));
    p->start(QStringLiteral(MOL_TESTWRITER), args);
    return p;
}

} // namespace

class TestComputers : public QObject {
    Q_OBJECT

private slots:
    void thirtyComputersWriteAtOnce();
    void aProcessKilledInTheMiddleOfALine();
};

void TestComputers::thirtyComputersWriteAtOnce()
{
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("school.mol"));
    // GIVEN thirty computers; the pupil of the last two sat at both
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < Computers; ++i) {
        // Indices 28 and 29 share one pupil, so there are 30 files but 29 summary rows.
        const QString name = i >= Computers - 2 ? QStringLiteral("Петров Иван") : QStringLiteral("Ученик %1").arg(i);
        writers.push_back(startWriter(library, name, QStringLiteral("8Б"), QStringLiteral("каб-%1").arg(i), Lines));
    }
    for (auto& p : writers) {
        // Each writer gets up to 240 seconds, since all thirty run together.
        QVERIFY(p->waitForFinished(240000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    const QString results = dir.filePath(QStringLiteral("Результаты"));
    const QStringList files = QDir(results).entryList({QStringLiteral("*.csv")}, QDir::Files);
    // One file per computer, so the shared pupil still has two files.
    QCOMPARE(files.size(), Computers);
    QList<int> expected;
    for (int n = 1; n <= Lines; ++n)
        expected.append(n);
    for (const QString& f : files) {
        QFile file(results + u'/' + f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ParsedFile parsed = parseJournal(file.readAll());
        QCOMPARE(parsed.unread, 0);
        QList<int> attempts;
        for (const Entry& e : parsed.entries)
            attempts.append(e.attempts);
        // Every file must hold attempts 1 to 200 in order, none lost, doubled or reordered.
        QCOMPARE(attempts, expected);
    }

    // The journal window's summary counts every check, the pupil of two
    // computers in one row.
    FakeServices services;
    JournalWindow window(services, nullptr);
    QSignalSpy done(&window, &JournalWindow::readingDone);
    window.openFolder(resultsFolderOf(library));
    QVERIFY(done.wait(60000));
    QCOMPARE(window.summary().checks, Computers * Lines);
    QCOMPARE(window.summary().rows.size(), Computers - 1);
    int petrov = 0;
    for (const SummaryRow& row : window.summary().rows)
        if (row.name == QStringLiteral("Петров Иван")) {
            ++petrov;
            // The merged pupil counts both computers' lines: 2 × 200 = 400.
            QCOMPARE(row.checks, 2 * Lines);
        }
    QCOMPARE(petrov, 1);
    QCOMPARE(window.checksView->rowCount(), Computers * Lines);
}

void TestComputers::aProcessKilledInTheMiddleOfALine()
{
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("school.mol"));
    auto writer = startWriter(library, QStringLiteral("Сидоров"), QString(), QStringLiteral("A"), 5, true);
    QVERIFY(writer->waitForReadyRead(60000));
    // The writer reports that it has cut a line before it is killed, so the kill lands after the
    // partial line.
    QCOMPARE(writer->readAllStandardOutput().trimmed(), QByteArray("cut"));
    writer->kill();
    QVERIFY(writer->waitForFinished(60000));

    // The file holds its whole lines and one cut line; the window skips it and counts it.
    FakeServices services;
    JournalWindow window(services, nullptr);
    QSignalSpy done(&window, &JournalWindow::readingDone);
    window.openFolder(resultsFolderOf(library));
    QVERIFY(done.wait(60000));
    QCOMPARE(window.book().checks.size(), 5);
    QCOMPARE(window.book().unread.size(), 1);
    // The unread record for that file counts exactly one line.
    QCOMPARE(window.book().unread.front().lines, 1);
    QVERIFY(window.lblUnread->isVisibleTo(&window));
    QCOMPARE(window.lblUnread->text(), QStringLiteral("Не прочитано строк: 1 (файл «Сидоров — A.csv»)"));

    // The same computer goes on after it: its next lines read.
    auto again = startWriter(library, QStringLiteral("Сидоров"), QString(), QStringLiteral("A"), 2);
    QVERIFY(again->waitForFinished(60000));
    QCOMPARE(again->exitCode(), 0);
    window.refresh();
    QVERIFY(done.wait(60000));
    // 5 earlier lines plus 2 new ones give 7, while the cut line stays unread once.
    QCOMPARE(window.book().checks.size(), 7);
    QCOMPARE(window.book().unread.front().lines, 1);
}

QTEST_MAIN(TestComputers)
#include "test_computers.moc"
