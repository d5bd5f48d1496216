/*
 * Builds test workspaces from short texts: molecule sets the atom count and fills AtomSymbol from
 * index 1, then addBonds parses the target's and the answer's bond text into their own symmetric
 * matrices.
 */
#pragma once

#include "workspace/moleculeworkspace.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>

// Builds a workspace from short texts: symbols separated by blanks, and
// bonds written "1-2" (single), "1=3" (double) or "2#3" (triple), also
// separated by blanks.
namespace fixture {

inline void addBonds(BondMatrix& m, const QString& bonds)
{
    // Anchored, so each item must be a whole number, one mark and a number, with nothing before or
    // after.
    static const QRegularExpression re(QStringLiteral("^(\\d+)([-=#])(\\d+)$"));
    const QStringList items = bonds.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QRegularExpressionMatch match = re.match(item);
        Q_ASSERT_X(match.hasMatch(), "fixture", "bad bond text");
        const int i = match.captured(1).toInt();
        const int j = match.captured(3).toInt();
        const QString mark = match.captured(2);
        // "2#3" gives order 3, "1=3" gives 2, and "-", the only other mark the pattern allows,
        // gives 1.
        const int16_t order = mark == QLatin1String("#") ? 3 : mark == QLatin1String("=") ? 2 : 1;
        // Both directions are written so the matrix stays symmetric; a pair listed twice keeps the
        // later order.
        m[i][j] = order;
        m[j][i] = order;
    }
}

inline std::unique_ptr<MoleculeWorkspace> molecule(
    const QString& symbols, const QString& target, const QString& answer)
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    const QStringList atoms = symbols.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ws->AtomCount = static_cast<int16_t>(atoms.size());
    for (int i = 0; i < atoms.size(); ++i)
        ws->AtomSymbol[i + 1] = atoms[i];
    addBonds(ws->TargetBonds, target);
    addBonds(ws->Bonds, answer);
    return ws;
}

} // namespace fixture
