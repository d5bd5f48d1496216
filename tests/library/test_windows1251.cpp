/*
 * Tests Windows-1251 conversion through windows1251, which uses either the toolkit's converter or
 * the program's own table. initTestCase checks which of the two serves. When the toolkit has a
 * converter, the table is compared with it on every byte and on every UTF-16 code unit except
 * surrogates. Fixed cases then cover Russian letters, other code-page characters and characters
 * the code page lacks, which are written as "?".
 */
#include "library/molformat.h"
#include "library/windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

namespace {

// The single code page name used for both the toolkit's encoder and decoder.
constexpr char Name[] = "windows-1251";

bool toolkitHasConverter()
{
    return QStringEncoder(Name).isValid() && QStringDecoder(Name).isValid();
}

// The toolkit's converter on one character: "?" when it reports an error.
QByteArray toolkitEncode(QStringView c)
{
    QStringEncoder encoder(Name);
    const QByteArray bytes = encoder.encode(c);
    // An encoding error yields "?" here, so the toolkit's result can be compared with the table's
    // own "?" for such characters.
    return encoder.hasError() ? QByteArray("?") : bytes;
}

} // namespace

class TestWindows1251 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableAgreesWithTheToolkitOnEveryByte();
    void tableAgreesWithTheToolkitOnEveryCharacter();
    void russianLettersNeverBecomeQuestionMarks();
    void otherText_data();
    void otherText();
};

void TestWindows1251::initTestCase()
{
#ifdef MOL_FORCE_CP1251_TABLE
    QVERIFY(windows1251::usesTable());
#else
    // Without the forcing macro, the table must be in use exactly when the toolkit lacks a
    // converter.
    QCOMPARE(windows1251::usesTable(), !toolkitHasConverter());
#endif
    qInfo("Windows-1251 through %s",
        windows1251::usesTable() ? "the program's table" : "the toolkit's converter");
}

void TestWindows1251::tableAgreesWithTheToolkitOnEveryByte()
{
    if (!toolkitHasConverter())
        QSKIP("this toolkit has no Windows-1251 converter to compare with");
    // All 256 bytes are decoded one at a time, so each must map to exactly one character on its
    // own.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QByteArrayView one(&byte, 1);
        const QString fromTable = windows1251::decodeWithTable(one);
        QVERIFY2(fromTable == QStringDecoder(Name).decode(one), qPrintable(QString::number(b, 16)));
        QCOMPARE(fromTable.size(), 1);
        // Every byte reads back as itself, 0x98 included.
        QCOMPARE(windows1251::encodeWithTable(fromTable), one.toByteArray());
        QCOMPARE(windows1251::decode(one), fromTable);
    }
}

void TestWindows1251::tableAgreesWithTheToolkitOnEveryCharacter()
{
    // Whichever serves, a text is written as the same bytes.
    if (!toolkitHasConverter())
        QSKIP("this toolkit has no Windows-1251 converter to compare with");
    // Covers all 65536 UTF-16 values except the 2048 surrogates, which cannot stand alone. The
    // counter is char32_t so it can pass 0xFFFF and end the loop.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QChar c { char16_t(u) };
        if (c.isSurrogate())
            continue;
        const QByteArray fromTable = windows1251::encodeWithTable(QStringView(&c, 1));
        if (fromTable != toolkitEncode(QStringView(&c, 1)))
            QFAIL(qPrintable(QString("U+%1").arg(uint(u), 4, 16, QLatin1Char('0'))));
    }
}

void TestWindows1251::russianLettersNeverBecomeQuestionMarks()
{
    // А..Я are C0..DF, а..я E0..FF, Ё A8, ё B8: 66 letters.
    QString letters;
    QByteArray bytes;
    // 0x0410 to 0x044F is 64 letters; Ё and ё are added after them.
    for (char16_t c = 0x0410; c <= 0x044F; ++c) {
        letters += QChar(c);
        bytes += char(0xC0 + (c - 0x0410));
    }
    letters += QChar(0x0401);
    bytes += '\xA8';
    letters += QChar(0x0451);
    bytes += '\xB8';
    QCOMPARE(letters.size(), 66);

    // Comparing hex text makes a failure show which bytes differ.
    QCOMPARE(windows1251::encodeWithTable(letters).toHex(' '), bytes.toHex(' '));
    QCOMPARE(windows1251::encode(letters).toHex(' '), bytes.toHex(' '));
    // textLine must write the same bytes followed by CR LF.
    QCOMPARE(molformat::textLine(letters), bytes + "\r\n");
    QCOMPARE(windows1251::decodeWithTable(bytes), letters);
    QCOMPARE(windows1251::decode(bytes), letters);
    // Each letter encoded alone must also avoid "?", not only the whole string.
    for (const QChar c : std::as_const(letters))
        QVERIFY2(windows1251::encode(QStringView(&c, 1)) != "?", qPrintable(QString(c)));
}

void TestWindows1251::otherText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QString("H2, \"x\" 0-9") << QByteArray("H2, \"x\" 0-9");
    QTest::newRow("header") << QString::fromUtf8("ЖУВ-МОЛ") << QByteArray::fromHex("C6D3C22DCCCECB");
    QTest::newRow("signs of the code page")
        << QString::fromUtf8("№€«»—") << QByteArray("\xB9\x88\xAB\xBB\x97");
    QTest::newRow("Ukrainian and Serbian letters")
        << QString::fromUtf8("ЇїЄєІіЎўЂђ") << QByteArray("\xAF\xBF\xAA\xBA\xB2\xB3\xA1\xA2\x80\x90");
    QTest::newRow("the unassigned byte") << QString(QChar(0x0098)) << QByteArray("\x98");
    QTest::newRow("control outside the code page") << QString(QChar(0x0081)) << QByteArray("?");
    QTest::newRow("latin accent") << QString::fromUtf8("Café") << QByteArray("Caf?");
    QTest::newRow("subscript two") << QString::fromUtf8("H₂O") << QByteArray("H?O");
    // A character outside the BMP is two UTF-16 units but must become a single "?". Each lone
    // surrogate below also becomes one "?".
    QTest::newRow("outside the BMP is one character")
        << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogates") << (QString("a") + QChar(0xD800) + "b" + QChar(0xDC00))
                                     << QByteArray("a?b?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestWindows1251::otherText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(windows1251::encodeWithTable(text), bytes);
    QCOMPARE(windows1251::encode(text), bytes);
    // A reused encoder is not spoiled by an earlier character it could not hold.
    windows1251::Encoder encoder;
    QByteArray twice;
    // Writing the same text twice through one Encoder must give the bytes twice, with no error
    // state carried over.
    encoder.appendTo(twice, text);
    encoder.appendTo(twice, text);
    QCOMPARE(twice, bytes + bytes);
}

QTEST_GUILESS_MAIN(TestWindows1251)
#include "test_windows1251.moc"
