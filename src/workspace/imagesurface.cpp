// The opaque shapes are queued, not painted at once. circle(), line() and fillBox() each queue a
// Shape in device pixels: the ring of the line width around the radius, the rectangle of the line
// width around the segment, or the box; a box over the whole image fills it at once instead. Text
// is never queued. The queue is painted (flushed) before anything reads or blends with the picture:
// image(), pointColor() on the picture, print(), and a resize() or setDevicePixelRatio() that
// changes the image. clear() and a whole-image box drop it, as nothing queued could show through.
//
// A flush walks the queue last shape first. A pixel shows the last shape that holds its centre, so
// the first shape of the walk to reach it writes it for good and every earlier one skips it: each
// pixel is written once, however many shapes lie on it.
//
// m_covered holds one bit per device pixel, row by row in 64-bit words, set once a shape of this
// flush has painted it; bits past the right edge are always set. m_bandFull marks each band of
// BandRows rows and 64 columns whose bits are all set, so a shape passes such a band, and any row
// whose bits within its bounds are all set, without touching the image. A flush clears the rows it
// touched before it ends, so the next one starts with nothing covered.
//
// The plain in-order painting this must equal lives in the tests: ImmediateSurface in
// tests/workspace/test_canvasrenderer.cpp reads the picture after every drawing, and
// TestCanvasRenderer::repaintMatchesStepByStepDrawing compares a queued repaint with it pixel for
// pixel; TestImageSurface::shapesPaintThePixelsTheyContain checks each pixel against the geometry.

#include "workspace/imagesurface.h"

#include "workspace/canvasfont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

using surface::allFinite;
using surface::TextColour;
using surface::WhitePixel;

// Rows per band of the coverage summary; a band is 64 columns wide.
constexpr int BandRows = 32;

double toPixels(double twips)
{
    return twips / TwipsPerPixel;
}

QPointF toPixels(double x, double y)
{
    return QPointF(toPixels(x), toPixels(y));
}

// Index of the first pixel whose centre lies beyond v, kept within [0, limit]
// so that far-away coordinates cost nothing; v is finite. A shape covers the
// pixels with centres in (left, right] of each row with centre in (top, bottom].
int firstCentreAfter(double v, int limit)
{
    // Truncation is the floor here, as the value is not negative.
    return int(std::min(std::max(v + 0.5, 0.0), double(limit)));
}

// Paints the pixels begin..end-1 of a row that no later shape has painted,
// and marks them painted.
void paintOpen(QRgb* row, quint64* covered, int begin, int end, QRgb colour)
{
    if (begin >= end)
        return;
    int w = begin >> 6;
    const int last = (end - 1) >> 6;
    quint64 mask = ~quint64(0) << (begin & 63);
    for (;;) {
        if (w == last)
            mask &= ~quint64(0) >> (63 - ((end - 1) & 63));
        quint64 open = mask & ~covered[w];
        if (open) {
            covered[w] |= open;
            QRgb* base = row + (w << 6);
            do {
                const int start = std::countr_zero(open);
                std::fill_n(base + start, std::countr_one(open >> start), colour);
                open &= open + (open & (~open + 1)); // drops the lowest run
            } while (open);
        }
        if (w == last)
            return;
        ++w;
        mask = ~quint64(0);
    }
}

} // namespace

// The image as the painting of a flush writes it.
struct ImageSurface::Raster {
    uchar* bits;
    qsizetype stride;
    int width, height, words;
};

// A shape in device pixels: a quadrilateral (a line's rectangle, a box) or a
// ring. A quadrilateral's boundary runs from its top corner to its bottom
// corner down two sides, each of two edges.
struct ImageSurface::Shape {
    struct Side {
        double middleY; // the corner between the two edges
        double x0, y0, slope0; // upper edge, slope as dx/dy
        double x1, y1, slope1; // lower edge
        double at(double y) const { return y <= middleY ? x0 + (y - y0) * slope0 : x1 + (y - y1) * slope1; }
    };

    QRgb colour = 0;
    bool ring = false;
    Side sides[2] = {};
    double cx = 0, cy = 0, outer = 0, inner = 0;
    double top = 0, bottom = 0;

    // Corners in order around the quadrilateral.
    static Shape quad(const double (&x)[4], const double (&y)[4], QRgb colour)
    {
        Shape s;
        s.colour = colour;
        int first = 0, last = 0;
        for (int k = 1; k < 4; ++k) {
            if (y[k] < y[first] || (y[k] == y[first] && x[k] < x[first]))
                first = k;
            if (y[k] > y[last] || (y[k] == y[last] && x[k] > x[last]))
                last = k;
        }
        s.top = y[first];
        s.bottom = y[last];
        auto edge = [&](int from, int to, double& x0, double& y0, double& slope) {
            x0 = x[from];
            y0 = y[from];
            slope = y[to] > y[from] ? (x[to] - x[from]) / (y[to] - y[from]) : 0.0;
        };
        for (int side = 0; side < 2; ++side) {
            const int middle = side == 0 ? (first + 1) % 4 : (first + 3) % 4;
            Side& d = s.sides[side];
            d.middleY = y[middle];
            edge(first, middle, d.x0, d.y0, d.slope0);
            edge(middle, last, d.x1, d.y1, d.slope1);
        }
        return s;
    }

    static Shape circle(double cx, double cy, double outer, double inner, QRgb colour)
    {
        Shape s;
        s.ring = true;
        s.colour = colour;
        s.cx = cx;
        s.cy = cy;
        s.outer = outer;
        s.inner = inner;
        s.top = cy - outer;
        s.bottom = cy + outer;
        return s;
    }

    // Bounds of every span of the rows with centres from ya to yb, with a
    // pixel to spare against rounding.
    void extent(double ya, double yb, double& left, double& right) const
    {
        if (ring) {
            left = cx - outer - 1.0;
            right = cx + outer + 1.0;
            return;
        }
        left = HUGE_VAL;
        right = -HUGE_VAL;
        auto take = [&](double x) {
            left = std::min(left, x);
            right = std::max(right, x);
        };
        for (const Side& d : sides) {
            take(d.at(ya));
            take(d.at(yb));
            if (ya < d.middleY && d.middleY < yb) {
                take(d.x1);
                take(d.at(d.middleY));
            }
        }
        left -= 1.0;
        right += 1.0;
    }

    // Paints the open pixels of row y (of width pixels) that the shape covers.
    void paintRow(int y, int width, QRgb* row, quint64* covered) const
    {
        const double yc = y + 0.5;
        if (!ring) {
            const double a = sides[0].at(yc);
            const double b = sides[1].at(yc);
            paintOpen(row, covered, firstCentreAfter(std::min(a, b), width),
                firstCentreAfter(std::max(a, b), width), colour);
            return;
        }
        const double dy = yc - cy;
        if (!(dy * dy < outer * outer))
            return;
        const double outerSpan = std::sqrt(outer * outer - dy * dy);
        if (dy * dy < inner * inner) {
            const double innerSpan = std::sqrt(inner * inner - dy * dy);
            paintOpen(row, covered, firstCentreAfter(cx - outerSpan, width),
                firstCentreAfter(cx - innerSpan, width), colour);
            paintOpen(row, covered, firstCentreAfter(cx + innerSpan, width),
                firstCentreAfter(cx + outerSpan, width), colour);
        } else {
            paintOpen(row, covered, firstCentreAfter(cx - outerSpan, width),
                firstCentreAfter(cx + outerSpan, width), colour);
        }
    }
};

ImageSurface::ImageSurface(QSize logicalSize, qreal devicePixelRatio)
    : m_logicalSize(logicalSize.expandedTo(QSize(1, 1)))
    , m_keptSize(m_logicalSize)
    , m_font(canvasFont())
{
    if (!(devicePixelRatio > 0.0))
        devicePixelRatio = 1.0;
    m_image = QImage(deviceSize(m_logicalSize, devicePixelRatio), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.setDotsPerMeterX(CanvasDotsPerMeter);
    m_image.setDotsPerMeterY(CanvasDotsPerMeter);
    m_image.fill(WhitePixel);
}

ImageSurface::~ImageSurface() = default;

QSize ImageSurface::deviceSize(QSize logicalSize, qreal ratio) const
{
    return QSize(int(std::ceil(logicalSize.width() * ratio)), int(std::ceil(logicalSize.height() * ratio)));
}

double ImageSurface::deviceScale() const
{
    return m_image.devicePixelRatio() / TwipsPerPixel;
}

QPainter& ImageSurface::painter()
{
    // A painter left open from before the canvas grew ends here.
    grow();
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painter->setFont(m_font);
        m_painter->setPen(QColor::fromRgb(TextColour));
    }
    return *m_painter;
}

void ImageSurface::endPainting() const
{
    // Destroying the painter ends it.
    m_painter.reset();
}

void ImageSurface::changed(const QRectF& logicalRect)
{
    if (!onChanged)
        return;
    if (m_reported.contains(logicalRect))
        return;
    if (logicalRect.width() * logicalRect.height() >= m_reported.width() * m_reported.height())
        m_reported = logicalRect;
    onChanged(logicalRect);
}

const QImage& ImageSurface::image() const
{
    grow();
    flush();
    endPainting();
    m_reported = QRectF();
    return m_image;
}

void ImageSurface::queue(const Shape& shape)
{
    if (m_queued.empty())
        m_queued.reserve(256);
    m_queued.push_back(shape);
}

void ImageSurface::flush() const
{
    if (m_queued.empty())
        return;
    grow();
    const int width = m_image.width();
    const int height = m_image.height();
    const int words = (width + 63) / 64;
    // Columns beyond the right edge count as painted, so that a band there
    // can be full.
    const quint64 beyondRight = width % 64 == 0 ? 0 : ~quint64(0) << (width % 64);
    auto uncover = [&](int fromRow, int toRow) {
        for (int y = fromRow; y < toRow; ++y) {
            quint64* covered = &m_covered[size_t(y) * words];
            std::fill_n(covered, words, quint64(0));
            covered[words - 1] = beyondRight;
        }
        const int fromBand = fromRow / BandRows;
        const int toBand = (toRow + BandRows - 1) / BandRows;
        std::fill(
            m_bandFull.begin() + size_t(fromBand) * words, m_bandFull.begin() + size_t(toBand) * words, 0);
    };
    if (m_coveredSize != m_image.size()) {
        m_covered.resize(size_t(height) * words);
        m_bandFull.resize(size_t((height + BandRows - 1) / BandRows) * words);
        uncover(0, height);
        m_coveredSize = m_image.size();
    }
    // Writing through bits() keeps a copy taken by a reader untouched.
    const Raster raster { m_image.bits(), m_image.bytesPerLine(), width, height, words };
    int touchedTop = height, touchedBottom = 0;
    for (auto shape = m_queued.rbegin(); shape != m_queued.rend(); ++shape) {
        paintUncovered(*shape, raster);
        touchedTop = std::min(touchedTop, firstCentreAfter(shape->top, height));
        touchedBottom = std::max(touchedBottom, firstCentreAfter(shape->bottom, height));
    }
    m_queued.clear();
    if (touchedTop < touchedBottom)
        uncover(touchedTop, touchedBottom);
}

void ImageSurface::paintUncovered(const Shape& shape, const Raster& raster) const
{
    const int width = raster.width;
    const int height = raster.height;
    const int words = raster.words;
    uchar* const bits = raster.bits;
    const qsizetype stride = raster.stride;
    const int top = firstCentreAfter(shape.top, height);
    const int bottom = firstCentreAfter(shape.bottom, height);
    for (int bandTop = top - top % BandRows; bandTop < bottom; bandTop += BandRows) {
        const int from = std::max(top, bandTop);
        const int to = std::min(bottom, bandTop + BandRows);
        double left = 0, right = 0;
        shape.extent(from + 0.5, to - 0.5, left, right);
        const int firstPixel = firstCentreAfter(left, width);
        const int endPixel = firstCentreAfter(right, width);
        if (firstPixel >= endPixel)
            continue;
        const int firstWord = firstPixel / 64;
        const int lastWord = (endPixel - 1) / 64;
        quint8* bandFull = &m_bandFull[size_t(bandTop / BandRows) * words];
        bool allFull = true;
        for (int w = firstWord; w <= lastWord && allFull; ++w)
            allFull = bandFull[w] != 0;
        if (allFull)
            continue;

        // A row whose pixels within the band's bounds are all painted
        // already is passed over.
        const quint64 outsideFirst = ~(~quint64(0) << (firstPixel & 63));
        const quint64 outsideLast = ~(~quint64(0) >> (63 - ((endPixel - 1) & 63)));
        for (int y = from; y < to; ++y) {
            quint64* covered = &m_covered[size_t(y) * words];
            bool painted = true;
            for (int w = firstWord; w <= lastWord && painted; ++w) {
                quint64 outside = w == firstWord ? outsideFirst : 0;
                outside |= w == lastWord ? outsideLast : 0;
                painted = (covered[w] | outside) == ~quint64(0);
            }
            if (!painted)
                shape.paintRow(y, width, reinterpret_cast<QRgb*>(bits + y * stride), covered);
        }

        const int bandEnd = std::min(height, bandTop + BandRows);
        for (int w = firstWord; w <= lastWord; ++w) {
            if (bandFull[w])
                continue;
            quint64 all = ~quint64(0);
            for (int y = bandTop; y < bandEnd && all == ~quint64(0); ++y)
                all &= m_covered[size_t(y) * words + w];
            bandFull[w] = all == ~quint64(0);
        }
    }
}

void ImageSurface::clear()
{
    // Nothing queued can show through.
    m_queued.clear();
    m_image.fill(WhitePixel);
    changed(QRectF(QPointF(0, 0), QSizeF(m_logicalSize)));
}

void ImageSurface::circle(double x, double y, double radius, QRgb colour)
{
    // A shape that is nowhere has nothing to paint, and would only upset the
    // pixel arithmetic.
    if (!allFinite({ x, y, radius }))
        return;
    const double scale = deviceScale();
    const double halfWidth = std::max(m_lineWidth, 1) * m_image.devicePixelRatio() / 2.0;
    const double r = std::abs(radius) * scale;
    const double outer = r + halfWidth;
    queue(Shape::circle(x * scale, y * scale, outer, std::max(r - halfWidth, 0.0), colour));
    const double reach = outer / m_image.devicePixelRatio() + 1.0;
    changed(QRectF(toPixels(x) - reach, toPixels(y) - reach, 2 * reach, 2 * reach));
}

void ImageSurface::line(double x1, double y1, double x2, double y2, QRgb colour)
{
    const double scale = deviceScale();
    const double ax = x1 * scale, ay = y1 * scale;
    const double bx = x2 * scale, by = y2 * scale;
    const double length = std::hypot(bx - ax, by - ay);
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    // The rectangle of the line width around the segment. The line from the
    // other end has the very same corners, so it covers this one exactly.
    const double halfWidth = std::max(m_lineWidth, 1) * m_image.devicePixelRatio() / 2.0;
    const double nx = -(by - ay) / length * halfWidth;
    const double ny = (bx - ax) / length * halfWidth;
    const double cornerX[4] = { ax + nx, bx + nx, bx - nx, ax - nx };
    const double cornerY[4] = { ay + ny, by + ny, by - ny, ay - ny };
    queue(Shape::quad(cornerX, cornerY, colour));
    const double reach = halfWidth / m_image.devicePixelRatio() + 1.0;
    changed(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized().adjusted(-reach, -reach, reach, reach));
}

void ImageSurface::fillBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    if (!allFinite({ x1, y1, x2, y2 }))
        return;
    const double scale = deviceScale();
    const double left = std::min(x1, x2) * scale, right = std::max(x1, x2) * scale;
    const double top = std::min(y1, y2) * scale, bottom = std::max(y1, y2) * scale;
    // A box over the whole canvas fills what is kept beyond it as well, so
    // that a wipe leaves nothing to show up when the canvas grows again.
    // Decided in twips: at a ratio such as 1.25 the canvas's last device
    // pixel is only partly inside it, and its centre may lie beyond the box.
    const bool wholeCanvas = std::min(x1, x2) <= 0.0 && std::min(y1, y2) <= 0.0
        && std::max(x1, x2) >= widthTwips() && std::max(y1, y2) >= heightTwips();
    if (wholeCanvas) {
        grow();
        m_queued.clear();
        m_image.fill(colour);
    } else {
        const double cornerX[4] = { left, right, right, left };
        const double cornerY[4] = { top, top, bottom, bottom };
        queue(Shape::quad(cornerX, cornerY, colour));
    }
    changed(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void ImageSurface::setLineWidth(int pixels)
{
    m_lineWidth = pixels;
}

void ImageSurface::setTextPosition(double x, double y)
{
    m_textX = x;
    m_textY = y;
}

void ImageSurface::print(const QString& text)
{
    // Text blends with what lies under it, so that must be there first.
    flush();
    const QPointF topLeft = toPixels(m_textX, m_textY);
    // Found at the first text: loading the font is the dearest part of a
    // surface made before anything is written on it.
    if (!m_fontAscent)
        m_fontAscent = QFontMetricsF(m_font, &m_image).ascent();
    painter().drawText(QPointF(topLeft.x(), topLeft.y() + *m_fontAscent), text);
    if (onChanged) {
        const QFontMetricsF metrics(m_font, &m_image);
        changed(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height()))
                    .adjusted(-2, -2, 2, 2));
    }
}

QRgb ImageSurface::pointColor(double x, double y) const
{
    const double scale = deviceScale();
    const double px = std::floor(x * scale);
    const double py = std::floor(y * scale);
    // Beyond the canvas's edge the drawing is kept but not shown.
    const QSize visible = deviceSize(m_logicalSize, m_image.devicePixelRatio());
    if (!(px >= 0 && py >= 0 && px < visible.width() && py < visible.height()))
        return WhitePixel;
    grow();
    flush();
    return m_image.pixel(int(px), int(py));
}

double ImageSurface::widthTwips() const
{
    return m_logicalSize.width() * TwipsPerPixel;
}

double ImageSurface::heightTwips() const
{
    return m_logicalSize.height() * TwipsPerPixel;
}

void ImageSurface::resize(QSize logicalSize)
{
    logicalSize = logicalSize.expandedTo(QSize(1, 1));
    if (logicalSize == m_logicalSize)
        return;
    m_logicalSize = logicalSize;
    if (m_keptSize.expandedTo(logicalSize) == m_keptSize) {
        changed(QRectF(QPointF(0, 0), QSizeF(m_logicalSize)));
        return;
    }
    // What was queued is painted at the size it was drawn at, and clipped there.
    flush();
    m_keptSize = m_keptSize.expandedTo(logicalSize);
    changed(QRectF(QPointF(0, 0), QSizeF(m_logicalSize)));
}

void ImageSurface::grow() const
{
    const qreal ratio = m_image.devicePixelRatio();
    const QSize size = deviceSize(m_keptSize, ratio);
    if (m_image.size() == size)
        return;
    endPainting();
    QImage grown(size, QImage::Format_RGB32);
    grown.setDevicePixelRatio(ratio);
    grown.setDotsPerMeterX(CanvasDotsPerMeter);
    grown.setDotsPerMeterY(CanvasDotsPerMeter);
    grown.fill(WhitePixel);
    const int rows = std::min(grown.height(), m_image.height());
    const int columns = std::min(grown.width(), m_image.width());
    for (int y = 0; y < rows; ++y)
        std::memcpy(grown.scanLine(y), m_image.constScanLine(y), size_t(columns) * sizeof(QRgb));
    m_image = grown;
}

void ImageSurface::setDevicePixelRatio(qreal ratio)
{
    if (!(ratio > 0.0) || ratio == m_image.devicePixelRatio())
        return;
    grow();
    flush();
    endPainting();
    // Nearest-pixel scaling keeps every pixel an exact palette colour.
    QImage scaled
        = m_image.scaled(deviceSize(m_keptSize, ratio), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    scaled.setDotsPerMeterX(CanvasDotsPerMeter);
    scaled.setDotsPerMeterY(CanvasDotsPerMeter);
    m_image = scaled;
    changed(QRectF(QPointF(0, 0), QSizeF(m_logicalSize)));
}
