/*
 * Draws a Molecule3d with a QPainter and maps points in the view back to atoms. Projection places
 * each atom relative to the molecule's centre, turned by the view's rotation, and scales the view
 * so the farthest atom plus a margin that depends on the style fits in 92% of half the shorter
 * side, times the zoom. paintModel puts balls and half-bonds in one list keyed by depth, sorts it
 * farthest first and draws in that order, so nearer items cover farther ones; the marked atom's
 * angles are drawn last, on top. atomAt builds the same Projection, so a hit matches the picture
 * only when it gets the same view, options and size.
 */
#include "model3d/modelpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace model3d {

namespace {

// One row of the element table: a symbol compared exactly against an atom's symbol, an RGB colour,
// and a radius in ångström.
struct Element {
    const char* symbol;
    QRgb colour;
    double vdw;
};

// Customary CPK colours, and van der Waals radii (Bondi's, Å).
const Element Elements[] = {
    { "H", 0xffffff, 1.20 }, { "He", 0xd9ffff, 1.40 }, { "Li", 0xcc80ff, 1.82 }, { "Be", 0xc2ff00, 1.53 },
    { "B", 0xffb5b5, 1.92 }, { "C", 0x505050, 1.70 }, { "N", 0x3050f8, 1.55 }, { "O", 0xff0d0d, 1.52 },
    { "F", 0x90e050, 1.47 }, { "Ne", 0xb3e3f5, 1.54 }, { "Na", 0xab5cf2, 2.27 }, { "Mg", 0x8aff00, 1.73 },
    { "Al", 0xbfa6a6, 1.84 }, { "Si", 0xf0c8a0, 2.10 }, { "P", 0xff8000, 1.80 }, { "S", 0xffff30, 1.80 },
    { "Cl", 0x1ff01f, 1.75 }, { "Ar", 0x80d1e3, 1.88 },
};

// Linear, case-sensitive search; a symbol not written exactly as in the table gives nullptr, and
// the public lookups below then use their fallbacks.
const Element* element(const QString& symbol)
{
    for (const Element& e : Elements) {
        if (symbol == QLatin1String(e.symbol))
            return &e;
    }
    return nullptr;
}

// Multiplied by pixels per ångström in drawHalfBond, so sticks grow and shrink with the zoom just
// like the balls.
constexpr double StickRadius = 0.075;   // Å
constexpr double BallShare = 0.25;      // of the van der Waals radius
const QColor ArcColour(0x8e, 0x24, 0xaa);

// Ångström added to the molecule's extent when fitting it into the view; space-filling balls reach
// a full radius beyond the atom centres, so that style needs the larger margin.
double fitMargin(Style style)
{
    return style == Style::SpaceFilling ? 2.3 : 0.6;
}

// Blends each channel linearly: t = 0 gives a and t = 1 gives b; the result is always opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
        float(a.blueF() * (1 - t) + b.blueF() * t));
}

// Weighted luminance under one half; it decides white or black label text and whether a stick is
// lightened or darkened.
bool isDark(const QColor& c)
{
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF() < 0.5;
}

// The gradient's focal point sits up and to the left of the centre, giving a highlight there that
// fades to a darkened rim; dark colours are darkened less at the rim so they do not turn black.
// The outline width grows with r but never drops below 0.6 px.
void drawBall(QPainter& p, QPointF centre, double r, const QColor& colour)
{
    QRadialGradient shade(centre, r, centre + QPointF(-0.35 * r, -0.4 * r));
    shade.setColorAt(0.0, mix(colour, Qt::white, 0.75));
    shade.setColorAt(0.45, colour);
    shade.setColorAt(1.0, colour.darker(isDark(colour) ? 180 : 230));
    p.setPen(QPen(colour.darker(260), std::max(0.6, r * 0.03)));
    p.setBrush(shade);
    p.drawEllipse(centre, r, r);
}

// Half a bond, from an atom's centre to the bond's middle, as one, two or
// three parallel sticks across the view.
void drawHalfBond(QPainter& p, QPointF from, QPointF to, QPointF across, int order, double scale,
    const QColor& colour)
{
    // Width in pixels: one thick stick for a single bond, and thinner sticks for double and triple
    // bonds so the group stays about as wide; centres of neighbouring sticks are 1.7 widths apart.
    const double width = (order == 1 ? 2 * StickRadius : order == 2 ? 0.9 * StickRadius : 0.65 * StickRadius) * scale;
    const double spacing = order == 1 ? 0 : width * 1.7;
    const QColor stick = isDark(colour) ? colour.lighter(150) : colour.darker(108);
    for (int k = 0; k < order; ++k) {
        // Centres the group on the bond line: order 2 gives offsets of −0.5 and +0.5 spacing, and
        // order 3 gives −1, 0 and +1.
        const double offset = (k - (order - 1) / 2.0) * spacing;
        const QPointF shift = across * offset;
        // Shaded across, lit from the upper left like the balls.
        const QPointF side = across * (width / 2 + 0.6);
        // The gradient runs from from+side to from−side; whichever edge points up and to the left
        // (negative x+y) is the lit one, so its end is darkened only slightly and the other end
        // strongly.
        const bool litFromFirst = side.x() + side.y() < 0;
        QLinearGradient shade(from + shift + side, from + shift - side);
        shade.setColorAt(0.0, stick.darker(litFromFirst ? 110 : 190));
        shade.setColorAt(0.35, mix(stick, Qt::white, 0.35));
        shade.setColorAt(1.0, stick.darker(litFromFirst ? 190 : 110));
        // Flat caps end the stick exactly at the bond's middle, so the two halves meet without
        // overlapping; the pen is 1.2 px wider than the computed width.
        p.setPen(QPen(QBrush(shade), width + 1.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from + shift, to + shift);
    }
}

// Rings the atom, then for each pair of its neighbours draws an arc between their screen
// directions and a label with the bond angle measured in space. The arc follows the projected
// directions while the text gives the true angle, so the two disagree when bonds point towards the
// viewer.
void drawAngles(QPainter& p, const Molecule3d& molecule, const Projection& proj, int atom, double ballPx)
{
    const QPointF c = proj.point(atom);
    const double radius = std::max(ballPx * 1.7, 22.0);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    p.setPen(QPen(ArcColour, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, ballPx + 3, ballPx + 3);
    for (const BondAngle& a : bondAngles(molecule, atom)) {
        const QPointF d1 = proj.point(a.first) - c;
        const QPointF d2 = proj.point(a.second) - c;
        // A neighbour drawn exactly over the centre has no screen direction, so its pairs get no
        // arc.
        if (std::hypot(d1.x(), d1.y()) < 1e-6 || std::hypot(d2.x(), d2.y()) < 1e-6)
            continue;
        // Screen angles, y up, in degrees as QPainter counts them.
        const double a1 = std::atan2(-d1.y(), d1.x()) * 180 / std::numbers::pi;
        const double a2 = std::atan2(-d2.y(), d2.x()) * 180 / std::numbers::pi;
        // Brings the sweep into −180..180 so the arc takes the shorter way: a1 = 170 and a2 = −170
        // give −340, which becomes 20.
        double span = a2 - a1;
        while (span > 180)
            span -= 360;
        while (span < -180)
            span += 360;
        const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        p.setPen(QPen(ArcColour, 2));
        // drawArc counts angles in sixteenths of a degree, counter-clockwise, which is why y was
        // negated above.
        p.drawArc(box, int(std::lround(a1 * 16)), int(std::lround(span * 16)));
        const double mid = (a1 + span / 2) * std::numbers::pi / 180;
        const QString text = degreesText(a.degrees);
        // The label sits 16 px outside the arc on the bisector; cos and −sin turn the y-up angle
        // back into y-down screen coordinates.
        const QPointF at = c + QPointF(std::cos(mid), -std::sin(mid)) * (radius + 16);
        QRectF label(QPointF(), QSizeF(metrics.horizontalAdvance(text) + 6, metrics.height() + 2));
        label.moveCenter(at);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 215));
        p.drawRoundedRect(label, 3, 3);
        p.setPen(ArcColour);
        p.drawText(label, Qt::AlignCenter, text);
        p.setBrush(Qt::NoBrush);
    }
}

} // namespace

// Symbols not in the table get one fixed fallback colour instead of failing.
QColor atomColour(const QString& symbol)
{
    const Element* e = element(symbol);
    return e ? QColor(e->colour) : QColor(0xff, 0x14, 0x93);
}

// Symbols not in the table get 1.8 Å.
double vanDerWaalsRadius(const QString& symbol)
{
    const Element* e = element(symbol);
    return e ? e->vdw : 1.8;
}

// Space-filling draws full van der Waals spheres, ball-and-stick a quarter of them to leave room
// for sticks: carbon is 1.70 Å or 0.425 Å.
double ballRadius(const QString& symbol, Style style)
{
    return vanDerWaalsRadius(symbol) * (style == Style::SpaceFilling ? 1.0 : BallShare);
}

Projection::Projection(const Molecule3d& molecule, const ViewState& view, const ViewOptions& options, QSizeF size)
{
    // Half the shorter side less 8%, but at least 1 px so a collapsed widget still has a positive
    // scale. Example: 400×300 gives 138 px, and a molecule of extent 2 Å in ball-and-stick gets
    // 138 / 2.6 ≈ 53 px per Å at zoom 1. A single atom has extent 0, and the margin keeps the
    // divisor positive.
    const double half = std::max(1.0, std::min(size.width(), size.height()) / 2 * 0.92);
    m_scale = half / (extent(molecule) + fitMargin(options.style)) * view.zoom;
    const Vec3 centre = molecule.centre();
    const QPointF middle(size.width() / 2, size.height() / 2);
    m_points.reserve(molecule.atoms.size());
    m_depths.reserve(molecule.atoms.size());
    for (const Atom3d& a : molecule.atoms) {
        const Vec3 v = view.rotation.apply(a.position - centre);
        // Screen y grows downward, so the turned y is negated; the turned z is kept as the depth,
        // larger meaning nearer.
        m_points.push_back(middle + QPointF(v.x * m_scale, -v.y * m_scale));
        m_depths.push_back(v.z);
    }
}

void paintModel(QPainter& p, QSizeF size, const Molecule3d& molecule, const ViewState& view, const ViewOptions& options)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The whole area is filled first because nothing else clears the background.
    p.fillRect(QRectF(QPointF(), size), Qt::white);
    const Projection proj(molecule, view, options, size);
    const double scale = proj.pixelsPerAngstrom();
    const bool sticks = options.style == Style::BallAndStick;

    // Balls and half-bonds, farthest first.
    struct Item {
        // The sort key: an atom's own depth for a ball, a derived value for a half-bond.
        double depth;
        int atom;
        int bond; // -1 for a ball
    };
    std::vector<Item> items;
    items.reserve(molecule.atoms.size() + 2 * molecule.bonds.size());
    for (int i = 0; i < int(molecule.atoms.size()); ++i)
        items.push_back({ proj.depth(i), i, -1 });
    // Only ball-and-stick draws bonds; space-filling spheres overlap and would hide them.
    if (sticks) {
        for (int b = 0; b < int(molecule.bonds.size()); ++b) {
            const auto& bond = molecule.bonds[size_t(b)];
            const int n = int(molecule.atoms.size());
            // Bonds with an end out of range, or joining an atom to itself, are skipped, so
            // indexing by bond ends below stays in bounds.
            if (bond.first < 0 || bond.second < 0 || bond.first >= n || bond.second >= n || bond.first == bond.second)
                continue;
            // A half-bond counts as lying behind its own ball's front, so a
            // stick across the view starts behind the ball it leaves.
            const double mid = (proj.depth(bond.first) + proj.depth(bond.second)) / 2;
            for (int end : { bond.first, bond.second }) {
                const double sink = 0.9 * ballRadius(molecule.atoms[size_t(end)].symbol, options.style);
                // The key lies halfway between the atom and the bond's middle, pushed back by 0.9
                // of the ball's radius. Example: atom at depth 1, other end at 0, carbon radius
                // 0.425: mid 0.5, key 0.75 − 0.3825 ≈ 0.37, behind the ball's 1.
                items.push_back({ (proj.depth(end) + mid) / 2 - sink, end, b });
            }
        }
    }
    // Ascending depth puts the farthest first; ties keep insertion order, so a ball goes under a
    // half-bond with an equal key.
    std::stable_sort(items.begin(), items.end(), [](const Item& l, const Item& r) { return l.depth < r.depth; });

    QFont font = p.font();
    for (const Item& item : items) {
        const Atom3d& atom = molecule.atoms[size_t(item.atom)];
        const QColor colour = atomColour(atom.symbol);
        if (item.bond >= 0) {
            const auto& bond = molecule.bonds[size_t(item.bond)];
            // Each half runs from its own atom to the middle in that atom's colour, so a bond
            // between different elements shows both colours.
            const int other = bond.first == item.atom ? bond.second : bond.first;
            const QPointF from = proj.point(item.atom);
            const QPointF to = proj.point(other);
            const QPointF d = to - from;
            const double length = std::hypot(d.x(), d.y());
            // Unit vector perpendicular to the bond on screen; a bond seen end-on has no direction
            // and gets a vertical one.
            const QPointF across = length > 1e-9 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 1);
            // Orders outside 1–3 are clamped so that one to three sticks are drawn.
            drawHalfBond(p, from, (from + to) / 2, across, std::clamp(bond.order, 1, 3), scale, colour);
            continue;
        }
        const double r = ballRadius(atom.symbol, options.style) * scale;
        const QPointF c = proj.point(item.atom);
        drawBall(p, c, r, colour);
        // Labels go only on balls of at least 4 px radius; two-letter symbols get a smaller font
        // so they fit, and the size stays within 7–48 px.
        if (options.labels && r >= 4) {
            font.setPixelSize(std::clamp(int(r * (atom.symbol.size() > 1 ? 0.85 : 1.05)), 7, 48));
            font.setBold(true);
            p.setFont(font);
            p.setPen(isDark(colour) ? Qt::white : Qt::black);
            p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, atom.symbol);
        }
    }
    // Angles are drawn last so no ball covers the arcs or labels.
    if (options.marked >= 0 && options.marked < int(molecule.atoms.size())) {
        const int atom = options.marked;
        const double ballPx = ballRadius(molecule.atoms[size_t(atom)].symbol, options.style) * scale;
        drawAngles(p, molecule, proj, atom, ballPx);
    }
    p.restore();
}

// Of all balls containing the point, picks the one with the greatest depth, nearest the viewer.
// Tiny balls count as at least 6 px in radius so they can still be hit.
int atomAt(const Molecule3d& molecule, const ViewState& view, const ViewOptions& options, QSizeF size, QPointF point)
{
    const Projection proj(molecule, view, options, size);
    int best = -1;
    for (int i = 0; i < int(molecule.atoms.size()); ++i) {
        const double r = std::max(6.0, ballRadius(molecule.atoms[size_t(i)].symbol, options.style) * proj.pixelsPerAngstrom());
        const QPointF d = proj.point(i) - point;
        if (std::hypot(d.x(), d.y()) <= r && (best < 0 || proj.depth(i) > proj.depth(best)))
            best = i;
    }
    return best;
}

} // namespace model3d
