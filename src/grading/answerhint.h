#pragma once

#include "grading/answercheck.h"
#include "workspace/moleculeworkspace.h"

#include <QString>

#include <cstdint>
#include <vector>

// What a failed check tells the student beyond its verdict: one line on what
// is wrong, and the atoms to ring on the canvas. Read from the sums the check
// has already made (TargetSum and BondSum of CheckResult), never a second
// check. The line is the first of these that applies:
//   the bonds add up to fewer bond units (orders summed) than the answer's;
//   to more;
//   to as many, but some element's atoms carry other sums than the answer's
//     atoms of that element (compared as collections: which atom has which
//     sum does not matter);
//   every atom has a right sum, so the atoms are joined otherwise.
// The atoms to ring are those whose sum is the sum of no atom of the same
// element (the symbol compared exactly, as the check does) in the answer.
namespace grading {

struct AnswerHint {
    QString line; // empty for a passed check
    std::vector<int16_t> ringed; // the student's atoms, rising; none for a passed check
};

AnswerHint answerHint(const MoleculeWorkspace& ws, const CheckResult& result);

} // namespace grading
