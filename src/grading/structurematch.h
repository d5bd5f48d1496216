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
// mostly repeats itself in parts that are images of one another), each
// connected piece of each molecule is given its canonical labelling instead,
// a search over the piece alone that sees its automorphisms and leaves out
// what they repeat (a piece taken through its complement is labelled part
// by part of that complement); alike pieces pair, atoms in the same place of
// both labellings. Whatever finds a pairing, it is checked against both matrices
// before it is reported, so no bound can ever pass a wrong answer.
namespace grading {

using AtomSymbols = std::array<QString, MaxAtoms + 1>;

// Steps the search may spend, each about a vertex or a neighbour looked at.
// When they run out it stops with cutShort and no pairing, so the check
// fails. Measured on the 2-core benchmark machine: molecules need under a
// thousand steps, renumbered generalised Petersen graphs of up to 100 atoms
// under 25 thousand, the complement of two Steiner incidence graphs side by
// side (100 atoms) 2.1 million, an atom with 33 triangles hung on it 0.8
// million when labelled piece by piece, and the hardest right answers found,
// incidence graphs of random Steiner triple systems (76 and 91 atoms), 3.3
// and 5.1 million, at 3 to 4 ns a step. None of these reaches the bound,
// which at that rate would take 45 to 60 ms; a right answer that does fails.
inline constexpr int64_t StructureSearchBudget = 15'000'000;

// Steps the search over both molecules at once may spend before each
// connected piece is labelled on its own instead. 0 goes straight there.
inline constexpr int64_t QuickSearchBudget = 100'000;

struct StructureMatch {
    bool found = false;
    bool cutShort = false; // the budget ran out before the search ended
    int64_t searchSteps = 0; // spent after the first refinement; 0 when it decided
    // Student's atom j pairs with target atom partner[j]; all 0 unless found.
    std::array<int16_t, MaxAtoms + 1> partner {};
};

// Compares atoms 1..n (held to 0..MaxAtoms) of `answer` with those of
// `target`; both share the symbols.
StructureMatch matchStructure(int n, const AtomSymbols& symbols, const BondMatrix& target,
    const BondMatrix& answer, int64_t budget = StructureSearchBudget, int64_t quickSearch = QuickSearchBudget);

} // namespace grading
