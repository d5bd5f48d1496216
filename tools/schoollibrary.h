#pragma once

#include "library/molformat.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The molecules of the sample library that ships with the program: neutral
// molecules of the school course, drawn with single, double and triple bonds,
// heavy atoms first and hydrogens last.
namespace schoollibrary {

struct Molecule {
    QString name;
    int16_t count = 0;
    molformat::SymbolArray symbols {};
    BondMatrix bonds {};
};

// Every molecule of the table, hydrogens filled in to each atom's valence.
std::vector<Molecule> molecules();

// The whole library file, header included, as the program writes it.
QByteArray libraryBytes();

} // namespace schoollibrary
