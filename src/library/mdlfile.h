#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// MDL files as text: an SD file is Molfiles one after another, each ended by
// a line "$$$$"; a lone Molfile is an SD file of one record. The chemistry
// module reads each record; this only finds them, fast enough to list an SD
// file of ten thousand molecules at once.
namespace mdlfile {

struct Listing {
    // Where each record lies in the text: offset and length.
    std::vector<std::pair<qsizetype, qsizetype>> records;
    // The first line of each record, trimmed; «Без названия N» when empty.
    QStringList titles;
};

Listing list(const QByteArray& text);

// Whether the text begins with the header line of the program's own libraries.
bool isOurLibrary(QByteArrayView text);

// A library's drawing in Angstroms: a bond of PreferredBond radii is 1.5 A,
// the canvas's y (downward) becomes y upward.
double angstromsPerTwip(double radius);

} // namespace mdlfile
