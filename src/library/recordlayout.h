#pragma once

#include "workspace/moleculeworkspace.h"

#include <QString>

#include <array>
#include <optional>

// Where the atoms of a library record stand on the canvas. A record keeps no
// places: the load puts its atoms in rows, and opening a record for editing
// draws it from its bonds alone.
namespace recordlayout {

// Atom places in canvas twips, 1-based like AtomX and AtomY.
struct Places {
    std::array<float, MaxAtoms + 1> x {};
    std::array<float, MaxAtoms + 1> y {};
    // The drawing did not fit the canvas, and the atoms stand in rows.
    bool rows = false;
    // The length of a bond in the drawing, twips; 0 in rows.
    double bondLength = 0.0;
};

// Every length below is in atom radii.
// A bond of the drawing, when the canvas has room for it.
inline constexpr double PreferredBond = 4.0;
// No two centres closer; so no bond shorter either.
inline constexpr double ClosestCentres = 2.5;
// A bond line keeps this far from the centre of any atom it does not join:
// the radius, and room for the widest line (10 pixels) beside the circle.
inline constexpr double BondClearance = 1.3;
// Free room between a circle and the canvas's edge.
inline constexpr double EdgeRoom = 0.5;

// The load's rows: atoms in index order, 2.5 radii apart, from the bottom
// edge up; an atom whose circle would cross the right edge starts the next
// row, and each row takes at least one atom. Each step is stored in single
// precision. n is held to 0..MaxAtoms.
void placeInRows(int n, double radius, double width, double height, Places& places);

// A two-dimensional drawing of atoms 1..n with these element symbols,
// joined as `bonds` says (atoms i and j, i != j, are joined when entry (i, j)
// or (j, i) is not 0), on a canvas of width x height twips with atoms of the
// given radius.
//
// The chemistry module draws it as a chemist would (bent water, zigzag
// chains, regular rings; a molecule it cannot check chemically is drawn all
// the same), then fitDrawing scales and checks it, also turned a quarter
// when that lets it be drawn larger. Where the module is missing or the
// drawing cannot keep the promises, the atoms stand in the load's rows
// (placeInRows), where only the first two hold.
//
// Deterministic: the same record and canvas give the same places.
Places drawRecord(int n, const std::array<QString, MaxAtoms + 1>& symbols, const BondMatrix& bonds, double radius,
    double width, double height);

// Given coordinates (any unit, y upward, a bond `unitBond` long) scaled to
// bonds of PreferredBond radii, or shorter down to ClosestCentres where the
// canvas is too small, and centred. Taken only when it keeps every circle
// inside the canvas with EdgeRoom to spare, no two centres closer than
// ClosestCentres, and every bond line BondClearance from the centre of every
// atom it does not join; otherwise nothing.
std::optional<Places> fitDrawing(int n, const BondMatrix& bonds, const std::array<double, MaxAtoms + 1>& x,
    const std::array<double, MaxAtoms + 1>& y, double unitBond, double radius, double width, double height);

} // namespace recordlayout
