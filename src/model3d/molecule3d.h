#pragma once

#include "chemistry/geometry3d.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct MoleculeWorkspace;
namespace chemistry {
struct Molecule;
}

// The molecule in space and the plain arithmetic of looking at it: turning,
// the first view, bond angles and the names of an atom's surroundings.
namespace model3d {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return { x + o.x, y + o.y, z + o.z }; }
    Vec3 operator-(const Vec3& o) const { return { x - o.x, y - o.y, z - o.z }; }
    Vec3 operator*(double k) const { return { x * k, y * k, z * k }; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
    double length() const;
};

struct Atom3d {
    QString symbol;
    Vec3 position; // ångström
};

struct Bond {
    int first = 0; // atom indices, from 0
    int second = 0;
    int order = 1; // 1, 2 or 3
};

struct Molecule3d {
    std::vector<Atom3d> atoms;
    std::vector<Bond> bonds;

    bool isEmpty() const { return atoms.empty(); }
    std::vector<int> neighbours(int atom) const;
    Vec3 centre() const;
    // Atoms 1..atomCount become 0..atomCount-1; empty when the geometry has
    // no place for each.
    static Molecule3d fromGeometry(const chemistry::Molecule& molecule, const chemistry::Geometry3d& geometry);
};

// A turn in space: rows are the screen's x (right), y (up) and z (towards
// the viewer) in the molecule's frame.
struct Rotation {
    std::array<std::array<double, 3>, 3> m { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };

    Vec3 apply(const Vec3& v) const;
    Rotation then(const Rotation& next) const; // this turn, then `next`
    static Rotation aboutX(double degrees);
    static Rotation aboutY(double degrees);
};

// Looks along the molecule's narrowest axis, so it shows itself widest: its
// longest extent across, the second one up.
Rotation firstView(const Molecule3d& molecule);

// The turn that lays `moved` over `fixed` best, matching atoms by index and
// symbol (only those other than hydrogen when three or more are); the
// identity when fewer than three atoms match.
Rotation alignment(const Molecule3d& fixed, const Molecule3d& moved);

// The farthest any atom's centre lies from the molecule's centre.
double extent(const Molecule3d& molecule);

// The angle at `centre` between its bonds to `a` and `b`, in degrees.
double angleAt(const Molecule3d& molecule, int centre, int a, int b);

struct BondAngle {
    int first;
    int second;
    double degrees;
};
// Every angle between two bonds of the atom.
std::vector<BondAngle> bondAngles(const Molecule3d& molecule, int atom);

enum class Shape {
    None, // no angle to name: fewer than two neighbours
    Linear,
    Bent,
    TrigonalPlanar,
    TrigonalPyramidal,
    Tetrahedral,
    DistortedTetrahedral,
    SquarePlanar,
    TrigonalBipyramidal,
    Octahedral,
    Other,
};
Shape shapeOf(const Molecule3d& molecule, int atom);
QString shapeName(Shape shape);

// «104,5°»: one decimal, the decimal comma.
QString degreesText(double degrees);
// «1 сосед», «2 соседа», «5 соседей».
QString neighboursText(int count);
// «O: 2 соседа, угловое, 104,5°»: the distinct angles, smallest first.
QString surroundingsLine(const Molecule3d& molecule, int atom);

// The canvas's atoms and bonds, as the chemistry module takes them.
chemistry::Molecule canvasMolecule(const MoleculeWorkspace& workspace);

} // namespace model3d
