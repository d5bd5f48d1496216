#pragma once

#include "chemistry/geometry3d.h"
#include "workspace/moleculeworkspace.h"

#include <QByteArray>
#include <QString>

#include <array>

// The chemistry of the program as plain data, free of any toolkit's headers:
// what the chemistry module (src/chemistry/rdkit*) does for the commands.
// The module is loaded at the first call that needs it (chemistryloader.h).
namespace chemistry {

// A molecule as the workspace holds it: atoms 1..atomCount, bond orders
// 0..3 in a symmetric matrix, hydrogens as atoms of their own.
struct Molecule {
    int atomCount = 0;
    std::array<QString, MaxAtoms + 1> symbols {};
    BondMatrix bonds {};
    // Angstroms, y upward, as chemistry files have them.
    std::array<double, MaxAtoms + 1> x {};
    std::array<double, MaxAtoms + 1> y {};
    std::array<double, MaxAtoms + 1> z {};
    // A file's coordinates: none, flat, or in space.
    enum class Coordinates { None, Flat, Spatial };
    Coordinates coordinates = Coordinates::None;
    QString title;
};

// A reading: the molecule, or why there is none. `reason` is a Russian
// sentence for a message box; `detail` the toolkit's own words, when it
// gave any, for the box's second line.
struct MoleculeResult {
    bool ok = false;
    Molecule molecule;
    QString reason;
    QString detail;
};

// The length of a bond in a drawing, Angstroms.
inline constexpr double DrawingBond = 1.5;

// Flat coordinates of atoms 1..n, in Angstroms, y upward.
struct Drawing {
    bool ok = false;
    std::array<double, MaxAtoms + 1> x {};
    std::array<double, MaxAtoms + 1> y {};
    QString reason;
};

struct TextResult {
    bool ok = false;
    QByteArray text;
    QString reason;
};

// Bumped whenever the class below changes, so that a module left from
// another build is refused instead of called wrongly.
inline constexpr int InterfaceVersion = 2;

class Chemistry {
public:
    virtual ~Chemistry() = default;

    // A flat drawing of the molecule's bonds (its coordinates are not read).
    // A molecule the toolkit cannot check chemically is drawn all the same.
    // The same molecule gives the same drawing every time.
    virtual Drawing draw(const Molecule& molecule) = 0;

    // A SMILES string, hydrogens made atoms, aromatic rings made of single
    // and double bonds; refused when the workspace cannot hold it.
    virtual MoleculeResult fromSmiles(const QString& smiles) = 0;

    // One MDL Molfile (V2000 or V3000), as fromSmiles refuses.
    virtual MoleculeResult fromMolBlock(const QByteArray& block) = 0;

    // The canonical SMILES, hydrogens implicit where they can be.
    virtual TextResult toSmiles(const Molecule& molecule) = 0;

    // An MDL Molfile V2000 with the molecule's x and y, and its title.
    virtual TextResult toMolBlock(const Molecule& molecule) = 0;

    // The molecule in space (geometry3d.h). Safe to call from any thread.
    virtual Geometry3d geometry3d(const Molecule& molecule) = 0;
};

} // namespace chemistry
