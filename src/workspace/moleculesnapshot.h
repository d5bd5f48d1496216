#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct MoleculeWorkspace;

// The molecule's part of the workspace at one moment: AtomCount, the slots
// 1..AtomCount of AtomX, AtomY and AtomSymbol, and Bonds. Slots above
// AtomCount are no part of the molecule; every edit writes a slot in full
// before it counts. Bonds is symmetric, so each bond is kept once, and only
// the bonds present: a 100-atom molecule with a hundred bonds takes about
// 4 KB instead of the 20 KB of a whole matrix.
struct MoleculeSnapshot {
    struct Atom {
        float x;
        float y;
        QString symbol;
        bool operator==(const Atom&) const = default;
    };
    struct Bond {
        uint8_t first; // first < second
        uint8_t second;
        int16_t order;
        bool operator==(const Bond&) const = default;
    };
    std::vector<Atom> atoms; // slot i is atoms[i - 1]
    std::vector<Bond> bonds;

    static MoleculeSnapshot of(const MoleculeWorkspace& ws);
    // AtomCount and the slots of the molecule as they were; Bonds as it was,
    // with no bond left beyond them.
    void restoreTo(MoleculeWorkspace& ws) const;
    bool operator==(const MoleculeSnapshot&) const = default;
};
