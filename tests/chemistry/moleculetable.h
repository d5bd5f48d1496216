#pragma once

#include "chemistry/geometry3d.h"

#include <QStringList>

// Small molecules with every hydrogen drawn, as a pupil builds them.
namespace moleculetable {

// A centre atom (index 0) bonded to each ligand with the same order.
inline chemistry::MoleculeGraph star(const QString& centre, const QStringList& ligands, int order = 1)
{
    chemistry::MoleculeGraph m;
    m.symbols.push_back(centre);
    for (const QString& l : ligands) {
        m.symbols.push_back(l);
        m.bonds.push_back({ 0, int(m.symbols.size()) - 1, order });
    }
    return m;
}

inline chemistry::MoleculeGraph repeat(const QString& centre, const QString& ligand, int count, int order = 1)
{
    QStringList ligands;
    for (int i = 0; i < count; ++i)
        ligands << ligand;
    return star(centre, ligands, order);
}

inline void addHydrogens(chemistry::MoleculeGraph& m, int atom, int count)
{
    for (int i = 0; i < count; ++i) {
        m.symbols.push_back(QStringLiteral("H"));
        m.bonds.push_back({ atom, int(m.symbols.size()) - 1, 1 });
    }
}

inline chemistry::MoleculeGraph water() { return repeat("O", "H", 2); }
inline chemistry::MoleculeGraph ammonia() { return repeat("N", "H", 3); }
inline chemistry::MoleculeGraph methane() { return repeat("C", "H", 4); }
inline chemistry::MoleculeGraph carbonDioxide() { return repeat("C", "O", 2, 2); }
inline chemistry::MoleculeGraph boronTrifluoride() { return repeat("B", "F", 3); }
inline chemistry::MoleculeGraph phosphorusPentachloride() { return repeat("P", "Cl", 5); }

// C=C with two hydrogens on each carbon.
inline chemistry::MoleculeGraph ethylene()
{
    chemistry::MoleculeGraph m;
    m.symbols = { "C", "C" };
    m.bonds = { { 0, 1, 2 } };
    addHydrogens(m, 0, 2);
    addHydrogens(m, 1, 2);
    return m;
}

inline chemistry::MoleculeGraph acetylene()
{
    chemistry::MoleculeGraph m;
    m.symbols = { "C", "C" };
    m.bonds = { { 0, 1, 3 } };
    addHydrogens(m, 0, 1);
    addHydrogens(m, 1, 1);
    return m;
}

inline chemistry::MoleculeGraph ethane()
{
    chemistry::MoleculeGraph m;
    m.symbols = { "C", "C" };
    m.bonds = { { 0, 1, 1 } };
    addHydrogens(m, 0, 3);
    addHydrogens(m, 1, 3);
    return m;
}

// Kekulé benzene: carbons 0..5, then a hydrogen on each.
inline chemistry::MoleculeGraph benzene()
{
    chemistry::MoleculeGraph m;
    for (int i = 0; i < 6; ++i) {
        m.symbols.push_back("C");
        m.bonds.push_back({ i, (i + 1) % 6, i % 2 == 0 ? 2 : 1 });
    }
    for (int i = 0; i < 6; ++i)
        addHydrogens(m, i, 1);
    return m;
}

// An alkane chain of `carbons` carbons with all its hydrogens.
inline chemistry::MoleculeGraph alkane(int carbons)
{
    chemistry::MoleculeGraph m;
    for (int i = 0; i < carbons; ++i) {
        m.symbols.push_back("C");
        if (i > 0)
            m.bonds.push_back({ i - 1, i, 1 });
    }
    for (int i = 0; i < carbons; ++i)
        addHydrogens(m, i, i == 0 || i == carbons - 1 ? (carbons == 1 ? 4 : 3) : 2);
    return m;
}

} // namespace moleculetable
