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
// (j, i) is not 0. An entry (i, i), a self-bond that only a hand-edited file
// can hold, counts in atom i's sum and nowhere else.
//
// How: colour refinement of both molecules at once, the first colours taking
// in each atom's symbol, sum and how many sets of four mutually joined atoms
// hold it; a colour with more atoms in one molecule than in the other rules
// every pairing out. Then individualisation and refinement over both: an
// atom of the smallest colour class still shared is paired with each
// candidate in turn, the colours are refined again, and so on down until
// every class holds one atom of each. Should that search run long (it then
// mostly repeats itself in parts that are images of one another), nauty
// labels each molecule canonically, starting from the refined colours, and
// atoms in the same place of both labellings pair. Whatever finds a pairing,
// it is checked against both matrices before it is reported, so nothing
// but a true pairing passes, and no bound fails a right answer.
namespace grading {

using AtomSymbols = std::array<QString, MaxAtoms + 1>;

// Steps the search over both molecules at once may spend before nauty
// decides instead. 0 goes straight to nauty.
inline constexpr int64_t QuickSearchBudget = 100'000;

struct StructureMatch {
    bool found = false;
    bool labelled = false; // decided by nauty's canonical labelling
    int64_t searchSteps = 0; // the quick search's, after the first refinement; 0 when it decided
    // Student's atom j pairs with target atom partner[j]; all 0 unless found.
    std::array<int16_t, MaxAtoms + 1> partner {};
};

// Compares atoms 1..n (held to 0..MaxAtoms) of `answer` with those of
// `target`; both share the symbols.
StructureMatch matchStructure(int n, const AtomSymbols& symbols, const BondMatrix& target,
    const BondMatrix& answer, int64_t quickSearch = QuickSearchBudget);

} // namespace grading
