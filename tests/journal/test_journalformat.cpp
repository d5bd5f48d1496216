/*
 * Tests the journal's CSV format. fileHead and lineOf write a UTF-8 byte order mark, a
 * semicolon-separated header and one CRLF-ended line per Entry, and parseJournal reads bytes back
 * into entries plus a count of unread lines. Round trips check that separators, quotes, line
 * breaks and formula-leading characters come back as written. A table of damaged inputs fixes how
 * many lines are kept and how many are counted unread. Worked numbers check fileNameFor's
 * character replacement and the per-pupil table from summarize, cellText, markOf and summaryFile.
 */
#include "journal/journalbook.h"
#include "journal/journalformat.h"

#include <QtTest>

using namespace journal;

namespace {

Entry sample(const QString& name = QStringLiteral("Иванов Пётр"), const QString& klass = QStringLiteral("8Б"))
{
    Entry e;
    // A fixed +03:00 offset, which lineOf must write out as "+03:00".
    e.when = QDateTime(QDate(2026, 3, 2), QTime(10, 15, 30), Qt::OffsetFromUTC, 3 * 3600);
    e.name = name;
    e.klass = klass;
    e.computer = QStringLiteral("каб-12");
    e.library = QStringLiteral("school.mol");
    e.molecule = QStringLiteral("Вода");
    e.passed = true;
    // An empty hint yields the empty field ";;" in the expected line.
    e.hint = QStringLiteral("");
    // A negative score, to check that numbers are not treated as formula text.
    e.score = -3;
    e.attempts = 7;
    e.mark = 3;
    return e;
}

// Places the raw lines after the header exactly as given, so damaged bytes reach the parser
// unchanged.
QByteArray file(const QList<QByteArray>& lines)
{
    QByteArray bytes = fileHead();
    for (const QByteArray& l : lines)
        bytes += l;
    return bytes;
}

} // namespace

class TestJournalFormat : public QObject {
    Q_OBJECT

private slots:
    void headAndLineAsASpreadsheetReadsThem();
    void awkwardTextsComeBackAsWritten_data();
    void awkwardTextsComeBackAsWritten();
    void formulasAreWrittenAsText_data();
    void formulasAreWrittenAsText();
    void damagedLinesAreCounted_data();
    void damagedLinesAreCounted();
    void fileNames_data();
    void fileNames();
    void summaryCellsAndMarks();
};

void TestJournalFormat::headAndLineAsASpreadsheetReadsThem()
{
    const QByteArray head = fileHead();
    // EF BB BF is the UTF-8 byte order mark; the header text follows it.
    QVERIFY(head.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(head.mid(3)),
        QStringLiteral("Дата и время;Ученик;Класс;Компьютер;Библиотека;Молекула;Итог;Подсказка;Баллы;Проверок;Оценка\r\n"));
    QCOMPARE(QString::fromUtf8(lineOf(sample())),
        QStringLiteral("2026-03-02T10:15:30+03:00;Иванов Пётр;8Б;каб-12;school.mol;Вода;зачтено;;-3;7;3\r\n"));
}

void TestJournalFormat::awkwardTextsComeBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("separator") << QStringLiteral("Иванов; Пётр");
    QTest::newRow("quotes") << QStringLiteral("Пётр \"Петя\" Иванов");
    QTest::newRow("line break") << QStringLiteral("Иванов\r\nПётр");
    QTest::newRow("lone LF") << QStringLiteral("Иванов\nПётр");
    QTest::newRow("60 Cyrillic") << QString(60, QChar(0x0416));
    QTest::newRow("leading apostrophe") << QStringLiteral("'Петя");
    QTest::newRow("only a quote") << QStringLiteral("\"");
}

void TestJournalFormat::awkwardTextsComeBackAsWritten()
{
    QFETCH(QString, text);
    Entry e = sample(text, text);
    e.hint = text;
    e.molecule = text;
    // A good line follows the awkward one, so a quote left open would swallow it and the count of
    // 2 would fail.
    const ParsedFile parsed = parseJournal(file({lineOf(e), lineOf(sample())}));
    QCOMPARE(parsed.unread, 0);
    QCOMPARE(parsed.entries.size(), 2);
    const Entry& back = parsed.entries.front();
    QCOMPARE(back.name, text);
    QCOMPARE(back.klass, text);
    QCOMPARE(back.molecule, text);
    QCOMPARE(back.hint, text);
    QCOMPARE(back.when, e.when);
    QCOMPARE(back.score, -3);
    QCOMPARE(parsed.entries.back().name, QStringLiteral("Иванов Пётр"));
}

void TestJournalFormat::formulasAreWrittenAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    // A leading =, +, - or @ gets an apostrophe; with a semicolon the whole field is also quoted,
    // and a sign inside the text is left alone.
    QTest::newRow("=") << QStringLiteral("=1+1") << QByteArray("'=1+1");
    QTest::newRow("+") << QStringLiteral("+7") << QByteArray("'+7");
    QTest::newRow("-") << QStringLiteral("-2") << QByteArray("'-2");
    QTest::newRow("@") << QStringLiteral("@SUM(A1)") << QByteArray("'@SUM(A1)");
    QTest::newRow("= with ;") << QStringLiteral("=A1;B2") << QByteArray("\"'=A1;B2\"");
    QTest::newRow("inside") << QStringLiteral("a=b") << QByteArray("a=b");
}

void TestJournalFormat::formulasAreWrittenAsText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    const QByteArray line = lineOf(sample(text));
    QVERIFY2(line.contains(";" + field + ";"), line.constData());
    // A negative score is a number, written as one.
    QVERIFY(line.endsWith(";-3;7;3\r\n"));
    // Parsing drops the added apostrophe, while the "leading apostrophe" row shows a typed one is
    // kept.
    QCOMPARE(parseJournal(file({line})).entries.value(0).name, text);
}

void TestJournalFormat::damagedLinesAreCounted_data()
{
    const QByteArray good = lineOf(sample());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("unread");
    QTest::newRow("whole") << file({good, good}) << 2 << 0;
    QTest::newRow("cut short") << file({good, good.left(good.size() / 2)}) << 1 << 1;
    QTest::newRow("cut before its line end") << file({good, good.chopped(2)}) << 1 << 1;
    QTest::newRow("cut inside quotes") << file({good, lineOf(sample("a;b")).left(40)}) << 1 << 1;
    // Only ten fields instead of eleven.
    QTest::newRow("a field too few") << file({good, "2026-03-02T10:15:30+03:00;a;b;c;d;e;зачтено;;1;1\r\n"}) << 1 << 1;
    QTest::newRow("a field too many") << file({good.chopped(2) + ";x\r\n", good}) << 1 << 1;
    QTest::newRow("not a date") << file({"вчера" + good.mid(good.indexOf(';'))}) << 0 << 1;
    QTest::newRow("unknown verdict") << file({QString::fromUtf8(good).replace("зачтено", "да").toUtf8()}) << 0 << 1;
    QTest::newRow("quote inside a bare field")
        << file({QString::fromUtf8(good).replace(QStringLiteral("Иванов"), QStringLiteral("Ива\"нов")).toUtf8()}) << 0 << 1;
    // A Z time is accepted like an offset.
    QTest::newRow("UTC time") << file({"2026-03-02T07:15:30Z" + good.mid(good.indexOf(';'))}) << 1 << 0;
    // An offset over a day is rejected, as is a date that does not exist.
    QTest::newRow("offset past a day") << file({"2026-03-02T10:15:30+25:00" + good.mid(good.indexOf(';'))}) << 0 << 1;
    QTest::newRow("no such day") << file({"2026-02-30T10:15:30+03:00" + good.mid(good.indexOf(';'))}) << 0 << 1;
    // A blank line is neither an entry nor unread.
    QTest::newRow("blank lines") << file({good, "\r\n", good}) << 2 << 0;
    // With a foreign header every line, the header included, counts unread: 3.
    QTest::newRow("another program's file") << QByteArray("a;b;c\r\n1;2;3\r\n4;5;6\r\n") << 0 << 3;
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    // LF-only line ends read the same as CRLF.
    QTest::newRow("LF line ends") << QByteArray(fileHead()).replace("\r\n", "\n") + QByteArray(good).replace("\r\n", "\n") << 1 << 0;
}

void TestJournalFormat::damagedLinesAreCounted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(int, unread);
    const ParsedFile parsed = parseJournal(bytes);
    QCOMPARE(parsed.entries.size(), entries);
    QCOMPARE(parsed.unread, unread);
}

void TestJournalFormat::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("klass");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Иванов Пётр" << "8Б" << "Иванов Пётр, 8Б — каб-12.csv";
    QTest::newRow("no class") << "Иванов Пётр" << "" << "Иванов Пётр — каб-12.csv";
    QTest::newRow("forbidden") << "a/b\\c:d*e?f\"g<h>i|j" << "8/Б" << "a_b_c_d_e_f_g_h_i_j, 8_Б — каб-12.csv";
    // CR and LF each become one underscore.
    QTest::newRow("line break") << "a\r\nb" << "" << "a__b — каб-12.csv";
    // Only the first leading dot is replaced.
    QTest::newRow("leading dot") << ".." << "" << "_. — каб-12.csv";
}

void TestJournalFormat::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, klass);
    QFETCH(QString, expected);
    QCOMPARE(fileNameFor(name, klass, QStringLiteral("каб-12")), expected);
}

void TestJournalFormat::summaryCellsAndMarks()
{
    // GIVEN one pupil's checks on three molecules, over two computers
    QList<Entry> checks;
    auto add = [&](const QString& molecule, bool passed, const QString& computer = QStringLiteral("A")) {
        Entry e = sample();
        // Adding the list size as seconds gives each check a distinct, rising time in insertion
        // order.
        e.when = e.when.addSecs(checks.size());
        e.molecule = molecule;
        e.passed = passed;
        e.computer = computer;
        checks.append(e);
    };
    add("Вода", true);
    add("Метан", false);
    add("Метан", false, "B");
    add("Метан", true, "B");
    add("Метан", false); // after the pass: counted in the checks, not in the cell
    add("Этанол", false);
    add("Этанол", false);
    Entry other = sample(QStringLiteral("Андреева Анна"), QStringLiteral("8А"));
    other.when = sample().when.addSecs(100);
    checks.append(other);

    const Summary s = summarize(checks);
    QCOMPARE(s.molecules, (QStringList{"Вода", "Метан", "Этанол"}));
    QCOMPARE(s.rows.size(), 2);
    QCOMPARE(s.checks, 8);
    // 8А comes before 8Б.
    QCOMPARE(s.rows[0].name, QStringLiteral("Андреева Анна"));
    // The other pupil checked only Вода, so the Этанол cell stays empty.
    QCOMPARE(cellText(s.rows[0].cells[0]), QStringLiteral("✓"));
    QCOMPARE(cellText(s.rows[0].cells[2]), QString());
    const SummaryRow& ivanov = s.rows[1];
    QCOMPARE(cellText(ivanov.cells[0]), QStringLiteral("✓"));
    // Метан across both computers: fail, fail, pass gives "✓ 3".
    QCOMPARE(cellText(ivanov.cells[1]), QStringLiteral("✓ 3"));
    QCOMPARE(cellText(ivanov.cells[2]), QStringLiteral("✗ 2"));
    QCOMPARE(ivanov.checks, 7);
    // 2 passes and 5 fails give 2 − 5 = −3 points.
    QCOMPARE(ivanov.points, 2 - 5);
    QCOMPARE(ivanov.mark, markOf(2, 5)); // (10 + 10) / 7 = 2.86
    QCOMPARE(ivanov.mark, 3);

    // The grade window's rounding: halves to even.
    QCOMPARE(markOf(1, 1), 4);
    QCOMPARE(markOf(1, 5), 2);
    QCOMPARE(markOf(5, 1), 4);
    QCOMPARE(markOf(1, 3), 3);
    // With no checks the mark is 0.
    QCOMPARE(markOf(0, 0), 0);

    const QByteArray csv = summaryFile(s);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.contains(QStringLiteral("Ученик;Класс;Вода;Метан;Этанол;Проверок;Баллы;Оценка\r\n").toUtf8()));
    // The pupil's row carries −3 as a plain number.
    QVERIFY(csv.contains(QStringLiteral("Иванов Пётр;8Б;✓;✓ 3;✗ 2;7;-3;3\r\n").toUtf8()));
}

QTEST_APPLESS_MAIN(TestJournalFormat)
#include "test_journalformat.moc"
