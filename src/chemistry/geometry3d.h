#pragma once

#include <QString>

#include <array>
#include <vector>

// The 3-D shape of a molecule, free of RDKit types so that callers need not
// include its headers.
namespace chemistry {

struct Bond3d {
    int first = 0;  // atom indices, from 0
    int second = 0;
    int order = 1;  // 1, 2 or 3
};

// A molecule as it stands on the canvas: every atom, hydrogens included.
struct MoleculeGraph {
    std::vector<QString> symbols;
    std::vector<Bond3d> bonds;
};

struct Geometry3d {
    std::vector<std::array<double, 3>> positions; // ångström, one per atom; empty on a fault
    QString fault;  // why there is no shape, in Russian; empty on success
    QString method; // "MMFF94", "UFF" or "ETKDG"
};

// Seconds an embedding may take before it is given up.
inline constexpr double EmbedTimeoutSeconds = 5.0;

// Embeds the molecule with a fixed seed (once more from random starting
// coordinates when that fails) and relaxes it with MMFF94, else UFF, else
// keeps the embedded shape. Never throws.
Geometry3d computeGeometry3d(const MoleculeGraph& molecule);

} // namespace chemistry
