/*
 * Finds the twip rectangle around the workspace's atoms, widened by a margin and snapped to whole
 * canvas pixels, then draws a full canvas repaint into that frame. image() and writePdf() both go
 * through paint(), which wraps a QPainter in a PainterSurface that maps the area onto a target
 * rectangle; svg() draws onto an SvgSurface instead. When no atom has finite coordinates the area
 * is empty, and each export then returns an empty result, false or nothing drawn.
 */
#include "workspace/moleculepicture.h"

#include "workspace/canvasfont.h"
#include "workspace/canvasrenderer.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/paintersurface.h"
#include "workspace/svgsurface.h"
#include "workspace/twips.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LargestImageSide = 8192;
constexpr double InchesPerMeter = 39.3700787;

// Atoms, then bonds, as a full repaint of the canvas draws them.
void draw(const MoleculeWorkspace& workspace, int lineWidth, DrawingSurface& surface)
{
    surface.setLineWidth(lineWidth);
    CanvasRenderer renderer(workspace, surface);
    // The picture's own mark: the canvas's is not touched.
    int32_t markX = 0;
    int32_t markY = 0;
    renderer.RepaintCanvas(markX, markY);
}

} // namespace

namespace picture {

QRectF area(const MoleculeWorkspace& workspace)
{
    // Atoms are numbered from 1, so the loop runs 1..count, with count kept within [0, MaxAtoms]
    // so that a bad AtomCount cannot index past the arrays.
    const int count = std::clamp<int>(workspace.AtomCount, 0, MaxAtoms);
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 1; i <= count; ++i) {
        const double x = workspace.AtomX[i];
        const double y = workspace.AtomY[i];
        // An atom that is nowhere is not drawn either.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Only true when every atom was skipped; the empty rectangle makes every caller return early.
    if (left > right)
        return QRectF();
    // The circles, and one radius beyond them; a pixel at least.
    const double radius = std::isfinite(workspace.AtomRadius) ? std::abs(double(workspace.AtomRadius)) : 0.0;
    // With TwipsPerPixel 15, atoms from x 1000 to 2000 and radius 100 give a margin of 200: left
    // 800 snaps down to 795, and right 2200 snaps up to 2205.
    const double margin = std::max(2.0 * radius, TwipsPerPixel);
    // Whole canvas pixels, so the atoms keep the canvas's place on the pixel grid.
    auto down = [](double v) { return std::floor(v / TwipsPerPixel) * TwipsPerPixel; };
    auto up = [](double v) { return std::ceil(v / TwipsPerPixel) * TwipsPerPixel; };
    return QRectF(
        QPointF(down(left - margin), down(top - margin)), QPointF(up(right + margin), up(bottom + margin)));
}

QSizeF logicalSize(const MoleculeWorkspace& workspace)
{
    return area(workspace).size() / TwipsPerPixel;
}

QImage image(const MoleculeWorkspace& workspace, int lineWidth, double scale)
{
    const QRectF shown = area(workspace);
    if (shown.isEmpty() || !(scale > 0.0) || !std::isfinite(scale))
        return QImage();
    const QSizeF logical = shown.size() / TwipsPerPixel;
    // Caps the longer side: logical 1000x400 at scale 10 becomes scale 8.192, giving 8192x3277
    // after rounding up.
    scale = std::min(scale, LargestImageSide / std::max(logical.width(), logical.height()));
    const QSizeF exact = logical * scale;
    QImage result(int(std::ceil(exact.width())), int(std::ceil(exact.height())), QImage::Format_RGB32);
    // A null image here means the allocation failed, and it is returned as is.
    if (result.isNull())
        return result;
    // Scaling the canvas resolution by the same factor keeps the image's physical print size equal
    // to the canvas's.
    const int dotsPerMeter = int(std::lround(CanvasDotsPerInch * scale * InchesPerMeter));
    result.setDotsPerMeterX(dotsPerMeter);
    result.setDotsPerMeterY(dotsPerMeter);
    // The part of a pixel beyond the exact size is background too.
    result.fill(Qt::white);
    QPainter painter(&result);
    paint(workspace, lineWidth, painter, QRectF(QPointF(0, 0), exact));
    return result;
}

QByteArray svg(const MoleculeWorkspace& workspace, int lineWidth)
{
    const QRectF shown = area(workspace);
    if (shown.isEmpty())
        return QByteArray();
    SvgSurface surface(shown);
    draw(workspace, lineWidth, surface);
    return surface.document();
}

bool writePdf(const MoleculeWorkspace& workspace, int lineWidth, QIODevice* device)
{
    const QRectF shown = area(workspace);
    if (shown.isEmpty() || !device)
        return false;
    // The page size in inches is the logical pixel size divided by the canvas resolution, then
    // converted to 72 points per inch for QPageSize.
    const QSizeF inches = shown.size() / TwipsPerPixel / CanvasDotsPerInch;
    QPdfWriter writer(device);
    writer.setCreator(QStringLiteral("Собери молекулу"));
    writer.setPageSize(QPageSize(inches * 72.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // The page is whole points: the picture is centred on it.
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    paint(workspace, lineWidth, painter, QRectF(QPointF(0, 0), QSizeF(page.size())));
    // The result of end() tells the caller whether finishing the PDF on the device succeeded.
    return painter.end();
}

void paint(const MoleculeWorkspace& workspace, int lineWidth, QPainter& painter, const QRectF& target)
{
    const QRectF shown = area(workspace);
    if (shown.isEmpty() || !painter.isActive())
        return;
    PainterSurface surface(painter, shown, target);
    draw(workspace, lineWidth, surface);
}

} // namespace picture
