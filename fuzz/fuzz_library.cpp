// Feeds arbitrary bytes through everything that reads a library file's
// content when a library is opened: the header check, the listing of names,
// and the reading of every listed record, through the same file functions the
// program uses.

#include "library/libraryfile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString fuzzFilePath()
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/molfuzz-XXXXXX"));
    static QTemporaryDir fallback;
    return (dir.isValid() ? dir : fallback).filePath(QStringLiteral("input.mol"));
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz-library: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzFilePath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    const libraryfile::Listing listing = libraryfile::listLibrary(path);
    if (listing.status != libraryfile::OpenStatus::Ok) {
        if (!listing.names.isEmpty())
            fail("a refused file listed names");
        return 0;
    }
    // Every listed record must load, with a count the workspace can hold.
    for (int r = 1; r <= listing.names.size(); ++r) {
        const auto record = libraryfile::readLibraryRecord(path, r);
        if (!record)
            fail("a listed record could not be read");
        if (record->count < 0 || record->count > MaxAtoms)
            fail("a record's count is outside the workspace");
        if (record->name != listing.names[r - 1])
            fail("the two passes disagree on a record's name");
    }
    if (libraryfile::readLibraryRecord(path, int(listing.names.size()) + 1))
        fail("a record past the listed ones was read");
    return 0;
}
