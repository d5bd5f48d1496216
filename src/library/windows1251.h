#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

#include <optional>

// The single-byte Windows-1251 code page of library files. Qt's converter
// serves where the toolkit has one (Qt built with ICU); elsewhere, and in a
// build configured with MOL_FORCE_CP1251_TABLE, the program's own table of
// the 128 upper code points does, so Russian letters survive on every build.
namespace windows1251 {

// True when this build converts through the table.
bool usesTable();

// Encodes one code point per byte; a character the code page cannot hold
// (a lone surrogate and a pair each count as one) becomes "?".
//
// Qt's converters are made in place and never moved: a moved converter no
// longer reports the characters it could not hold.
class Encoder {
public:
    Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    void appendTo(QByteArray& out, QStringView text);

private:
    std::optional<QStringEncoder> m_converter; // none while the table serves
};

class Decoder {
public:
    Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    QString decode(QByteArrayView bytes);

private:
    std::optional<QStringDecoder> m_converter; // none while the table serves
};

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

// The table alone, whatever this build uses.
QByteArray encodeWithTable(QStringView text);
QString decodeWithTable(QByteArrayView bytes);

} // namespace windows1251
