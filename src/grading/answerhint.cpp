/*
 * Builds a failed check's hint from the row sums already held in the CheckResult and the atoms'
 * elements from elementsOf. One line is chosen from the bond totals and the per-element sums, then
 * the atoms to ring are listed.
 */
#include "grading/answerhint.h"

#include <algorithm>
#include <array>

namespace grading {

AnswerHint answerHint(const MoleculeWorkspace& ws, const CheckResult& result)
{
    AnswerHint hint;
    // A passed check keeps an empty line, which runCheckCommand reads as no hint.
    if (result.passed)
        return hint;
    const int n = std::clamp<int>(ws.AtomCount, 0, MaxAtoms);

    const ElementOfAtom element = elementsOf(ws);

    long targetUnits = 0;
    long drawnUnits = 0;
    for (int i = 1; i <= n; ++i) {
        targetUnits += result.TargetSum[i];
        drawnUnits += result.BondSum[i];
    }

    bool sameSums = true;
    // Each element is handled once, from its first atom. Its target and drawn sums are compared
    // sorted: carbon targets {4, 4} against drawn {3, 5} give equal totals yet clear sameSums.
    for (int first = 1; first <= n && sameSums; ++first) {
        if (element[first] != first)
            continue;
        std::vector<int16_t> target, drawn;
        for (int i = first; i <= n; ++i)
            if (element[i] == first) {
                target.push_back(result.TargetSum[i]);
                drawn.push_back(result.BondSum[i]);
            }
        std::sort(target.begin(), target.end());
        std::sort(drawn.begin(), drawn.end());
        sameSums = target == drawn;
    }

    if (drawnUnits < targetUnits)
        hint.line = QStringLiteral("Связей меньше, чем нужно.");
    else if (drawnUnits > targetUnits)
        hint.line = QStringLiteral("Связей больше, чем нужно.");
    else if (!sameSums)
        hint.line = QStringLiteral("Связей столько, сколько нужно, но не у тех атомов.");
    else
        hint.line = QStringLiteral("У каждого атома верное число связей, но атомы соединены иначе.");

    // An atom is ringed when no target atom of its element has its drawn sum, so a wrong atom
    // sharing a right sum stays unringed.
    for (int j = 1; j <= n; ++j) {
        bool found = false;
        for (int i = 1; i <= n && !found; ++i)
            found = element[i] == element[j] && result.TargetSum[i] == result.BondSum[j];
        if (!found)
            hint.ringed.push_back(int16_t(j));
    }
    return hint;
}

} // namespace grading
