#include "library/molformat.h"
#include "library/windows1251.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

using namespace molformat;

namespace {

// Independent of the toolkit's converter, which some builds lack.
QByteArray cp1251(const char* utf8)
{
    return windows1251::encodeWithTable(QString::fromUtf8(utf8));
}

// Symbols and bonds of a molecule given as "H H" and "1-2 1=3 1#4" (1-based).
struct Drawn {
    SymbolArray symbols {};
    BondMatrix bonds {};
    int16_t count = 0;
};

std::unique_ptr<Drawn> drawn(const QString& atoms, const QString& bonds = {})
{
    auto d = std::make_unique<Drawn>();
    for (const QString& s : atoms.split(' ', Qt::SkipEmptyParts))
        d->symbols[++d->count] = s;
    for (const QString& b : bonds.split(' ', Qt::SkipEmptyParts)) {
        const int16_t order = b.contains('#') ? 3 : b.contains('=') ? 2 : 1;
        const QStringList ends = b.split(QRegularExpression("[-=#]"));
        const int i = ends[0].toInt(), k = ends[1].toInt();
        d->bonds[i][k] = d->bonds[k][i] = order;
    }
    return d;
}

QByteArray recordOf(const QString& name, const QString& atoms, const QString& bonds = {})
{
    const auto d = drawn(atoms, bonds);
    return record(d->count, name, d->symbols, d->bonds);
}

// What a reader sees next: the next line, or "(end)" when nothing is left.
QByteArray nextLine(LibraryReader& reader)
{
    if (reader.atEnd())
        return "(end)";
    return *reader.readLine();
}

// A record with a count the workspace cannot hold, laid out by the format's
// own rule: n × (n + 1) lines after the name, each of them `line`.
QByteArray oversized(int n, const QByteArray& line = " 0 \r\n")
{
    const qsizetype lines = n > 0 ? qsizetype(n) * (n + 1) : 0;
    return numberLine(int16_t(n)) + "Big\r\n" + line.repeated(lines);
}

// "H H | 0 1, 1 0": a loaded record's symbols, then its rows of bond orders;
// "no atoms" for n = 0, "damaged" when its atoms did not read.
QString describe(const LoadedRecord& record)
{
    if (record.damaged)
        return "damaged";
    if (record.count == 0)
        return "no atoms";
    QStringList symbols, rows;
    for (int i = 1; i <= record.count; ++i) {
        symbols << record.symbols[i];
        QStringList row;
        for (int k = 1; k <= record.count; ++k)
            row << QString::number(record.bonds[i][k]);
        rows << row.join(' ');
    }
    return symbols.join(' ') + " | " + rows.join(", ");
}

// The format's walk over a library, from its rules and over whole lines, apart
// from the reader: each record's count by a number field and its name by a
// text field, then n × (n + 1) line reads. Counts and names only.
//
// The rules read a file fully when the walk ends exactly at the end of the
// file and every field it reads is one the rules define: a count of 0..100
// whose digits end at a space, a comma or the line end, and a name whose text
// field ends at its line end. So a file is not read fully when the walk runs
// out of lines inside a record; when a count position holds a blank line, a
// count outside 0..100 or something that is not a number; or when a name
// holds a comma, which would leave the rest of its line to be read as the
// record's first line and the rest of the file out of step. Where the rules
// leave a choice open (trailing spaces of a name, where a name that starts
// with a double quote ends, the rest of its line), the walk takes the
// program's. `counts` and `names` hold the records read before the walk
// stopped.
struct RulesWalk {
    QList<int> counts;
    QStringList names;
    bool readFully = false;
};

RulesWalk walkByRules(const QByteArray& file)
{
    QByteArrayList lines;
    for (qsizetype from = headerLine().size(); from < file.size();) {
        const qsizetype cr = file.indexOf('\r', from);
        if (cr < 0) {
            lines << file.mid(from);
            break;
        }
        lines << file.mid(from, cr - from);
        from = cr + (file.mid(cr, 2) == "\r\n" ? 2 : 1);
    }

    static const QRegularExpression countField(
        "^ *(-?[0-9]+)([ ,].*)?\\z", QRegularExpression::DotMatchesEverythingOption);
    RulesWalk walk;
    for (qsizetype i = 0; i < lines.size();) {
        const QByteArray countLine = lines[i++];
        const QRegularExpressionMatch match = countField.match(QString::fromLatin1(countLine));
        if (!match.hasMatch())
            return walk;
        bool fits = false;
        const int n = match.captured(1).toShort(&fits);
        if (!fits || n < 0 || n > MaxAtoms)
            return walk;

        // After the count: spaces, then a comma or the line end is passed.
        QByteArray text = countLine.mid(match.capturedEnd(1));
        while (text.startsWith(' '))
            text.remove(0, 1);
        if (text.startsWith(','))
            text.remove(0, 1);
        else if (text.isEmpty() && i < lines.size())
            text = lines[i++];
        else if (text.isEmpty())
            return walk;

        while (text.startsWith(' '))
            text.remove(0, 1);
        if (text.startsWith('"')) {
            const qsizetype close = text.indexOf('"', 1);
            text = text.mid(1, close < 0 ? -1 : close - 1);
        } else {
            if (text.contains(','))
                return walk;
            while (text.endsWith(' '))
                text.chop(1);
        }

        const qint64 atomLines = qint64(n) * (n + 1);
        if (lines.size() - i < atomLines)
            return walk;
        i += atomLines;
        walk.counts << n;
        walk.names << decodeText(text);
    }
    walk.readFully = true;
    return walk;
}

// One to three bytes after the header changed, inserted or removed, each
// to one of the noise bytes.
void mutate(QByteArray& bytes, const QByteArray& noise, QRandomGenerator& random)
{
    for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
        const int at = headerLine().size() + random.bounded(int(bytes.size()) - headerLine().size());
        const char c = noise[random.bounded(int(noise.size()))];
        switch (random.bounded(3)) {
        case 0:
            bytes[at] = c;
            break;
        case 1:
            bytes.insert(at, c);
            break;
        default:
            bytes.remove(at, 1);
            break;
        }
    }
}

// A library of one to three small records, with one to three bytes after
// the header changed, inserted or removed.
QByteArray mutatedLibrary(QRandomGenerator& random)
{
    static const QStringList names { "H2", QString::fromUtf8("Вода"), "a b", "", "\"q\" r",
        QString::fromUtf8("Соль, NaCl") };
    static const QStringList elements { "H", "C", "O", "Cl" };
    static const QByteArray noise = " -,\"\r\n0129x";
    QByteArray bytes = headerLine();
    for (int r = 1 + random.bounded(3); r > 0; --r) {
        Drawn d;
        d.count = int16_t(random.bounded(4));
        for (int i = 1; i <= d.count; ++i) {
            d.symbols[i] = elements[random.bounded(int(elements.size()))];
            for (int k = 1; k <= d.count; ++k)
                d.bonds[i][k] = int16_t(random.bounded(4));
        }
        appendRecord(bytes, d.count, names[random.bounded(int(names.size()))], d.symbols, d.bonds);
    }
    mutate(bytes, noise, random);
    return bytes;
}

// A buffer that hands out at most a few bytes per read, so that every line
// end, field and record of a small file falls across the reader's refills.
class TrickleBuffer : public QBuffer {
public:
    TrickleBuffer(const QByteArray& bytes, qint64 piece)
        : m_bytes(bytes)
        , m_piece(piece)
    {
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return QBuffer::readData(data, qMin(maxSize, m_piece)); }

private:
    QByteArray m_bytes;
    qint64 m_piece;
};

struct BufferReader {
    explicit BufferReader(const QByteArray& bytes)
        : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
        reader = std::make_unique<LibraryReader>(buffer);
    }
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<LibraryReader> reader;
};

} // namespace

class TestMolFormat : public QObject {
    Q_OBJECT

private slots:
    void twoHydrogensLibraryIsExact();
    void numberLine_data();
    void numberLine();
    void textLine_data();
    void textLine();
    void recordWithoutAtomsIsTwoLines();
    void recordKeepsWholeMatrix();

    void lineRead_data();
    void lineRead();
    void numberField_data();
    void numberField();
    void textField_data();
    void textField();
    void nameLine_data();
    void nameLine();
    void headerCheck_data();
    void headerCheck();

    void roundTrip_data();
    void roundTrip();
    void listing_data();
    void listing();
    void everyCutPointOfALibrary();
    void readingStopsAtTheChosenRecord();
    void bothPassesAgreeOnDamagedFiles();
    void recordsAreWalkedByLineCount_data();
    void recordsAreWalkedByLineCount();
    void listingAgreesWithTheRulesOnMutatedLibraries();
    void readingInSmallPiecesChangesNothing();
    void longReadsCrossTheBuffer();
};

void TestMolFormat::twoHydrogensLibraryIsExact()
{
    const QByteArray expected = QByteArray::fromHex("C6D3C22DCCCECB0D0A"
                                                    "2032200D0A"
                                                    "48320D0A"
                                                    "480D0A"
                                                    "2030200D0A"
                                                    "2031200D0A"
                                                    "480D0A"
                                                    "2031200D0A"
                                                    "2030200D0A");
    QCOMPARE(expected.size(), 44);
    const QByteArray file = headerLine() + recordOf("H2", "H H", "1-2");
    QCOMPARE(file.toHex(' '), expected.toHex(' '));
    QCOMPARE(recordOf("H2", "H H", "1-2").size(), 35);
}

void TestMolFormat::numberLine_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero") << 0 << QByteArray(" 0 \r\n");
    QTest::newRow("two digits") << 12 << QByteArray(" 12 \r\n");
    QTest::newRow("largest count") << 100 << QByteArray(" 100 \r\n");
    QTest::newRow("negative") << -5 << QByteArray("-5 \r\n");
    QTest::newRow("16-bit top") << 32767 << QByteArray(" 32767 \r\n");
    QTest::newRow("16-bit bottom") << -32768 << QByteArray("-32768 \r\n");
}

void TestMolFormat::numberLine()
{
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(molformat::numberLine(int16_t(value)), bytes);
}

void TestMolFormat::textLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray("\r\n");
    QTest::newRow("cyrillic") << QString::fromUtf8("Вода") << QByteArray("\xC2\xEE\xE4\xE0\r\n");
    QTest::newRow("header text") << QString::fromUtf8("ЖУВ-МОЛ") << QByteArray::fromHex("C6D3C22DCCCECB0D0A");
    QTest::newRow("yo and numero") << QString::fromUtf8("Ёё№") << QByteArray("\xA8\xB8\xB9\r\n");
    QTest::newRow("comma kept") << QString::fromUtf8("Вода, лёд")
                                << QByteArray("\xC2\xEE\xE4\xE0, \xEB\xB8\xE4\r\n");
    QTest::newRow("spaces and quotes kept") << QString(" \"a\" ") << QByteArray(" \"a\" \r\n");
    QTest::newRow("subscript two") << QString::fromUtf8("H₂O") << QByteArray("H?O\r\n");
    QTest::newRow("latin accent") << QString::fromUtf8("Caf\u00e9") << QByteArray("Caf?\r\n");
    QTest::newRow("outside the BMP is one character")
        << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b\r\n");
    QTest::newRow("lone surrogate") << (QString("a") + QChar(0xD800) + "b") << QByteArray("a?b\r\n");
    QTest::newRow("line ends cannot split a text") << QString("a\r\nb\nc") << QByteArray("a  b c\r\n");
}

void TestMolFormat::textLine()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(molformat::textLine(text).toHex(' '), bytes.toHex(' '));
}

void TestMolFormat::recordWithoutAtomsIsTwoLines()
{
    QCOMPARE(recordOf("Empty", ""), QByteArray(" 0 \r\nEmpty\r\n"));
    QCOMPARE(recordOf("", ""), QByteArray(" 0 \r\n\r\n"));
    QCOMPARE(recordOf("", "H H", "1-2"), QByteArray(" 2 \r\n\r\nH\r\n 0 \r\n 1 \r\nH\r\n 1 \r\n 0 \r\n"));
    // A triple bond is a 3 in both of its cells.
    QCOMPARE(recordOf("", "N N", "1#2"), QByteArray(" 2 \r\n\r\nN\r\n 0 \r\n 3 \r\nN\r\n 3 \r\n 0 \r\n"));
}

void TestMolFormat::recordKeepsWholeMatrix()
{
    // Row i follows atom i's symbol in the order of the second index, both
    // triangles written, whatever the matrix holds.
    auto d = drawn("C O Cl");
    d->bonds[1][2] = 2;
    d->bonds[2][1] = 1; // not symmetric: written as it stands
    d->bonds[3][3] = 7;
    d->bonds[1][4] = 9; // beyond the count: not written
    const QByteArray expected = " 3 \r\nX\r\n"
                                "C\r\n 0 \r\n 2 \r\n 0 \r\n"
                                "O\r\n 1 \r\n 0 \r\n 0 \r\n"
                                "Cl\r\n 0 \r\n 0 \r\n 7 \r\n";
    QCOMPARE(record(d->count, "X", d->symbols, d->bonds), expected);
    // A name the code page cannot hold does not spoil the lines after it.
    QCOMPARE(recordOf(QString::fromUtf8("H₂"), "H"), QByteArray(" 1 \r\nH?\r\nH\r\n 0 \r\n"));
    // A count the tables cannot hold is held to them.
    QCOMPARE(record(-4, "X", d->symbols, d->bonds), QByteArray(" 0 \r\nX\r\n"));
    QVERIFY(record(300, "X", d->symbols, d->bonds).startsWith(" 100 \r\nX\r\n"));
}

void TestMolFormat::lineRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QByteArrayList { "ab", "cd" };
    QTest::newRow("CR alone") << QByteArray("ab\rcd\r") << QByteArrayList { "ab", "cd" };
    QTest::newRow("LF is an ordinary character") << QByteArray("ab\ncd\r\n") << QByteArrayList { "ab\ncd" };
    QTest::newRow("LF CR is LF then a line end") << QByteArray("a\n\rb") << QByteArrayList { "a\n", "b" };
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QByteArrayList { "a", "", "b" };
    QTest::newRow("file end ends a line") << QByteArray("ab\r\ncd") << QByteArrayList { "ab", "cd" };
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QByteArrayList { "", "" };
    QTest::newRow("empty file") << QByteArray() << QByteArrayList {};
}

void TestMolFormat::lineRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    BufferReader b(bytes);
    QByteArrayList got;
    while (!b.reader->atEnd())
        got << *b.reader->readLine();
    QCOMPARE(got, lines);
    QVERIFY(!b.reader->readLine());
}

void TestMolFormat::numberField_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("next"); // what follows a number that was read

    QTest::newRow("number line") << QByteArray(" 3 \r\nnext") << true << 3 << QByteArray("next");
    QTest::newRow("negative line") << QByteArray("-5 \r\nnext") << true << -5 << QByteArray("next");
    QTest::newRow("no spaces, CR alone") << QByteArray("42\rnext") << true << 42 << QByteArray("next");
    QTest::newRow("many spaces") << QByteArray("    7     \r\nnext") << true << 7 << QByteArray("next");
    QTest::newRow("leading zeros") << QByteArray(" 007 \r\n") << true << 7 << QByteArray("(end)");
    QTest::newRow("minus zero") << QByteArray("-0\r\n") << true << 0 << QByteArray("(end)");
    QTest::newRow("file end ends the field") << QByteArray(" 12") << true << 12 << QByteArray("(end)");
    QTest::newRow("comma passed") << QByteArray("1,2\r\n") << true << 1 << QByteArray("2");
    QTest::newRow("spaces then comma") << QByteArray("1  ,2\r\n") << true << 1 << QByteArray("2");
    QTest::newRow("second number on the line") << QByteArray(" 1 2 \r\n") << true << 1 << QByteArray("2 ");
    QTest::newRow("16-bit top") << QByteArray("32767\r\n") << true << 32767 << QByteArray("(end)");
    QTest::newRow("16-bit bottom") << QByteArray("-32768\r\n") << true << -32768 << QByteArray("(end)");
    QTest::newRow("LF is not a line end") << QByteArray(" 3 \n 4 \r\n") << true << 3 << QByteArray("\n 4 ");

    QTest::newRow("above 16 bits") << QByteArray("32768\r\n") << false << 0 << QByteArray();
    QTest::newRow("below 16 bits") << QByteArray("-32769\r\n") << false << 0 << QByteArray();
    QTest::newRow("very long") << QByteArray("123456789012345678901234567890\r\n") << false << 0
                               << QByteArray();
    QTest::newRow("letters") << QByteArray(" x \r\n") << false << 0 << QByteArray();
    QTest::newRow("digit then letter") << QByteArray(" 1x \r\n") << false << 0 << QByteArray();
    QTest::newRow("decimal point") << QByteArray(" 1.5 \r\n") << false << 0 << QByteArray();
    QTest::newRow("plus sign") << QByteArray("+1\r\n") << false << 0 << QByteArray();
    QTest::newRow("minus alone") << QByteArray("- \r\n") << false << 0 << QByteArray();
    QTest::newRow("tab after digits") << QByteArray("1\t\r\n") << false << 0 << QByteArray();
    QTest::newRow("empty line") << QByteArray("\r\n 1 \r\n") << false << 0 << QByteArray();
    QTest::newRow("nothing left") << QByteArray() << false << 0 << QByteArray();
}

void TestMolFormat::numberField()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(int, value);
    QFETCH(QByteArray, next);
    BufferReader b(bytes);
    const std::optional<int16_t> got = b.reader->readNumber();
    QCOMPARE(got.has_value(), ok);
    if (ok) {
        QCOMPARE(int(*got), value);
        QCOMPARE(nextLine(*b.reader), next);
    }
}

void TestMolFormat::textField_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("next");

    QTest::newRow("symbol line") << QByteArray("Cl\r\nnext") << true << "Cl" << QByteArray("next");
    QTest::newRow("cyrillic") << QByteArray("\xC2\xEE\xE4\xE0\r\n") << true << QString::fromUtf8("Вода")
                              << QByteArray("(end)");
    QTest::newRow("leading spaces dropped") << QByteArray("   He\r\n") << true << "He" << QByteArray("(end)");
    QTest::newRow("trailing spaces dropped")
        << QByteArray("He   \r\nnext") << true << "He" << QByteArray("next");
    QTest::newRow("inner spaces kept") << QByteArray("a  b\r\n") << true << "a  b" << QByteArray("(end)");
    QTest::newRow("stops at a comma") << QByteArray("a,b\r\n") << true << "a" << QByteArray("b");
    QTest::newRow("empty line") << QByteArray("\r\nnext") << true << "" << QByteArray("next");
    QTest::newRow("spaces only") << QByteArray("   \r\nnext") << true << "" << QByteArray("next");
    QTest::newRow("file end ends the text") << QByteArray("Na") << true << "Na" << QByteArray("(end)");
    QTest::newRow("LF is ordinary") << QByteArray("a\nb\r\n") << true << "a\nb" << QByteArray("(end)");
    QTest::newRow("quoted") << QByteArray("\"a, b \"\r\nnext") << true << "a, b " << QByteArray("next");
    QTest::newRow("quoted after spaces") << QByteArray("  \"q\"\r\n") << true << "q" << QByteArray("(end)");
    QTest::newRow("rest after the closing quote dropped")
        << QByteArray("\"a\" tail\r\nnext") << true << "a" << QByteArray("next");
    QTest::newRow("rest after the closing quote up to a comma")
        << QByteArray("\"a\" x,b\r\n") << true << "a" << QByteArray("b");
    QTest::newRow("no closing quote on the line")
        << QByteArray("\"abc\r\n\"next\"") << true << "abc" << QByteArray("\"next\"");
    QTest::newRow("empty quotes") << QByteArray("\"\"\r\n") << true << "" << QByteArray("(end)");
    QTest::newRow("quote inside is ordinary")
        << QByteArray("ab\"c\r\n") << true << "ab\"c" << QByteArray("(end)");
    QTest::newRow("nothing left") << QByteArray() << false << "" << QByteArray();
}

void TestMolFormat::textField()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(QByteArray, next);
    BufferReader b(bytes);
    const std::optional<QString> got = b.reader->readText();
    QCOMPARE(got.has_value(), ok);
    if (ok) {
        QCOMPARE(*got, text);
        QCOMPARE(nextLine(*b.reader), next);
    }
    // Skipping the field leaves the reader at the same place.
    BufferReader skipped(bytes);
    QCOMPARE(skipped.reader->skipText(), ok);
    if (ok)
        QCOMPARE(nextLine(*skipped.reader), next);
}

void TestMolFormat::nameLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("next");

    QTest::newRow("plain") << cp1251("Вода\r\nnext") << true << QString::fromUtf8("Вода")
                           << QByteArray("next");
    QTest::newRow("comma stays in the name")
        << cp1251("Вода, лёд\r\n 2 \r\n") << true << QString::fromUtf8("Вода, лёд") << QByteArray(" 2 ");
    QTest::newRow("several commas") << QByteArray("a,b,,c\r\n") << true << "a,b,,c" << QByteArray("(end)");
    QTest::newRow("spaces at both ends dropped")
        << QByteArray("   H2  \r\n") << true << "H2" << QByteArray("(end)");
    QTest::newRow("wholly quoted") << QByteArray("\"H2, O\"\r\n") << true << "H2, O" << QByteArray("(end)");
    QTest::newRow("quoted with spaces around")
        << QByteArray("  \"x\"  \r\n") << true << "x" << QByteArray("(end)");
    QTest::newRow("quote inside kept")
        << QByteArray("Acid \"A\"\r\n") << true << "Acid \"A\"" << QByteArray("(end)");
    // A leading quote: up to the next quote, the rest of the line dropped.
    QTest::newRow("rest after the closing quote dropped")
        << cp1251("\"Вода\" пар\r\n 2 \r\n") << true << QString::fromUtf8("Вода") << QByteArray(" 2 ");
    QTest::newRow("two quoted parts") << QByteArray("\"a\" and \"b\"\r\nnext") << true << "a"
                                      << QByteArray("next");
    QTest::newRow("comma after the closing quote")
        << QByteArray("\"a\", b\r\nnext") << true << "a" << QByteArray("next");
    QTest::newRow("no closing quote") << cp1251("\"Метан\r\nnext") << true << QString::fromUtf8("Метан")
                                      << QByteArray("next");
    QTest::newRow("no closing quote, spaces kept")
        << QByteArray(" \" a \r\n") << true << " a " << QByteArray("(end)");
    QTest::newRow("spaces inside quotes kept")
        << QByteArray("\" a b \"  \r\n") << true << " a b " << QByteArray("(end)");
    QTest::newRow("quote alone") << QByteArray("\"\r\nnext") << true << "" << QByteArray("next");
    QTest::newRow("empty quotes") << QByteArray("\"\"\r\nnext") << true << "" << QByteArray("next");
    QTest::newRow("empty line") << QByteArray("\r\nnext") << true << "" << QByteArray("next");
    QTest::newRow("LF is ordinary") << QByteArray("a\nb\rnext") << true << "a\nb" << QByteArray("next");
    QTest::newRow("file end ends the name") << QByteArray("a") << true << "a" << QByteArray("(end)");
    QTest::newRow("nothing left") << QByteArray() << false << "" << QByteArray();
}

void TestMolFormat::nameLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(QByteArray, next);
    BufferReader b(bytes);
    const std::optional<QString> got = b.reader->readName();
    QCOMPARE(got.has_value(), ok);
    if (ok) {
        QCOMPARE(*got, name);
        QCOMPARE(nextLine(*b.reader), next);
    }
    BufferReader skipped(bytes);
    QCOMPARE(skipped.reader->skipName(), ok);
    if (ok)
        QCOMPARE(nextLine(*skipped.reader), next);
}

void TestMolFormat::headerCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QByteArray>("next");

    const QByteArray header = "\xC6\xD3\xC2\x2D\xCC\xCE\xCB";
    QTest::newRow("header line") << header + "\r\n 0 \r\n" << true << QByteArray(" 0 ");
    QTest::newRow("header alone") << header + "\r\n" << true << QByteArray("(end)");
    QTest::newRow("no line end") << header << true << QByteArray("(end)");
    QTest::newRow("CR alone") << header + "\r 0 " << true << QByteArray(" 0 ");
    QTest::newRow("trailing space") << header + " \r\n" << false << QByteArray();
    QTest::newRow("leading space") << " " + header + "\r\n" << false << QByteArray();
    QTest::newRow("more text on the line") << header + "X\r\n" << false << QByteArray();
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + header + "\r\n" << false << QByteArray();
    QTest::newRow("lower case") << cp1251("жув-мол\r\n") << false << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("ЖУВ-МОЛ\r\n") << false << QByteArray();
    QTest::newRow("LF line ends") << header + "\n 0 \n" << false << QByteArray();
    QTest::newRow("cut short") << header.left(6) << false << QByteArray();
    QTest::newRow("empty file") << QByteArray() << false << QByteArray();
    QTest::newRow("empty first line") << "\r\n" + header + "\r\n" << false << QByteArray();
}

void TestMolFormat::headerCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, passes);
    QFETCH(QByteArray, next);
    BufferReader b(bytes);
    QCOMPARE(b.reader->checkHeader(), passes);
    if (passes)
        QCOMPARE(nextLine(*b.reader), next);
}

void TestMolFormat::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("atoms");
    QTest::addColumn<QString>("bonds");

    QTest::newRow("water") << QString::fromUtf8("Вода") << "O H H"
                           << "1-2 1-3";
    QTest::newRow("no atoms") << "Nothing"
                              << ""
                              << "";
    QTest::newRow("empty name") << ""
                                << "C O O"
                                << "1=2 1=3";
    QTest::newRow("comma in the name") << QString::fromUtf8("Кислота, серная") << "S O"
                                       << "1=2";
    QTest::newRow("quotes inside the name") << "Acid \"B\" x"
                                            << "B"
                                            << "";
    QTest::newRow("every element") << "all"
                                   << "H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar"
                                   << "1-2 2=3 17-18";
    QTest::newRow("triple bond") << QString::fromUtf8("Азот") << "N N"
                                 << "1#2";
    QTest::newRow("all three orders") << QString::fromUtf8("Ацетонитрил") << "C C N H H H"
                                      << "1-2 2#3 1-4 1-5 1-6";
}

void TestMolFormat::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, atoms);
    QFETCH(QString, bonds);
    const auto d = drawn(atoms, bonds);
    const QByteArray file = headerLine() + recordOf("first", "H")
        + record(d->count, name, d->symbols, d->bonds) + recordOf("last", "H H", "1-2");

    BufferReader listed(file);
    QVERIFY(listed.reader->checkHeader());
    const RecordList list = listRecords(*listed.reader);
    QCOMPARE(list.names, (QStringList { "first", name, "last" }));
    QVERIFY(!list.damaged);

    BufferReader loaded(file);
    QVERIFY(loaded.reader->checkHeader());
    const std::optional<LoadedRecord> got = readRecordNumber(*loaded.reader, 2);
    QVERIFY(got);
    QCOMPARE(got->count, d->count);
    QCOMPARE(got->name, name);
    for (int i = 1; i <= d->count; ++i)
        QCOMPARE(got->symbols[i], d->symbols[i]);
    QVERIFY(got->bonds == d->bonds);
}

void TestMolFormat::listing_data()
{
    QTest::addColumn<QByteArray>("records"); // what follows the header line
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("damaged");

    const QByteArray h2 = recordOf("H2", "H H", "1-2");
    const QByteArray water = recordOf(QString::fromUtf8("Вода"), "O H H", "1-2 1-3");
    const QStringList both { "H2", QString::fromUtf8("Вода") };

    QTest::newRow("no records") << QByteArray() << QStringList {} << false;
    QTest::newRow("two records") << h2 + water << both << false;
    QTest::newRow("same name twice") << h2 + h2 << QStringList { "H2", "H2" } << false;
    QTest::newRow("no atoms, empty name")
        << h2 + recordOf("", "") + water << QStringList { "H2", "", both[1] } << false;
    QTest::newRow("comma in a name stays in step")
        << recordOf("a, b", "H H", "1-2") + water << QStringList { "a, b", both[1] } << false;
    QTest::newRow("quoted name with more on its line stays in step")
        << recordOf(QString::fromUtf8("\"Вода\", пар"), "O H H", "1-2 1-3") + h2
        << QStringList { both[1], "H2" } << false;
    QTest::newRow("blank lines after the last record") << h2 + water + "\r\n\r\n   \r\n\n" << both << false;
    QTest::newRow("spaces after the last record") << h2 + water + "   " << both << false;
    QTest::newRow("last line without line end") << h2 + water.chopped(2) << both << false;
    QTest::newRow("blank line between records") << h2 + "\r\n" + water << both << false;
    QTest::newRow("blank lines, spaces and an LF between records")
        << h2 + "   \r\n\r\n\n\r\r\n  " + water << both << false;
    QTest::newRow("blank line before the first record") << "\r\n" + h2 + water << both << false;
    QTest::newRow("text after the last record") << h2 + water + "junk\r\n" << both << true;
    QTest::newRow("cut short in the bonds") << h2 + water.chopped(8) << QStringList { "H2" } << true;
    QTest::newRow("cut short after the count") << h2 + " 3 \r\n" << QStringList { "H2" } << true;
    // A record the workspace cannot hold is passed over by its line count.
    QTest::newRow("negative count") << h2 + "-1 \r\nX\r\n" + water << both << true;
    QTest::newRow("lowest count") << h2 + oversized(-32768) + water << both << true;
    QTest::newRow("count above the tables") << h2 + oversized(101) + water << both << true;
    QTest::newRow("oversized records first and last")
        << oversized(-1) + oversized(150) + h2 + water + oversized(101) << both << true;
    QTest::newRow("oversized record's lines are not read")
        << h2 + oversized(101, "x, \"y\r\n") + water << both << true;
    QTest::newRow("oversized record cut short")
        << h2 + oversized(101).chopped(5) << QStringList { "H2" } << true;
    QTest::newRow("oversized record one line short")
        << h2 + oversized(101).chopped(5) + water << QStringList { "H2" } << true;
    QTest::newRow("oversized record without its name") << h2 + " 101 " << QStringList { "H2" } << true;
    QTest::newRow("count running past the end of the file")
        << h2 + molformat::numberLine(32767) + "Big\r\n" + QByteArray(" 0 \r\n").repeated(10000) + water
        << QStringList { "H2" } << true;
    QTest::newRow("count that is not a number")
        << h2 + " two \r\nX\r\n" + water << QStringList { "H2" } << true;
    // The walk passes a record's atom lines unread, so damage in them shows
    // only when that record is loaded.
    QTest::newRow("bond that is not a number")
        << h2 + QByteArray(water).replace(" 1 \r\n", " one \r\n") << both << false;
    QTest::newRow("bond above 16 bits")
        << h2 + QByteArray(water).replace(" 1 \r\n", " 40000 \r\n") << both << false;
    QTest::newRow("odd bond orders are still numbers")
        << QByteArray(h2).replace(" 1 \r\n", "-7 \r\n") << QStringList { "H2" } << false;
    QTest::newRow("LF line ends") << QByteArray(h2).replace("\r\n", "\n") << QStringList {} << true;
    // Read as two fields, but one line short: the next record's count line
    // is taken as the last line of this one, and its name as a count.
    QTest::newRow("symbol and bond on one line are two fields")
        << QByteArray(h2).replace("H\r\n 0 \r\n", "H, 0 \r\n") + water << QStringList { "H2" } << true;
    QTest::newRow("text after a comma in a symbol line is read as a bond")
        << water + QByteArray(h2).replace("H\r\n 0 \r\n", "H,e\r\n 0 \r\n") << QStringList { both[1], "H2" }
        << false;
}

void TestMolFormat::listing()
{
    QFETCH(QByteArray, records);
    QFETCH(QStringList, names);
    QFETCH(bool, damaged);
    const QByteArray file = headerLine() + records;

    BufferReader b(file);
    QVERIFY(b.reader->checkHeader());
    const RecordList list = listRecords(*b.reader);
    QCOMPARE(list.names, names);
    QCOMPARE(list.damaged, damaged);

    // The second pass finds every listed record at the same place, and no
    // record past the list.
    for (int m = 0; m <= names.size(); ++m) {
        BufferReader again(file);
        QVERIFY(again.reader->checkHeader());
        const std::optional<LoadedRecord> got = readRecordNumber(*again.reader, m + 1);
        QCOMPARE(got.has_value(), m < names.size());
        if (got)
            QCOMPARE(got->name, names[m]);
    }
}

void TestMolFormat::everyCutPointOfALibrary()
{
    // A library cut anywhere lists exactly the records that have all their
    // lines, and says it is damaged exactly when something other than blanks
    // is left.
    const QByteArray header = headerLine();
    const QByteArray first = recordOf("H2", "H H", "1-2");
    const QByteArray second = recordOf(QString::fromUtf8("Вода"), "O H H", "1-2 1-3");
    const QByteArray file = header + first + second;
    const qsizetype firstEnd = header.size() + first.size();
    const qsizetype secondEnd = file.size();

    for (qsizetype cut = header.size(); cut <= file.size(); ++cut) {
        BufferReader b(file.left(cut));
        QVERIFY(b.reader->checkHeader());
        const RecordList list = listRecords(*b.reader);
        // A record's last line " 0 \r\n" is there as soon as its first byte is.
        const int whole = (cut >= secondEnd - 4) ? 2 : (cut >= firstEnd - 4) ? 1 : 0;
        const qsizetype wholeEnd = whole == 2 ? secondEnd : whole == 1 ? firstEnd : header.size();
        // Only the leading space of the next count line may follow a whole record.
        const bool rest = cut > wholeEnd + 1;
        QCOMPARE(list.names.size(), whole);
        QVERIFY2(list.damaged == rest, qPrintable(QString("cut at %1").arg(cut)));
    }
}

void TestMolFormat::readingStopsAtTheChosenRecord()
{
    // Damage after the chosen record does not matter; damage in it does.
    const QByteArray h2 = recordOf("H2", "H H", "1-2");
    const QByteArray file = headerLine() + h2 + h2 + " 5 \r\nbroken\r\n";

    BufferReader first(file);
    QVERIFY(first.reader->checkHeader());
    QVERIFY(readRecordNumber(*first.reader, 2));

    BufferReader third(file);
    QVERIFY(third.reader->checkHeader());
    QVERIFY(!readRecordNumber(*third.reader, 3));

    BufferReader none(file);
    QVERIFY(none.reader->checkHeader());
    QVERIFY(!readRecordNumber(*none.reader, 0));
}

void TestMolFormat::bothPassesAgreeOnDamagedFiles()
{
    // Whatever a damaged file holds, each listed record is loaded from the
    // same place, and nothing past the list is.
    const QByteArray file = headerLine() + recordOf("a, b", "O H H", "1-2 1-3") + recordOf("\"q\"", "")
        + recordOf(QString::fromUtf8("Вода"), "C O O", "1=2 1=3");
    const QByteArray noise = " -,\"\r\n0129x";
    QRandomGenerator random(1251);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = file;
        mutate(bytes, noise, random);
        BufferReader listed(bytes);
        QVERIFY(listed.reader->checkHeader());
        const RecordList list = listRecords(*listed.reader);
        for (int m = 0; m <= list.names.size(); ++m) {
            BufferReader loaded(bytes);
            QVERIFY(loaded.reader->checkHeader());
            const std::optional<LoadedRecord> got = readRecordNumber(*loaded.reader, m + 1);
            QVERIFY2(got.has_value() == (m < list.names.size()), bytes.toHex(' ').constData());
            if (got)
                QCOMPARE(got->name, list.names[m]);
        }
    }
}

void TestMolFormat::recordsAreWalkedByLineCount_data()
{
    QTest::addColumn<QByteArray>("records"); // what follows the header line
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("loads"); // each listed record as describe() gives it

    const QByteArray h2 = recordOf("H2", "H H", "1-2");
    const QByteArray water = recordOf(QString::fromUtf8("Вода"), "O H H", "1-2 1-3");
    const QString h2Atoms = "H H | 0 1, 1 0";
    const QString waterAtoms = "O H H | 0 1 1, 1 0 0, 1 0 0";

    // X's two lines are passed unread, so the line after them is Y's count.
    QTest::newRow("a record's lines are passed whatever they hold")
        << QByteArray(" 1 \r\nX\r\nH\r\n 0 junk\r\n 0 \r\nY\r\n") << QStringList { "X", "Y" } << false
        << QStringList { "H | 0", "no atoms" };
    // X's six lines end the file; read by fields, its atoms take only four.
    QTest::newRow("a record's lines run to the end of the file")
        << QByteArray(" 2 \r\nX\r\nH\r\n 0  1 \r\nH\r\n 1  0 \r\n 0 \r\nY\r\n") << QStringList { "X" }
        << false << QStringList { h2Atoms };
    QTest::newRow("a bond order that is not a number")
        << h2 + QByteArray(water).replace(" 1 \r\n", " one \r\n") + h2
        << QStringList { "H2", QString::fromUtf8("Вода"), "H2" } << false
        << QStringList { h2Atoms, "damaged", h2Atoms };
    QTest::newRow("a last line cut to its first byte")
        << water + h2.chopped(4) << QStringList { QString::fromUtf8("Вода"), "H2" } << false
        << QStringList { waterAtoms, "damaged" };
    const QByteArray h2OneLineShort = QByteArray(h2).replace("H\r\n 0 \r\n", "H, 0 \r\n");
    QTest::newRow("a symbol line holding a bond order")
        << h2OneLineShort + water << QStringList { "H2" } << true << QStringList { h2Atoms };
    QTest::newRow("a name with a comma keeps its line")
        << recordOf("a, b", "H H", "1-2") + water << QStringList { "a, b", QString::fromUtf8("Вода") }
        << false << QStringList { h2Atoms, waterAtoms };
}

void TestMolFormat::recordsAreWalkedByLineCount()
{
    QFETCH(QByteArray, records);
    QFETCH(QStringList, names);
    QFETCH(bool, damaged);
    QFETCH(QStringList, loads);
    const QByteArray file = headerLine() + records;

    BufferReader b(file);
    QVERIFY(b.reader->checkHeader());
    const RecordList list = listRecords(*b.reader);
    QCOMPARE(list.names, names);
    QCOMPARE(list.damaged, damaged);

    QStringList loaded;
    for (int m = 1; m <= names.size() + 1; ++m) {
        BufferReader again(file);
        QVERIFY(again.reader->checkHeader());
        if (const std::optional<LoadedRecord> got = readRecordNumber(*again.reader, m))
            loaded << describe(*got);
    }
    QCOMPARE(loaded, loads);
}

void TestMolFormat::listingAgreesWithTheRulesOnMutatedLibraries()
{
    // Small libraries with a few bytes changed, inserted or removed anywhere
    // after the header: on every one that the rules read fully, the listing
    // and the walk to each record give what the rules give; on the others the
    // listing still begins with the records the rules read before they stop.
    QRandomGenerator random(4311);
    const int rounds = 3000;
    int readFully = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray bytes = mutatedLibrary(random);
        const RulesWalk rules = walkByRules(bytes);
        BufferReader listed(bytes);
        QVERIFY(listed.reader->checkHeader());
        const RecordList list = listRecords(*listed.reader);
        const QByteArray shown = bytes.toHex(' ');
        if (!rules.readFully) {
            QVERIFY2(list.names.mid(0, rules.names.size()) == rules.names, shown.constData());
            continue;
        }
        ++readFully;
        QVERIFY2(list.names == rules.names, shown.constData());
        QVERIFY2(!list.damaged, shown.constData());
        for (int m = 0; m <= rules.names.size(); ++m) {
            BufferReader loaded(bytes);
            QVERIFY(loaded.reader->checkHeader());
            const std::optional<LoadedRecord> got = readRecordNumber(*loaded.reader, m + 1);
            QVERIFY2(got.has_value() == (m < rules.names.size()), shown.constData());
            if (got) {
                QCOMPARE(got->name, rules.names[m]);
                QCOMPARE(int(got->count), rules.counts[m]);
            }
        }
    }
    // Most edits leave a file the rules read fully; the test is only as good
    // as the number of those.
    QVERIFY2(readFully > rounds / 3, qPrintable(QString::number(readFully)));
}

void TestMolFormat::readingInSmallPiecesChangesNothing()
{
    // Whatever the device hands out per read, down to a byte, the listing and
    // every load come out as from one read of the whole file.
    QRandomGenerator random(1310);
    for (int round = 0; round < 600; ++round) {
        const QByteArray bytes = mutatedLibrary(random);
        BufferReader whole(bytes);
        QVERIFY(whole.reader->checkHeader());
        const RecordList expected = listRecords(*whole.reader);

        TrickleBuffer device(bytes, 1 + random.bounded(7));
        LibraryReader reader(device);
        QVERIFY(reader.checkHeader());
        const RecordList list = listRecords(reader);
        QVERIFY2(list.names == expected.names && list.damaged == expected.damaged, bytes.toHex(' ').constData());

        for (int m = 1; m <= expected.names.size(); ++m) {
            BufferReader again(bytes);
            QVERIFY(again.reader->checkHeader());
            const std::optional<LoadedRecord> want = readRecordNumber(*again.reader, m);
            QVERIFY(device.seek(0));
            LibraryReader piecemeal(device);
            QVERIFY(piecemeal.checkHeader());
            const std::optional<LoadedRecord> got = readRecordNumber(piecemeal, m);
            QVERIFY(want && got);
            QVERIFY2(describe(*got) == describe(*want) && got->name == want->name, bytes.toHex(' ').constData());
        }
    }
}

void TestMolFormat::longReadsCrossTheBuffer()
{
    // Records far larger than the reader's buffer, with a name that is split
    // across a buffer boundary, read back whole.
    auto big = drawn(QString("C ").repeated(MaxAtoms));
    for (int i = 1; i < MaxAtoms; ++i)
        big->bonds[i][i + 1] = big->bonds[i + 1][i] = 1 + i % 2;
    QByteArray file = headerLine();
    QStringList names;
    for (int r = 0; r < 12; ++r) {
        names << QString::fromUtf8("Молекула №%1").arg(r) + QString(" x").repeated(r * 2000);
        appendRecord(file, big->count, names.last(), big->symbols, big->bonds);
    }
    QVERIFY(file.size() > 4 * 64 * 1024);

    BufferReader b(file);
    QVERIFY(b.reader->checkHeader());
    const RecordList list = listRecords(*b.reader);
    QCOMPARE(list.names, names);
    QVERIFY(!list.damaged);

    BufferReader again(file);
    QVERIFY(again.reader->checkHeader());
    const std::optional<LoadedRecord> last = readRecordNumber(*again.reader, 12);
    QVERIFY(last);
    QVERIFY(last->bonds == big->bonds);
    QCOMPARE(last->symbols[MaxAtoms], "C");
}

QTEST_GUILESS_MAIN(TestMolFormat)
#include "test_molformat.moc"
