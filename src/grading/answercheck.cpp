#include "grading/answercheck.h"

#include "grading/structurematch.h"
#include "workspace/numeric.h"

#include <algorithm>

namespace grading {

CheckResult checkAnswer(const MoleculeWorkspace& ws)
{
    CheckResult r;
    // The tables hold MaxAtoms slots; a count outside them is read as its bound.
    const int n = std::clamp<int>(ws.AtomCount, 0, MaxAtoms);

    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            r.TargetSum[i] = numeric::addClamped16(r.TargetSum[i], ws.TargetBonds[i][j]);
            r.BondSum[i] = numeric::addClamped16(r.BondSum[i], ws.Bonds[i][j]);
        }
    }

    // A counted atom is marked rather than having its sum cleared: a cleared
    // sum of 0 would be counted again by every unbonded target atom.
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (r.matchedBy[j] == 0 && ws.AtomSymbol[j] == ws.AtomSymbol[i]
                && r.TargetSum[i] == r.BondSum[j]) {
                ++r.MatchCount;
                r.matchedBy[j] = static_cast<int16_t>(i);
            }
        }
    }

    if (r.MatchCount != n)
        return r;
    const StructureMatch structure = matchStructure(n, ws.AtomSymbol, ws.TargetBonds, ws.Bonds);
    r.partner = structure.partner;
    r.searchCutShort = structure.cutShort;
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
