#pragma once

#include "model3d/molecule3d.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

// Drawing the molecule in space with a plain painter: shaded balls and
// sticks, back to front, so it works wherever Qt can paint at all.
namespace model3d {

enum class Style { BallAndStick, SpaceFilling };

struct ViewState {
    Rotation rotation;
    double zoom = 1.0;
};

struct ViewOptions {
    Style style = Style::BallAndStick;
    bool labels = true;
    int marked = -1; // the atom whose angles are shown, or -1
};

QColor atomColour(const QString& symbol);
double vanDerWaalsRadius(const QString& symbol); // ångström
double ballRadius(const QString& symbol, Style style); // ångström

// Where each atom lands in a view of the given size: x right, y down, and
// its depth (larger is nearer the viewer).
class Projection {
public:
    Projection(const Molecule3d& molecule, const ViewState& view, const ViewOptions& options, QSizeF size);
    QPointF point(int atom) const { return m_points[size_t(atom)]; }
    double depth(int atom) const { return m_depths[size_t(atom)]; }
    double pixelsPerAngstrom() const { return m_scale; }

private:
    std::vector<QPointF> m_points;
    std::vector<double> m_depths;
    double m_scale = 1.0;
};

// The whole view on a white ground, filling `size` from the painter's origin.
void paintModel(QPainter& painter, QSizeF size, const Molecule3d& molecule, const ViewState& view,
    const ViewOptions& options);

// The nearest atom whose ball covers `point`, or -1.
int atomAt(const Molecule3d& molecule, const ViewState& view, const ViewOptions& options, QSizeF size,
    QPointF point);

} // namespace model3d
