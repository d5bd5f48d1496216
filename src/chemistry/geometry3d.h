#pragma once

#include <QString>

#include <array>
#include <vector>

// The molecule in space, as the chemistry module computes it.
namespace chemistry {

struct Molecule;

struct Geometry3d {
    // Ångström, one for each atom 1..atomCount in order; empty on a fault.
    std::vector<std::array<double, 3>> positions;
    QString fault;  // why there is no shape, in Russian; empty on success
    QString method; // "MMFF94", "UFF" or "ETKDG"
};

// Seconds an embedding may take before it is given up.
inline constexpr double EmbedTimeoutSeconds = 5.0;

// Inside the module: embeds the atoms and bonds as they are, hydrogens
// included and none added, with a fixed seed (once more from random starting
// coordinates when that fails), then relaxes them with MMFF94, else UFF, else
// keeps the embedded shape. Never throws.
Geometry3d computeGeometry3d(const Molecule& molecule);

} // namespace chemistry
