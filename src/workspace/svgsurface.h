#pragma once

#include "workspace/drawingsurface.h"

#include <QByteArray>
#include <QRectF>

#include <vector>

// The drawing surface as an SVG drawing of the rectangle `area` of canvas
// twips: each circle, line, box and text becomes one element (<circle>,
// <line>, <rect>, <text>) in the canvas's colours and line widths, so a
// vector editor can change any of them. One SVG unit is one logical pixel of
// the canvas (15 twips), and the drawing's origin is the area's top-left
// corner; the <svg> element's viewBox is the area.
//
// The elements are kept until document() writes them, so clear() can drop
// what was drawn before it. A vector drawing has no pixels to read:
// pointColor() is always white.
class SvgSurface final : public DrawingSurface {
public:
    explicit SvgSurface(const QRectF& area);

    // A white box over the area, in place of everything drawn so far.
    void clear() override;
    void circle(double x, double y, double radius, QRgb colour) override;
    void line(double x1, double y1, double x2, double y2, QRgb colour) override;
    void fillBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void setLineWidth(int pixels) override;
    int lineWidth() const override { return m_lineWidth; }
    void setTextPosition(double x, double y) override;
    void print(const QString& text) override;
    QRgb pointColor(double x, double y) const override;
    // The far edges of the area, so that a box from (0, 0) covers all of it.
    double widthTwips() const override;
    double heightTwips() const override;

    // The whole SVG document, UTF-8.
    QByteArray document() const;

private:
    struct Element {
        enum Kind { Circle, Line, Box, Text } kind;
        double a, b, c, d; // centre and radius, ends, corners or the text's baseline start
        int width;
        QRgb colour;
        QString text;
    };

    double toX(double twips) const;
    double toY(double twips) const;

    QRectF m_area;
    int m_lineWidth = 3;
    double m_textX = 0.0;
    double m_textY = 0.0;
    double m_fontAscent = 0.0;
    std::vector<Element> m_elements;
};
