/*
 * Hit tests of one atom slot against a canvas point, the reset of all slots, and the distance the
 * tests share. Each test returns false for a slot outside 1..MaxAtoms instead of indexing the
 * arrays with it.
 */
#include "workspace/moleculeworkspace.h"

#include "workspace/numeric.h"

#include <cmath>

bool MoleculeWorkspace::InAtomBox(int i, float x, float y) const
{
    if (!isValidSlot(i))
        return false;
    const double r = AtomRadius;
    // Each edge is formed in double and then rounded to single, so the comparison with the float
    // point is made at single precision.
    const float left = numeric::toSingle(double(AtomX[i]) - r);
    const float right = numeric::toSingle(double(AtomX[i]) + r);
    const float top = numeric::toSingle(double(AtomY[i]) - r);
    const float bottom = numeric::toSingle(double(AtomY[i]) + r);
    return left <= x && x <= right && top <= y && y <= bottom;
}

bool MoleculeWorkspace::IsNearAtom(int i, float x, float y) const
{
    if (!isValidSlot(i))
        return false;
    return PointDistance(AtomX[i], AtomY[i], x, y) < NearDistance;
}

bool MoleculeWorkspace::IsTooCloseToAtom(int i, float x, float y) const
{
    if (!isValidSlot(i))
        return false;
    // With a radius of 120, twoRadii is 240: a centre 239.9 twips away counts as too close, and
    // one exactly 240 away does not.
    const float distance = numeric::toSingle(PointDistance(x, y, AtomX[i], AtomY[i]));
    const float twoRadii = numeric::toSingle(2.0 * double(AtomRadius));
    return twoRadii > distance;
}

void MoleculeWorkspace::ResetAtoms()
{
    // Slot 0 is skipped because it is never read, so row 0 and column 0 of Bonds are left as they
    // are.
    for (int i = 1; i <= MaxAtoms; ++i) {
        AtomX[i] = 0.0f;
        AtomY[i] = 0.0f;
        AtomSymbol[i] = QStringLiteral("0");
        for (int j = 1; j <= MaxAtoms; ++j)
            Bonds[i][j] = 0;
    }
}

double PointDistance(float x1, float y1, float x2, float y2)
{
    const double dx = double(x1) - double(x2);
    const double dy = double(y1) - double(y2);
    return std::sqrt(dx * dx + dy * dy);
}
