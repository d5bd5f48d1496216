// Feeds arbitrary bytes through everything that reads a library file's
// content when a library is opened: the header check, the listing of names,
// and the reading of listed records (the first, one in the middle and the
// last, which between them pass over every other), through the same file
// functions the program uses.

#include "library/libraryfile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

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
    const int listed = int(listing.names.size());
    if (libraryfile::readLibraryRecord(path, listed + 1))
        fail("a record past the listed ones was read");
    if (listed == 0)
        return 0;
    // A listed record is found again, named as listed, with a count the
    // workspace can hold; its atoms may still be damaged.
    for (const int r : std::set<int> { 1, (listed + 1) / 2, listed }) {
        const auto record = libraryfile::readLibraryRecord(path, r);
        if (!record)
            fail("a listed record could not be found");
        if (record->count < 0 || record->count > MaxAtoms)
            fail("a record's count is outside the workspace");
        if (record->name != listing.names[r - 1])
            fail("the two passes disagree on a record's name");
    }
    return 0;
}
