#pragma once

#include "workspace/moleculeworkspace.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The answer check: is the molecule joined on the canvas the loaded one?
// It passes when the student's atoms pair one to one with the loaded atoms,
// keeping each symbol and each atom's total bond order, so that two atoms
// are joined on the canvas exactly when their partners are joined in the
// answer. An isomer of the answer therefore fails. Bond orders count only
// through the sums, so benzene passes with either alternation of its double
// bonds. The per-atom counting of the sums runs first and must pass too: a
// structure pairing can only confirm an answer that passes it.
namespace grading {

// Working values of one check, made afresh for every check. Indices run
// 1..AtomCount as in the workspace; slot 0 is never used.
struct CheckResult {
    bool passed = false;
    int16_t MatchCount = 0;
    std::array<int16_t, MaxAtoms + 1> TargetSum {}; // row sums of TargetBonds
    std::array<int16_t, MaxAtoms + 1> BondSum {}; // row sums of Bonds, as drawn
    // For each of the student's atoms, the target atom that counted it, or 0.
    std::array<int16_t, MaxAtoms + 1> matchedBy {};
    // For each of the student's atoms, its partner in the structure pairing;
    // all 0 when there is none or the counting already failed.
    std::array<int16_t, MaxAtoms + 1> partner {};
};

// Compares Bonds with TargetBonds over atoms 1..AtomCount. First the
// counting: a target atom i counts every not yet counted atom j whose symbol
// is exactly AtomSymbol(i) (upper and lower case differ) and whose sum
// equals TargetSum(i); each atom is counted at most once. Unless all atoms
// are counted the check fails; otherwise it passes when a structure pairing
// exists (see structurematch.h). Neither matrix is changed.
CheckResult checkAnswer(const MoleculeWorkspace& ws);

// Each atom's element, named by the element's first atom (symbols compared
// exactly, as the check compares them); 0 beyond AtomCount.
using ElementOfAtom = std::array<int, MaxAtoms + 1>;
ElementOfAtom elementsOf(const MoleculeWorkspace& ws);

// The verdict box's text.
QString verdictText(bool passed);

// Counters of the run. All are 16-bit and stop at their limits.
// One more check made.
void countAttempt(int16_t& Attempts);
// The verdict's point (+1 or -1) and mark (5 or 2).
void applyVerdict(bool passed, int16_t& Score, int16_t& GradeTotal);

// The average mark GradeTotal / Attempts, rounded halves to even; nothing
// when no check has been made.
std::optional<int16_t> gradeOf(int16_t GradeTotal, int16_t Attempts);

// Which of the four grade pictures shows grade g: 1 for 2 or less, 2 for 3,
// 3 for 4, 4 for 5, and 0 (none) for anything else.
int gradeImageNumber(int g);

} // namespace grading
