#pragma once

#include "workspace/drawingsurface.h"

#include <QFont>
#include <QRectF>

class QPainter;

// The drawing surface over a QPainter on any paint device: an image, a PDF
// writer, a printer. It draws a picture of part of the canvas rather than the
// canvas itself: the rectangle `area` of canvas twips is scaled alike in both
// directions to fit the `target` rectangle of the device and centred in it,
// and nothing is drawn outside it. Line widths and the text scale with the
// drawing, so the picture keeps the canvas's proportions at any resolution.
//
// Lines and circles are drawn without antialiasing, with flat line ends, as
// on the canvas; text is antialiased. The painter must be active; its state
// is restored when the surface goes.
class PainterSurface final : public DrawingSurface {
public:
    PainterSurface(QPainter& painter, const QRectF& area, const QRectF& target);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // Fills the area white.
    void clear() override;
    void circle(double x, double y, double radius, QRgb colour) override;
    void line(double x1, double y1, double x2, double y2, QRgb colour) override;
    void fillBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void setLineWidth(int pixels) override;
    int lineWidth() const override { return m_lineWidth; }
    void setTextPosition(double x, double y) override;
    void print(const QString& text) override;
    // On an image, the pixel under the point; elsewhere, and outside the
    // area, white.
    QRgb pointColor(double x, double y) const override;
    // The far edges of the area, so that a box from (0, 0) covers all of it.
    double widthTwips() const override;
    double heightTwips() const override;

private:
    void usePen(QRgb colour);

    QPainter& m_painter;
    QRectF m_area;
    int m_lineWidth = 3;
    double m_textX = 0.0;
    double m_textY = 0.0;
    QFont m_font;
    double m_fontAscent = 0.0;
};
