// The journal: one line appended and synced to the disk, as after every
// check; and the teacher's window reading a lesson of 30 journals of 200
// lines and building both its tabs.
#include "journal/journalbook.h"
#include "journal/journalwindow.h"
#include "journal/journalwriter.h"
#include "support/fakeservices.h"
#include "qtbenchmain.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Beside the build, on the machine's own disk (a temporary folder may live in memory).
QString localDisk() { return QDir::currentPath() + QStringLiteral("/bench-journal-XXXXXX"); }

// Makes the n-th check entry: every third one fails and carries a hint, so n = 3 fails and n = 4
// passes, and molecule names repeat every 12 entries.
journal::Entry check(int n)
{
    journal::Entry e;
    e.when = QDateTime::currentDateTime();
    // Setting the entry's own current offset turns the local time into a fixed UTC offset, so the
    // stored time carries an explicit offset.
    e.when.setOffsetFromUtc(e.when.offsetFromUtc());
    e.molecule = QStringLiteral("Молекула %1").arg(n % 12);
    e.passed = n % 3 != 0;
    e.hint = e.passed ? QString() : QStringLiteral("У атомов O связей не столько, сколько нужно");
    e.score = n;
    e.attempts = n;
    e.mark = 4;
    return e;
}

// Each iteration appends one new entry through a single writer to the same library's journal. The
// timing is wall-clock, so the wait for the disk sync is counted.
void BM_AppendLine(benchmark::State& state)
{
    QTemporaryDir dir(localDisk());
    const QString library = dir.filePath(QStringLiteral("school.mol"));
    journal::Writer writer(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"), QStringLiteral("каб-12"),
        dir.filePath(QStringLiteral("fallback")));
    int n = 0;
    for (auto _ : state) {
        const journal::Writer::Outcome o = writer.append(library, check(++n));
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_AppendLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes 30 journals of 200 lines each, 6000 checks in all, into the results folder of a library
// inside `dir`. The member `dir` is built before the constructor body runs, so its path is ready
// here.
struct Lesson {
    Lesson()
    {
        const QString library = dir.filePath(QStringLiteral("school.mol"));
        for (int p = 0; p < 30; ++p) {
            QByteArray bytes = journal::fileHead();
            for (int n = 1; n <= 200; ++n) {
                journal::Entry e = check(n);
                e.name = QStringLiteral("Ученик номер %1").arg(p);
                // The first 15 pupils form one class and the other 15 the second.
                e.klass = p < 15 ? QStringLiteral("8А") : QStringLiteral("8Б");
                e.computer = QStringLiteral("каб-%1").arg(p);
                bytes += journal::lineOf(e);
            }
            QDir().mkpath(journal::resultsFolderOf(library));
            QFile f(journal::resultsFolderOf(library) + QStringLiteral("/%1.csv").arg(p));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        folder = journal::resultsFolderOf(library);
    }
    QTemporaryDir dir{localDisk()};
    QString folder;
};

// Reads and summarises the folder with no widgets, as a baseline for the window below.
void BM_ReadLessonModel(benchmark::State& state)
{
    Lesson lesson;
    for (auto _ : state) {
        const journal::Book book = journal::readFolder(lesson.folder);
        const journal::Summary summary = journal::summarize(book.checks);
        benchmark::DoNotOptimize(summary.checks);
    }
}
BENCHMARK(BM_ReadLessonModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLessonWindow(benchmark::State& state)
{
    Lesson lesson;
    FakeServices services;
    JournalWindow window(services, nullptr);
    window.resize(900, 560);
    window.show();
    for (auto _ : state) {
        // A fresh loop each iteration, connected before the read starts, so exec returns once
        // `readingDone` arrives.
        QEventLoop loop;
        QObject::connect(&window, &JournalWindow::readingDone, &loop, &QEventLoop::quit);
        // The first iteration opens the folder; later ones re-read it with refresh.
        if (window.folder().isEmpty())
            window.openFolder(lesson.folder);
        else
            window.refresh();
        loop.exec();
        // Both tabs laid out and painted as the teacher sees them.
        window.tabs->setCurrentIndex(0);
        window.repaint();
        window.tabs->setCurrentIndex(1);
        window.repaint();
        // 30 journals × 200 lines = 6000 checks.
        if (window.summary().checks != 6000)
            state.SkipWithError("not every check was read");
    }
}
BENCHMARK(BM_ReadLessonWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv); }
