#include "chemistry/geometry3d.h"

#include "chemistry/chemistry.h"

#include <GraphMol/Atom.h>
#include <GraphMol/Bond.h>
#include <GraphMol/Conformer.h>
#include <GraphMol/DistGeomHelpers/Embedder.h>
#include <GraphMol/ForceFieldHelpers/MMFF/MMFF.h>
#include <GraphMol/ForceFieldHelpers/UFF/AtomTyper.h>
#include <GraphMol/ForceFieldHelpers/UFF/UFF.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>

namespace chemistry {

namespace {

using Clock = std::chrono::steady_clock;

// The embedder reports each attempt through a plain function, so the
// deadline of the running embedding lives beside it.
thread_local Clock::time_point embedDeadline;

struct EmbedTimedOut {};

void checkDeadline(unsigned int)
{
    if (Clock::now() > embedDeadline)
        throw EmbedTimedOut {};
}

const QString TimedOut = QStringLiteral("построение заняло больше 5 секунд");

// The canvas's atoms and bonds, nothing added: each atom carries exactly the
// hydrogens drawn beside it. Null, with the reason in `fault`, for a
// valence no element has.
std::unique_ptr<RDKit::RWMol> toRdkit(const Molecule& molecule, QString& fault)
{
    auto mol = std::make_unique<RDKit::RWMol>();
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    const int count = std::clamp(molecule.atomCount, 0, MaxAtoms);
    for (int i = 1; i <= count; ++i) {
        auto* atom = new RDKit::Atom(table->getAtomicNumber(molecule.symbols[size_t(i)].trimmed().toStdString()));
        atom->setNoImplicit(true);
        mol->addAtom(atom, false, true);
    }
    for (int i = 1; i <= count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            const int order = std::max(molecule.bonds[size_t(i)][size_t(j)], molecule.bonds[size_t(j)][size_t(i)]);
            if (order <= 0)
                continue;
            const auto type = order >= 3 ? RDKit::Bond::TRIPLE
                : order == 2             ? RDKit::Bond::DOUBLE
                                         : RDKit::Bond::SINGLE;
            mol->addBond(unsigned(i - 1), unsigned(j - 1), type);
        }
    }
    fault.clear();
    try {
        RDKit::MolOps::sanitizeMol(*mol);
    } catch (const RDKit::AtomValenceException& e) {
        // More bonds than the element can make (a carbon with five, a bonded
        // noble gas): no force field or embedding can make sense of it.
        const unsigned atom = e.getAtomIdx();
        fault = QStringLiteral("у атома %1 больше связей, чем он может образовать")
                    .arg(atom < unsigned(count) ? molecule.symbols[atom + 1] : QString());
        return nullptr;
    } catch (const std::exception&) {
        // Any other complaint: embed the molecule as it is, with the ring
        // information the embedder needs.
        mol->updatePropertyCache(false);
        RDKit::MolOps::symmetrizeSSSR(*mol);
    }
    return mol;
}

bool embed(RDKit::RWMol& mol, bool randomStart)
{
    RDKit::DGeomHelpers::EmbedParameters params(RDKit::DGeomHelpers::ETKDGv3);
    params.randomSeed = 0x5eed;
    params.useRandomCoords = randomStart;
    params.maxIterations = 0; // RDKit's own bound: ten attempts an atom
    params.callback = checkDeadline;
    return RDKit::DGeomHelpers::EmbedMolecule(mol, params) >= 0;
}

QString relax(RDKit::RWMol& mol)
{
    try {
        RDKit::MMFF::MMFFMolProperties properties(mol);
        if (properties.isValid()) {
            RDKit::MMFF::MMFFOptimizeMolecule(mol, 2000);
            return QStringLiteral("MMFF94");
        }
    } catch (const std::exception&) {
    }
    try {
        if (RDKit::UFF::getAtomTypes(mol).second) {
            RDKit::UFF::UFFOptimizeMolecule(mol, 2000);
            return QStringLiteral("UFF");
        }
    } catch (const std::exception&) {
    }
    return QStringLiteral("ETKDG");
}

} // namespace

Geometry3d computeGeometry3d(const Molecule& molecule)
{
    Geometry3d result;
    if (molecule.atomCount <= 0) {
        result.fault = QStringLiteral("в молекуле нет атомов");
        return result;
    }
    QString fault;
    try {
        std::unique_ptr<RDKit::RWMol> mol = toRdkit(molecule, fault);
        if (!mol) {
            result.fault = fault;
            return result;
        }
        embedDeadline = Clock::now()
            + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(EmbedTimeoutSeconds));
        if (!embed(*mol, false) && !embed(*mol, true)) {
            result.fault = QStringLiteral("атомы не удалось расставить в пространстве");
            return result;
        }
        // The conformer can be changed by the force field, the embedded one
        // stays when relaxing throws half-way.
        const RDKit::Conformer embedded = mol->getConformer();
        result.method = relax(*mol);
        const RDKit::Conformer& conformer = mol->getConformer();
        result.positions.reserve(mol->getNumAtoms());
        for (unsigned i = 0; i < mol->getNumAtoms(); ++i) {
            RDGeom::Point3D p = conformer.getAtomPos(i);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                p = embedded.getAtomPos(i);
            result.positions.push_back({ p.x, p.y, p.z });
        }
    } catch (const EmbedTimedOut&) {
        result.positions.clear();
        result.fault = TimedOut;
    } catch (...) {
        // RDKit's own texts are English and technical: the reason found
        // while reading the molecule says more.
        result.positions.clear();
        result.fault = fault.isEmpty() ? QStringLiteral("RDKit не смог обработать эту молекулу") : fault;
    }
    return result;
}

} // namespace chemistry
