#include "library/windows1251.h"

#include <algorithm>
#include <array>
#include <utility>

namespace windows1251 {

namespace {

constexpr char Name[] = "windows-1251";

// Bytes 0x80 to 0xFF. 0x98 has no character in the code page; it stands for
// U+0098 here, as in Qt's converter, so that every byte reads back as itself.
// clang-format off
constexpr std::array<char16_t, 128> Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0: А to я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

using Reverse = std::array<std::pair<char16_t, char>, 128>;

// (character, byte) sorted by character, for encoding.
const Reverse& reverseTable()
{
    static const Reverse table = [] {
        Reverse r {};
        for (int i = 0; i < 128; ++i)
            r[i] = { Upper[i], char(0x80 + i) };
        std::sort(r.begin(), r.end());
        return r;
    }();
    return table;
}

char tableByte(char16_t c)
{
    if (c < 0x80)
        return char(c);
    const Reverse& r = reverseTable();
    const auto it = std::lower_bound(r.begin(), r.end(), std::pair<char16_t, char>(c, '\0'),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != r.end() && it->first == c ? it->second : '?';
}

void appendWithTable(QByteArray& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            out += '?';
            continue;
        }
        out += tableByte(c.unicode());
    }
}

// How many UTF-16 units the code point at text[i] takes.
qsizetype codePointLength(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

bool converterMissing()
{
#ifdef MOL_FORCE_CP1251_TABLE
    return true;
#else
    static const bool missing = !QStringEncoder(Name).isValid() || !QStringDecoder(Name).isValid();
    return missing;
#endif
}

} // namespace

bool usesTable()
{
    return converterMissing();
}

Encoder::Encoder()
{
    if (!usesTable())
        m_converter.emplace(Name);
}

void Encoder::appendTo(QByteArray& out, QStringView text)
{
    if (!m_converter) {
        appendWithTable(out, text);
        return;
    }
    if (m_converter->hasError())
        m_converter.emplace(Name); // resetState() does not clear an error here
    const QByteArray whole = m_converter->encode(text);
    if (!m_converter->hasError()) {
        out += whole;
        return;
    }
    // Some character has no place in the code page: look at each one alone,
    // each with a fresh converter, since an error sticks to the one that saw it.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = codePointLength(text, i);
        QStringEncoder single(Name);
        const QByteArray one = single.encode(text.mid(i, len));
        if (single.hasError() || one.size() != 1)
            out += '?';
        else
            out += one;
        i += len;
    }
}

Decoder::Decoder()
{
    if (!usesTable())
        m_converter.emplace(Name);
}

QString Decoder::decode(QByteArrayView bytes)
{
    return m_converter ? m_converter->decode(bytes) : decodeWithTable(bytes);
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    Encoder().appendTo(out, text);
    return out;
}

QString decode(QByteArrayView bytes)
{
    return Decoder().decode(bytes);
}

QByteArray encodeWithTable(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    appendWithTable(out, text);
    return out;
}

QString decodeWithTable(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *to++ = QChar(u < 0x80 ? char16_t(u) : Upper[u - 0x80]);
    }
    return out;
}

} // namespace windows1251
