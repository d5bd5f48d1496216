#pragma once

#include "library/windows1251.h"
#include "workspace/moleculeworkspace.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;

// The molecule library file: single-byte Windows-1251 text with CR LF line
// ends, a header line, then records appended one after another. A record is
// the atom count n, the name, and for each atom its symbol followed by its
// row of n bond orders, one item per line: 2 + n × (n + 1) lines.
//
// A library is walked by that line count. Each record is passed by reading
// its count and its name, then n × (n + 1) whole lines whatever they hold;
// only the record being loaded has its symbols and bond orders read field by
// field. So the listing and the load find every record at the same place,
// and a record whose atoms do not read is still listed, and reported as
// damaged when it is chosen.
namespace molformat {

using SymbolArray = std::array<QString, MaxAtoms + 1>; // 1-based like AtomSymbol

// Windows-1251 bytes of a text. A character the code page cannot hold becomes
// "?", and a CR or LF becomes a space so that a text always stays one line.
QByteArray encodeText(const QString& text);
QString decodeText(QByteArrayView bytes);

// " 12 \r\n" for v >= 0 (sign place, digits, space), "-5 \r\n" below 0.
QByteArray numberLine(int16_t v);
// The text as it is, then CR LF; no quotes, no escapes, no trimming.
QByteArray textLine(const QString& text);
// C6 D3 C2 2D CC CE CB 0D 0A.
QByteArray headerLine();

// Every line of one record in file order: n, the name, then for i = 1..n the
// symbol of atom i and bonds(i, 1..n). n is held to 0..MaxAtoms.
QByteArray record(int16_t n, const QString& name, const SymbolArray& symbols, const BondMatrix& bonds);
void appendRecord(
    QByteArray& out, int16_t n, const QString& name, const SymbolArray& symbols, const BondMatrix& bonds);

// Reads a library front to back from the device's position through a
// buffer of bounded size, so memory does not grow with the file.
// Lines that are only passed over are scanned for their ends, never copied
// or decoded.
//
// A line end is a CR, or a CR and the LF right after it; an LF on its own is
// an ordinary character. The end of the file ends the last line. Every read
// returns nothing (std::nullopt / false) when it fails; the position is then
// unspecified and the caller is expected to stop.
class LibraryReader {
public:
    explicit LibraryReader(QIODevice& device);
    ~LibraryReader();
    LibraryReader(const LibraryReader&) = delete;
    LibraryReader& operator=(const LibraryReader&) = delete;

    // True when no byte remains after the position.
    bool atEnd() { return m_pos == m_end && !fill(); }
    // True once the device has reported a read error; the reader then acts
    // as if the file ended there.
    bool readFailed() const { return m_failed; }

    // Reads the first line and tells whether it is exactly the header text.
    // Stops at the first byte that differs, so a huge first line is not held.
    bool checkHeader();

    // The bytes up to the next line end, which is passed. Nothing when no byte
    // remains.
    std::optional<QByteArray> readLine();
    // `count` line reads, nothing kept. False when the file ends first.
    bool skipLines(qint64 count);

    // The offset of the position from the device's start, and a return to an
    // offset taken before; false when the device cannot seek there.
    qint64 position() const;
    bool seek(qint64 position);

    // Number field: spaces, an optional minus, decimal digits, ending at a
    // space, a comma, a line end or the end of the file; then spaces and one
    // comma or line end are passed. Nothing when the field is not a number or
    // does not fit 16 bits.
    std::optional<int16_t> readNumber();
    // `count` number fields one after another, stored at out[0..count-1]
    // unless out is null. False at the first that fails.
    bool readNumbers(int16_t* out, int count);

    // Text field: leading spaces are skipped. A text that starts with a double
    // quote runs to the next double quote on the line (or to the line end when
    // there is none); whatever follows the closing quote up to the next comma
    // or line end is dropped. Otherwise the text runs to the next comma or
    // line end, and trailing spaces are dropped. The comma or line end that
    // ends the field is passed. Nothing when no byte remains.
    std::optional<QString> readText();
    bool skipText(); // the same field, not kept

    // A record's name: the rest of its line, read past leading spaces. A name
    // that starts with a double quote follows the text field's rule: it runs
    // to the next double quote (or to the line end when there is none), and
    // the rest of the line is dropped. Any other name is the rest of the line
    // with spaces at both ends dropped, commas and inner quotes included. The
    // whole line is always passed. Nothing when no byte remains.
    //
    // Not a text field, which would end at a comma: the save command writes a
    // typed name as it is, and a text field would leave the rest of such a
    // name's line to be counted as the record's first line, putting every
    // later record out of step.
    std::optional<QString> readName();
    bool skipName();

    // Passes spaces, CRs and LFs: blank lines, and the leading spaces of the
    // line after them.
    void skipBlanks();

    // Longest text or name accepted; a longer one counts as damage.
    static constexpr qsizetype MaxTextBytes = 64 * 1024;

private:
    bool fill();
    int peek() { return (m_pos < m_end || fill()) ? static_cast<unsigned char>(m_buffer[m_pos]) : -1; }
    void passLineEnd(); // at a CR: passes it and an LF right after it
    bool numberField(int16_t& value);
    template <bool Keep> bool textField(QByteArray* out);
    template <bool Keep> bool nameLine(QByteArray* out);

    QIODevice& m_device;
    qsizetype m_capacity;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_eof = false;
    bool m_failed = false;
    windows1251::Decoder m_decoder;
};

// One record read into temporaries; the caller copies it into the workspace.
struct LoadedRecord {
    int16_t count = 0;
    QString name;
    // The record has all its lines, but its atoms did not read field by field
    // (a bond order that is not a 16-bit number, a symbol longer than
    // MaxTextBytes, or the end of the file); symbols and bonds are then partly
    // read and are not to be used.
    bool damaged = false;
    SymbolArray symbols {};
    BondMatrix bonds {};
};

struct RecordList {
    QStringList names; // names of the records on offer, in file order
    // An oversized record was passed over, or the walk stopped at damage: a
    // count that is not a number, or a record running past the end of the file.
    bool damaged = false;
};

// Lists the records from the position (just after a header that passed the
// check) to the end of the file or to the first damage. Blank lines before a
// count are passed over. A record whose count the workspace cannot hold
// (outside 0..MaxAtoms) is passed over by the same line count and not
// listed: its name, then n × (n + 1) lines for n > 0 and none for n < 0.
RecordList listRecords(LibraryReader& reader);

// Walks the records from the position (just after the header) as the listing
// does, to listed record number `recordNumber` (1-based; oversized records are
// not counted), and reads it: the count, the name, then the atoms field by
// field. Nothing when the listing would not offer such a record; a record it
// would offer but whose atoms do not read comes back marked damaged.
std::optional<LoadedRecord> readRecordNumber(LibraryReader& reader, int recordNumber);

} // namespace molformat
