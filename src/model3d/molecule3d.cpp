/*
 * Geometry behind the 3D view: turning the canvas's tables into a molecule, small vector and
 * rotation arithmetic, a first view, the turn that carries one model onto the next, and the bond
 * angles and shape text for a marked atom. Canvas tables count atoms from 1 while Molecule3d's
 * vectors count from 0; fromGeometry makes that shift. firstView and alignment both rest on
 * symmetricEigen, applied to a 3×3 spread matrix and a 4×4 quaternion matrix. surroundingsLine
 * combines neighbours, shapeOf, shapeName and bondAngles into one line of text.
 */
#include "model3d/molecule3d.h"

#include "chemistry/chemistry.h"
#include "workspace/moleculeworkspace.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace model3d {

namespace {

constexpr double Pi = std::numbers::pi;

template <int N>
using Matrix = std::array<std::array<double, N>, N>;

// Eigenvalues (descending) and eigenvectors (columns in that order) of a
// symmetric matrix, by Jacobi's rotations: small, exact enough, never fails.
template <int N>
void symmetricEigen(Matrix<N> a, std::array<double, N>& values, Matrix<N>& vectors)
{
    // v accumulates the product of all rotations applied to a, so its columns end up as the
    // eigenvectors.
    Matrix<N> v {};
    for (int i = 0; i < N; ++i)
        v[i][i] = 1;
    // At most 60 sweeps; it stops early once the squared off-diagonal entries sum below 1e-24,
    // leaving the eigenvalues on the diagonal.
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0;
        for (int p = 0; p < N; ++p)
            for (int q = p + 1; q < N; ++q)
                off += a[p][q] * a[p][q];
        if (off < 1e-24)
            break;
        for (int p = 0; p < N; ++p) {
            for (int q = p + 1; q < N; ++q) {
                // A near-zero entry needs no rotation, and skipping it also avoids dividing by
                // zero in theta.
                if (std::abs(a[p][q]) < 1e-300)
                    continue;
                // Angle that zeroes a[p][q]: t is the root of t² + 2θt − 1 = 0 with the smaller
                // magnitude, so |t| ≤ 1 and the rotation stays within 45°.
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1);
                const double s = t * c;
                // The rotation is applied to columns and then rows of a, keeping it symmetric.
                for (int k = 0; k < N; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < N; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < N; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    std::array<int, N> order;
    for (int i = 0; i < N; ++i)
        order[i] = i;
    // Sorts the indices by diagonal value, largest first, and reorders values and eigenvector
    // columns to match.
    std::sort(order.begin(), order.end(), [&](int l, int r) { return a[l][l] > a[r][r]; });
    for (int i = 0; i < N; ++i) {
        values[i] = a[order[i]][order[i]];
        for (int k = 0; k < N; ++k)
            vectors[k][i] = v[k][order[i]];
    }
}

Vec3 column(const Matrix<3>& m, int c)
{
    return { m[0][c], m[1][c], m[2][c] };
}

Vec3 unit(const Vec3& v)
{
    const double l = v.length();
    // A zero vector stays zero instead of dividing by zero.
    return l > 0 ? v * (1 / l) : Vec3 {};
}

} // namespace

chemistry::Molecule canvasMolecule(const MoleculeWorkspace& workspace)
{
    chemistry::Molecule m;
    // Clamped to 0..MaxAtoms so the loop never reads past the tables; symbols and bonds keep the
    // canvas's numbering from 1.
    m.atomCount = std::clamp(int(workspace.AtomCount), 0, MaxAtoms);
    for (int i = 1; i <= m.atomCount; ++i)
        m.symbols[size_t(i)] = workspace.AtomSymbol[size_t(i)];
    m.bonds = workspace.Bonds;
    return m;
}

double Vec3::length() const
{
    return std::sqrt(dot(*this));
}

std::vector<int> Molecule3d::neighbours(int atom) const
{
    std::vector<int> result;
    for (const Bond& b : bonds) {
        // Takes a bond in either direction; bonds not touching the atom, self-bonds, out-of-range
        // ends and repeats are dropped, so each neighbour appears once.
        const int other = b.first == atom ? b.second : b.second == atom ? b.first : -1;
        if (other >= 0 && other != atom && other < int(atoms.size())
            && std::find(result.begin(), result.end(), other) == result.end())
            result.push_back(other);
    }
    return result;
}

Vec3 Molecule3d::centre() const
{
    Vec3 sum;
    for (const Atom3d& a : atoms)
        sum = sum + a.position;
    // An empty molecule's centre is the zero vector.
    return atoms.empty() ? sum : sum * (1.0 / double(atoms.size()));
}

Molecule3d Molecule3d::fromGeometry(const chemistry::Molecule& molecule, const chemistry::Geometry3d& geometry)
{
    Molecule3d m;
    const int count = std::clamp(molecule.atomCount, 0, MaxAtoms);
    // A geometry whose position count differs from the atom count gives an empty molecule.
    if (geometry.positions.size() != size_t(count))
        return m;
    for (int i = 1; i <= count; ++i) {
        const auto& p = geometry.positions[size_t(i - 1)];
        // Position i−1 belongs to canvas atom i; symbols are trimmed so exact table lookups match.
        m.atoms.push_back({ molecule.symbols[size_t(i)].trimmed(), { p[0], p[1], p[2] } });
        for (int j = i + 1; j <= count; ++j) {
            // The bond table may be filled on one side only, so the larger of the two entries
            // counts, and orders above 3 are capped.
            const int order = std::max(molecule.bonds[size_t(i)][size_t(j)], molecule.bonds[size_t(j)][size_t(i)]);
            if (order > 0)
                m.bonds.push_back({ i - 1, j - 1, std::min(order, 3) });
        }
    }
    return m;
}

Vec3 Rotation::apply(const Vec3& v) const
{
    // Matrix times column vector.
    return { m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z };
}

// This turn first, then next: r = next × this.
Rotation Rotation::then(const Rotation& next) const
{
    Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = next.m[i][0] * m[0][j] + next.m[i][1] * m[1][j] + next.m[i][2] * m[2][j];
    return r;
}

Rotation Rotation::aboutX(double degrees)
{
    const double a = degrees * Pi / 180, c = std::cos(a), s = std::sin(a);
    Rotation r;
    r.m = { { { 1, 0, 0 }, { 0, c, -s }, { 0, s, c } } };
    return r;
}

Rotation Rotation::aboutY(double degrees)
{
    const double a = degrees * Pi / 180, c = std::cos(a), s = std::sin(a);
    Rotation r;
    r.m = { { { c, 0, s }, { 0, 1, 0 }, { -s, 0, c } } };
    return r;
}

Rotation firstView(const Molecule3d& molecule)
{
    // Fewer than two atoms have no spread, so the default Rotation is returned.
    if (molecule.atoms.size() < 2)
        return {};
    const Vec3 c = molecule.centre();
    // Unnormalised spread of positions about the centre; scaling it does not change the
    // eigenvectors.
    Matrix<3> cov {};
    for (const Atom3d& a : molecule.atoms) {
        const Vec3 d = a.position - c;
        const double v[3] = { d.x, d.y, d.z };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                cov[i][j] += v[i] * v[j];
    }
    std::array<double, 3> values;
    Matrix<3> vectors;
    symmetricEigen<3>(cov, values, vectors);
    // The direction of largest spread goes across the screen, the second up, and the least towards
    // the viewer, so a flat molecule faces the viewer. The rows are the new axes; towards is their
    // cross product so the frame stays right-handed rather than mirrored.
    const Vec3 across = unit(column(vectors, 0));
    const Vec3 up = unit(column(vectors, 1));
    const Vec3 towards = across.cross(up);
    Rotation r;
    r.m = { { { across.x, across.y, across.z }, { up.x, up.y, up.z }, { towards.x, towards.y, towards.z } } };
    return r;
}

Rotation alignment(const Molecule3d& fixed, const Molecule3d& moved)
{
    // Hydrogens take their places anew with each embedding, their order
    // around an atom included, so the skeleton decides when it can.
    const size_t n = std::min(fixed.atoms.size(), moved.atoms.size());
    // Atoms are matched by index wherever both models carry the same symbol there.
    std::vector<size_t> matched, heavy;
    for (size_t i = 0; i < n; ++i) {
        if (fixed.atoms[i].symbol == moved.atoms[i].symbol) {
            matched.push_back(i);
            if (fixed.atoms[i].symbol != QLatin1String("H"))
                heavy.push_back(i);
        }
    }
    // The heavy-atom match is preferred when it has at least three atoms.
    if (heavy.size() >= 3)
        matched = heavy;
    // Fewer than three points cannot fix a turn; the default Rotation is returned.
    if (matched.size() < 3)
        return {};
    Vec3 cf, cm;
    for (size_t i : matched) {
        cf = cf + fixed.atoms[i].position;
        cm = cm + moved.atoms[i].position;
    }
    // Centroids of the matched atoms only, so extra atoms in either model do not shift them.
    cf = cf * (1.0 / double(matched.size()));
    cm = cm * (1.0 / double(matched.size()));
    // Horn's quaternion: the best turn is the top eigenvector of N.
    double s[3][3] = {};
    // Cross-covariance of moved against fixed, each about its own centroid, so translation drops
    // out.
    for (size_t i : matched) {
        const Vec3 q = moved.atoms[i].position - cm;
        const Vec3 p = fixed.atoms[i].position - cf;
        const double qa[3] = { q.x, q.y, q.z }, pa[3] = { p.x, p.y, p.z };
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                s[a][b] += qa[a] * pa[b];
    }
    const double xx = s[0][0], xy = s[0][1], xz = s[0][2], yx = s[1][0], yy = s[1][1], yz = s[1][2], zx = s[2][0],
                 zy = s[2][1], zz = s[2][2];
    // A symmetric 4×4 built from s; its top eigenvector is the unit quaternion (w, x, y, z) of the
    // turn that best carries moved onto fixed in the least-squares sense.
    const Matrix<4> nm { { { xx + yy + zz, yz - zy, zx - xz, xy - yx }, { yz - zy, xx - yy - zz, xy + yx, zx + xz },
        { zx - xz, xy + yx, -xx + yy - zz, yz + zy }, { xy - yx, zx + xz, yz + zy, -xx - yy + zz } } };
    std::array<double, 4> values;
    Matrix<4> vectors;
    symmetricEigen<4>(nm, values, vectors);
    // The first column belongs to the largest eigenvalue; its sign does not matter, since the
    // matrix below is quadratic in it.
    const double w = vectors[0][0], x = vectors[1][0], y = vectors[2][0], z = vectors[3][0];
    Rotation r;
    // Standard unit-quaternion to rotation-matrix formula.
    r.m = { { { w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y) },
        { 2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x) },
        { 2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z } } };
    return r;
}

// Largest distance of an atom from the centre; 0 for an empty or one-atom molecule.
double extent(const Molecule3d& molecule)
{
    const Vec3 c = molecule.centre();
    double r = 0;
    for (const Atom3d& a : molecule.atoms)
        r = std::max(r, (a.position - c).length());
    return r;
}

double angleAt(const Molecule3d& molecule, int centre, int a, int b)
{
    const Vec3 u = unit(molecule.atoms[a].position - molecule.atoms[centre].position);
    const Vec3 v = unit(molecule.atoms[b].position - molecule.atoms[centre].position);
    // The clamp stops rounding from pushing the dot product past ±1, where acos gives NaN; a
    // zero-length direction gives a dot of 0 and so 90°.
    return std::acos(std::clamp(u.dot(v), -1.0, 1.0)) * 180 / Pi;
}

std::vector<BondAngle> bondAngles(const Molecule3d& molecule, int atom)
{
    std::vector<BondAngle> result;
    const std::vector<int> n = molecule.neighbours(atom);
    // Each unordered pair once: k neighbours give k(k−1)/2 angles, so four give six.
    for (size_t i = 0; i < n.size(); ++i)
        for (size_t j = i + 1; j < n.size(); ++j)
            result.push_back({ n[i], n[j], angleAt(molecule, atom, n[i], n[j]) });
    return result;
}

Shape shapeOf(const Molecule3d& molecule, int atom)
{
    const std::vector<int> n = molecule.neighbours(atom);
    const std::vector<BondAngle> angles = bondAngles(molecule, atom);
    switch (n.size()) {
    case 0:
    case 1:
        return Shape::None;
    case 2:
        // Two neighbours give a single angle; 170° or more counts as linear.
        return angles[0].degrees >= 170 ? Shape::Linear : Shape::Bent;
    case 3: {
        double sum = 0;
        for (const BondAngle& a : angles)
            sum += a.degrees;
        // Three bonds in one plane sum to 360°: 120 + 120 + 119 = 359 is planar, while three of
        // 107° sum to 321, a pyramid.
        return sum >= 357 ? Shape::TrigonalPlanar : Shape::TrigonalPyramidal;
    }
    case 4: {
        // All six angles within 5° of 109.5° make a tetrahedron.
        if (std::all_of(angles.begin(), angles.end(), [](const BondAngle& a) { return std::abs(a.degrees - 109.5) <= 5; }))
            return Shape::Tetrahedral;
        // Flat: every bond within 10° of one plane through the atom.
        Matrix<3> spread {};
        std::vector<Vec3> dirs;
        for (int k : n) {
            const Vec3 u = unit(molecule.atoms[k].position - molecule.atoms[atom].position);
            dirs.push_back(u);
            const double v[3] = { u.x, u.y, u.z };
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    spread[i][j] += v[i] * v[j];
        }
        std::array<double, 3> values;
        Matrix<3> vectors;
        // The eigenvector with the smallest eigenvalue of the summed outer products is the
        // direction the bonds spread least along, the plane's normal; each bond may lean at most
        // 10° out of the plane, that is |u·n| ≤ sin 10°.
        symmetricEigen<3>(spread, values, vectors);
        const Vec3 normal = unit(column(vectors, 2));
        const double limit = std::sin(10 * Pi / 180);
        const bool flat = std::all_of(dirs.begin(), dirs.end(), [&](const Vec3& u) { return std::abs(u.dot(normal)) <= limit; });
        return flat ? Shape::SquarePlanar : Shape::DistortedTetrahedral;
    }
    // Five and six neighbours are named by count alone, with no angle check.
    case 5:
        return Shape::TrigonalBipyramidal;
    case 6:
        return Shape::Octahedral;
    default:
        return Shape::Other;
    }
}

QString shapeName(Shape shape)
{
    switch (shape) {
    case Shape::None:
        return QString();
    case Shape::Linear:
        return QStringLiteral("линейное");
    case Shape::Bent:
        return QStringLiteral("угловое");
    case Shape::TrigonalPlanar:
        return QStringLiteral("плоский треугольник");
    case Shape::TrigonalPyramidal:
        return QStringLiteral("тригональная пирамида");
    case Shape::Tetrahedral:
        return QStringLiteral("тетраэдр");
    case Shape::DistortedTetrahedral:
        return QStringLiteral("искажённый тетраэдр");
    case Shape::SquarePlanar:
        return QStringLiteral("плоский квадрат");
    case Shape::TrigonalBipyramidal:
        return QStringLiteral("тригональная бипирамида");
    case Shape::Octahedral:
        return QStringLiteral("октаэдр");
    case Shape::Other:
        return QStringLiteral("другое");
    }
    return QString();
}

QString degreesText(double degrees)
{
    // Rounded to one decimal with a comma as separator, then a suffix character is appended:
    // 109.47 becomes 109,5.
    QString text = QString::number(std::round(degrees * 10) / 10, 'f', 1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + QChar(0x00B0);
}

QString neighboursText(int count)
{
    // Picks the noun form from the last one and two digits: 11–14 take the plural form, otherwise
    // a last digit of 1 takes the singular, 2–4 the few form, and the rest the plural. Examples:
    // 21 singular, 12 plural, 23 the few form.
    const int last2 = count % 100, last = count % 10;
    QString word;
    if (last2 >= 11 && last2 <= 14)
        word = QStringLiteral("соседей");
    else if (last == 1)
        word = QStringLiteral("сосед");
    else if (last >= 2 && last <= 4)
        word = QStringLiteral("соседа");
    else
        word = QStringLiteral("соседей");
    return QStringLiteral("%1 %2").arg(count).arg(word);
}

QString surroundingsLine(const Molecule3d& molecule, int atom)
{
    if (atom < 0 || atom >= int(molecule.atoms.size()))
        return QString();
    const int count = int(molecule.neighbours(atom).size());
    // Zero neighbours get their own phrase instead of a count.
    QStringList parts { count == 0 ? QStringLiteral("нет соседей") : neighboursText(count) };
    const QString name = shapeName(shapeOf(molecule, atom));
    if (!name.isEmpty())
        parts << name;
    // Angles alike within a degree are one value, so a tetrahedron says one.
    std::vector<double> values;
    for (const BondAngle& a : bondAngles(molecule, atom))
        values.push_back(a.degrees);
    std::sort(values.begin(), values.end());
    // Groups sorted angles that lie within 1° of each group's smallest member and prints the
    // group's mean. Example: 109.2, 109.5, 110.0 and 120.0 give 109,6 and 120,0.
    for (size_t i = 0; i < values.size();) {
        size_t j = i;
        double sum = 0;
        while (j < values.size() && values[j] - values[i] <= 1.0)
            sum += values[j++];
        parts << degreesText(sum / double(j - i));
        i = j;
    }
    // The atom's symbol, a colon, then the count, the shape name if any and the angle values,
    // joined with commas.
    return molecule.atoms[size_t(atom)].symbol + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

} // namespace model3d
