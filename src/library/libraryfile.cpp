/*
 * Reads and writes molecule library files through molformat's reader and record encoder.
 * listLibrary and readLibraryRecord open the file read-only, check its header, then list the names
 * or read one record. appendMolecule encodes the record, then appends it to an existing file after
 * checking its header and final line end, or creates a new file that starts with the header line.
 * Writes cut the file back, or remove a new one, when they fail. On Unix, SIGXFSZ is ignored for
 * the duration of the write.
 */
#include "library/libraryfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace libraryfile {

namespace {

using molformat::LibraryReader;

constexpr auto ReadMode = QIODevice::ReadOnly | QIODevice::Unbuffered;

#ifdef Q_OS_UNIX
// Going over the process's file-size limit raises SIGXFSZ, which would end
// the program; while it is ignored the write just comes back short.
class FileSizeSignalGuard {
public:
    FileSizeSignalGuard()
    {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        // m_active records whether the handler was replaced, so the destructor restores the
        // previous one only then.
        m_active = sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalGuard()
    {
        if (m_active)
            sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
    FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;

private:
    struct sigaction m_previous { };
    bool m_active = false;
};
#else
struct FileSizeSignalGuard { };
#endif

bool writeAll(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

SaveStatus appendToLibrary(const QString& path, const QByteArray& recordBytes)
{
    // The read handle lives in this block and is closed before the file is reopened to append.
    bool endsWithLineEnd = true;
    {
        QFile file(path);
        if (!file.open(ReadMode))
            return SaveStatus::WriteFailed;
        LibraryReader reader(file);
        if (!reader.checkHeader())
            return reader.readFailed() ? SaveStatus::WriteFailed : SaveStatus::NotOurFile;
        // The header has passed, so the file holds at least two bytes. An LF
        // ends a line only right after a CR; alone it is an ordinary character.
        char last[2] = {};
        // Examples: "…\r\n" and "…\r" count as ended; "…X\n" does not, so "\r\n" is put before the
        // record.
        if (!file.seek(file.size() - 2) || file.read(last, 2) != 2)
            return SaveStatus::WriteFailed;
        endsWithLineEnd = last[1] == '\r' || (last[1] == '\n' && last[0] == '\r');
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return SaveStatus::WriteFailed;
    // The end before appending is where the file is cut back to if the write fails.
    const qint64 sizeBefore = file.size();
    const QByteArray bytes = endsWithLineEnd ? recordBytes : QByteArray("\r\n") + recordBytes;
    // The guard lives until the function returns, so it covers the write and the cut back.
    [[maybe_unused]] const FileSizeSignalGuard guard;
    if (!writeAll(file, bytes)) {
        file.resize(sizeBefore);
        return SaveStatus::WriteFailed;
    }
    return SaveStatus::Ok;
}

SaveStatus createLibrary(const QString& path, const QByteArray& recordBytes)
{
    QFile file(path);
    // NewOnly: whatever appeared at the path meanwhile is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return SaveStatus::WriteFailed;
    [[maybe_unused]] const FileSizeSignalGuard guard;
    // The header and the first record go out in one write. On failure the new file is removed, so
    // no headless or partial library is left.
    if (!writeAll(file, molformat::headerLine() + recordBytes)) {
        file.remove();
        return SaveStatus::WriteFailed;
    }
    return SaveStatus::Ok;
}

} // namespace

Listing listLibrary(const QString& path)
{
    Listing listing;
    // A directory or a file that cannot be opened gives the listing as it was default-constructed.
    if (QFileInfo(path).isDir())
        return listing;
    QFile file(path);
    if (!file.open(ReadMode))
        return listing;
    LibraryReader reader(file);
    if (!reader.checkHeader()) {
        listing.status = reader.readFailed() ? OpenStatus::CannotOpen : OpenStatus::NotLibrary;
        return listing;
    }
    molformat::RecordList list = molformat::listRecords(reader);
    // A damaged file with no readable name is reported as not a library. With some names it is Ok
    // with damaged set, so the caller can still offer them.
    if (list.names.isEmpty() && list.damaged) {
        listing.status = OpenStatus::NotLibrary;
        listing.damaged = true;
        return listing;
    }
    listing.status = OpenStatus::Ok;
    listing.names = std::move(list.names);
    listing.damaged = list.damaged;
    return listing;
}

std::optional<LoadedRecord> readLibraryRecord(const QString& path, int recordNumber)
{
    if (QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(ReadMode))
        return std::nullopt;
    LibraryReader reader(file);
    if (!reader.checkHeader())
        return std::nullopt;
    return molformat::readRecordNumber(reader, recordNumber);
}

SaveStatus appendMolecule(const QString& path, int16_t atomCount, const QString& name,
    const molformat::SymbolArray& symbols, const BondMatrix& bonds)
{
    const QByteArray recordBytes = molformat::record(atomCount, name, symbols, bonds);
    const QFileInfo info(path);
    // Anything but an existing regular file goes to createLibrary. Because that opens with
    // NewOnly, a directory at the path ends in WriteFailed.
    if (info.exists() && info.isFile())
        return appendToLibrary(path, recordBytes);
    return createLibrary(path, recordBytes);
}

} // namespace libraryfile
