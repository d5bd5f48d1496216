/*
 * Copies the molecule's part of a workspace into a compact snapshot and back: of() reads the atom
 * slots and the upper triangle of Bonds, and restoreTo() rebuilds the slots, AtomCount and a
 * symmetric Bonds from them.
 */
#include "workspace/moleculesnapshot.h"

#include "workspace/moleculeworkspace.h"

#include <QtGlobal>

MoleculeSnapshot MoleculeSnapshot::of(const MoleculeWorkspace& ws)
{
    MoleculeSnapshot s;
    // A count outside 0..MaxAtoms is clamped, so a negative count gives no atoms and no loop reads
    // past slot 100.
    const int count = qBound(0, int(ws.AtomCount), MaxAtoms);
    s.atoms.reserve(count);
    for (int i = 1; i <= count; ++i)
        s.atoms.push_back({ws.AtomX[i], ws.AtomY[i], ws.AtomSymbol[i]});
    // Only j > i is read, so each bond is kept once with first < second, and indices up to 100 fit
    // in uint8_t.
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j)
            if (ws.Bonds[i][j] != 0)
                s.bonds.push_back({uint8_t(i), uint8_t(j), ws.Bonds[i][j]});
    s.bonds.shrink_to_fit();
    return s;
}

void MoleculeSnapshot::restoreTo(MoleculeWorkspace& ws) const
{
    const int count = int(atoms.size());
    for (int i = 1; i <= count; ++i) {
        ws.AtomX[i] = atoms[i - 1].x;
        ws.AtomY[i] = atoms[i - 1].y;
        ws.AtomSymbol[i] = atoms[i - 1].symbol;
    }
    ws.AtomCount = int16_t(count);
    // The whole matrix is cleared first, so no bond from the state being replaced survives.
    for (auto& row : ws.Bonds)
        row.fill(0);
    for (const Bond& b : bonds) {
        ws.Bonds[b.first][b.second] = b.order;
        ws.Bonds[b.second][b.first] = b.order;
    }
}
