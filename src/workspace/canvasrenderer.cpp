#include "workspace/canvasrenderer.h"

#include "workspace/drawingsurface.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/numeric.h"
#include "workspace/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

CanvasRenderer::CanvasRenderer(const MoleculeWorkspace& workspace, DrawingSurface& surface)
    : m_ws(workspace)
    , m_surface(surface)
{
}

void CanvasRenderer::DrawAtom(float x, float y, const QString& symbol)
{
    m_surface.circle(x, y, m_ws.AtomRadius, palette::rgb(palette::AtomCircle));
    if (!m_coloured.empty())
        noteCircle(numeric::roundToInt32(x), numeric::roundToInt32(y), palette::AtomCircle);
    // Fixed offsets, in single precision, whatever the radius or the font.
    m_surface.setTextPosition(x - 50.0f, y - 100.0f);
    m_surface.print(symbol);
}

void CanvasRenderer::DrawAtomCircle(double x, double y, int colour)
{
    m_surface.circle(x, y, m_ws.AtomRadius, palette::rgb(colour));
    noteCircle(numeric::roundToInt32(x), numeric::roundToInt32(y), colour);
}

void CanvasRenderer::noteCircle(int32_t x, int32_t y, int colour)
{
    std::erase_if(m_coloured, [&](const Circle& c) { return c.x == x && c.y == y; });
    if (colour != palette::AtomCircle)
        m_coloured.push_back({x, y, colour});
}

void CanvasRenderer::forgetCircles()
{
    m_coloured.clear();
    m_rings.clear();
}

void CanvasRenderer::DrawRings(const std::vector<int16_t>& atoms)
{
    TakeOffRings();
    for (const int16_t i : atoms) {
        if (i < 1 || i > std::min<int>(m_ws.AtomCount, MaxAtoms))
            continue;
        const int32_t x = numeric::roundToInt32(m_ws.AtomX[i]);
        const int32_t y = numeric::roundToInt32(m_ws.AtomY[i]);
        m_surface.circle(x, y, m_ws.AtomRadius, palette::rgb(palette::Ring));
        m_rings.push_back({x, y, palette::Ring});
    }
}

void CanvasRenderer::TakeOffRings()
{
    for (const Circle& ring : m_rings) {
        int colour = palette::AtomCircle;
        for (const Circle& c : m_coloured)
            if (c.x == ring.x && c.y == ring.y)
                colour = c.colour;
        m_surface.circle(ring.x, ring.y, m_ws.AtomRadius, palette::rgb(colour));
    }
    m_rings.clear();
}

void CanvasRenderer::ClearCanvas()
{
    m_surface.clear();
    forgetCircles();
}

namespace {

// One end of the bond line: AtomRadius from a centre towards the other. The
// product and the quotient are single precision, the sum double.
int32_t lineEnd(int64_t difference, float radius, int32_t bondLength, int32_t centre)
{
    const float towards = float(difference) * radius / float(bondLength);
    return numeric::roundToInt32(double(towards) + double(float(centre)));
}

} // namespace

bool CanvasRenderer::TrimBondEnds()
{
    BondGeometry& g = Geometry;
    if (g.X1 == g.X2 && g.Y1 == g.Y2)
        return false;
    const int64_t dx = int64_t(g.X2) - g.X1;
    const int64_t dy = int64_t(g.Y2) - g.Y1;
    g.BondLength = numeric::roundToInt32(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
    const float r = m_ws.AtomRadius;
    g.LineX1 = lineEnd(dx, r, g.BondLength, g.X1);
    g.LineY1 = lineEnd(dy, r, g.BondLength, g.Y1);
    g.LineX2 = lineEnd(-dx, r, g.BondLength, g.X2);
    g.LineY2 = lineEnd(-dy, r, g.BondLength, g.Y2);
    return true;
}

void CanvasRenderer::DrawBond(int order)
{
    const BondGeometry& g = Geometry;
    if (order == 1) {
        m_surface.line(g.LineX1, g.LineY1, g.LineX2, g.LineY2, palette::rgb(palette::SingleBond));
    } else if (order == 2) {
        // A narrow light line inside a wide dark one shows as a double line.
        m_surface.setLineWidth(6);
        m_surface.line(g.LineX1, g.LineY1, g.LineX2, g.LineY2, palette::rgb(palette::DoubleOuter));
        m_surface.setLineWidth(2);
        m_surface.line(g.LineX1, g.LineY1, g.LineX2, g.LineY2, palette::rgb(palette::DoubleInner));
    } else if (order == 3) {
        // A light line inside a wide dark one, and a narrow dark one inside
        // that: three dark lines with two light gaps between them.
        m_surface.setLineWidth(10);
        m_surface.line(g.LineX1, g.LineY1, g.LineX2, g.LineY2, palette::rgb(palette::DoubleOuter));
        m_surface.setLineWidth(6);
        m_surface.line(g.LineX1, g.LineY1, g.LineX2, g.LineY2, palette::rgb(palette::DoubleInner));
        m_surface.setLineWidth(2);
        m_surface.line(g.LineX1, g.LineY1, g.LineX2, g.LineY2, palette::rgb(palette::DoubleOuter));
    }
}

void CanvasRenderer::RepaintCanvas(int32_t& MarkX, int32_t& MarkY, bool highlightMultipleBonds)
{
    ClearCanvas();
    const int count = std::clamp<int>(m_ws.AtomCount, 0, MaxAtoms);
    for (int i = 1; i <= count; ++i)
        DrawAtom(m_ws.AtomX[i], m_ws.AtomY[i], m_ws.AtomSymbol[i]);

    // Every pair (i, j) is visited in order, i outer, and its bond drawn with
    // the centres rounded. Each bond is stored both ways, so most drawings are
    // repeated later from the other end, exactly over the first: those first
    // drawings are left out, which halves the work and changes no pixel.
    std::array<int32_t, MaxAtoms + 1> centreX {};
    std::array<int32_t, MaxAtoms + 1> centreY {};
    for (int i = 1; i <= count; ++i) {
        centreX[i] = numeric::roundToInt32(m_ws.AtomX[i]);
        centreY[i] = numeric::roundToInt32(m_ws.AtomY[i]);
    }
    auto orderOf = [&](int i, int j) -> int {
        const int order = m_ws.Bonds[i][j];
        if (order != 1 && order != 2 && order != 3)
            return 0;
        // Coincident centres give no line: such a bond is skipped.
        if (centreX[i] == centreX[j] && centreY[i] == centreY[j])
            return 0;
        return order;
    };
    auto positionOf = [&](int i, int j) { return (i - 1) * count + (j - 1); };

    // The first double or triple bond leaves the line width at 2 for good; a
    // highlight circle is drawn over by the highlight of the same atom at a
    // later bond. Double and triple bonds set every width they draw with.
    auto isMultiple = [](int order) { return order == 2 || order == 3; };
    constexpr int NoPosition = std::numeric_limits<int>::max();
    int firstMultiple = NoPosition;
    std::array<int, MaxAtoms + 1> lastHighlightRow {};
    int lastI = 0, lastJ = 0;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            const int order = orderOf(i, j);
            if (order == 0)
                continue;
            lastI = i;
            lastJ = j;
            if (isMultiple(order)) {
                firstMultiple = std::min(firstMultiple, positionOf(i, j));
                lastHighlightRow[j] = i;
            }
        }
    }
    if (lastI == 0)
        return;
    const int startWidth = m_surface.lineWidth();
    auto widthAt = [&](int position) { return firstMultiple < position ? 2 : startWidth; };

    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            const int order = orderOf(i, j);
            if (order == 0)
                continue;
            const int position = positionOf(i, j);
            if (isMultiple(order) && highlightMultipleBonds) {
                // The colour-10 circle goes under the colour-12 one at once.
                if (lastHighlightRow[j] == i || (position == firstMultiple && startWidth != 2))
                    DrawAtomCircle(centreX[j], centreY[j], palette::Highlight);
            }
            const bool drawnAgain = j > i && orderOf(j, i) == order
                && (isMultiple(order) || widthAt(position) == widthAt(positionOf(j, i)));
            if (drawnAgain) {
                if (isMultiple(order))
                    m_surface.setLineWidth(2);
                continue;
            }
            Geometry.X1 = centreX[i];
            Geometry.Y1 = centreY[i];
            Geometry.X2 = centreX[j];
            Geometry.Y2 = centreY[j];
            TrimBondEnds();
            DrawBond(order);
        }
    }

    // The fields as the last bond drawn leaves them.
    Geometry.X1 = centreX[lastI];
    Geometry.Y1 = centreY[lastI];
    Geometry.X2 = centreX[lastJ];
    Geometry.Y2 = centreY[lastJ];
    TrimBondEnds();
    MarkX = centreX[lastJ];
    MarkY = centreY[lastJ];
}

void CanvasRenderer::WipeCanvas()
{
    m_surface.fillBox(0, 0, m_surface.widthTwips(), m_surface.heightTwips(), palette::rgb(palette::White));
    forgetCircles();
}
