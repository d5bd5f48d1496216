/*
 * Maps the sixteen palette indices to RGB values, and tells whether a colour, such as one read
 * back from a picture, is one of the three colours used for bond lines.
 */
#include "workspace/palette.h"

#include <array>

namespace palette {

namespace {
constexpr std::array<QRgb, 16> Classic = {
    qRgb(0, 0, 0),
    qRgb(0, 0, 128),
    qRgb(0, 128, 0),
    qRgb(0, 128, 128),
    qRgb(128, 0, 0),
    qRgb(128, 0, 128),
    qRgb(128, 128, 0),
    qRgb(192, 192, 192),
    qRgb(128, 128, 128),
    qRgb(0, 0, 255),
    qRgb(0, 255, 0),
    qRgb(0, 255, 255),
    qRgb(255, 0, 0),
    qRgb(255, 0, 255),
    qRgb(255, 255, 0),
    qRgb(255, 255, 255),
};
} // namespace

QRgb rgb(int index)
{
    // An index outside 0..15 gives entry 0, black, instead of reading past the table.
    if (index < 0 || index >= int(Classic.size()))
        return Classic[0];
    return Classic[index];
}

bool isBondColour(QRgb colour)
{
    // Compare without alpha: pixels read from an RGB32 image carry 0xff there.
    const QRgb c = colour & RGB_MASK;
    // Both sides are masked, so a colour matches whatever alpha it carries.
    return c == (rgb(DoubleOuter) & RGB_MASK) || c == (rgb(SingleBond) & RGB_MASK)
        || c == (rgb(DoubleInner) & RGB_MASK);
}

} // namespace palette
