/*
 * Computes canvas places for a library record's atoms. drawRecord gives the chemistry module a
 * symmetric copy of the bonds and hands its coordinates to fitDrawing, which scales, centres and
 * flips them, then lets keepsPromises accept or reject the result. A drawing that misses the
 * preferred bond length is tried again turned a quarter, and the larger fit wins. With no module,
 * no drawing or no fit, placeInRows lays the atoms out instead.
 */
#include "library/recordlayout.h"

#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "workspace/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace recordlayout {

// A row breaks only when x is not 0, so a row's first atom is always placed even on a narrow
// canvas. With radius 100 and width 600, atoms go to x = 250 and 500; a third would need 750 + 100
// > 600, so it opens a row at x = 250, 250 twips higher.
void placeInRows(int n, double radius, double width, double height, Places& places)
{
    n = std::clamp(n, 0, MaxAtoms);
    // Canvas y grows downward, so the first row sits 2 radii above the bottom and later rows move
    // up.
    float y = numeric::toSingle(height - 2.0 * radius);
    float x = 0.0f;
    for (int i = 1; i <= n; ++i) {
        float next = numeric::toSingle(double(x) + 2.5 * radius);
        if (x != 0.0f && double(next) + radius > width) {
            y = numeric::toSingle(double(y) - 2.5 * radius);
            x = 0.0f;
            next = numeric::toSingle(double(x) + 2.5 * radius);
        }
        places.x[i] = next;
        x = next;
        places.y[i] = y;
    }
    places.rows = true;
    places.bondLength = 0.0;
}

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Distance from c to the segment from a to b.
double distanceToSegment(Point c, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t projects c onto the line and is clamped to 0..1, so the nearest point stays on the
    // segment; a zero-length segment measures from a.
    const double t = length2 > 0.0 ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - c.x, a.y + t * dy - c.y);
}

bool joined(const BondMatrix& bonds, int i, int j)
{
    // Either direction of the matrix counts as a bond, and an atom is never joined to itself.
    return i != j && (bonds[i][j] != 0 || bonds[j][i] != 0);
}

// Do the places keep every promise of the drawing?
bool keepsPromises(const Places& places, int n, const BondMatrix& bonds, double radius, double width, double height)
{
    const double r = radius;
    for (int i = 1; i <= n; ++i) {
        const double x = places.x[i], y = places.y[i];
        // Written as negated comparisons so that a NaN place fails the check.
        if (!(x - r >= 0.0 && x + r <= width && y - r >= 0.0 && y + r <= height))
            return false;
        for (int j = i + 1; j <= n; ++j)
            if (!(PointDistance(places.x[i], places.y[i], places.x[j], places.y[j]) >= ClosestCentres * r))
                return false;
    }
    // Each joined pair is tested against every other atom, which costs n cubed steps.
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            if (!joined(bonds, a, b))
                continue;
            const Point pa { places.x[a], places.y[a] };
            const Point pb { places.x[b], places.y[b] };
            for (int c = 1; c <= n; ++c)
                if (c != a && c != b
                    && !(distanceToSegment({ places.x[c], places.y[c] }, pa, pb) >= BondClearance * r))
                    return false;
        }
    return true;
}

} // namespace

std::optional<Places> fitDrawing(int n, const BondMatrix& bonds, const std::array<double, MaxAtoms + 1>& x,
    const std::array<double, MaxAtoms + 1>& y, double unitBond, double radius, double width, double height)
{
    n = std::clamp(n, 0, MaxAtoms);
    Places places;
    if (n == 0)
        return places;
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return std::nullopt;
        minX = std::min(minX, x[i]);
        maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]);
        maxY = std::max(maxY, y[i]);
    }
    // The negated test also rejects a NaN unitBond.
    if (!(unitBond > 0.0) || !std::isfinite(unitBond))
        return std::nullopt;
    // Centres may stand this far into the canvas (twips).
    const double edge = (1.0 + EdgeRoom) * radius;
    const double roomX = width - 2.0 * edge;
    const double roomY = height - 2.0 * edge;
    if (!(roomX >= 0.0 && roomY >= 0.0))
        return std::nullopt;
    const double spanX = maxX - minX, spanY = maxY - minY;
    const double inf = std::numeric_limits<double>::infinity();
    // Twips per unit: a bond of PreferredBond radii, or shorter where the
    // canvas is too small, but never under ClosestCentres radii.
    double scale = PreferredBond * radius / unitBond;
    // A zero span sets no limit on that axis. Example: unitBond 1 and radius 100 prefer 400 twips
    // per unit, but spanX 3 with roomX 700 allows only 233.3; that bond is under 250, so the fit
    // is refused.
    scale = std::min({ scale, spanX > 0.0 ? roomX / spanX : inf, spanY > 0.0 ? roomY / spanY : inf });
    // A margin against rounding to single precision.
    if (scale * unitBond < ClosestCentres * radius * (1.0 + 1e-4))
        return std::nullopt;
    // Files and chemistry have y upward; the canvas has it downward.
    const double left = (width - scale * spanX) / 2.0;
    // The scaled box is centred, and maxY - y flips the drawing to canvas y.
    const double top = (height - scale * spanY) / 2.0;
    for (int i = 1; i <= n; ++i) {
        places.x[i] = numeric::toSingle(left + scale * (x[i] - minX));
        places.y[i] = numeric::toSingle(top + scale * (maxY - y[i]));
    }
    // drawRecord compares this value to choose between the upright and the turned fit.
    places.bondLength = scale * unitBond;
    if (!keepsPromises(places, n, bonds, radius, width, height))
        return std::nullopt;
    return places;
}

Places drawRecord(int n, const std::array<QString, MaxAtoms + 1>& symbols, const BondMatrix& bonds, double radius,
    double width, double height)
{
    n = std::clamp(n, 0, MaxAtoms);
    Places places;
    if (n == 0)
        return places;
    if (chemistry::Chemistry* chem = chemistry::instance()) {
        chemistry::Molecule m;
        m.atomCount = n;
        for (int i = 1; i <= n; ++i) {
            m.symbols[i] = symbols[i];
            for (int j = 1; j <= n; ++j)
                m.bonds[i][j] = joined(bonds, i, j) ? std::max<int16_t>(bonds[i][j], bonds[j][i]) : int16_t(0);
        }
        const chemistry::Drawing d = chem->draw(m);
        if (d.ok) {
            std::optional<Places> best = fitDrawing(n, bonds, d.x, d.y, chemistry::DrawingBond, radius, width, height);
            // The 1e-9 tolerance keeps a bond that rounds to exactly the preferred length from
            // forcing a retry.
            if (!best || best->bondLength < PreferredBond * radius * (1.0 - 1e-9)) {
                // Turned a quarter, a drawing taller than wide may fit larger.
                std::array<double, MaxAtoms + 1> tx {}, ty {};
                for (int i = 1; i <= n; ++i) {
                    // (x, y) becomes (-y, x): a quarter turn, so bond lengths are unchanged.
                    tx[i] = -d.y[i];
                    ty[i] = d.x[i];
                }
                const std::optional<Places> turned
                    = fitDrawing(n, bonds, tx, ty, chemistry::DrawingBond, radius, width, height);
                // The turned fit wins only when it is strictly larger, so a tie keeps the upright
                // drawing and the result stays deterministic.
                if (turned && (!best || turned->bondLength > best->bondLength * (1.0 + 1e-9)))
                    best = turned;
            }
            if (best)
                return *best;
        }
    }
    placeInRows(n, radius, width, height, places);
    return places;
}

} // namespace recordlayout
