/*
 * Tests the teacher's journal window against result files written through the same Writer the
 * pupils use. Each test opens the folder beside the library and waits for readingDone. It then
 * inspects the checks table, the summary table and the filter boxes, or drives the buttons through
 * FakeServices, whose queued answers stand in for dialogs. init builds a fresh temporary folder
 * holding seven checks before every test. Several tests replace or extend that folder to test file
 * errors, very large input, printing and rereading.
 */
#include "journal/journalbook.h"
#include "journal/journalwindow.h"
#include "journal/journalwriter.h"
#include "support/fakeservices.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace journal;

namespace {

// Builds one check at a fixed base time plus secs seconds, with a fixed +3 h offset. secs also
// goes into attempts, so each line carries a number showing its place in time order.
Entry check(const QString& molecule, bool passed, int secs)
{
    Entry e;
    e.when = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::OffsetFromUTC, 3 * 3600).addSecs(secs);
    e.library = QStringLiteral("school.mol");
    e.molecule = molecule;
    e.passed = passed;
    e.attempts = secs;
    return e;
}

// True only if the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reads column c of every row as text, in the model's current row order, which follows any sorting
// or filtering.
QStringList column(const QAbstractItemModel* m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out.append(m->index(r, c).data().toString());
    return out;
}

} // namespace

class TestJournalWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void bothTabsFromTheFolder();
    void filtersByClassAndPupil();
    void unreadLinesAreCounted();
    void savesTheSummary();
    void printsTheSummaryTurnedItsWay();
    void rereadsByItselfAndOnF5();
    void aHundredMegabytesKeepTheWindowAlive();

private:
    // Two minutes by default: reading runs in the background, and a slow build needs the slack.
    bool openAndWait(JournalWindow& w, int timeout = 120000);
    std::unique_ptr<QTemporaryDir> m_dir;
    QString lib() const { return m_dir->filePath(QStringLiteral("school.mol")); }
    QString results() const { return m_dir->filePath(QStringLiteral("Результаты")); }
    FakeServices m_services;
};

void TestJournalWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A fresh FakeServices each time, so answers, requests and messages queued by one test never
    // reach the next.
    m_services = {};
    // Иванов on two computers, Андреева on one.
    Writer a(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"), QStringLiteral("A"), m_dir->filePath("fb"));
    // Same pupil and class as a but another computer, so the pupil's checks land in two files that
    // the window must merge.
    Writer b(QStringLiteral("Иванов Пётр"), QStringLiteral("8Б"), QStringLiteral("B"), m_dir->filePath("fb"));
    Writer c(QStringLiteral("Андреева Анна"), QStringLiteral("8А"), QStringLiteral("C"), m_dir->filePath("fb"));
    // The secs values 1 to 7 set both the time order and attempts, so read in time order the
    // computers run A, A, B, B, A, A, C.
    a.append(lib(), check("Вода", true, 1));
    a.append(lib(), check("Метан", false, 2));
    b.append(lib(), check("Метан", false, 3));
    b.append(lib(), check("Метан", true, 4));
    a.append(lib(), check("Этанол", false, 5));
    a.append(lib(), check("Этанол", false, 6));
    c.append(lib(), check("Метан", true, 7));
}

bool TestJournalWindow::openAndWait(JournalWindow& w, int timeout)
{
    // The spy is made before openFolder, so the signal is recorded from the start of the reading.
    QSignalSpy done(&w, &JournalWindow::readingDone);
    w.openFolder(resultsFolderOf(lib()));
    return done.wait(timeout);
}

void TestJournalWindow::bothTabsFromTheFolder()
{
    JournalWindow w(m_services, nullptr);
    QVERIFY(openAndWait(w));
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Проверки"));
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Итоги"));

    const QAbstractItemModel* checks = w.tblChecks->model();
    QCOMPARE(checks->rowCount(), 7);
    QCOMPARE(checks->columnCount(), FieldCount);
    QCOMPARE(checks->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Итог"));
    // In time order, whichever file a check is in.
    QCOMPARE(column(checks, ChecksModel::Computer), (QStringList{"A", "A", "B", "B", "A", "A", "C"}));
    // Sortable: by the verdict.
    w.tblChecks->sortByColumn(ChecksModel::Verdict, Qt::AscendingOrder);
    QCOMPARE(column(checks, ChecksModel::Verdict).first(), QStringLiteral("зачтено"));

    const QAbstractItemModel* summary = w.tblSummary->model();
    QStringList head;
    for (int c = 0; c < summary->columnCount(); ++c)
        head.append(summary->headerData(c, Qt::Horizontal).toString());
    // The molecule columns sit between the class and the totals, one for each molecule that
    // appears in the folder.
    QCOMPARE(head, (QStringList{"Ученик", "Класс", "Вода", "Метан", "Этанол", "Проверок", "Баллы", "Оценка"}));
    QCOMPARE(summary->rowCount(), 2);
    QStringList andreeva, ivanov;
    for (int c = 0; c < summary->columnCount(); ++c) {
        andreeva.append(summary->index(0, c).data().toString());
        ivanov.append(summary->index(1, c).data().toString());
    }
    // Andreeva's row comes first. Empty cells mark molecules she never checked. Her one passed
    // Метан shows a bare tick.
    QCOMPARE(andreeva, (QStringList{"Андреева Анна", "8А", "", "✓", "", "1", "1", "5"}));
    // Two passed of six: (10 + 8) / 6 = 3.
    QCOMPARE(ivanov, (QStringList{"Иванов Пётр", "8Б", "✓", "✓ 3", "✗ 2", "6", "-2", "3"}));
}

void TestJournalWindow::filtersByClassAndPupil()
{
    JournalWindow w(m_services, nullptr);
    QVERIFY(openAndWait(w));
    QCOMPARE(w.cboClass->count(), 3);
    w.cboClass->setCurrentIndex(w.cboClass->findText(QStringLiteral("8А")));
    QCOMPARE(w.tblChecks->model()->rowCount(), 1);
    w.cboClass->setCurrentIndex(0);
    w.cboPupil->setCurrentIndex(w.cboPupil->findText(QStringLiteral("Иванов Пётр, 8Б")));
    // The pupil filter joins Ivanov's files from computers A and B: 2 + 4 = 6 checks.
    QCOMPARE(w.tblChecks->model()->rowCount(), 6);
    // A rereading keeps the choice.
    QSignalSpy done(&w, &JournalWindow::readingDone);
    w.refresh();
    QVERIFY(done.wait(60000));
    QCOMPARE(w.cboPupil->currentText(), QStringLiteral("Иванов Пётр, 8Б"));
    QCOMPARE(w.tblChecks->model()->rowCount(), 6);
}

void TestJournalWindow::unreadLinesAreCounted()
{
    // Another program's file, and a journal cut short with a line of wrong fields.
    QVERIFY(writeFile(results() + QStringLiteral("/чужой.csv"), "a;b\r\nc;d\r\n"));
    QFile f(results() + QStringLiteral("/Андреева Анна, 8А — C.csv"));
    QVERIFY(f.open(QIODevice::Append));
    f.write("1;2;3\r\n");
    // The first 30 bytes of a valid line, with no line end, like a line cut off while being
    // written.
    f.write(lineOf(check("Вода", true, 9)).left(30));
    f.close();
    JournalWindow w(m_services, nullptr);
    QVERIFY(openAndWait(w));
    // The broken lines cost nothing else: all seven good checks from init are still read.
    QCOMPARE(w.book().checks.size(), 7);
    QVERIFY(!w.lblUnread->isHidden());
    QCOMPARE(w.lblUnread->text(),
        QStringLiteral("Не прочитано строк: 2 (файл «Андреева Анна, 8А — C.csv»)\n"
                       "Не прочитано строк: 2 (файл «чужой.csv»)"));
}

void TestJournalWindow::savesTheSummary()
{
    JournalWindow w(m_services, nullptr);
    QVERIFY(openAndWait(w));
    const QString path = m_dir->filePath(QStringLiteral("итоги.csv"));
    // FakeServices hands out queued save answers in order. Once the queue is empty, a save dialog
    // acts as if it was cancelled.
    m_services.saveAnswers.push_back({path});
    w.cmdSave->click();
    QCOMPARE(m_services.saveRequests.size(), 1);
    QCOMPARE(m_services.saveRequests.front().filters, QStringList{QStringLiteral("Таблица CSV (*.csv)")});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), summaryFile(w.summary()));
    f.close();

    // A cancelled dialog writes nothing; a file that cannot be written is said.
    w.cmdSave->click();
    QCOMPARE(m_services.saveRequests.size(), 2);
    QVERIFY(m_services.messages.isEmpty());
    // The folder "нет" does not exist, so the file cannot be opened for writing and the window
    // reports the failure.
    m_services.saveAnswers.push_back({m_dir->filePath(QStringLiteral("нет/итоги.csv"))});
    w.cmdSave->click();
    QCOMPARE(m_services.messages.size(), 1);
    QVERIFY(m_services.messages.front().startsWith(QStringLiteral("Не удалось сохранить итоги")));

    // Over a file that is there: «Нет» keeps it byte for byte and opens the
    // dialog again; «Да» replaces it.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const qsizetype asked = m_services.saveRequests.size();
    m_services.saveAnswers.push_back({path});
    m_services.questionAnswers.push_back(false);
    // One queued path: «Нет» to the overwrite question reopens the dialog. It finds the queue
    // empty and cancels, which makes two save requests for one click.
    w.cmdSave->click();
    QCOMPARE(m_services.questions.size(), 1);
    QCOMPARE(m_services.saveRequests.size(), asked + 2);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
    f.close();
    m_services.saveAnswers.push_back({path});
    m_services.questionAnswers.push_back(true);
    w.cmdSave->click();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), summaryFile(w.summary()));
}

void TestJournalWindow::printsTheSummaryTurnedItsWay()
{
    if (!JournalWindow::printingAvailable()) {
        JournalWindow w(m_services, nullptr);
        QVERIFY(w.cmdPrint->isHidden());
        QSKIP("built without printing");
    }
    QList<QPageLayout::Orientation> seen;
    // Records the page orientation the window chose, without printing anything.
    auto record = [&seen](QPrinter& printer) {
        seen.append(printer.pageLayout().orientation());
        return false;
    };
    {
        JournalWindow w(m_services, nullptr);
        QVERIFY(openAndWait(w));
        m_services.printActions.push_back(record);
        // The seven-check summary is printed too, but only the next two orientations are compared.
        w.cmdPrint->click();
    }
    // Thirty pupils and one molecule: taller than wide.
    m_dir = std::make_unique<QTemporaryDir>();
    for (int i = 0; i < 30; ++i)
        Writer(QStringLiteral("Ученик %1").arg(i), "8А", "A", m_dir->filePath("fb")).append(lib(), check("Вода", true, i));
    {
        JournalWindow w(m_services, nullptr);
        QVERIFY(openAndWait(w));
        m_services.printActions.push_back(record);
        w.cmdPrint->click();
    }
    // Three pupils and twenty molecules: wider than tall.
    m_dir = std::make_unique<QTemporaryDir>();
    // i % 3 spreads twenty molecules over three pupils, making a summary with twenty molecule
    // columns but only three rows.
    for (int i = 0; i < 20; ++i)
        Writer(QStringLiteral("Ученик %1").arg(i % 3), "8А", "A", m_dir->filePath("fb"))
            .append(lib(), check(QStringLiteral("Молекула номер %1").arg(i), true, i));
    {
        JournalWindow w(m_services, nullptr);
        QVERIFY(openAndWait(w));
        m_services.printActions.push_back(record);
        w.cmdPrint->click();
    }
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[1], QPageLayout::Portrait);
    QCOMPARE(seen[2], QPageLayout::Landscape);
}

void TestJournalWindow::rereadsByItselfAndOnF5()
{
    JournalWindow w(m_services, nullptr);
    QVERIFY(openAndWait(w));
    QCOMPARE(w.summary().checks, 7);

    // A new pupil on a new computer D, added after the window has already read the folder.
    Writer late(QStringLiteral("Борисов"), "8А", "D", m_dir->filePath("fb"));
    late.append(lib(), check("Вода", false, 20));
    QSignalSpy done(&w, &JournalWindow::readingDone);
    const QList<QShortcut*> shortcuts = w.findChildren<QShortcut*>();
    QCOMPARE(shortcuts.size(), 1);
    QCOMPARE(shortcuts.front()->key(), QKeySequence(Qt::Key_F5));
    // Emitting activated directly stands in for pressing F5, with no need for the window to have
    // keyboard focus.
    emit shortcuts.front()->activated();
    QVERIFY(done.wait(60000));
    QCOMPARE(w.summary().checks, 8);

    late.append(lib(), check("Вода", true, 21));
    w.setAutoRefreshInterval(20);
    QVERIFY(done.wait(60000));
    QCOMPARE(w.summary().checks, 9);
    QCOMPARE(w.summary().rows.size(), 3);
}

void TestJournalWindow::aHundredMegabytesKeepTheWindowAlive()
{
    const QString path = results() + QStringLiteral("/Большой — X.csv");
    QByteArray line = lineOf([] {
        Entry e = check("Вода", true, 1);
        e.name = QStringLiteral("Большой");
        e.computer = QStringLiteral("X");
        // A long hint makes each line bigger, so fewer lines are needed to pass 100 MiB.
        e.hint = QString(100, QChar(u'ж'));
        return e;
    }());
    // Enough lines to reach just past 100 MiB. For example, at 300 bytes a line, 104857600 / 300 =
    // 349525, plus one gives 349526.
    const qsizetype lines = 100 * 1024 * 1024 / line.size() + 1;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileHead());
        QByteArray block = line.repeated(1000);
        // Writes whole blocks of 1000 lines, so the count is rounded up to a multiple of 1000. In
        // the example above, 349526 becomes 350000, which is what total computes.
        for (qsizetype written = 0; written < lines; written += 1000)
            QVERIFY(f.write(block) == block.size());
    }
    const qsizetype total = (lines + 999) / 1000 * 1000;
    QVERIFY(QFileInfo(path).size() >= 100 * 1024 * 1024);

    JournalWindow w(m_services, nullptr);
    // A delay of zero makes the progress bar appear as soon as reading starts, so the watcher
    // below can see it.
    w.setProgressDelay(0);
    // The window's events go on while the folder is read.
    int ticks = 0;
    bool progressShown = false;
    QTimer watch;
    // Fires every 5 ms. It can only run if the event loop keeps turning while the file is read,
    // and it counts only the ticks that fall during reading.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w.reading()) {
            ++ticks;
            progressShown = progressShown || !w.progress->isHidden();
        }
    });
    watch.start(5);
    // A sanitizer build on a busy machine takes its time.
    QVERIFY(openAndWait(w, 230000));
    QVERIFY(ticks > 0);
    QVERIFY(progressShown);
    QVERIFY(w.progress->isHidden());
    // Every large line plus the seven from init. Nothing in the big file is lost or counted as
    // unread.
    QCOMPARE(w.book().checks.size(), total + 7);
    QCOMPARE(w.summary().checks, total + 7);
}

QTEST_MAIN(TestJournalWindow)
#include "test_journalwindow.moc"
