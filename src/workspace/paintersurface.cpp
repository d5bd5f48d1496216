/*
 * Carries the canvas's drawing calls through a QPainter to any device. The constructor saves the
 * painter's state, sets a transform from the area's logical pixels onto the target, clips to the
 * area and picks the font. Each drawing call then only divides twips by 15 and draws. The
 * destructor's restore() pairs with that save(), so the painter goes back to its earlier
 * transform, clip, hints and font.
 */
#include "workspace/paintersurface.h"

#include "workspace/canvasfont.h"
#include "workspace/twips.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using surface::allFinite;
using surface::TextColour;
using surface::WhitePixel;

// There is no origin shift here because the world transform handles the area's offset; 1500 twips
// becomes 100 logical pixels.
QPointF toPixels(double x, double y)
{
    return QPointF(x / TwipsPerPixel, y / TwipsPerPixel);
}

} // namespace

PainterSurface::PainterSurface(QPainter& painter, const QRectF& area, const QRectF& target)
    : m_painter(painter)
    , m_area(area.normalized())
{
    const QRectF logical(toPixels(m_area.left(), m_area.top()), toPixels(m_area.right(), m_area.bottom()));
    // The smaller ratio is used, so the whole area fits and keeps its proportions. For example, an
    // area of 200 x 100 logical pixels in a 400 x 400 target gets scale 2. An empty area gives an
    // infinite or NaN ratio, and that falls back to 1.
    double scale = std::min(target.width() / logical.width(), target.height() / logical.height());
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;

    m_painter.save();
    // The painter draws in the canvas's logical pixels from here on.
    const QPointF shift = target.center() - logical.center() * scale;
    // Passing true combines this transform with whatever the painter already has, instead of
    // replacing it.
    m_painter.setWorldTransform(QTransform(scale, 0, 0, scale, shift.x(), shift.y()), true);
    // The clip is set after the transform, so it is given in the area's logical pixels.
    m_painter.setClipRect(logical, Qt::IntersectClip);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBrush(Qt::NoBrush);

    QPaintDevice* device = m_painter.device();
    // A painter without a device falls back to the canvas's resolution for choosing the font.
    m_font = pictureFont(device ? device->logicalDpiY() : CanvasDotsPerInch);
    m_painter.setFont(m_font);
    // The ascent is measured against the device so that print() can turn the canvas's top-left
    // text position into the baseline that drawText expects.
    m_fontAscent = device ? QFontMetricsF(m_font, device).ascent() : QFontMetricsF(m_font).ascent();
}

PainterSurface::~PainterSurface()
{
    m_painter.restore();
}

void PainterSurface::usePen(QRgb colour)
{
    // A width below 1 is drawn as 1. The width is given in logical pixels, so it scales with the
    // transform.
    m_painter.setPen(
        QPen(QColor::fromRgb(colour), std::max(m_lineWidth, 1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void PainterSurface::clear()
{
    m_painter.fillRect(
        QRectF(toPixels(m_area.left(), m_area.top()), toPixels(m_area.right(), m_area.bottom())),
        QColor::fromRgb(WhitePixel));
}

void PainterSurface::circle(double x, double y, double radius, QRgb colour)
{
    if (!allFinite({ x, y, radius }))
        return;
    usePen(colour);
    // A negative radius is drawn with its magnitude.
    const double r = std::abs(radius) / TwipsPerPixel;
    m_painter.drawEllipse(toPixels(x, y), r, r);
}

void PainterSurface::line(double x1, double y1, double x2, double y2, QRgb colour)
{
    // A line of no length has no direction for its width: nothing to draw.
    if (!allFinite({ x1, y1, x2, y2 }) || (x1 == x2 && y1 == y2))
        return;
    usePen(colour);
    m_painter.drawLine(toPixels(x1, y1), toPixels(x2, y2));
}

void PainterSurface::fillBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    if (!allFinite({ x1, y1, x2, y2 }))
        return;
    // Normalizing lets the corners be given in any order.
    m_painter.fillRect(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized(), QColor::fromRgb(colour));
}

void PainterSurface::setLineWidth(int pixels)
{
    m_lineWidth = pixels;
}

void PainterSurface::setTextPosition(double x, double y)
{
    m_textX = x;
    m_textY = y;
}

void PainterSurface::print(const QString& text)
{
    if (!allFinite({ m_textX, m_textY }))
        return;
    m_painter.setPen(QColor::fromRgb(TextColour));
    const QPointF topLeft = toPixels(m_textX, m_textY);
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_fontAscent), text);
}

QRgb PainterSurface::pointColor(double x, double y) const
{
    QPaintDevice* device = m_painter.device();
    // Only an image has pixels that can be read back. Every other device, and any point outside
    // the area, gives white.
    if (!device || device->devType() != QInternal::Image || !m_area.contains(x, y))
        return WhitePixel;
    const auto* image = static_cast<const QImage*>(device);
    // The device transform includes the scale and the shift. Taking the floor picks the pixel that
    // contains the point.
    const QPointF at = m_painter.deviceTransform().map(toPixels(x, y));
    const int px = int(std::floor(at.x()));
    const int py = int(std::floor(at.y()));
    if (!image->valid(px, py))
        return WhitePixel;
    return image->pixel(px, py);
}

double PainterSurface::widthTwips() const
{
    // This returns the right edge, not the width: for an area from (300, 300) to (3000, 2000) it
    // gives 3000, so a box from (0, 0) covers the whole area.
    return m_area.right();
}

double PainterSurface::heightTwips() const
{
    return m_area.bottom();
}
