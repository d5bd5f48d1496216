/*
 * Exercises ImageSurface, a canvas addressed in twips (15 per logical pixel) whose picture is held
 * in device pixels at a pixel ratio. Each test draws with line, circle, fillBox or print and then
 * checks colours, either through pointColor, which takes twips, or through the pixels of image().
 * The random shape test models every drawn shape as a Probe and predicts each pixel from geometry,
 * so no stored reference pictures are needed. Several tests read image() between drawings on
 * purpose, because the checked behaviour, such as when changes are reported, differs around a
 * read. The resize and ratio tests check that drawing hidden by a smaller canvas survives until it
 * is wiped.
 */
#include "workspace/imagesurface.h"
#include "workspace/palette.h"

#include "surfacepixels.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The background colour expected wherever nothing was drawn: opaque white as a QRgb.
const QRgb White = 0xffffffff;

// Shorthand so that the tests can name palette entries by index.
QRgb colour(int index)
{
    return palette::rgb(index);
}

// A shape as geometry: what a pixel whose centre lies inside shows.
struct Probe {
    // The kind decides what a, b, c and d mean, as listed on the next line.
    enum Kind { Line, Ring, Box } kind;
    // Box corners may come in either order, because contains sorts them with min and max; for a
    // ring, d is unused.
    double a, b, c, d; // ends, centre and radius, or corners; in device pixels
    // Half the stroke width in device pixels. It is 0 for boxes, which are filled rather than
    // stroked.
    double halfWidth;
    QRgb colour;

    // 1 inside, 0 outside, -1 too close to the edge to tell.
    int contains(double x, double y) const
    {
        // A centre this close to an edge is reported as -1, and that pixel is left unchecked,
        // since rounding in the rasterizer may put it on either side.
        const double eps = 1e-6;
        // Returns -1 when v lies near either bound, otherwise 1 when it is strictly between them
        // and 0 when it is not. Callers pass -1.0 as the low bound for values that are never
        // negative, which turns off that edge.
        auto side = [&](double v, double low, double high) {
            if (std::abs(v - low) < eps || std::abs(v - high) < eps)
                return -1;
            return v > low && v < high ? 1 : 0;
        };
        if (kind == Box) {
            const int inX = side(x, std::min(a, c), std::max(a, c));
            const int inY = side(y, std::min(b, d), std::max(b, d));
            // Outside on either axis wins over uncertainty. For example inX = -1 and inY = 0 gives
            // 0, because the pixel is surely outside, while inX = -1 and inY = 1 gives -1.
            return inX == 0 || inY == 0 ? 0 : (inX < 0 || inY < 0 ? -1 : 1);
        }
        if (kind == Ring) {
            // A ring is the band within halfWidth of radius c. When the stroke is wider than the
            // radius, for example c = 3 and halfWidth = 4.5, the low bound becomes -1 and the ring
            // is a filled disc.
            const double distance = std::hypot(x - a, y - b);
            return side(distance, c - halfWidth > 0 ? c - halfWidth : -1.0, c + halfWidth);
        }
        // A line is modelled as a rectangle with flat ends at its end points. It needs a nonzero
        // length, which is why zero-length lines are never recorded.
        const double length = std::hypot(c - a, d - b);
        // The projection onto the segment's direction. For (0,0) to (10,0) and the centre (4.5,
        // 1), along = 4.5.
        const double along = ((x - a) * (c - a) + (y - b) * (d - b)) / length;
        // The perpendicular distance, taken from the cross product. For the same example, across =
        // 1, so with halfWidth 1.5 the pixel is inside.
        const double across = std::abs((x - a) * (d - b) - (y - b) * (c - a)) / length;
        const int inAlong = side(along, 0.0, length);
        const int inAcross = side(across, -1.0, halfWidth);
        return inAlong == 0 || inAcross == 0 ? 0 : (inAlong < 0 || inAcross < 0 ? -1 : 1);
    }
};

} // namespace

class TestImageSurface : public QObject {
    Q_OBJECT

private slots:
    void sizeInTwips_data();
    void sizeInTwips();
    void pointColorReadsThePixelUnderThePoint_data();
    void pointColorReadsThePixelUnderThePoint();
    void shapesPaintThePixelsTheyContain_data();
    void shapesPaintThePixelsTheyContain();
    void lineFromEitherEnd_data();
    void lineFromEitherEnd();
    void laterDrawingsCoverEarlierOnes();
    void textHasNoBackground();
    void copyOfPictureStaysAsItWas();
    void resizeKeepsContents_data();
    void resizeKeepsContents();
    void shrunkCanvasHidesButKeeps_data();
    void shrunkCanvasHidesButKeeps();
    void wipeCoversHiddenPartAtEveryRatio_data();
    void wipeCoversHiddenPartAtEveryRatio();
    void newRatioKeepsContents();
    void grownCanvasDrawsEverywhere_data();
    void grownCanvasDrawsEverywhere();
    void changesAreReported();
};

void TestImageSurface::sizeInTwips_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("device");
    QTest::newRow("design canvas") << QSize(586, 493) << qreal(1) << QSize(586, 493);
    QTest::newRow("ratio 2") << QSize(586, 493) << qreal(2) << QSize(1172, 986);
    // The device size is rounded up: 301 × 1.5 = 451.5 becomes 452, and 201 × 1.5 = 301.5 becomes
    // 302.
    QTest::newRow("ratio 1.5, odd size") << QSize(301, 201) << qreal(1.5) << QSize(452, 302);
}

void TestImageSurface::sizeInTwips()
{
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    QFETCH(QSize, device);
    ImageSurface surface(logical, ratio);
    // The twip size depends only on the logical size, never on the ratio.
    QCOMPARE(surface.widthTwips(), logical.width() * 15.0);
    QCOMPARE(surface.heightTwips(), logical.height() * 15.0);
    QCOMPARE(surface.image().size(), device);
    QCOMPARE(surface.lineWidth(), 3);
}

void TestImageSurface::pointColorReadsThePixelUnderThePoint_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << qreal(1);
    QTest::newRow("ratio 2") << qreal(2);
    QTest::newRow("ratio 1.5") << qreal(1.5);
}

void TestImageSurface::pointColorReadsThePixelUnderThePoint()
{
    QFETCH(qreal, ratio);
    ImageSurface surface(QSize(100, 80), ratio);
    // Logical pixels 10..19 across, 20..29 down.
    surface.fillBox(150, 300, 300, 450, colour(palette::Highlight));
    // A box includes its first edge and excludes its last one. At 299.9 and 449.9 twips the point
    // is at logical (19.99, 29.99), still inside.
    QCOMPARE(surface.pointColor(150, 300), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(299.9, 449.9), colour(palette::Highlight));
    // Twips 149.9 is logical pixel 9.99, one column left of the box.
    QCOMPARE(surface.pointColor(149.9, 300), White);
    // Twips 300 across is pixel 20, the first column after the box, even though 449 down is still
    // inside.
    QCOMPARE(surface.pointColor(300, 449), White);
    QCOMPARE(surface.pointColor(200, 450), White);
    // Off the canvas: the background.
    surface.fillBox(0, 0, surface.widthTwips(), surface.heightTwips(), colour(palette::SingleBond));
    // Points off the canvas in each direction, including huge ones, must read as background rather
    // than clamp to the nearest edge pixel.
    for (const QPointF& p :
        QList<QPointF> { { -1, 10 }, { 10, -0.5 }, { 1500, 10 }, { 10, 1200 }, { 1e12, 1e12 } })
        QCOMPARE(surface.pointColor(p.x(), p.y()), White);
    // Twips (1499, 1199) is logical pixel (99, 79), the last one of the 100 × 80 canvas.
    QCOMPARE(surface.pointColor(1499, 1199), colour(palette::SingleBond));
}

void TestImageSurface::shapesPaintThePixelsTheyContain_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("shapes");
    // When true, image() is read after every shape, so that its work between drawings is
    // exercised. The first two rows share a seed and draw the same shapes.
    QTest::addColumn<bool>("readEach"); // read the picture after every shape
    for (qreal ratio : { 1.0, 2.0 }) {
        QTest::addRow("one at a time, ratio %g", ratio) << ratio << 60 << true;
        QTest::addRow("many at once, ratio %g", ratio) << ratio << 60 << false;
        QTest::addRow("crowded, ratio %g", ratio) << ratio << 400 << false;
    }
}

void TestImageSurface::shapesPaintThePixelsTheyContain()
{
    QFETCH(qreal, ratio);
    QFETCH(int, shapes);
    QFETCH(bool, readEach);
    // Random lines, rings and boxes of every width, partly off the surface.
    // Each pixel must show the last shape that holds its centre, or white.
    QRandomGenerator random(uint(shapes + ratio));
    ImageSurface surface(QSize(150, 120), ratio);
    QList<Probe> drawn;
    // Uniform in [-300, size + 300) twips, so shapes reach 20 logical pixels past every edge. The
    // sizes 2250 and 1800 are the 150 × 120 canvas in twips.
    auto coordinate = [&](double size) { return -300 + random.bounded(size + 600); };
    for (int k = 0; k < shapes; ++k) {
        const int width = QList<int> { 1, 2, 3, 6 }[random.bounded(4)];
        // bounded(14) yields 0 to 13, so the indices run from 1 to 14, never 0 or 15, and 15 is
        // white in the palette table.
        const QRgb c = colour(1 + random.bounded(14));
        surface.setLineWidth(width);
        // Converts twips to device pixels. At ratio 2, 300 twips is 40 device pixels, and a
        // width-3 stroke has half = 3.
        const double scale = ratio / 15.0;
        const double half = width * ratio / 2.0;
        // Kinds 0 to 5 are lines (0 vertical, 1 horizontal), 6 to 8 rings and 9 boxes.
        const int kind = random.bounded(10);
        if (kind < 6) {
            const double x1 = coordinate(2250), y1 = coordinate(1800);
            const double x2 = kind == 0 ? x1 : coordinate(2250), y2 = kind == 1 ? y1 : coordinate(1800);
            surface.line(x1, y1, x2, y2, c);
            // A line with both ends equal would divide by zero in Probe, so it is not recorded.
            if (x1 != x2 || y1 != y2)
                drawn << Probe { Probe::Line, x1 * scale, y1 * scale, x2 * scale, y2 * scale, half, c };
        } else if (kind < 9) {
            const double x = coordinate(2250), y = coordinate(1800), r = random.bounded(400.0);
            surface.circle(x, y, r, c);
            drawn << Probe { Probe::Ring, x * scale, y * scale, r * scale, 0, half, c };
        } else {
            const double x1 = coordinate(2250), y1 = coordinate(1800);
            // The second corner is never left of or above the first, and at most 600 twips (40
            // logical pixels) away.
            const double x2 = x1 + random.bounded(600.0), y2 = y1 + random.bounded(600.0);
            surface.fillBox(x1, y1, x2, y2, c);
            drawn << Probe { Probe::Box, x1 * scale, y1 * scale, x2 * scale, y2 * scale, 0, c };
        }
        if (readEach)
            surface.image();
    }

    const QImage& image = surface.image();
    int checked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb expected = White;
            bool known = true;
            for (const Probe& p : drawn) {
                // Each pixel is sampled at its centre.
                const int inside = p.contains(x + 0.5, y + 0.5);
                // One uncertain shape makes the pixel unknown, even when a later shape covers it.
                known = known && inside >= 0;
                // Later shapes replace the expectation, matching the order of painting.
                if (inside > 0)
                    expected = p.colour;
            }
            if (!known)
                continue;
            ++checked;
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 0, 16)
                                     .arg(expected, 0, 16)));
        }
    }
    // At least 90% of the pixels must be decidable, so that skipped pixels cannot hide a general
    // failure. At ratio 1 that is more than 150 × 120 × 9 / 10 = 16200 pixels.
    QVERIFY(checked > image.width() * image.height() * 9 / 10);
}

void TestImageSurface::lineFromEitherEnd_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width");
    for (qreal ratio : { 1.0, 2.0 })
        for (int width : { 1, 2, 3, 6 })
            QTest::addRow("ratio %g, width %d", ratio, width) << ratio << width;
}

void TestImageSurface::lineFromEitherEnd()
{
    QFETCH(qreal, ratio);
    QFETCH(int, width);
    // Drawing a bond again from its other end must cover it exactly.
    QRandomGenerator random(uint(width * 10 + ratio));
    for (int k = 0; k < 200; ++k) {
        const double x1 = random.bounded(3000.0), y1 = random.bounded(3000.0);
        // Every tenth line is vertical, and the lines with k % 10 == 5 are horizontal.
        const double x2 = k % 10 == 0 ? x1 : random.bounded(3000.0);
        const double y2 = k % 10 == 5 ? y1 : random.bounded(3000.0);
        // Fresh surfaces for each line, so each comparison holds one line alone. Coordinates up to
        // 3000 twips span the 200-pixel canvas.
        ImageSurface forth(QSize(200, 200), ratio), back(QSize(200, 200), ratio);
        forth.setLineWidth(width);
        back.setLineWidth(width);
        forth.line(x1, y1, x2, y2, colour(palette::SingleBond));
        back.line(x2, y2, x1, y1, colour(palette::SingleBond));
        QCOMPARE(forth.image(), back.image());
    }
}

void TestImageSurface::laterDrawingsCoverEarlierOnes()
{
    ImageSurface surface(QSize(100, 100));
    // A ring of radius 20 logical pixels around (50, 50). The two lines that follow touch it at
    // its bottom and left, and the same ring in another colour is then drawn over those points.
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    surface.line(0, 750 + 300, 1500, 750 + 300, colour(palette::SingleBond));
    surface.line(750 - 300, 0, 750 - 300, 1500, colour(palette::SingleBond));
    surface.circle(750, 750, 300, colour(palette::Highlight));
    surface.setLineWidth(6);
    // Width 6 and then width 2 on the same axis: the centre shows the inner colour, and 30 twips
    // (2 pixels) aside shows the outer one, whose half-width is 3 pixels against 1.
    surface.line(750 + 300, 0, 750 + 300, 1500, colour(palette::DoubleOuter));
    surface.setLineWidth(2);
    surface.line(750 + 300, 0, 750 + 300, 1500, colour(palette::DoubleInner));

    QCOMPARE(surface.pointColor(750, 750 + 300), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(750 - 300, 750), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(750 + 300, 750), colour(palette::DoubleInner));
    QCOMPARE(surface.pointColor(750 + 300 + 30, 750), colour(palette::DoubleOuter));
    // On the vertical line far from the ring, only the first colour was painted.
    QCOMPARE(surface.pointColor(750 - 300, 100), colour(palette::SingleBond));
    // A circle is drawn as an outline, so its centre stays white.
    QCOMPARE(surface.pointColor(750, 750), White);

    // Whatever one reading of the picture painted, the next drawing covers.
    surface.fillBox(0, 0, 1500, 1500, colour(palette::White));
    surface.setLineWidth(3);
    // Each round ends with a read, so whatever the read painted must still be covered by the box
    // that follows.
    for (int k = 0; k < 3; ++k) {
        surface.circle(700 + k * 10, 700 + k * 10, 300 + k * 5, colour(palette::AtomCircle));
        surface.line(100 + k * 20, 200, 1400, 1300 - k * 20, colour(palette::SingleBond));
        surface.image();
    }
    // 15 to 1485 twips is logical pixels 1 to 98, which is exactly the range checked below.
    surface.fillBox(15, 15, 1485, 1485, colour(palette::Highlight));
    const QImage& image = surface.image();
    for (int y = 1; y < 99; ++y)
        for (int x = 1; x < 99; ++x)
            QCOMPARE(image.pixel(x, y), colour(palette::Highlight));
}

void TestImageSurface::textHasNoBackground()
{
    ImageSurface surface(QSize(100, 100));
    surface.fillBox(0, 0, 1500, 1500, colour(palette::AtomCircle));
    // From (40, 20) pixels: the symbol runs past the middle of the surface.
    surface.setTextPosition(600, 300);
    surface.print(QStringLiteral("NaCl"));
    // The test reads a valid rectangle from darkPixels as ink found in the region; here the ink is
    // in the right half, past x = 50.
    QVERIFY(darkPixels(surface, QRect(50, 0, 50, 100)).isValid());
    // Drawn after the text, a box covers what of it lies in the right half.
    surface.fillBox(750, 0, 1500, 1500, colour(palette::Highlight));

    // The text left in the left half is still there, so the box hid only what lay under it.
    const QRect text = darkPixels(surface, QRect(0, 0, 50, 50));
    QVERIFY(text.isValid());
    // The ranges allow for font metrics, which vary between systems.
    QVERIFY2(text.left() >= 39 && text.left() <= 43, qPrintable(QString::number(text.left())));
    QVERIFY2(text.top() >= 19 && text.top() <= 25, qPrintable(QString::number(text.top())));
    // Points just above and left of where the text starts keep the fill, so print painted no box
    // behind its letters.
    QCOMPARE(surface.pointColor(500, 250), colour(palette::AtomCircle));
    QCOMPARE(surface.pointColor(580, 500), colour(palette::AtomCircle));
    // The part of the text under the box is gone, so text printed earlier is ordered before the
    // later box.
    QVERIFY(!darkPixels(surface, QRect(50, 0, 50, 100)).isValid());
    QCOMPARE(surface.pointColor(800, 400), colour(palette::Highlight));
}

void TestImageSurface::copyOfPictureStaysAsItWas()
{
    ImageSurface surface(QSize(100, 100));
    // A value copy of the picture. Drawing afterwards must not show through it.
    const QImage before = surface.image();
    surface.line(0, 750, 1500, 750, colour(palette::SingleBond));
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    QCOMPARE(surface.pointColor(100, 750), colour(palette::SingleBond));
    // Pixel (6, 50) lies on the line and (70, 50) on the ring's right edge, both drawn after the
    // copy was made.
    QCOMPARE(before.pixel(6, 50), White);
    QCOMPARE(before.pixel(50 + 20, 50), White);

    const QImage beforeText = surface.image();
    surface.setTextPosition(700, 700);
    surface.print(QStringLiteral("H"));
    // The letter at twips (700, 700), about pixel (47, 47), falls inside the region 45 to 56
    // checked here.
    QVERIFY(darkPixels(surface, QRect(45, 45, 12, 12)).isValid());
    for (int y = 45; y < 57; ++y)
        for (int x = 45; x < 57; ++x)
            QVERIFY(!isDark(beforeText.pixel(x, y)));

    const QImage after = surface.image();
    surface.clear();
    // The copy made before clear still holds the line.
    QCOMPARE(after.pixel(6, 50), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(100, 750), White);
}

void TestImageSurface::resizeKeepsContents_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("between"); // a size passed through on the way
    // As the rows show, this is the largest size passed through in each direction. For example 100
    // × 100, then 60 × 60, then 200 × 150 gives 200 × 150.
    QTest::addColumn<QSize>("kept"); // the largest size, the picture's
    QTest::newRow("grow") << qreal(1) << QSize(300, 300) << QSize(300, 300);
    QTest::newRow("grow, ratio 2") << qreal(2) << QSize(300, 300) << QSize(300, 300);
    QTest::newRow("shrink and grow back") << qreal(1) << QSize(60, 60) << QSize(200, 150);
    QTest::newRow("shrink and grow back, ratio 2") << qreal(2) << QSize(60, 60) << QSize(200, 150);
    QTest::newRow("shrink one way, grow the other") << qreal(1.5) << QSize(40, 120) << QSize(200, 150);
}

void TestImageSurface::resizeKeepsContents()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, between);
    QFETCH(QSize, kept);
    ImageSurface surface(QSize(100, 100), ratio);
    surface.line(150, 300, 1350, 300, colour(palette::SingleBond));
    surface.circle(1200, 1200, 150, colour(palette::AtomCircle));

    surface.resize(between);
    surface.resize(QSize(200, 150));
    // The twip size follows the last resize, 200 × 150, not the kept size.
    QCOMPARE(surface.widthTwips(), 3000.0);
    QCOMPARE(surface.heightTwips(), 2250.0);
    QCOMPARE(surface.keptSize(), kept);
    // The picture covers the kept size, rounded up in device pixels: 200 × 150 at 1.5 gives 300 ×
    // 225.
    QCOMPARE(surface.image().size(), QSize(int(std::ceil(kept.width() * ratio)), int(std::ceil(kept.height() * ratio))));
    // Nothing is cut off by a smaller size on the way.
    QCOMPARE(surface.pointColor(300, 300), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(1350 - 20, 300), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(1200, 1200 + 150), colour(palette::AtomCircle));
    // The new area is white.
    for (double x = 1500; x < 3000; x += 50)
        QCOMPARE(surface.pointColor(x, 300), White);
    QCOMPARE(surface.pointColor(750, 2000), White);
}

void TestImageSurface::shrunkCanvasHidesButKeeps_data()
{
    QTest::addColumn<QString>("whileSmall");
    QTest::addColumn<bool>("kept"); // whether the hidden drawing shows again
    // Only a box over the whole visible canvas, or a clear, also drops what lies beyond it.
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("a box over part of it") << QStringLiteral("part") << true;
    QTest::newRow("a box over all of it") << QStringLiteral("box") << false;
    QTest::newRow("cleared") << QStringLiteral("clear") << false;
}

void TestImageSurface::shrunkCanvasHidesButKeeps()
{
    // GIVEN a drawing, part of which a smaller canvas hides
    QFETCH(QString, whileSmall);
    QFETCH(bool, kept);
    ImageSurface surface(QSize(200, 200));
    // A ring around logical (160, 160) with radius 20, wholly outside the 100 × 100 canvas it is
    // about to be shrunk to.
    surface.circle(2400, 2400, 300, colour(palette::AtomCircle));
    surface.resize(QSize(100, 100));
    QCOMPARE(surface.widthTwips(), 1500.0);
    QCOMPARE(surface.heightTwips(), 1500.0);
    // Off the canvas the background shows, though the drawing is kept.
    QCOMPARE(surface.pointColor(2400, 2700), White);
    // A drawing across the edge goes on beyond it.
    surface.line(750, 900, 2250, 900, colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(1400, 900), colour(palette::SingleBond));

    // WHEN the small canvas is covered or cleared, and grows again
    if (whileSmall == QLatin1String("part"))
        surface.fillBox(0, 0, 1000, 1500, White);
    else if (whileSmall == QLatin1String("box"))
        surface.fillBox(0, 0, surface.widthTwips(), surface.heightTwips(), White);
    else if (whileSmall == QLatin1String("clear"))
        surface.clear();
    surface.resize(QSize(200, 200));

    // THEN what lay beyond the small canvas shows again, unless all was wiped
    const QRgb green = kept ? colour(palette::AtomCircle) : White;
    const QRgb blue = kept ? colour(palette::SingleBond) : White;
    QCOMPARE(surface.pointColor(2400, 2700), green);
    QCOMPARE(surface.pointColor(2400 - 300, 2400), green);
    // Twips 2200 is pixel 146.7, on the part of the line drawn beyond the small canvas.
    QCOMPARE(surface.pointColor(2200, 900), blue);
    if (!kept) {
        // A full wipe must clear every stored pixel, not only those that were visible.
        const QImage& picture = surface.image();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(picture.pixel(x, y), White);
    }
}

void TestImageSurface::wipeCoversHiddenPartAtEveryRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width"); // the shrunk canvas's logical width
    // Widths for which width × ratio may leave a fraction: 589 × 1.25 = 736.25 and 586 × 1.75 =
    // 1025.5.
    for (qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0 })
        for (int width : { 586, 589, 590, 601 })
            QTest::addRow("ratio %g, width %d", ratio, width) << ratio << width;
}

void TestImageSurface::wipeCoversHiddenPartAtEveryRatio()
{
    // GIVEN a drawing beyond the edge of a canvas that has shrunk, at a ratio
    // where width x ratio may end in a fraction of a device pixel
    QFETCH(qreal, ratio);
    QFETCH(int, width);
    ImageSurface surface(QSize(884, 300), ratio);
    // At logical 800 the ring lies far beyond any shrunk width (at most 601), and the line crosses
    // that edge from 66.7 onward.
    surface.circle(12000, 2000, 270, colour(palette::AtomCircle));
    surface.line(1000, 2000, 12000, 2000, colour(palette::SingleBond));
    surface.resize(QSize(width, 300));

    // WHEN the canvas is wiped as the clear button wipes it, and grows again
    surface.fillBox(0, 0, surface.widthTwips(), surface.heightTwips(), White);
    surface.resize(QSize(884, 300));

    // THEN nothing of the old drawing comes back
    const QImage& picture = surface.image();
    // Every pixel is checked, including the device column that the visible edge only partly
    // covers.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(picture.pixel(x, y), White);
}

void TestImageSurface::newRatioKeepsContents()
{
    ImageSurface surface(QSize(100, 100));
    surface.line(150, 300, 1350, 300, colour(palette::SingleBond));
    surface.circle(750, 900, 300, colour(palette::AtomCircle));
    // These are the line's two ends, the ring's top and bottom, its empty centre, a point just
    // above the line and one past its end. The centre and the last two read white.
    const QList<QPointF> probes = { { 160, 300 }, { 1340, 300 }, { 750, 600 }, { 750, 1200 }, { 750, 900 },
        { 160, 260 }, { 1450, 300 } };
    QList<QRgb> before;
    for (const QPointF& p : probes)
        before << surface.pointColor(p.x(), p.y());
    surface.setDevicePixelRatio(2);
    // The picture is rescaled to the new ratio rather than reset, so each probe reads as before.
    QCOMPARE(surface.image().size(), QSize(200, 200));
    for (int k = 0; k < probes.size(); ++k)
        QCOMPARE(surface.pointColor(probes[k].x(), probes[k].y()), before[k]);

    // What a smaller canvas hides is scaled with the rest.
    surface.resize(QSize(50, 50));
    surface.setDevicePixelRatio(1);
    // The picture keeps the kept size of 100 × 100 though the canvas is 50 × 50, and the hidden
    // half is rescaled with it.
    QCOMPARE(surface.image().size(), QSize(100, 100));
    surface.resize(QSize(100, 100));
    for (int k = 0; k < probes.size(); ++k)
        QCOMPARE(surface.pointColor(probes[k].x(), probes[k].y()), before[k]);
}

void TestImageSurface::grownCanvasDrawsEverywhere_data()
{
    QTest::addColumn<QString>("first"); // what comes first after the canvas grew
    QTest::addColumn<qreal>("ratio");
    // Only the ratio row changes the ratio, so the expected picture size of 300 × 200 × ratio
    // holds for every row.
    QTest::newRow("a line") << QString() << qreal(1);
    QTest::newRow("text") << QStringLiteral("text") << qreal(1);
    QTest::newRow("a new ratio") << QStringLiteral("ratio") << qreal(2);
    QTest::newRow("a wipe") << QStringLiteral("wipe") << qreal(1);
}

void TestImageSurface::grownCanvasDrawsEverywhere()
{
    // GIVEN a drawing on a canvas that then grows
    QFETCH(QString, first);
    QFETCH(qreal, ratio);
    ImageSurface surface(QSize(100, 100));
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    QCOMPARE(surface.image().size(), QSize(100, 100));
    // Text leaves its painter open on the picture until the picture is read.
    surface.setTextPosition(150, 1200);
    surface.print(QStringLiteral("H"));
    // The canvas grows to 4500 × 3000 twips while no read has happened since print.
    surface.resize(QSize(300, 200));

    // WHEN something is done to it, and a line drawn across the old edge
    if (first == QLatin1String("text")) {
        surface.setTextPosition(3000, 300);
        surface.print(QStringLiteral("H"));
    } else if (first == QLatin1String("ratio")) {
        surface.setDevicePixelRatio(ratio);
    } else if (first == QLatin1String("wipe")) {
        surface.fillBox(0, 0, surface.widthTwips(), surface.heightTwips(), White);
    }
    // From logical 66.7 to 266.7 at y 166.7, across the old edge at 100.
    surface.line(1000, 2500, 4000, 2500, colour(palette::SingleBond));

    // THEN the picture has the new size, the line reaches into the new part,
    // the old drawing is there unless wiped, and the rest of the new part is white
    QCOMPARE(surface.image().size(), QSize(300, 200) * ratio);
    QCOMPARE(surface.pointColor(3900, 2500), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(750, 750 + 300), first == QLatin1String("wipe") ? White : colour(palette::AtomCircle));
    // Logical (293, 100) and (80, 193) both lie in the grown area, away from every drawing.
    QCOMPARE(surface.pointColor(4400, 1500), White);
    QCOMPARE(surface.pointColor(1200, 2900), White);
    if (first == QLatin1String("text")) {
        // The letter stands in the new part, from pixel (200, 20) on.
        const QImage picture = surface.image().copy(200, 20, 20, 20);
        bool inked = false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked = inked || picture.pixel(x, y) != White;
        QVERIFY(inked);
    }
}

void TestImageSurface::changesAreReported()
{
    ImageSurface surface(QSize(100, 100));
    QList<QRectF> reported;
    surface.onChanged = [&](const QRectF& r) { reported << r; };

    surface.line(150, 300, 1350, 600, colour(palette::SingleBond));
    QCOMPARE(reported.size(), 1);
    // The line runs from logical (10, 20) to (90, 40). The report is in logical pixels and must
    // contain that span.
    QVERIFY(reported[0].contains(QRectF(QPointF(10, 20), QPointF(90, 40))));

    surface.clear();
    QCOMPARE(reported.size(), 2);
    // A clear reports the whole canvas.
    QCOMPARE(reported[1], QRectF(0, 0, 100, 100));
    // Nothing new to report until the picture has been read.
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    surface.setTextPosition(700, 700);
    surface.print(QStringLiteral("H"));
    QCOMPARE(reported.size(), 2);

    // Reading the picture lets the next drawing be reported again.
    surface.image();
    surface.circle(750, 750, 300, colour(palette::Highlight));
    QCOMPARE(reported.size(), 3);
    // A ring of 300 twips around 750 spans logical 30 to 70.
    QVERIFY(reported[2].contains(QRectF(QPointF(30, 30), QPointF(70, 70))));
}

// QTEST_MAIN gives this test a GUI application, unlike the GUI-less mains of the other tests, so
// print can draw text.
QTEST_MAIN(TestImageSurface)
#include "test_imagesurface.moc"
