#pragma once

#include "workspace/drawingsurface.h"
#include "workspace/twips.h"

#include <QFont>
#include <QImage>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// The drawing surface over a QImage: 15 twips to one logical pixel; the image
// holds logical size x device pixel ratio device pixels, so drawings stay
// sharp on a high-density screen. Reading a pixel at a twip point samples the
// device pixel under it.
//
// Lines, circles and boxes are scan-converted here, not by QPainter: a pixel
// is painted when its centre lies inside the shape (a line is the rectangle of
// the line width around the segment, with flat ends; a circle the ring of the
// line width around the radius). That is exact, never blended, the same on
// every platform, and a line drawn from either end gives the same pixels.
// Text goes through QPainter in the canvas font.
//
// These opaque shapes are queued and painted when the picture is next read
// (image(), pointColor()) or text is printed: last shape first, each pixel
// painted once by the last shape that covers it. A repaint of a dense
// molecule covers the same pixels dozens of times; this way it costs about
// one picture. What a reader sees is the same as drawing in order.
//
// The surface keeps the largest size the canvas has had, and the canvas shows
// its top-left logicalSize() part: a canvas that shrinks and grows again
// shows its drawing again, with atoms where they still stand and answer
// clicks.
class ImageSurface final : public DrawingSurface {
public:

    explicit ImageSurface(QSize logicalSize = QSize(1, 1), qreal devicePixelRatio = 1.0);
    ~ImageSurface() override;

    void clear() override;
    void circle(double x, double y, double radius, QRgb colour) override;
    void line(double x1, double y1, double x2, double y2, QRgb colour) override;
    void fillBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void setLineWidth(int pixels) override;
    int lineWidth() const override { return m_lineWidth; }
    void setTextPosition(double x, double y) override;
    void print(const QString& text) override;
    QRgb pointColor(double x, double y) const override;
    double widthTwips() const override;
    double heightTwips() const override;

    // New logical size of the canvas; what was drawn stays where it was, also
    // beyond a smaller size, and area never drawn on is white.
    void resize(QSize logicalSize);
    // New device pixel ratio; the contents are kept, scaled to the new ratio.
    void setDevicePixelRatio(qreal ratio);
    QSize logicalSize() const { return m_logicalSize; }
    // The largest logical size so far: the size of image().
    QSize keptSize() const { return m_keptSize; }
    qreal devicePixelRatio() const { return m_image.devicePixelRatio(); }
    // The picture as drawn so far, the part beyond logicalSize() included. A
    // view reads it here on every paint: that finishes the drawing in progress
    // and re-arms change reporting.
    const QImage& image() const;

    // Called with the logical-pixel rectangle that a drawing changed. A change
    // inside a rectangle already reported since the last image() read is not
    // reported again, so a full repaint reports little more than its clear.
    std::function<void(const QRectF&)> onChanged;

private:
    QPainter& painter();
    void endPainting() const;
    void changed(const QRectF& logicalRect);
    QSize deviceSize(QSize logicalSize, qreal ratio) const;
    double deviceScale() const;
    struct Shape;
    struct Raster;
    void queue(const Shape& shape);
    // Paints the queued shapes. Every read of the picture needs it first.
    void flush() const;
    // Brings the picture to the kept size. A canvas is sized before anything
    // is drawn on it, often long before it is shown: its memory is taken at
    // the first drawing or read.
    void grow() const;
    void paintUncovered(const Shape& shape, const Raster& raster) const;

    QSize m_logicalSize;
    QSize m_keptSize;
    mutable QImage m_image;
    int m_lineWidth = 3;
    double m_textX = 0.0;
    double m_textY = 0.0;
    QFont m_font;
    std::optional<double> m_fontAscent;

    // One text painter stays open until the picture is read: opening one per
    // symbol costs more than printing it. Declared after m_image so that it
    // ends before the image goes.
    mutable std::unique_ptr<QPainter> m_painter;
    mutable QRectF m_reported;

    mutable std::vector<Shape> m_queued;
    // Pixels already painted by a later shape during a flush, one bit each,
    // and per band of rows and 64 columns whether all of them are.
    mutable std::vector<quint64> m_covered;
    mutable std::vector<quint8> m_bandFull;
    mutable QSize m_coveredSize;
};
