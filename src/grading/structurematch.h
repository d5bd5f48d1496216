#pragma once

#include "workspace/moleculeworkspace.h"

#include <QString>

#include <array>
#include <cstdint>

// Is the molecule on the canvas joined like the loaded one? Looks for a
// one-to-one pairing of the student's atoms with the target's atoms that
// keeps every symbol (exactly, case included) and every atom's bond sum, and
// under which two atoms are joined on the canvas exactly when their partners
// are joined in the target. Bond orders enter only through the sums, so
// every arrangement of alternating double bonds in a ring pairs with every
// other.
//
// Atoms i and j (i != j) are joined when either matrix entry (i, j) or
// (j, i) is not 0; an entry (i, i) is a mark of atom i, paired only with an
// atom that has one too.
//
// The search is bounded. Colour refinement runs first, its first colours
// taking in each atom's symbol, sum, self mark and how many atoms lie at each
// distance from it, and settles every case it can exactly: a colour with more
// atoms on one side means no pairing; one atom of each colour on each side
// leaves a single possible pairing, which is then checked. Only the rest goes
// to Boost.Graph's VF2 search, which pairs only atoms of equal refined colour
// and may spend `budget` steps (about a nanosecond each); when they run out
// it stops with cutShort and no pairing, so the check fails. A pairing is
// only ever reported after it has been checked against both matrices.
namespace grading {

using AtomSymbols = std::array<QString, MaxAtoms + 1>;

// Steps the VF2 search may spend: under half a second of work, and over ten
// times what the hardest pairings found for 100 atoms needed (alike atoms in
// strongly regular clusters); a molecule needs a few thousand.
inline constexpr int64_t StructureSearchBudget = 500'000'000;

struct StructureMatch {
    bool found = false;
    bool cutShort = false; // the budget ran out before the search ended
    int64_t searchSteps = 0; // spent by the VF2 search; 0 when refinement decided
    // Student's atom j pairs with target atom partner[j]; all 0 unless found.
    std::array<int16_t, MaxAtoms + 1> partner {};
};

// Compares atoms 1..n (held to 0..MaxAtoms) of `answer` with those of
// `target`; both share the symbols.
StructureMatch matchStructure(int n, const AtomSymbols& symbols, const BondMatrix& target,
    const BondMatrix& answer, int64_t budget = StructureSearchBudget);

} // namespace grading
