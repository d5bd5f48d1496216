/*
 * Tests CanvasRenderer drawing onto an ImageSurface: atoms as a ring plus symbol, bond ends
 * trimmed by the atom radius, the lasting line-width change left by double and triple bonds, full
 * repaints driven by the workspace's bond matrix, and wiping. The Canvas helper bundles a
 * workspace, a surface and a renderer over both, so a test can place atoms or centres and then
 * read pixels back, in twips through pointColor or in device pixels through image(). Most checks
 * sample single points at 15 twips per pixel. The last test compares RepaintCanvas against
 * referenceRepaint, run on an ImmediateSurface, for random molecules, matching marks, geometry,
 * line width and every pixel.
 */
#include "workspace/canvasrenderer.h"
#include "workspace/imagesurface.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/palette.h"

#include "surfacepixels.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// The canvas of a main window at its design size, in logical pixels.
const QSize CanvasPixels(586, 493);
// The atom radius, in twips, that every workspace here is given; trimmed bond ends move in by it,
// which the expected values show as 271.
constexpr float DesignRadius = 270.9f;

// A workspace, a surface and the renderer over them.
struct Canvas {
    // Members are built in declaration order (ws, then surface, then renderer), so the renderer is
    // constructed over a workspace and surface that already exist. The radius is set afterwards,
    // before any drawing reads it.
    explicit Canvas(qreal ratio = 1.0, QSize size = CanvasPixels)
        : ws(std::make_unique<MoleculeWorkspace>())
        , surface(size, ratio)
        , renderer(*ws, surface)
    {
        ws->AtomRadius = DesignRadius;
    }

    int addAtom(float x, float y, const QString& symbol = QStringLiteral("C"))
    {
        // Atoms are numbered from 1: the count is raised first and the new count becomes the
        // index, so index 0 stays unused, matching the loops from 1 to AtomCount in the repaint.
        const int i = ++ws->AtomCount;
        ws->AtomX[i] = x;
        ws->AtomY[i] = y;
        ws->AtomSymbol[i] = symbol;
        return i;
    }

    void bond(int i, int j, int16_t order)
    {
        // Both directions get the same order because a repaint visits every ordered pair; the
        // random test writes the two halves differently on purpose.
        ws->Bonds[i][j] = order;
        ws->Bonds[j][i] = order;
    }

    // Sets only the two centres. BondLength and the line ends keep their old values until
    // TrimBondEnds runs, so every test calls it before DrawBond.
    void setCentres(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        renderer.Geometry.X1 = x1;
        renderer.Geometry.Y1 = y1;
        renderer.Geometry.X2 = x2;
        renderer.Geometry.Y2 = y2;
    }

    QRgb at(double x, double y) const { return surface.pointColor(x, y); }

    std::unique_ptr<MoleculeWorkspace> ws;
    ImageSurface surface;
    CanvasRenderer renderer;
};

QRgb colour(int index)
{
    return palette::rgb(index);
}

// Opaque white in QRgb, the colour a cleared or wiped surface shows.
const QRgb White = 0xffffffff;

// Colour-10 pixels of the ring met going down from the centre of a circle.
int ringPixelsBelow(const ImageSurface& surface, double cx, double cy)
{
    const QImage& image = surface.image();
    // Twips become pixels through TwipsPerPixel alone, so the count is in device pixels of a
    // ratio-1 surface, which is what every caller uses. Going down from the centre crosses the
    // ring once, so on an otherwise empty column the count equals the line width: 3 at first, 2
    // after a double bond.
    const int x = int(cx / TwipsPerPixel);
    int count = 0;
    for (int y = int(cy / TwipsPerPixel); y < image.height(); ++y)
        count += image.pixel(x, y) == colour(palette::AtomCircle) ? 1 : 0;
    return count;
}

// Runs of one colour down the device-pixel column under x, from y1 to y2
// (twips): what a line across the column shows, pixel for pixel.
QList<QPair<QRgb, int>> runsDown(const ImageSurface& surface, double x, double y1, double y2)
{
    const QImage& image = surface.image();
    // Example: at ratio 2 and 15 twips per pixel, y1 = 900 becomes device row 120 and y2 = 1100
    // becomes 146, so the loop reads 26 rows.
    const double scale = image.devicePixelRatio() / TwipsPerPixel;
    QList<QPair<QRgb, int>> runs;
    for (int y = int(y1 * scale); y < int(y2 * scale); ++y) {
        const QRgb p = image.pixel(int(x * scale), y);
        // A pixel equal to the last run's colour lengthens that run; any other colour starts a new
        // run of 1, so white, dark, white yields three runs.
        if (!runs.isEmpty() && runs.last().first == p)
            ++runs.last().second;
        else
            runs.append({ p, 1 });
    }
    return runs;
}

bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != White)
                return false;
    return true;
}

// Forwards to an image surface and paints every drawing at once, as a plain
// canvas would: the reference against which queued painting is checked.
class ImmediateSurface final : public DrawingSurface {
public:
    // The wrapped ImageSurface is the only state; each override forwards to it.
    explicit ImmediateSurface(QSize size)
        : m_image(size)
    {
    }
    void clear() override
    {
        m_image.clear();
        paint();
    }
    void circle(double x, double y, double r, QRgb c) override
    {
        m_image.circle(x, y, r, c);
        paint();
    }
    void line(double x1, double y1, double x2, double y2, QRgb c) override
    {
        m_image.line(x1, y1, x2, y2, c);
        paint();
    }
    void fillBox(double x1, double y1, double x2, double y2, QRgb c) override
    {
        m_image.fillBox(x1, y1, x2, y2, c);
        paint();
    }
    // Width and text position draw nothing, so they are forwarded without asking for the image.
    void setLineWidth(int pixels) override { m_image.setLineWidth(pixels); }
    int lineWidth() const override { return m_image.lineWidth(); }
    void setTextPosition(double x, double y) override { m_image.setTextPosition(x, y); }
    void print(const QString& text) override
    {
        m_image.print(text);
        paint();
    }
    QRgb pointColor(double x, double y) const override { return m_image.pointColor(x, y); }
    double widthTwips() const override { return m_image.widthTwips(); }
    double heightTwips() const override { return m_image.heightTwips(); }
    const QImage& image() const { return m_image.image(); }

private:
    // Reading the image after each drawing call, through the same accessor the tests read pixels
    // from, makes the wrapped surface produce its pixels one drawing at a time.
    void paint() { m_image.image(); }
    ImageSurface m_image;
};

// The repaint drawn step by step, every ordered pair, each bond from both
// ends, with the drawing primitives of the renderer.
void referenceRepaint(
    const MoleculeWorkspace& ws, CanvasRenderer& r, int32_t& markX, int32_t& markY, bool highlight)
{
    // Clears first, then draws every atom, so bonds land over the rings.
    r.surface().clear();
    for (int i = 1; i <= ws.AtomCount; ++i)
        r.DrawAtom(ws.AtomX[i], ws.AtomY[i], ws.AtomSymbol[i]);
    for (int i = 1; i <= ws.AtomCount; ++i) {
        // j also runs over i itself and over pairs already seen from the other end. A bond is
        // therefore drawn twice, once per direction, and a self-bond reaches the coincident-centre
        // skip below.
        for (int j = 1; j <= ws.AtomCount; ++j) {
            const int order = ws.Bonds[i][j];
            // Orders other than 1, 2 and 3 are skipped without touching geometry, marks or line
            // width.
            if (order != 1 && order != 2 && order != 3)
                continue;
            // nearbyint in the default rounding mode rounds halves to even (1000.5 to 1000, 1001.5
            // to 1002), which is what centresRoundHalfToEven expects of the renderer.
            const int32_t x1 = int32_t(std::nearbyint(ws.AtomX[i]));
            const int32_t y1 = int32_t(std::nearbyint(ws.AtomY[i]));
            const int32_t x2 = int32_t(std::nearbyint(ws.AtomX[j]));
            const int32_t y2 = int32_t(std::nearbyint(ws.AtomY[j]));
            // Coincident rounded centres are skipped before any state changes, so TrimBondEnds is
            // never called here with a pair it would refuse.
            if (x1 == x2 && y1 == y2)
                continue;
            r.Geometry.X1 = x1;
            r.Geometry.Y1 = y1;
            // The mark follows the renderer's order of steps: first the start centre, then the end
            // centre once the trim is done. When the loops finish it holds the second centre of
            // the last pair drawn.
            markX = x1;
            markY = y1;
            r.Geometry.X2 = x2;
            r.Geometry.Y2 = y2;
            r.TrimBondEnds();
            markX = x2;
            markY = y2;
            // With highlighting on, a double or triple bond rings its second atom twice at the
            // same place, first in the circle colour and then in the highlight colour. Since both
            // directions are drawn, both of its atoms end up highlighted.
            if ((order == 2 || order == 3) && highlight) {
                r.DrawAtomCircle(markX, markY, palette::AtomCircle);
                r.DrawAtomCircle(markX, markY, palette::Highlight);
            }
            r.DrawBond(order);
        }
    }
}

// Compares all nine fields, so stale line ends left by an earlier bond must also match.
bool sameGeometry(const BondGeometry& a, const BondGeometry& b)
{
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.BondLength == b.BondLength
        && a.LineX1 == b.LineX1 && a.LineY1 == b.LineY1 && a.LineX2 == b.LineX2 && a.LineY2 == b.LineY2;
}

} // namespace

// Each slot uses a fresh Canvas, so one test's line width or pixels never reach another; _data
// slots list the rows that QtTest runs the matching slot with.
class TestCanvasRenderer : public QObject {
    Q_OBJECT

private slots:
    void atomIsCircleAndSymbol_data();
    void atomIsCircleAndSymbol();
    void singleBondIsTrimmedLine_data();
    void singleBondIsTrimmedLine();
    void bondLinesLieOverCircles();
    void trimBondEnds_data();
    void trimBondEnds();
    void trimRefusesCoincidentCentres();
    void centresRoundHalfToEven_data();
    void centresRoundHalfToEven();
    void doubleBondNarrowsLaterDrawings();
    void tripleBondIsThreeLines_data();
    void tripleBondIsThreeLines();
    void unknownOrderDrawsNothing();
    void repaintDrawsEachBondAsOnce();
    void repaintWithoutAtoms();
    void repaintSkipsCoincidentCentres();
    void repaintFarBeyondSixteenBits();
    void repaintHighlightsDoubleBonds_data();
    void repaintHighlightsDoubleBonds();
    void wipeLeavesNothing_data();
    void wipeLeavesNothing();
    void repaintMatchesStepByStepDrawing_data();
    void repaintMatchesStepByStepDrawing();
};

void TestCanvasRenderer::atomIsCircleAndSymbol_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << qreal(1);
    QTest::newRow("ratio 2") << qreal(2);
}

void TestCanvasRenderer::atomIsCircleAndSymbol()
{
    QFETCH(qreal, ratio);
    Canvas c(ratio);
    c.renderer.DrawAtom(1000, 1000, QStringLiteral("W"));

    const double r = DesignRadius;
    // d = r/√2 puts (1000 + d, 1000 + d) on the circle, so the four diagonal points sit on the
    // ring as the axis points do.
    const double d = r / std::sqrt(2.0);
    const QList<QPointF> onCircle = { { 1000 + r, 1000 }, { 1000 - r, 1000 }, { 1000, 1000 + r },
        { 1000, 1000 - r }, { 1000 + d, 1000 + d }, { 1000 - d, 1000 - d }, { 1000 + d, 1000 - d },
        { 1000 - d, 1000 + d } };
    for (const QPointF& p : onCircle)
        QCOMPARE(c.at(p.x(), p.y()), colour(palette::AtomCircle));
    // Three pixels in from the ring and three out, away from the symbol.
    const double in = r - 45, out = r + 45;
    // 45 twips is three pixels at 15 twips each. There is no inner point above the centre, the
    // side where the symbol is drawn.
    for (const QPointF& p : QList<QPointF> { { 1000 + in, 1000 }, { 1000, 1000 + in }, { 1000 - in, 1000 },
             { 1000 + out, 1000 }, { 1000, 1000 + out }, { 1000 - out, 1000 }, { 1000, 1000 - out } })
        QCOMPARE(c.at(p.x(), p.y()), White);

    // The symbol: its top-left corner at (950, 900), i.e. (63.3, 60) pixels.
    const QRect text = darkPixels(c.surface, QRect(50, 50, 30, 20));
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.left() >= 62 && text.left() <= 66, qPrintable(QString::number(text.left())));
    // A bitmap font (MS Sans Serif on Windows) sets its letters a pixel lower.
    QVERIFY2(text.top() >= 59 && text.top() <= 67, qPrintable(QString::number(text.top())));
    QVERIFY(text.width() > 3 && text.height() > 3);
}

void TestCanvasRenderer::singleBondIsTrimmedLine_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << qreal(1);
    QTest::newRow("ratio 2") << qreal(2);
}

void TestCanvasRenderer::singleBondIsTrimmedLine()
{
    QFETCH(qreal, ratio);
    Canvas c(ratio);
    c.setCentres(1000, 1000, 2000, 1000);
    // Centres 1000 twips apart horizontally: each end moves in by 271, giving 1271 and 1729.
    QVERIFY(c.renderer.TrimBondEnds());
    QCOMPARE(c.renderer.Geometry.LineX1, 1271);
    QCOMPARE(c.renderer.Geometry.LineX2, 1729);
    c.renderer.DrawBond(1);

    // Steps of 7.5 twips sample every pixel twice, staying 10 twips inside each trimmed end.
    for (double x = 1281; x <= 1719; x += 7.5)
        QCOMPARE(c.at(x, 1000), colour(palette::SingleBond));
    // Three pixels wide: one row above and one below; nothing two rows off.
    QCOMPARE(c.at(1500, 985), colour(palette::SingleBond));
    QCOMPARE(c.at(1500, 1015), colour(palette::SingleBond));
    QCOMPARE(c.at(1500, 955), White);
    QCOMPARE(c.at(1500, 1040), White);
    // It stops at its ends.
    QCOMPARE(c.at(1251, 1000), White);
    QCOMPARE(c.at(1749, 1000), White);
}

void TestCanvasRenderer::bondLinesLieOverCircles()
{
    Canvas c;
    const int a = c.addAtom(1000, 1000);
    const int b = c.addAtom(2000, 1000);
    c.bond(a, b, 1);
    int32_t markX = 0, markY = 0;
    // The two-argument call draws no highlight, as the end of repaintHighlightsDoubleBonds shows.
    c.renderer.RepaintCanvas(markX, markY);
    // Pixel 85 of the row is both on the ring and the first of the line.
    QCOMPARE(c.at(85 * 15 + 7, 1000), colour(palette::SingleBond));
    QCOMPARE(c.at(1000 + DesignRadius, 1010), colour(palette::AtomCircle));
}

void TestCanvasRenderer::trimBondEnds_data()
{
    QTest::addColumn<QList<int>>("centres");
    QTest::addColumn<QList<int>>("expected"); // BondLength, LineX1, LineY1, LineX2, LineY2

    // Worked rows: slanted has dx 600 and dy 800, so length 1000 and an offset of 270.9 times 0.6
    // and 0.8, about 162.5 and 216.7: 1000 + 162.5 rounds to 1163, 2000 + 216.7 to 2217, and the
    // far end to 1437 and 2583.
    QTest::newRow("horizontal") << QList<int> { 1000, 1000, 2000, 1000 }
                                << QList<int> { 1000, 1271, 1000, 1729, 1000 };
    QTest::newRow("slanted") << QList<int> { 1000, 2000, 1600, 2800 }
                             << QList<int> { 1000, 1163, 2217, 1437, 2583 };
    // Only 88 twips apart, each end still moves 271 toward the other: 600 + 271 = 871 and 688 −
    // 271 = 417, so the start lies past the end.
    QTest::newRow("closer than a radius: ends cross")
        << QList<int> { 600, 7000, 688, 7000 } << QList<int> { 88, 871, 7000, 417, 7000 };
    // 40000 and a 40000-twip difference exceed what 16 bits hold (32767). The expected values
    // (39000, or a 30000-40000-50000 triangle) show the arithmetic is done wider.
    QTest::newRow("beyond 16 bits") << QList<int> { 40000, 1000, 1000, 1000 }
                                    << QList<int> { 39000, 39729, 1000, 1271, 1000 };
    QTest::newRow("difference beyond 16 bits")
        << QList<int> { -20000, -3000, 20000, 27000 } << QList<int> { 50000, -19783, -2837, 19783, 26837 };
}

void TestCanvasRenderer::trimBondEnds()
{
    QFETCH(QList<int>, centres);
    QFETCH(QList<int>, expected);
    Canvas c;
    c.setCentres(centres[0], centres[1], centres[2], centres[3]);
    QVERIFY(c.renderer.TrimBondEnds());
    const BondGeometry& g = c.renderer.Geometry;
    QCOMPARE((QList<int> { g.BondLength, g.LineX1, g.LineY1, g.LineX2, g.LineY2 }), expected);
}

void TestCanvasRenderer::trimRefusesCoincidentCentres()
{
    Canvas c;
    // Equal centres with stale line values: the refusal must leave every field, BondLength and
    // line ends included, as it found them.
    c.renderer.Geometry = BondGeometry { 5, 5, 5, 5, 7, 8, 9, 10, 11 };
    QVERIFY(!c.renderer.TrimBondEnds());
    QVERIFY(sameGeometry(c.renderer.Geometry, BondGeometry { 5, 5, 5, 5, 7, 8, 9, 10, 11 }));
}

void TestCanvasRenderer::centresRoundHalfToEven_data()
{
    QTest::addColumn<float>("coordinate");
    QTest::addColumn<int>("rounded");
    // Halves go to the even neighbour and −0.5 goes to 0; 1000.25 checks that ordinary rounding
    // still goes to nearest.
    QTest::newRow("1000.5") << 1000.5f << 1000;
    QTest::newRow("1001.5") << 1001.5f << 1002;
    QTest::newRow("2.5") << 2.5f << 2;
    QTest::newRow("-0.5") << -0.5f << 0;
    QTest::newRow("1000.25") << 1000.25f << 1000;
}

void TestCanvasRenderer::centresRoundHalfToEven()
{
    QFETCH(float, coordinate);
    QFETCH(int, rounded);
    Canvas c;
    const int a = c.addAtom(coordinate, coordinate);
    const int b = c.addAtom(5000, 4000);
    c.bond(a, b, 1);
    int32_t markX = 0, markY = 0;
    c.renderer.RepaintCanvas(markX, markY);
    // The last pair drawn is (2, 1): the rounded atom is its second.
    QCOMPARE(c.renderer.Geometry.X2, rounded);
    QCOMPARE(c.renderer.Geometry.Y2, rounded);
    QCOMPARE(markX, rounded);
    QCOMPARE(markY, rounded);
}

void TestCanvasRenderer::doubleBondNarrowsLaterDrawings()
{
    Canvas c;
    // Before any double bond: three pixels wide.
    c.renderer.DrawAtomCircle(1000, 4000, palette::AtomCircle);
    // Column x = 1000 twips, from the circle centre down: three ring pixels before any double
    // bond.
    QCOMPARE(ringPixelsBelow(c.surface, 1000, 4000), 3);

    c.setCentres(1000, 1000, 2000, 1000);
    c.renderer.TrimBondEnds();
    c.renderer.DrawBond(2);
    // The width set by a double bond stays on the surface after the drawing.
    QCOMPARE(c.surface.lineWidth(), 2);
    // A narrow light line inside a wide dark one.
    QCOMPARE(c.at(1500, 1000), colour(palette::DoubleInner));
    QCOMPARE(c.at(1500, 970), colour(palette::DoubleOuter));
    QCOMPARE(c.at(1500, 1030), colour(palette::DoubleOuter));
    QCOMPARE(c.at(1500, 940), White);
    QCOMPARE(c.at(1500, 1060), White);
    const QImage& image = c.surface.image();
    // Pixels 80..119 by 55..79 span 1200 to 1800 by 825 to 1200 twips, around the middle of the
    // bond. Only white and the two double-bond colours may appear there, so no single-bond colour
    // is drawn underneath.
    for (int y = 55; y < 80; ++y) {
        for (int x = 80; x < 120; ++x) {
            const QRgb p = image.pixel(x, y);
            QVERIFY(p == White || p == colour(palette::DoubleOuter) || p == colour(palette::DoubleInner));
        }
    }

    // From now on every circle and single bond is two pixels wide,
    // also in a repaint.
    c.renderer.DrawAtomCircle(3000, 4000, palette::AtomCircle);
    QCOMPARE(ringPixelsBelow(c.surface, 3000, 4000), 2);
    c.setCentres(1000, 2500, 2000, 2500);
    c.renderer.TrimBondEnds();
    c.renderer.DrawBond(1);
    // At width 2 the line covers the centre row (2500 twips is row 166) and the row below (167),
    // but not the row above.
    QCOMPARE(c.at(1500, 2515), colour(palette::SingleBond));
    QCOMPARE(c.at(1500, 2485), White);

    const int a = c.addAtom(1000, 1000);
    const int b = c.addAtom(2000, 1000);
    c.bond(a, b, 1);
    int32_t markX = 0, markY = 0;
    // The repaint does not restore width 3; the ring and the single bond stay two pixels wide.
    c.renderer.RepaintCanvas(markX, markY);
    QCOMPARE(ringPixelsBelow(c.surface, 1000, 1000), 2);
    QCOMPARE(c.at(1500, 1015), colour(palette::SingleBond));
    QCOMPARE(c.at(1500, 985), White);
}

void TestCanvasRenderer::tripleBondIsThreeLines_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("repaint");
    for (qreal ratio : { 1.0, 2.0 }) {
        QTest::addRow("drawn alone, ratio %g", ratio) << ratio << false;
        QTest::addRow("repainted, ratio %g", ratio) << ratio << true;
    }
}

void TestCanvasRenderer::tripleBondIsThreeLines()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, repaint);
    Canvas c(ratio);
    // A fresh surface starts at width 3; the checks below show the triple bond leaves 2.
    QCOMPARE(c.surface.lineWidth(), 3);
    if (repaint) {
        const int a = c.addAtom(1000, 1000);
        const int b = c.addAtom(2000, 1000);
        c.bond(a, b, 3);
        int32_t markX = 0, markY = 0;
        c.renderer.RepaintCanvas(markX, markY);
        // The last pair drawn is (2, 1), so the mark ends on atom 1.
        QCOMPARE(markX, 1000);
        QCOMPARE(markY, 1000);
    } else {
        c.setCentres(1000, 1000, 2000, 1000);
        QVERIFY(c.renderer.TrimBondEnds());
        c.renderer.DrawBond(3);
    }
    QCOMPARE(c.surface.lineWidth(), 2);

    // Down a column across the middle of the bond: white, then three dark
    // lines with two light gaps, each two pixels high (in device pixels,
    // twice that at ratio 2), then white again.
    const QList<QPair<QRgb, int>> runs = runsDown(c.surface, 1500, 900, 1100);
    QCOMPARE(runs.size(), 7);
    QCOMPARE(runs.first().first, White);
    QCOMPARE(runs.last().first, White);
    // Run heights are device pixels: 2 at ratio 1, 4 at ratio 2.
    const int h = int(2 * ratio);
    const QRgb dark = colour(palette::DoubleOuter), light = colour(palette::DoubleInner);
    QCOMPARE(runs.mid(1, 5),
        (QList<QPair<QRgb, int>> { { dark, h }, { light, h }, { dark, h }, { light, h }, { dark, h } }));

    // The middle line runs from end to end and stops there.
    for (double x = 1281; x <= 1719; x += 7.5)
        QCOMPARE(c.at(x, 1000), dark);
    // Just past the trimmed ends no bond colour shows, whatever the ring leaves there.
    QVERIFY(!palette::isBondColour(c.at(1251, 1000)));
    QVERIFY(!palette::isBondColour(c.at(1749, 1000)));

    // Like a double bond, it leaves every later drawing two pixels wide.
    c.setCentres(1000, 2500, 2000, 2500);
    c.renderer.TrimBondEnds();
    c.renderer.DrawBond(1);
    const QList<QPair<QRgb, int>> single = runsDown(c.surface, 1500, 2400, 2600);
    // White, one bond run of height h, white: the single bond drawn afterwards is two pixels thick
    // as well.
    QCOMPARE(single.size(), 3);
    QCOMPARE(single[1], (QPair<QRgb, int>(colour(palette::SingleBond), h)));
}

void TestCanvasRenderer::unknownOrderDrawsNothing()
{
    Canvas c;
    c.setCentres(1000, 1000, 2000, 1000);
    c.renderer.TrimBondEnds();
    // Zero, too large and negative orders each draw nothing, and none of them changes the starting
    // width of 3.
    for (int order : { 0, 4, -1 })
        c.renderer.DrawBond(order);
    QCOMPARE(c.at(1500, 1000), White);
    QCOMPARE(c.surface.lineWidth(), 3);
}

void TestCanvasRenderer::repaintDrawsEachBondAsOnce()
{
    // Drawn once by hand.
    Canvas once;
    once.renderer.DrawAtom(1000, 1000, QStringLiteral("O"));
    once.renderer.DrawAtom(2000, 1700, QStringLiteral("O"));
    once.setCentres(1000, 1000, 2000, 1700);
    once.renderer.TrimBondEnds();
    once.renderer.DrawBond(2);

    Canvas repainted;
    const int a = repainted.addAtom(1000, 1000, QStringLiteral("O"));
    const int b = repainted.addAtom(2000, 1700, QStringLiteral("O"));
    repainted.bond(a, b, 2);
    int32_t markX = 0, markY = 0;
    repainted.renderer.RepaintCanvas(markX, markY);

    // The repaint draws the double bond from both ends, once per direction. Matching the single
    // hand drawing pixel for pixel means the second drawing changes nothing.
    QCOMPARE(repainted.surface.image(), once.surface.image());
    QCOMPARE(markX, 1000);
    QCOMPARE(markY, 1000);
}

void TestCanvasRenderer::repaintWithoutAtoms()
{
    Canvas c;
    c.renderer.DrawAtom(1000, 1000, QStringLiteral("C"));
    c.renderer.Geometry = BondGeometry { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    int32_t markX = 123, markY = 456;
    // With AtomCount 0 the repaint still clears the surface but leaves marks and stale geometry as
    // they were.
    c.renderer.RepaintCanvas(markX, markY);

    QVERIFY(allWhite(c.surface.image()));
    QCOMPARE(markX, 123);
    QCOMPARE(markY, 456);
    QVERIFY(sameGeometry(c.renderer.Geometry, BondGeometry { 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
}

void TestCanvasRenderer::repaintSkipsCoincidentCentres()
{
    Canvas c;
    const int a = c.addAtom(1000.4f, 1000);
    // 1000.4 and 999.6 both round to 1000, so the double bond between them is skipped. That is why
    // the width is still 3 at the end.
    const int twin = c.addAtom(999.6f, 1000); // rounds to the same centre
    const int far = c.addAtom(3000, 1000);
    c.bond(a, twin, 2);
    c.bond(a, far, 1);
    c.ws->Bonds[far][far] = 1; // a bond of an atom with itself
    int32_t markX = 0, markY = 0;
    c.renderer.RepaintCanvas(markX, markY);

    // The last bond drawn is (3, 1); the pair and the loop left nothing.
    QVERIFY(sameGeometry(
        c.renderer.Geometry, BondGeometry { 3000, 1000, 1000, 1000, 2000, 2729, 1000, 1271, 1000 }));
    QCOMPARE(markX, 1000);
    QCOMPARE(markY, 1000);
    QCOMPARE(c.at(2000, 1000), colour(palette::SingleBond));
    QCOMPARE(c.surface.lineWidth(), 3);
}

void TestCanvasRenderer::repaintFarBeyondSixteenBits()
{
    Canvas c;
    const int near = c.addAtom(1000, 1000);
    const int far = c.addAtom(40000, 1000);
    // 3.0e9 exceeds int32_t; the check below shows the centre is clamped to the largest int32_t
    // rather than wrapped.
    const int farther = c.addAtom(3.0e9f, 2000); // past 32 bits as well
    c.bond(near, far, 1);
    c.bond(near, farther, 1);
    int32_t markX = 0, markY = 0;
    c.renderer.RepaintCanvas(markX, markY);

    // The pairs run (1,2), (1,3), (2,1), (3,1); the last starts at the clamped far atom and ends
    // on atom 1, hence markX 1000.
    QCOMPARE(c.renderer.Geometry.X1, std::numeric_limits<int32_t>::max());
    QCOMPARE(markX, 1000);
    // The line to the atom at 40000 runs right, off the canvas, not back
    // across it as a wrapped 16-bit value would.
    for (double x = 1300; x < c.surface.widthTwips(); x += 450)
        QCOMPARE(c.at(x, 1000), colour(palette::SingleBond));
    // 600 twips lies left of atom 1's ring, where a line wrapped back across the canvas would
    // show.
    QCOMPARE(c.at(600, 1000), White);
}

void TestCanvasRenderer::repaintHighlightsDoubleBonds_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("double") << 2;
    QTest::newRow("triple") << 3;
}

void TestCanvasRenderer::repaintHighlightsDoubleBonds()
{
    QFETCH(int, order);
    Canvas c;
    const int a = c.addAtom(1000, 1000);
    const int b = c.addAtom(3000, 1000);
    // d and e form a vertical single bond, so their rings are sampled on the left side, away from
    // the line; a and b are sampled below, clear of their horizontal bond.
    const int d = c.addAtom(5000, 1000);
    const int e = c.addAtom(5000, 3000);
    c.bond(a, b, int16_t(order));
    c.bond(d, e, 1);
    int32_t markX = 0, markY = 0;
    c.renderer.RepaintCanvas(markX, markY, true);

    const double r = DesignRadius;
    for (int i : { a, b })
        QCOMPARE(c.at(c.ws->AtomX[i], c.ws->AtomY[i] + r), colour(palette::Highlight));
    for (int i : { d, e })
        QCOMPARE(c.at(c.ws->AtomX[i] - r, c.ws->AtomY[i]), colour(palette::AtomCircle));
    // The last pair drawn is (4, 3), ending on d at (5000, 1000).
    QCOMPARE(markX, 5000);
    QCOMPARE(markY, 1000);

    // A repaint without highlight clears first, so the ring returns to the circle colour.
    c.renderer.RepaintCanvas(markX, markY);
    QCOMPARE(c.at(1000, 1000 + r), colour(palette::AtomCircle));
}

void TestCanvasRenderer::wipeLeavesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("design canvas") << CanvasPixels << qreal(1);
    QTest::newRow("one pixel") << QSize(1, 1) << qreal(1);
    QTest::newRow("wide and low") << QSize(2000, 7) << qreal(1);
    QTest::newRow("ratio 2") << QSize(300, 200) << qreal(2);
    // 301 × 1.5 is 451.5 device pixels: an odd size at a fractional ratio still has to be wiped
    // out to the last pixel.
    QTest::newRow("ratio 1.5, odd size") << QSize(301, 201) << qreal(1.5);
}

void TestCanvasRenderer::wipeLeavesNothing()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    Canvas c(ratio, size);
    const double w = c.surface.widthTwips(), h = c.surface.heightTwips();
    // Fills the whole surface, then adds an atom and a double bond corner to corner, so there is
    // something everywhere to remove.
    c.surface.fillBox(0, 0, w, h, colour(palette::SingleBond));
    c.renderer.DrawAtom(float(w / 2), float(h / 2), QStringLiteral("Na"));
    c.setCentres(0, 0, int(w), int(h));
    c.renderer.TrimBondEnds();
    c.renderer.DrawBond(2);
    c.renderer.WipeCanvas();

    QVERIFY(allWhite(c.surface.image()));
    // Wiping leaves the width of 2 that the double bond set.
    QCOMPARE(c.surface.lineWidth(), 2);
}

void TestCanvasRenderer::repaintMatchesStepByStepDrawing_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("atoms");
    QTest::addColumn<int>("bondPercent");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("startWidth");
    // Orders are drawn from 1 to this value; startWidth 2 starts as if a double bond had already
    // been drawn.
    QTest::addColumn<int>("orders"); // bonds of order 1 to this

    QTest::newRow("empty") << 1u << 0 << 0 << false << 3 << 2;
    QTest::newRow("small, sparse") << 2u << 6 << 30 << false << 3 << 2;
    QTest::newRow("small, highlighted") << 3u << 8 << 40 << true << 3 << 2;
    QTest::newRow("after a double bond") << 4u << 12 << 20 << false << 2 << 2;
    QTest::newRow("medium") << 5u << 30 << 10 << false << 3 << 2;
    QTest::newRow("medium, highlighted") << 6u << 30 << 10 << true << 3 << 2;
    QTest::newRow("crowded") << 7u << 50 << 60 << false << 3 << 2;
    QTest::newRow("every pair") << 8u << 100 << 100 << false << 3 << 2;
    QTest::newRow("every pair, highlighted") << 9u << 100 << 100 << true << 3 << 2;
    // Example: seed 10 gives 1 + 70 % 60 = 11 atoms, 130 % 70 = 60 percent bonds, highlight on
    // (even seed) and width 3 (10 is not a multiple of 3).
    for (quint32 seed = 10; seed < 22; ++seed)
        QTest::addRow("random %u", seed) << seed << int(1 + seed * 7 % 60) << int(seed * 13 % 70)
                                         << (seed % 2 == 0) << (seed % 3 == 0 ? 2 : 3) << 2;

    QTest::newRow("triples, small, sparse") << 102u << 6 << 30 << false << 3 << 3;
    QTest::newRow("triples, small, highlighted") << 103u << 8 << 40 << true << 3 << 3;
    QTest::newRow("triples, after a double bond") << 104u << 12 << 20 << false << 2 << 3;
    QTest::newRow("triples, medium, highlighted") << 106u << 30 << 10 << true << 3 << 3;
    QTest::newRow("triples, crowded") << 107u << 50 << 60 << false << 3 << 3;
    QTest::newRow("triples, every pair") << 108u << 100 << 100 << false << 3 << 3;
    QTest::newRow("triples, every pair, highlighted") << 109u << 100 << 100 << true << 3 << 3;
    for (quint32 seed = 110; seed < 122; ++seed)
        QTest::addRow("triples, random %u", seed) << seed << int(1 + seed * 7 % 60) << int(seed * 13 % 70)
                                                  << (seed % 2 == 0) << (seed % 3 == 0 ? 2 : 3) << 3;
}

void TestCanvasRenderer::repaintMatchesStepByStepDrawing()
{
    QFETCH(quint32, seed);
    QFETCH(int, atoms);
    QFETCH(int, bondPercent);
    QFETCH(bool, highlight);
    QFETCH(int, startWidth);
    QFETCH(int, orders);

    // A random molecule: places on and around the canvas, a few atoms sharing
    // a rounded centre, bonds one way only, of another order the other way or
    // with unknown orders now and then.
    QRandomGenerator random(seed);
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = DesignRadius;
    ws->AtomCount = int16_t(atoms);
    for (int i = 1; i <= atoms; ++i) {
        // About one atom in twelve sits 0.25 twips right of the previous one, often rounding to
        // the same centre (1000.4 + 0.25 does not, 1000.1 + 0.25 does).
        if (i > 1 && random.bounded(12) == 0) {
            ws->AtomX[i] = ws->AtomX[i - 1] + 0.25f;
            ws->AtomY[i] = ws->AtomY[i - 1];
        } else {
            // Ranges −800 to 9600 and −800 to 8200 twips exceed the 8790 by 7395 twip canvas, so
            // some atoms lie partly or wholly off it.
            ws->AtomX[i] = float(-800.0 + random.bounded(10400.0));
            ws->AtomY[i] = float(-800.0 + random.bounded(9000.0));
        }
        ws->AtomSymbol[i] = i % 2 ? QStringLiteral("C") : QStringLiteral("Cl");
    }
    for (int i = 1; i <= atoms; ++i) {
        // j starts at i, so self-bonds occur as well.
        for (int j = i; j <= atoms; ++j) {
            if (int(random.bounded(100)) >= bondPercent)
                continue;
            const int16_t order = int16_t(1 + random.bounded(orders));
            ws->Bonds[i][j] = order;
            ws->Bonds[j][i] = order;
            // In 17 cases of 20 the bond stays symmetric. Otherwise one direction is removed, set
            // to the unknown order 4, or given the next order round, order % orders + 1, e.g. 3
            // becomes 1 with orders 3.
            const int odd = random.bounded(20);
            if (odd == 0)
                ws->Bonds[j][i] = 0;
            else if (odd == 1)
                ws->Bonds[i][j] = 4;
            else if (odd == 2)
                ws->Bonds[j][i] = int16_t(order % orders + 1);
        }
    }

    ImageSurface surface(CanvasPixels);
    CanvasRenderer renderer(*ws, surface);
    ImmediateSurface plain(CanvasPixels);
    CanvasRenderer reference(*ws, plain);
    // Both surfaces get the same starting width and a line that the repaint's clear must remove.
    for (DrawingSurface* s :
        { static_cast<DrawingSurface*>(&surface), static_cast<DrawingSurface*>(&plain) }) {
        s->setLineWidth(startWidth);
        s->line(0, 3000, 9000, 3000, colour(palette::SingleBond)); // something to clear away
    }
    // The same stale geometry goes to both, so a repaint that draws no bond must leave identical
    // fields.
    renderer.Geometry = reference.Geometry = BondGeometry { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Marks start at −5, −6, so a repaint that draws no bond is checked to leave them untouched.
    int32_t markX = -5, markY = -6, referenceX = -5, referenceY = -6;

    renderer.RepaintCanvas(markX, markY, highlight);
    referenceRepaint(*ws, reference, referenceX, referenceY, highlight);

    QCOMPARE(markX, referenceX);
    QCOMPARE(markY, referenceY);
    QVERIFY(sameGeometry(renderer.Geometry, reference.Geometry));
    QCOMPARE(surface.lineWidth(), plain.lineWidth());
    const QImage& fast = surface.image();
    const QImage& slow = plain.image();
    // On a mismatch, every pixel is compared in row-major order; the post-increment records only
    // the first differing point for the message.
    if (fast != slow) {
        int differing = 0;
        QPoint first;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                if (fast.pixel(x, y) != slow.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                             .arg(differing)
                             .arg(first.x())
                             .arg(first.y())));
    }
}

// QTEST_MAIN supplies main, and the included moc file supplies the Q_OBJECT code for the test
// class.
QTEST_MAIN(TestCanvasRenderer)
#include "test_canvasrenderer.moc"
