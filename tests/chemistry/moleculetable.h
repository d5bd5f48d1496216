#pragma once

#include "chemistry/chemistry.h"

#include <QStringList>

// Small molecules with every hydrogen drawn, as a pupil builds them.
namespace moleculetable {

inline int addAtom(chemistry::Molecule& m, const QString& symbol)
{
    m.symbols[size_t(++m.atomCount)] = symbol;
    return m.atomCount;
}

inline void bond(chemistry::Molecule& m, int a, int b, int order = 1)
{
    m.bonds[size_t(a)][size_t(b)] = m.bonds[size_t(b)][size_t(a)] = int16_t(order);
}

// A centre atom (atom 1) bonded to each ligand with the same order.
inline chemistry::Molecule star(const QString& centre, const QStringList& ligands, int order = 1)
{
    chemistry::Molecule m;
    addAtom(m, centre);
    for (const QString& l : ligands)
        bond(m, 1, addAtom(m, l), order);
    return m;
}

inline chemistry::Molecule repeat(const QString& centre, const QString& ligand, int count, int order = 1)
{
    QStringList ligands;
    for (int i = 0; i < count; ++i)
        ligands << ligand;
    return star(centre, ligands, order);
}

inline void addHydrogens(chemistry::Molecule& m, int atom, int count)
{
    for (int i = 0; i < count; ++i)
        bond(m, atom, addAtom(m, QStringLiteral("H")));
}

inline chemistry::Molecule water() { return repeat("O", "H", 2); }
inline chemistry::Molecule ammonia() { return repeat("N", "H", 3); }
inline chemistry::Molecule methane() { return repeat("C", "H", 4); }
inline chemistry::Molecule carbonDioxide() { return repeat("C", "O", 2, 2); }
inline chemistry::Molecule boronTrifluoride() { return repeat("B", "F", 3); }
inline chemistry::Molecule phosphorusPentachloride() { return repeat("P", "Cl", 5); }

inline chemistry::Molecule hydrogenCyanide()
{
    chemistry::Molecule m = star("C", { "H", "N" });
    bond(m, 1, 3, 3);
    return m;
}

// Two carbons (atoms 1 and 2) bonded with the order, each with its hydrogens.
inline chemistry::Molecule twoCarbons(int order, int hydrogensEach)
{
    chemistry::Molecule m;
    bond(m, addAtom(m, "C"), addAtom(m, "C"), order);
    addHydrogens(m, 1, hydrogensEach);
    addHydrogens(m, 2, hydrogensEach);
    return m;
}
inline chemistry::Molecule ethane() { return twoCarbons(1, 3); }
inline chemistry::Molecule ethylene() { return twoCarbons(2, 2); }
inline chemistry::Molecule acetylene() { return twoCarbons(3, 1); }

// Kekulé benzene: carbons 1..6, then a hydrogen on each.
inline chemistry::Molecule benzene()
{
    chemistry::Molecule m;
    for (int i = 1; i <= 6; ++i)
        addAtom(m, "C");
    for (int i = 1; i <= 6; ++i)
        bond(m, i, i % 6 + 1, i % 2 == 1 ? 2 : 1);
    for (int i = 1; i <= 6; ++i)
        addHydrogens(m, i, 1);
    return m;
}

// An alkane chain of `carbons` carbons (atoms 1..carbons) with its hydrogens.
inline chemistry::Molecule alkane(int carbons)
{
    chemistry::Molecule m;
    for (int i = 1; i <= carbons; ++i) {
        addAtom(m, "C");
        if (i > 1)
            bond(m, i - 1, i);
    }
    for (int i = 1; i <= carbons; ++i)
        addHydrogens(m, i, carbons == 1 ? 4 : i == 1 || i == carbons ? 3 : 2);
    return m;
}

// `count` atoms of one element in a chain, nothing else.
inline chemistry::Molecule chain(const QString& symbol, int count)
{
    chemistry::Molecule m;
    for (int i = 1; i <= count; ++i) {
        addAtom(m, symbol);
        if (i > 1)
            bond(m, i - 1, i);
    }
    return m;
}

// Tritriacontanal, C33H66O: a chain of 33 carbons ending in C=O, 100 atoms.
inline chemistry::Molecule longAldehyde()
{
    chemistry::Molecule m = chain("C", 33);
    bond(m, 1, addAtom(m, "O"), 2);
    for (int i = 1; i <= 33; ++i)
        addHydrogens(m, i, i == 1 ? 1 : i == 33 ? 3 : 2);
    return m;
}

} // namespace moleculetable
