#include "grading/answercheck.h"

#include "grading/structurematch.h"
#include "workspace/numeric.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace grading {

namespace {

// Entries 1..n of a row added one by one, each sum held to the 16-bit
// limits. A row whose entries cannot reach a limit in any order, as every
// drawn molecule's, is summed at once. Rows are mostly zeros, so they are
// read four entries at a time.
int16_t clampedRowSum(const std::array<int16_t, MaxAtoms + 1>& row, int n)
{
    int sum = 0;
    int magnitude = 0;
    int j = 1;
    for (; j + 3 <= n; j += 4) {
        uint64_t four;
        std::memcpy(&four, &row[j], sizeof four);
        if (four == 0)
            continue;
        for (int k = j; k < j + 4; ++k) {
            sum += row[k];
            magnitude += std::abs(int(row[k]));
        }
    }
    for (; j <= n; ++j) {
        sum += row[j];
        magnitude += std::abs(int(row[j]));
    }
    if (magnitude <= std::numeric_limits<int16_t>::max())
        return static_cast<int16_t>(sum);
    int16_t clamped = 0;
    for (int k = 1; k <= n; ++k)
        clamped = numeric::addClamped16(clamped, row[k]);
    return clamped;
}

} // namespace

ElementOfAtom elementsOf(const MoleculeWorkspace& ws)
{
    const int n = std::clamp<int>(ws.AtomCount, 0, MaxAtoms);
    ElementOfAtom element {};
    for (int i = 1; i <= n; ++i) {
        element[i] = i;
        for (int k = 1; k < i; ++k)
            if (element[k] == k && ws.AtomSymbol[k] == ws.AtomSymbol[i]) {
                element[i] = k;
                break;
            }
    }
    return element;
}

CheckResult checkAnswer(const MoleculeWorkspace& ws)
{
    CheckResult r;
    // The tables hold MaxAtoms slots; a count outside them is read as its bound.
    const int n = std::clamp<int>(ws.AtomCount, 0, MaxAtoms);

    for (int i = 1; i <= n; ++i) {
        r.TargetSum[i] = clampedRowSum(ws.TargetBonds[i], n);
        r.BondSum[i] = clampedRowSum(ws.Bonds[i], n);
    }

    // Each element's atoms not yet counted, in index order: a target atom
    // looks only at those. A counted atom leaves its list rather than having
    // its sum cleared: a cleared sum of 0 would be counted again by every
    // unbonded target atom.
    std::array<int16_t, MaxAtoms + 1> firstUncounted {}; // by the element's first atom; 0 ends
    std::array<int16_t, MaxAtoms + 1> nextUncounted {};
    const ElementOfAtom element = elementsOf(ws);
    for (int j = n; j >= 1; --j) {
        nextUncounted[j] = firstUncounted[element[j]];
        firstUncounted[element[j]] = static_cast<int16_t>(j);
    }

    for (int i = 1; i <= n; ++i) {
        for (int16_t* link = &firstUncounted[element[i]]; *link != 0;) {
            const int j = *link;
            if (r.TargetSum[i] == r.BondSum[j]) {
                ++r.MatchCount;
                r.matchedBy[j] = static_cast<int16_t>(i);
                *link = nextUncounted[j];
            } else {
                link = &nextUncounted[j];
            }
        }
    }

    if (r.MatchCount != n)
        return r;
    const StructureMatch structure = matchStructure(n, ws.AtomSymbol, ws.TargetBonds, ws.Bonds);
    r.partner = structure.partner;
    r.passed = structure.found;
    return r;
}

QString verdictText(bool passed)
{
    return passed ? QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл.")
                  : QStringLiteral("Извини, но ты потерял балл");
}

void countAttempt(int16_t& Attempts)
{
    Attempts = numeric::addClamped16(Attempts, 1);
}

void applyVerdict(bool passed, int16_t& Score, int16_t& GradeTotal)
{
    Score = numeric::addClamped16(Score, passed ? 1 : -1);
    GradeTotal = numeric::addClamped16(GradeTotal, passed ? 5 : 2);
}

std::optional<int16_t> gradeOf(int16_t GradeTotal, int16_t Attempts)
{
    if (Attempts == 0)
        return std::nullopt;
    return numeric::roundTo<int16_t>(static_cast<double>(GradeTotal) / static_cast<double>(Attempts));
}

int gradeImageNumber(int g)
{
    if (g <= 2)
        return 1;
    switch (g) {
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return 0;
    }
}

} // namespace grading
