#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class DrawingSurface;
struct MoleculeWorkspace;

// The bond geometry: rounded atom centres and the trimmed line ends, in twips.
// Widened to 32 bits so that positions beyond the 16-bit range neither fail
// nor wrap; inside that range every value is the same as in 16 bits.
struct BondGeometry {
    int32_t X1 = 0, Y1 = 0;
    int32_t X2 = 0, Y2 = 0;
    int32_t BondLength = 0;
    int32_t LineX1 = 0, LineY1 = 0;
    int32_t LineX2 = 0, LineY2 = 0;
};

// Draws the molecule of the workspace onto a surface. Drawing is incremental
// (an atom, a highlight, a bond on top of what is there) or a full repaint.
class CanvasRenderer {
public:
    CanvasRenderer(const MoleculeWorkspace& workspace, DrawingSurface& surface);

    // The shared working fields of every bond drawing.
    BondGeometry Geometry;

    // Circle of AtomRadius in colour 10 and the symbol from (x - 50, y - 100).
    void DrawAtom(float x, float y, const QString& symbol);
    // The circle alone, in a palette colour (12 highlights, 10 takes it off).
    void DrawAtomCircle(double x, double y, int colour);
    // From X1..Y2 and AtomRadius: BondLength and LineX1..LineY2. Returns false,
    // computing nothing, when the two centres coincide.
    bool TrimBondEnds();
    // A bond of order 1, 2 or 3 between the line ends; any other order draws
    // nothing. Orders 2 and 3 leave the line width at 2.
    void DrawBond(int order);
    // Clear, every atom, then every bond of every ordered pair; MarkX/MarkY end
    // at the second atom of the last bond drawn. With highlightMultipleBonds,
    // both atoms of every double or triple bond get a colour-12 circle (after
    // deleting an atom). A bond whose rounded centres coincide is skipped.
    void RepaintCanvas(int32_t& MarkX, int32_t& MarkY, bool highlightMultipleBonds = false);
    // The whole surface painted white; line width and text position kept.
    void WipeCanvas();
    // The surface cleared to plain white.
    void ClearCanvas();

    // Rings in colour 13 around the given atoms, drawn as highlight circles
    // are, at the rounded centres; rings already shown are taken off first.
    // Never part of a repaint: a repaint, a wipe or a clear takes them away.
    void DrawRings(const std::vector<int16_t>& atoms);
    // Each ring shown goes: its circle is drawn again in the colour it
    // showed before the ring, or has been given since (a highlight drawn
    // over the ring stays). Nothing when no ring is shown.
    void TakeOffRings();

    DrawingSurface& surface() { return m_surface; }

private:
    struct Circle {
        int32_t x, y; // rounded centre
        int colour;
    };
    // Everything drawn is gone.
    void forgetCircles();
    // A circle was drawn in `colour` at the rounded centre.
    void noteCircle(int32_t x, int32_t y, int colour);

    const MoleculeWorkspace& m_ws;
    DrawingSurface& m_surface;
    // Circles drawn since the last clear in a colour other than the atom's
    // own, the latest for each centre; what a ring is taken off to.
    std::vector<Circle> m_coloured;
    std::vector<Circle> m_rings;
};
