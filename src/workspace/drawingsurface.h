#pragma once

#include <QRgb>
#include <QString>

#include <algorithm>
#include <cmath>
#include <initializer_list>

// A drawing surface with persistent contents, addressed in canvas twips.
// Lines and circles are drawn without antialiasing, so each of their pixels
// reads back as exactly its colour; text may be antialiased.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Plain white background; nothing of what was drawn is kept.
    virtual void clear() = 0;
    // Circle outline at the current line width.
    virtual void circle(double x, double y, double radius, QRgb colour) = 0;
    // Straight line at the current line width.
    virtual void line(double x1, double y1, double x2, double y2, QRgb colour) = 0;
    // Filled box between two corners.
    virtual void fillBox(double x1, double y1, double x2, double y2, QRgb colour) = 0;
    // Line width in pixels, shared by every circle and line.
    virtual void setLineWidth(int pixels) = 0;
    virtual int lineWidth() const = 0;
    // Text position and printing: the text's top-left corner at the position,
    // in the surface's font and text colour, with no background box.
    virtual void setTextPosition(double x, double y) = 0;
    virtual void print(const QString& text) = 0;
    // Colour of the pixel under a point.
    virtual QRgb pointColor(double x, double y) const = 0;
    // Size of the drawing area in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;
};

// What every surface shares: the background and the text colour, and the
// rule that a shape with a coordinate that is not a finite number is left out.
namespace surface {

inline constexpr QRgb WhitePixel = 0xffffffff;
inline constexpr QRgb TextColour = 0xff000000;

inline bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace surface
