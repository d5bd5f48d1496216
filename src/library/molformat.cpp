#include "library/molformat.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace molformat {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
// Large enough that reading a big library costs few calls to the system,
// small enough to stay in the processor's cache while it is scanned. A
// smaller file gets a buffer of its own size.
constexpr qsizetype BufferSize = 256 * 1024;
constexpr qsizetype SmallestBuffer = 4 * 1024;
constexpr qsizetype ScanBlock = 64;
constexpr char HeaderText[] = "\xC6\xD3\xC2\x2D\xCC\xCE\xCB"; // the header's seven characters in Windows-1251

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// CRs among the ScanBlock bytes at p. Its fixed length lets the compiler
// compare the whole block in a few vector instructions.
int lineEndsInBlock(const char* p)
{
    int ends = 0;
    for (qsizetype i = 0; i < ScanBlock; ++i)
        ends += p[i] == CR;
    return ends;
}

void encodeInto(windows1251::Encoder& encoder, QByteArray& out, const QString& text)
{
    if (!text.contains(QLatin1Char(CR)) && !text.contains(QLatin1Char(LF))) {
        encoder.appendTo(out, text);
        return;
    }
    QString clean = text;
    clean.replace(QLatin1Char(CR), QLatin1Char(' '));
    clean.replace(QLatin1Char(LF), QLatin1Char(' '));
    encoder.appendTo(out, clean);
}

void appendNumberLine(QByteArray& out, int16_t v)
{
    if (v >= 0)
        out += ' ';
    out += QByteArray::number(v);
    out += " \r\n";
}

} // namespace

QByteArray encodeText(const QString& text)
{
    windows1251::Encoder encoder;
    QByteArray out;
    encodeInto(encoder, out, text);
    return out;
}

QString decodeText(QByteArrayView bytes)
{
    return windows1251::decode(bytes);
}

QByteArray numberLine(int16_t v)
{
    QByteArray out;
    appendNumberLine(out, v);
    return out;
}

QByteArray textLine(const QString& text)
{
    QByteArray out = encodeText(text);
    out += "\r\n";
    return out;
}

QByteArray headerLine()
{
    return QByteArray(HeaderText) + "\r\n";
}

void appendRecord(
    QByteArray& out, int16_t n, const QString& name, const SymbolArray& symbols, const BondMatrix& bonds)
{
    const int16_t count = std::clamp<int16_t>(n, 0, MaxAtoms);
    windows1251::Encoder encoder;
    appendNumberLine(out, count);
    encodeInto(encoder, out, name);
    out += "\r\n";
    for (int i = 1; i <= count; ++i) {
        encodeInto(encoder, out, symbols[i]);
        out += "\r\n";
        for (int k = 1; k <= count; ++k)
            appendNumberLine(out, bonds[i][k]);
    }
}

QByteArray record(int16_t n, const QString& name, const SymbolArray& symbols, const BondMatrix& bonds)
{
    QByteArray out;
    appendRecord(out, n, name, symbols, bonds);
    return out;
}

LibraryReader::LibraryReader(QIODevice& device)
    : m_device(device)
    , m_capacity(device.isSequential()
              ? BufferSize
              : qsizetype(std::clamp<qint64>(device.size() - device.pos(), SmallestBuffer, BufferSize)))
    , m_buffer(new char[m_capacity])
{
}

LibraryReader::~LibraryReader() = default;

bool LibraryReader::fill()
{
    m_pos = m_end = 0;
    if (m_eof)
        return false;
    const qint64 got = m_device.read(m_buffer.get(), m_capacity);
    if (got <= 0) {
        m_eof = true;
        m_failed = got < 0;
        return false;
    }
    m_end = got;
    return true;
}

void LibraryReader::passLineEnd()
{
    ++m_pos; // the CR
    if (peek() == LF)
        ++m_pos;
}

bool LibraryReader::checkHeader()
{
    for (const char h : std::string_view(HeaderText)) {
        if (peek() != static_cast<unsigned char>(h))
            return false;
        ++m_pos;
    }
    const int c = peek();
    if (c == CR)
        passLineEnd();
    return c == CR || c == -1;
}

std::optional<QByteArray> LibraryReader::readLine()
{
    if (atEnd())
        return std::nullopt;
    QByteArray line;
    while (m_pos < m_end || fill()) {
        const char* start = m_buffer.get() + m_pos;
        const auto* cr = static_cast<const char*>(std::memchr(start, CR, size_t(m_end - m_pos)));
        if (!cr) {
            line.append(start, m_end - m_pos);
            m_pos = m_end;
            continue;
        }
        line.append(start, cr - start);
        m_pos += cr - start;
        passLineEnd();
        break;
    }
    return line;
}

bool LibraryReader::skipLines(qint64 count)
{
    // Every CR ends exactly one line (an LF right after it belongs to that
    // end), so passing lines is finding the count-th CR. A block that ends
    // fewer lines than are left is passed by counting its CRs; only the last
    // block is looked through byte by byte.
    bool midLine = false; // part of a line passed, its end not yet found
    while (count > 0) {
        if (m_pos == m_end && !fill())
            return midLine && count == 1; // the end of the file ends the last line
        const char* const buffer = m_buffer.get();
        const char* const end = buffer + m_end;
        const char* p = buffer + m_pos;
        while (end - p >= ScanBlock) {
            const int ends = lineEndsInBlock(p);
            if (ends >= count)
                break;
            count -= ends;
            p += ScanBlock;
        }
        for (; p < end; ++p) {
            if (*p == CR && --count == 0) {
                m_pos = p - buffer;
                passLineEnd();
                return true;
            }
        }
        // Every line end in the buffer is counted; the next buffer goes on.
        m_pos = m_end;
        if (end[-1] == CR) {
            --m_pos;
            passLineEnd(); // and the LF that may open the next buffer
            midLine = false;
        } else {
            midLine = !(end[-1] == LF && m_end >= 2 && end[-2] == CR);
        }
    }
    return true;
}

qint64 LibraryReader::position() const
{
    return m_device.pos() - (m_end - m_pos);
}

bool LibraryReader::seek(qint64 position)
{
    // A record passed just before most often starts in the buffer still held.
    const qint64 bufferStart = m_device.pos() - m_end;
    if (position >= bufferStart && position <= bufferStart + m_end) {
        m_pos = qsizetype(position - bufferStart);
        return true;
    }
    m_pos = m_end = 0;
    m_eof = false;
    if (m_device.seek(position))
        return true;
    m_eof = true;
    return false;
}

std::optional<int16_t> LibraryReader::readNumber()
{
    int16_t value = 0;
    if (!numberField(value))
        return std::nullopt;
    return value;
}

bool LibraryReader::readNumbers(int16_t* out, int count)
{
    int k = 0;
    while (k < count) {
        // Nearly every number in a library is a bond order written as " d \r\n":
        // take those straight from the buffer.
        const char* const buffer = m_buffer.get();
        const qsizetype end = m_end;
        qsizetype pos = m_pos;
        while (k < count && end - pos >= 5) {
            const char* p = buffer + pos;
            const unsigned digit = unsigned(static_cast<unsigned char>(p[1])) - '0';
            if (p[0] != ' ' || digit > 9 || p[2] != ' ' || p[3] != CR || p[4] != LF)
                break;
            if (out)
                out[k] = int16_t(digit);
            ++k;
            pos += 5;
        }
        m_pos = pos;
        if (k == count)
            break;
        int16_t value = 0;
        if (!numberField(value))
            return false;
        if (out)
            out[k] = value;
        ++k;
    }
    return true;
}

bool LibraryReader::numberField(int16_t& result)
{
    int c = peek();
    while (c == ' ') {
        ++m_pos;
        c = peek();
    }
    const bool negative = c == '-';
    if (negative) {
        ++m_pos;
        c = peek();
    }
    if (!isDigit(c))
        return false;
    int value = 0;
    while (isDigit(c)) {
        value = value * 10 + (c - '0');
        if (value > 32768)
            return false;
        ++m_pos;
        c = peek();
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return false;
    if (c != ' ' && c != ',' && c != CR && c != -1)
        return false;
    while (c == ' ') {
        ++m_pos;
        c = peek();
    }
    if (c == ',')
        ++m_pos;
    else if (c == CR)
        passLineEnd();
    result = int16_t(value);
    return true;
}

template <bool Keep> bool LibraryReader::textField(QByteArray* out)
{
    if (atEnd())
        return false;
    qsizetype length = 0;
    auto take = [&](int c) {
        if constexpr (Keep)
            out->append(char(c));
        ++m_pos;
        return ++length <= MaxTextBytes;
    };

    int c = peek();
    while (c == ' ') {
        ++m_pos;
        c = peek();
    }
    if (c == '"') {
        ++m_pos;
        for (c = peek(); c != '"'; c = peek()) {
            if (c == -1)
                return true;
            if (c == CR) {
                passLineEnd();
                return true;
            }
            if (!take(c))
                return false;
        }
        ++m_pos; // the closing quote; the rest of the field is dropped
        for (c = peek(); c != -1 && c != ',' && c != CR; c = peek())
            ++m_pos;
    } else {
        for (; c != -1 && c != ',' && c != CR; c = peek()) {
            if (!take(c))
                return false;
        }
        if constexpr (Keep) {
            while (out->endsWith(' '))
                out->chop(1);
        }
    }
    if (c == ',')
        ++m_pos;
    else if (c == CR)
        passLineEnd();
    return true;
}

template <bool Keep> bool LibraryReader::nameLine(QByteArray* out)
{
    if (atEnd())
        return false;
    qsizetype length = 0;
    while (m_pos < m_end || fill()) {
        const char* start = m_buffer.get() + m_pos;
        const auto* cr = static_cast<const char*>(std::memchr(start, CR, size_t(m_end - m_pos)));
        const qsizetype chunk = (cr ? cr : m_buffer.get() + m_end) - start;
        length += chunk;
        if (length > MaxTextBytes)
            return false;
        if constexpr (Keep)
            out->append(start, chunk);
        m_pos += chunk;
        if (cr) {
            passLineEnd();
            break;
        }
    }
    return true;
}

std::optional<QString> LibraryReader::readText()
{
    QByteArray bytes;
    if (!textField<true>(&bytes))
        return std::nullopt;
    return m_decoder.decode(bytes);
}

bool LibraryReader::skipText()
{
    return textField<false>(nullptr);
}

std::optional<QString> LibraryReader::readName()
{
    QByteArray line;
    if (!nameLine<true>(&line))
        return std::nullopt;
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && line[from] == ' ')
        ++from;
    if (from < to && line[from] == '"') {
        // As other readers of the format take a quoted text.
        ++from;
        const qsizetype close = line.indexOf('"', from);
        if (close >= 0)
            to = close;
    } else {
        while (to > from && line[to - 1] == ' ')
            --to;
    }
    const QByteArrayView name(line.constData() + from, to - from);
    return m_decoder.decode(name);
}

bool LibraryReader::skipName()
{
    return nameLine<false>(nullptr);
}

void LibraryReader::skipBlanks()
{
    for (int c = peek(); c == ' ' || c == CR || c == LF; c = peek())
        ++m_pos;
}

namespace {

enum class RecordStep {
    Passed, // the count, the name and all n × (n + 1) lines are there
    Oversized, // a count outside 0..MaxAtoms, passed over by the same line count
    End, // nothing but blank lines remained
    Damaged, // a count that is not a number, or the file ends inside the record
};

// Passes the record at the position by its line count. The name is decoded
// only when `name` is not null; no other line is.
RecordStep passRecord(LibraryReader& reader, QString* name)
{
    // A count line is never blank, so blank lines before it change nothing:
    // a library once opened in a text editor may well have gained one.
    reader.skipBlanks();
    if (reader.atEnd())
        return RecordStep::End;

    int16_t count = 0;
    if (!reader.readNumbers(&count, 1))
        return RecordStep::Damaged;
    const int n = count;
    if (n < 0 || n > MaxAtoms) {
        // Another program's record, or one the tables cannot hold: its own
        // count still tells where the next record begins.
        const qint64 lines = n > 0 ? qint64(n) * (n + 1) : 0;
        return reader.skipName() && reader.skipLines(lines) ? RecordStep::Oversized : RecordStep::Damaged;
    }
    if (name) {
        std::optional<QString> text = reader.readName();
        if (!text)
            return RecordStep::Damaged;
        *name = std::move(*text);
    } else if (!reader.skipName()) {
        return RecordStep::Damaged;
    }
    return reader.skipLines(qint64(n) * (n + 1)) ? RecordStep::Passed : RecordStep::Damaged;
}

// Reads the record at the position field by field: its count and name as
// passRecord reads them, then each symbol by a text field and its row of
// bond orders by number fields. False at the first field that fails.
bool readFields(LibraryReader& reader, LoadedRecord& record)
{
    reader.skipBlanks();
    int16_t count = 0;
    if (!reader.readNumbers(&count, 1) || count < 0 || count > MaxAtoms)
        return false;
    std::optional<QString> name = reader.readName();
    if (!name)
        return false;
    record.count = count;
    record.name = std::move(*name);
    const int n = count;
    for (int j = 1; j <= n; ++j) {
        std::optional<QString> symbol = reader.readText();
        if (!symbol)
            return false;
        record.symbols[j] = std::move(*symbol);
        if (!reader.readNumbers(record.bonds[j].data() + 1, n))
            return false;
    }
    return true;
}

} // namespace

RecordList listRecords(LibraryReader& reader)
{
    RecordList list;
    for (;;) {
        QString name;
        switch (passRecord(reader, &name)) {
        case RecordStep::Passed:
            list.names.append(name);
            break;
        case RecordStep::Oversized:
            list.damaged = true;
            break;
        case RecordStep::End:
            list.damaged = list.damaged || reader.readFailed();
            return list;
        case RecordStep::Damaged:
            list.damaged = true;
            return list;
        }
    }
}

std::optional<LoadedRecord> readRecordNumber(LibraryReader& reader, int recordNumber)
{
    if (recordNumber < 1)
        return std::nullopt;
    // Counted as the listing counts: only the records it offers.
    for (int r = 0;;) {
        const qint64 start = reader.position();
        const RecordStep step = passRecord(reader, nullptr);
        if (step == RecordStep::Passed && ++r == recordNumber) {
            // The listing offers this record; now its atoms, from its start.
            if (!reader.seek(start))
                return std::nullopt;
            std::optional<LoadedRecord> loaded(std::in_place);
            loaded->damaged = !readFields(reader, *loaded);
            return loaded;
        }
        if (step != RecordStep::Passed && step != RecordStep::Oversized)
            return std::nullopt;
    }
}

} // namespace molformat
