#pragma once

#include "library/molformat.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Whole-file operations on a molecule library. Each opens and closes the file
// within the call and reports by its result; none shows anything to the user.
namespace libraryfile {

using molformat::LoadedRecord;

enum class OpenStatus {
    Ok,
    CannotOpen, // missing, unreadable, or a folder
    NotLibrary, // the first line is not the header, or nothing usable follows it
};

struct Listing {
    OpenStatus status = OpenStatus::CannotOpen;
    QStringList names; // names of the records that have all their lines, in file order
    // Some record was passed over because its count is outside 0..MaxAtoms,
    // or the file goes on past the last listed record but cannot be read there.
    bool damaged = false;
};

// Lists the names of the library's records, walking it by the records' line
// counts (molformat.h). A file with damage and no listed record before it is
// NotLibrary; a library holding only the header is Ok with no names.
Listing listLibrary(const QString& path);

// Reads listed record number `recordNumber` (1-based, the list's index + 1;
// records passed over by the listing are not counted), walking the file by
// the same steps as listLibrary. Nothing when the file cannot be opened,
// fails the header check, or holds no listed record at that place; a record
// whose atoms do not read comes back marked damaged.
std::optional<LoadedRecord> readLibraryRecord(const QString& path, int recordNumber);

enum class SaveStatus {
    Ok,
    NotOurFile, // an existing file whose first line is not the header; left untouched
    WriteFailed, // nothing could be written; the file is as it was before
};

// Appends one record to the library at `path`, creating the library with its
// header line when no file is there. Any existing regular file, hidden or
// not, is taken as an existing library. A file that does not end with a line
// end (a CR, or CR LF; an LF alone is an ordinary character) gets CR LF
// first. On any write failure the file is put back byte for byte (a partly
// written record is cut off, a file just created is removed).
// symbols and bonds are 1-based, as MoleculeWorkspace::AtomSymbol and Bonds.
SaveStatus appendMolecule(const QString& path, int16_t atomCount, const QString& name,
    const molformat::SymbolArray& symbols, const BondMatrix& bonds);

} // namespace libraryfile
