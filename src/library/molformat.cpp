#include "library/molformat.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace molformat {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr qsizetype BufferSize = 64 * 1024;
constexpr char HeaderText[] = "\xC6\xD3\xC2\x2D\xCC\xCE\xCB"; // the header's seven characters in Windows-1251

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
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
    , m_buffer(new char[BufferSize])
{
}

LibraryReader::~LibraryReader() = default;

bool LibraryReader::fill()
{
    m_pos = m_end = 0;
    if (m_eof)
        return false;
    const qint64 got = m_device.read(m_buffer.get(), BufferSize);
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
    for (; count > 0; --count) {
        if (atEnd())
            return false;
        while (m_pos < m_end || fill()) {
            const char* start = m_buffer.get() + m_pos;
            const auto* cr = static_cast<const char*>(std::memchr(start, CR, size_t(m_end - m_pos)));
            if (!cr) {
                m_pos = m_end;
                continue;
            }
            m_pos += cr - start;
            passLineEnd();
            break;
        }
    }
    return true;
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

RecordStep readRecord(LibraryReader& reader, QString* name, LoadedRecord* atoms)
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

    if (name || atoms) {
        std::optional<QString> text = reader.readName();
        if (!text)
            return RecordStep::Damaged;
        if (name)
            *name = *text;
        if (atoms)
            atoms->name = *text;
    } else if (!reader.skipName()) {
        return RecordStep::Damaged;
    }

    if (atoms)
        atoms->count = int16_t(n);
    for (int j = 1; j <= n; ++j) {
        if (atoms) {
            std::optional<QString> symbol = reader.readText();
            if (!symbol)
                return RecordStep::Damaged;
            atoms->symbols[j] = *symbol;
        } else if (!reader.skipText()) {
            return RecordStep::Damaged;
        }
        if (!reader.readNumbers(atoms ? atoms->bonds[j].data() + 1 : nullptr, n))
            return RecordStep::Damaged;
    }
    return RecordStep::Read;
}

RecordList listRecords(LibraryReader& reader)
{
    RecordList list;
    for (;;) {
        QString name;
        switch (readRecord(reader, &name, nullptr)) {
        case RecordStep::Read:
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
    for (int r = 1; r < recordNumber;) {
        const RecordStep step = readRecord(reader, nullptr, nullptr);
        if (step == RecordStep::Read)
            ++r;
        else if (step != RecordStep::Oversized)
            return std::nullopt;
    }
    std::optional<LoadedRecord> loaded(std::in_place);
    for (;;) {
        const RecordStep step = readRecord(reader, nullptr, &*loaded);
        if (step == RecordStep::Read)
            return loaded;
        if (step != RecordStep::Oversized)
            return std::nullopt;
    }
}

} // namespace molformat
