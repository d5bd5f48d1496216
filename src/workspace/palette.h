#pragma once

#include <QRgb>

// Indices of the sixteen-colour palette that the canvas uses.
namespace palette {
inline constexpr int DoubleOuter = 1;  // wide outer line of a double bond; dark lines of a triple
inline constexpr int SingleBond = 9;   // single bond line
inline constexpr int AtomCircle = 10;  // atom circle; takes a highlight off
inline constexpr int DoubleInner = 11; // narrow inner line of a double bond; light gaps of a triple
inline constexpr int Highlight = 12;   // atom chosen for a bond
inline constexpr int Ring = 13;        // atom whose bonds are wrong after a failed check
inline constexpr int White = 15;       // the wipe

// RGB of a palette index 0..15 (the classic sixteen colours); other indices give black.
QRgb rgb(int index);

// True for the colours in which bond lines are drawn (1, 9 and 11).
bool isBondColour(QRgb colour);
} // namespace palette
