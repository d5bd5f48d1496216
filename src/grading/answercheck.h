#pragma once

#include "workspace/moleculeworkspace.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The answer check: does the molecule joined on the canvas have the bond
// sums of the loaded one? Only each atom's total bond order is compared,
// never which atoms are joined, so an isomer of the answer passes too.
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
};

// Compares Bonds with TargetBonds over atoms 1..AtomCount. A target atom i
// counts every not yet counted atom j whose symbol is exactly AtomSymbol(i)
// (upper and lower case differ) and whose sum equals TargetSum(i); each atom
// is counted at most once, so the check passes exactly when every atom's sum
// is the target sum of some atom of its element. Neither matrix is changed.
CheckResult checkAnswer(const MoleculeWorkspace& ws);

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
