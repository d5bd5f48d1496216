/*
 * Tests the Writer that appends each check as one line to a per-pupil CSV file in the results
 * folder beside the library. It checks three cases: the normal folder, falling back to a local
 * folder when the results folder cannot be written, and keeping lines in memory while the
 * library's folder is missing. Cut-off files, awkward names and which files readFolder accepts are
 * checked too. Each test reads its results back through parseJournal or readFolder. init gives
 * every test a new temporary folder with only "share" in it.
 */
#include "journal/journalbook.h"
#include "journal/journalwriter.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace journal;

namespace {

// File permissions do not stop the superuser, so tests that depend on a read-only folder skip
// themselves when running as root.
bool runningAsSuperuser()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

Entry check(int n, bool passed = true)
{
    Entry e;
    // Turns the local time into a fixed UTC offset of the same size, keeping the same moment but
    // with an explicit offset.
    e.when = QDateTime::currentDateTime();
    e.when.setOffsetFromUtc(e.when.offsetFromUtc());
    e.molecule = QStringLiteral("Вода");
    e.passed = passed;
    // score and attempts both carry n, so attemptsIn shows which checks made it into a file and in
    // what order.
    e.score = n;
    e.attempts = n;
    e.mark = 5;
    return e;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Empty if the file cannot be opened, so a missing journal parses as having no entries.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<int> attemptsIn(const QString& path)
{
    QList<int> out;
    for (const Entry& e : parseJournal(readAll(path)).entries)
        out.append(e.attempts);
    return out;
}

} // namespace

class TestJournalWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void linesGoBesideTheLibrary();
    void unwritableResultsGoToThisComputer_data();
    void unwritableResultsGoToThisComputer();
    void aLostShareKeepsLinesUntilItReturns();
    void aCutFileGetsItsLineEndFirst();
    void awkwardNamesMakeOneFile();
    void onlyJournalFilesAreRead();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The library sits in share/, so the normal results folder is share/Результаты. The fallback
    // is local/Результаты, which init never creates.
    QString lib() const { return m_dir->filePath(QStringLiteral("share/school.mol")); }
    QString results() const { return m_dir->filePath(QStringLiteral("share/Результаты")); }
    QString fallback() const { return m_dir->filePath(QStringLiteral("local/Результаты")); }
};

void TestJournalWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("share"))));
}

void TestJournalWriter::linesGoBesideTheLibrary()
{
    Writer w(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"), QStringLiteral("каб-12"), fallback());
    // The results folder is a subfolder named Результаты in the library's own folder.
    QCOMPARE(w.folderFor(lib()), results());
    for (int n = 1; n <= 3; ++n) {
        const Writer::Outcome o = w.append(lib(), check(n));
        // written counts the lines that reached a file on this call: one here, since nothing was
        // held back.
        QCOMPARE(o.written, 1);
        QVERIFY(!o.kept && !o.wroteToFallback);
    }
    // The file name joins the name and class with a comma, then a dash and the computer.
    const QString path = results() + QStringLiteral("/Иванов Пётр, 8Б — каб-12.csv");
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith(fileHead()));
    // Four line ends: one for each of the three checks and one for the head.
    QCOMPARE(bytes.count("\r\n"), 4);
    QCOMPARE(attemptsIn(path), (QList<int>{1, 2, 3}));
    const Entry first = parseJournal(bytes).entries.front();
    QCOMPARE(first.name, QStringLiteral("Иванов Пётр"));
    QCOMPARE(first.computer, QStringLiteral("каб-12"));
    // The fallback folder is made only when it is needed.
    QVERIFY(!QFileInfo::exists(fallback()));
}

void TestJournalWriter::unwritableResultsGoToThisComputer_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a file in the folder's place") << false;
    QTest::newRow("read-only library folder") << true;
}

void TestJournalWriter::unwritableResultsGoToThisComputer()
{
    QFETCH(bool, readOnly);
    const QString share = m_dir->filePath(QStringLiteral("share"));
    // Read-only case: the share allows read and enter but not write, so the results folder cannot
    // be created in it.
    if (readOnly) {
#ifdef Q_OS_WIN
        QSKIP("a folder's read-only attribute keeps no file out on Windows");
#endif
        if (runningAsSuperuser())
            QSKIP("permissions do not keep the superuser out");
        QVERIFY(QFile::setPermissions(share, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        // Other case: a plain file takes the folder's name, so mkpath cannot make the folder.
        QFile blocker(results());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // With an empty class, the file name leaves out the comma part, as the path checked below
    // shows.
    Writer w(QStringLiteral("Иванов Пётр"), QString(), QStringLiteral("A"), fallback());
    QCOMPARE(w.folderFor(lib()), fallback());
    Writer::Outcome o = w.append(lib(), check(1));
    QVERIFY(o.wroteToFallback);
    QCOMPARE(o.written, 1);
    // The fallback holds while the results folder stays blocked, and both lines go into the same
    // local file.
    o = w.append(lib(), check(2));
    QVERIFY(o.wroteToFallback);
    QCOMPARE(attemptsIn(fallback() + QStringLiteral("/Иванов Пётр — A.csv")), (QList<int>{1, 2}));
    if (readOnly)
        QFile::setPermissions(share, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestJournalWriter::aLostShareKeepsLinesUntilItReturns()
{
    Writer w(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"), QStringLiteral("A"), fallback());
    QCOMPARE(w.append(lib(), check(1)).written, 1);

    // The share goes away in the middle of the lesson.
    const QString share = m_dir->filePath(QStringLiteral("share"));
    const QString away = m_dir->filePath(QStringLiteral("away"));
    // Renaming the whole share makes the library's folder disappear, which differs from a folder
    // that exists but is blocked.
    QVERIFY(QDir().rename(share, away));
    Writer::Outcome o = w.append(lib(), check(2));
    QVERIFY(o.kept);
    // Kept in memory, not sent to the fallback: the fallback is used only when the library's
    // folder exists but its results cannot be written.
    QCOMPARE(o.written, 0);
    o = w.append(lib(), check(3));
    QVERIFY(o.kept);
    QCOMPARE(w.keptLines(), 2);
    QCOMPARE(w.folderFor(lib()), QString());
    QVERIFY(!QFileInfo::exists(fallback()));

    // It comes back: the kept lines go first, in their order, once each.
    QVERIFY(QDir().rename(away, share));
    o = w.append(lib(), check(4));
    QVERIFY(!o.kept);
    // The two kept lines plus the new one: 2 + 1 = 3.
    QCOMPARE(o.written, 3);
    QCOMPARE(w.keptLines(), 0);
    QCOMPARE(attemptsIn(results() + QStringLiteral("/Иванов Пётр, 8Б — A.csv")), (QList<int>{1, 2, 3, 4}));

    // The last try at the end writes what is kept.
    QVERIFY(QDir().rename(share, away));
    QVERIFY(w.append(lib(), check(5)).kept);
    QVERIFY(QDir().rename(away, share));
    // retry writes the kept lines without adding a new check, for when there is no next check to
    // carry them.
    QCOMPARE(w.retry().written, 1);
    QCOMPARE(attemptsIn(results() + QStringLiteral("/Иванов Пётр, 8Б — A.csv")), (QList<int>{1, 2, 3, 4, 5}));
}

void TestJournalWriter::aCutFileGetsItsLineEndFirst()
{
    Writer w(QStringLiteral("Иванов Пётр"), QString(), QStringLiteral("A"), fallback());
    QVERIFY(w.append(lib(), check(1)).written == 1);
    const QString path = results() + QStringLiteral("/Иванов Пётр — A.csv");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        // Twenty bytes of a line with no line end. The Writer must end this fragment before
        // appending, or check 3 would be glued onto it.
        f.write(lineOf(check(2)).left(20)); // a power cut in the middle of a line
    }
    QVERIFY(w.append(lib(), check(3)).written == 1);
    const ParsedFile parsed = parseJournal(readAll(path));
    // The fragment becomes a line of its own that cannot be parsed, while check 3 stays whole.
    QCOMPARE(parsed.unread, 1);
    QCOMPARE(attemptsIn(path), (QList<int>{1, 3}));
}

void TestJournalWriter::awkwardNamesMakeOneFile()
{
    const QString name = QStringLiteral("=Иванов; \"Петя\"\nПётр");
    Writer w(name, QStringLiteral("+8\"Б"), QStringLiteral("A/B"), fallback());
    QCOMPARE(w.append(lib(), check(1)).written, 1);
    QCOMPARE(w.append(lib(), check(2)).written, 1);
    const QStringList files = QDir(results()).entryList(QDir::Files);
    // In the file name the quote, the line break and the slash each become an underscore, while =,
    // ;, + and spaces stay as they are. Both appends arrive at this same name.
    QCOMPARE(files, QStringList{QStringLiteral("=Иванов; _Петя__Пётр, +8_Б — A_B.csv")});
    const Book book = readFolder(results());
    QCOMPARE(book.checks.size(), 2);
    // The fields inside the file keep the original text, quotes and line break included.
    QCOMPARE(book.checks.front().name, name);
    QCOMPARE(book.checks.front().klass, QStringLiteral("+8\"Б"));
    QVERIFY(book.unread.isEmpty());
}

void TestJournalWriter::onlyJournalFilesAreRead()
{
    Writer w(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"), QStringLiteral("A"), fallback());
    QCOMPARE(w.append(lib(), check(1)).written, 1);
    const QString journal = results() + QStringLiteral("/Иванов Пётр, 8Б — A.csv");
    // The ending in any case counts; a longer ending, another one or a folder does not.
    for (const char* name : {"B.CSV", "C.csv.bak", "notes.txt"})
        QVERIFY(QFile::copy(journal, results() + u'/' + QLatin1String(name)));
    QVERIFY(QDir(results()).mkdir(QStringLiteral("D.csv")));
    const Book book = readFolder(results());
    // The original file and B.CSV: two files, one check each.
    QCOMPARE(book.files, 2);
    QCOMPARE(book.checks.size(), 2);
}

QTEST_GUILESS_MAIN(TestJournalWriter)
#include "test_journalwriter.moc"
