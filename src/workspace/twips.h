#pragma once

#include <QRect>

// Places, sizes and canvas coordinates are in twips. The program maps a fixed
// 15 twips to one logical pixel; Qt's logical pixels already follow the
// screen's scale, so the screen's DPI never enters.
inline constexpr double TwipsPerPixel = 15.0;

// A place or size in whole twips as whole logical pixels, the remainder
// dropped, as the windows' designed geometry is laid out.
inline constexpr int pixelsFromTwips(int twips)
{
    return twips / static_cast<int>(TwipsPerPixel);
}

// A designed place and size in twips as a rectangle in logical pixels.
inline QRect rectFromTwips(int x, int y, int width, int height)
{
    return QRect(pixelsFromTwips(x), pixelsFromTwips(y), pixelsFromTwips(width), pixelsFromTwips(height));
}
