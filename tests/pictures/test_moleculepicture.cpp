#include "workspace/canvasfont.h"
#include "workspace/canvasrenderer.h"
#include "workspace/imagesurface.h"
#include "workspace/moleculepicture.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/palette.h"

#include "picturechecks.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// The water picture's top-left corner, in canvas twips.
constexpr double WaterLeft = 1650;
constexpr double WaterTop = 2445;

QRgb colour(int index)
{
    return palette::rgb(index);
}

// SVG numbers are written to hundredths of a pixel.
double hundredths(double v)
{
    return qRound(v * 100) / 100.0;
}

bool isDark(QRgb p)
{
    return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
}

// Box of the dark (text) pixels of an image inside a rectangle.
QRect darkBox(const QImage& image, const QRect& within)
{
    QRect found;
    const QRect r = within.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isDark(image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

// Colours met going down one column, each run once.
QList<QRgb> coloursDown(const QImage& image, int x, int fromY, int toY, int* painted = nullptr)
{
    QList<QRgb> runs;
    int count = 0;
    for (int y = fromY; y <= toY; ++y) {
        const QRgb p = image.pixel(x, y) | 0xff000000;
        if (p != 0xffffffff)
            ++count;
        if (runs.isEmpty() || runs.last() != p)
            runs << p;
    }
    if (painted)
        *painted = count;
    return runs;
}

struct SvgElement {
    QString name;
    QString namespaceUri;
    QXmlStreamAttributes attributes;
    QString text;
    double number(const char* attribute) const
    {
        return attributes.value(QLatin1String(attribute)).toDouble();
    }
    QString value(const char* attribute) const
    {
        return attributes.value(QLatin1String(attribute)).toString();
    }
};

// Every element of an SVG document, the root first; fails the test on bad XML.
QList<SvgElement> parseSvg(const QByteArray& document, bool* wellFormed)
{
    QList<SvgElement> elements;
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            SvgElement e { xml.name().toString(), xml.namespaceUri().toString(), xml.attributes(),
                QString() };
            if (e.name == QLatin1String("text"))
                e.text = xml.readElementText();
            elements << e;
        }
    }
    *wellFormed = !xml.hasError();
    return elements;
}

QList<SvgElement> named(const QList<SvgElement>& elements, const char* name)
{
    QList<SvgElement> found;
    for (const SvgElement& e : elements)
        if (e.name == QLatin1String(name))
            found << e;
    return found;
}

} // namespace

class TestMoleculePicture : public QObject {
    Q_OBJECT

private slots:
    void noAtomsNoPicture();
    void imageSizeFollowsTheAtoms_data();
    void imageSizeFollowsTheAtoms();
    void pngOfWater();
    void bondOrders_data();
    void bondOrders();
    void textSitsAsOnTheCanvas_data();
    void textSitsAsOnTheCanvas();
    void svgOfWater();
    void svgBaselineAsInThePng_data();
    void svgBaselineAsInThePng();
    void picturesUseAScalableFont();
    void pdfOfWater();
    void paintFitsAndCentres_data();
    void paintFitsAndCentres();
};

void TestMoleculePicture::noAtomsNoPicture()
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = 270.9f;
    QVERIFY(picture::area(*ws).isEmpty());
    QVERIFY(picture::image(*ws, 3, 2.0).isNull());
    QVERIFY(picture::svg(*ws, 3).isEmpty());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!picture::writePdf(*ws, 3, &buffer));
    QVERIFY(buffer.data().isEmpty());
}

void TestMoleculePicture::imageSizeFollowsTheAtoms_data()
{
    QTest::addColumn<QList<QPointF>>("atoms");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    const QList<QPointF> water { { 3000, 3000 }, { 2200, 3600 }, { 3800, 3600 } };
    QTest::newRow("water at 2x") << water << 2.0 << QSize(360, 228);
    QTest::newRow("water at 3x (a 1.5 screen)") << water << 3.0 << QSize(540, 342);
    QTest::newRow("water at 2.5x, a part pixel rounds up") << water << 2.5 << QSize(450, 285);
    // 1000 - 541.8 and 1000 + 541.8 go out to whole pixels: 450..1545 twips.
    QTest::newRow("one atom") << QList<QPointF> { { 1000, 1000 } } << 2.0 << QSize(146, 146);
    QTest::newRow("left of and above the canvas")
        << QList<QPointF> { { -5000, -3000 }, { -2000, -3000 } } << 2.0 << QSize(546, 148);
    QTest::newRow("a long chain, beyond the 16-bit range")
        << QList<QPointF> { { 0, 0 }, { 40000, 0 } } << 1.0 << QSize(2740, 74);
}

void TestMoleculePicture::imageSizeFollowsTheAtoms()
{
    QFETCH(QList<QPointF>, atoms);
    QFETCH(double, scale);
    QFETCH(QSize, size);
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = 270.9f;
    for (const QPointF& p : atoms) {
        const int i = ++ws->AtomCount;
        ws->AtomX[i] = float(p.x());
        ws->AtomY[i] = float(p.y());
        ws->AtomSymbol[i] = QStringLiteral("C");
    }
    const QImage image = picture::image(*ws, 3, scale);
    QCOMPARE(image.size(), size);
    // Marked so that it keeps the screen's size where it is placed.
    QCOMPARE(image.dotsPerMeterX(), qRound(96 * scale / 0.0254));
}

void TestMoleculePicture::pngOfWater()
{
    // GIVEN water
    auto ws = std::make_unique<MoleculeWorkspace>();
    makeWater(*ws);

    // WHEN its picture is made at twice the screen's density
    const QImage image = picture::image(*ws, 3, 2.0);
    QCOMPARE(image.size(), QSize(360, 228));
    auto at = [&](double x, double y) {
        return image.pixel(int((x - WaterLeft) / 15 * 2), int((y - WaterTop) / 15 * 2)) | 0xff000000;
    };

    // THEN each atom's circle is there, at its top, in the circle colour
    const double r = ws->AtomRadius;
    QCOMPARE(at(3000, 3000 - r), colour(palette::AtomCircle));
    QCOMPARE(at(2200, 3600 - r), colour(palette::AtomCircle));
    QCOMPARE(at(3800, 3600 - r), colour(palette::AtomCircle));
    QCOMPARE(at(2200, 3600 + r), colour(palette::AtomCircle));
    // the two bond lines, at their middles, in the single-bond colour, and
    // only 3 canvas pixels wide
    QCOMPARE(at(2600, 3300), colour(palette::SingleBond));
    QCOMPARE(at(3400, 3300), colour(palette::SingleBond));
    QCOMPARE(at(2600 + 45, 3300 + 60), 0xffffffffu);
    QCOMPARE(at(3400 - 45, 3300 + 60), 0xffffffffu);
    // white all round, with a radius of room beyond the circles
    QCOMPARE(image.pixel(0, 0) | 0xff000000, 0xffffffffu);
    QCOMPARE(image.pixel(359, 227) | 0xff000000, 0xffffffffu);
    QCOMPARE(at(3000, 3000 - 1.5 * r), 0xffffffffu);
    // and nothing in the highlight's red
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += (image.pixel(x, y) | 0xff000000) == colour(palette::Highlight);
    QCOMPARE(red, 0);
}

void TestMoleculePicture::bondOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("lineWidth"); // the canvas's when the picture is made
    QTest::addColumn<QList<QRgb>>("across"); // the colours across the bond's middle
    QTest::addColumn<int>("thickness"); // canvas pixels
    QTest::addColumn<QStringList>("svgLines"); // stroke and width, in drawing order
    const QRgb w = 0xffffffff;
    const QRgb single = colour(palette::SingleBond);
    const QRgb dark = colour(palette::DoubleOuter);
    const QRgb light = colour(palette::DoubleInner);
    QTest::newRow("single") << 1 << 3 << QList<QRgb> { w, single, w } << 3 << QStringList { "#0000ff 3" };
    QTest::newRow("single after a double bond on the canvas")
        << 1 << 2 << QList<QRgb> { w, single, w } << 2 << QStringList { "#0000ff 2" };
    QTest::newRow("double") << 2 << 3 << QList<QRgb> { w, dark, light, dark, w } << 6
                            << QStringList { "#000080 6", "#00ffff 2" };
    QTest::newRow("triple") << 3 << 3 << QList<QRgb> { w, dark, light, dark, light, dark, w } << 10
                            << QStringList { "#000080 10", "#00ffff 6", "#000080 2" };
}

void TestMoleculePicture::bondOrders()
{
    QFETCH(int, order);
    QFETCH(int, lineWidth);
    QFETCH(QList<QRgb>, across);
    QFETCH(int, thickness);
    QFETCH(QStringList, svgLines);
    // Two atoms 1000 twips apart on one row: the line runs from 1271 to 1729.
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = 270.9f;
    ws->AtomCount = 2;
    ws->AtomX[1] = 1000;
    ws->AtomX[2] = 2000;
    ws->AtomY[1] = ws->AtomY[2] = 1005;
    ws->AtomSymbol[1] = ws->AtomSymbol[2] = QStringLiteral("N");
    ws->Bonds[1][2] = ws->Bonds[2][1] = int16_t(order);

    // The picture starts at twips (450, 450): the middle is at column 140.
    const QImage image = picture::image(*ws, lineWidth, 2.0);
    int painted = 0;
    QCOMPARE(coloursDown(image, 140, 50, 100, &painted), across);
    QCOMPARE(painted, 2 * thickness);

    bool wellFormed = false;
    const QList<SvgElement> elements = parseSvg(picture::svg(*ws, lineWidth), &wellFormed);
    QVERIFY(wellFormed);
    QStringList lines;
    for (const SvgElement& e : named(elements, "line"))
        lines << e.value("stroke") + QLatin1Char(' ') + e.value("stroke-width");
    QCOMPARE(lines, svgLines);
    for (const SvgElement& e : named(elements, "circle"))
        QCOMPARE(e.value("stroke-width"), QString::number(lineWidth));
}

void TestMoleculePicture::textSitsAsOnTheCanvas_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("3x") << 3.0;
}

void TestMoleculePicture::textSitsAsOnTheCanvas()
{
    // GIVEN water on a canvas of the same density as the picture
    QFETCH(double, scale);
    auto ws = std::make_unique<MoleculeWorkspace>();
    makeWater(*ws);
    ImageSurface canvas(QSize(586, 493), scale);
    CanvasRenderer renderer(*ws, canvas);
    int32_t markX = 0, markY = 0;
    renderer.RepaintCanvas(markX, markY);
    const QImage onCanvas = canvas.image();

    // WHEN the picture is made
    const QImage inPicture = picture::image(*ws, 3, scale);

    // THEN each symbol's dark pixels lie at the same place against its atom's
    // centre, at the same size, give or take a device pixel of hinting
    const int reach = int(ws->AtomRadius / 15 * scale);
    for (int i = 1; i <= ws->AtomCount; ++i) {
        const QPoint canvasCentre(int(ws->AtomX[i] / 15 * scale), int(ws->AtomY[i] / 15 * scale));
        const QPoint pictureCentre(
            int((ws->AtomX[i] - WaterLeft) / 15 * scale), int((ws->AtomY[i] - WaterTop) / 15 * scale));
        const QRect around(-reach, -reach, 2 * reach, 2 * reach);
        const QRect a = darkBox(onCanvas, around.translated(canvasCentre)).translated(-canvasCentre);
        const QRect b = darkBox(inPicture, around.translated(pictureCentre)).translated(-pictureCentre);
        QVERIFY2(!a.isEmpty() && !b.isEmpty(), qPrintable(ws->AtomSymbol[i]));
        QVERIFY2(qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1,
            qPrintable(QStringLiteral("canvas %1,%2 picture %3,%4")
                           .arg(a.left())
                           .arg(a.top())
                           .arg(b.left())
                           .arg(b.top())));
        QVERIFY2(qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1,
            qPrintable(QStringLiteral("canvas %1x%2 picture %3x%4")
                           .arg(a.width())
                           .arg(a.height())
                           .arg(b.width())
                           .arg(b.height())));
    }
}

void TestMoleculePicture::svgOfWater()
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    makeWater(*ws);
    bool wellFormed = false;
    const QList<SvgElement> elements = parseSvg(picture::svg(*ws, 3), &wellFormed);
    QVERIFY(wellFormed);

    // One drawing of 180 x 114 canvas pixels, on white.
    QVERIFY(!elements.isEmpty());
    const SvgElement& root = elements.first();
    QCOMPARE(root.name, QStringLiteral("svg"));
    QCOMPARE(root.namespaceUri, QStringLiteral("http://www.w3.org/2000/svg"));
    QCOMPARE(root.value("viewBox"), QStringLiteral("0 0 180 114"));
    QCOMPARE(root.value("width"), QStringLiteral("180"));
    QCOMPARE(root.value("height"), QStringLiteral("114"));
    QCOMPARE(named(elements, "svg").size(), 1);
    const QList<SvgElement> boxes = named(elements, "rect");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].value("fill"), QStringLiteral("#ffffff"));
    QCOMPARE(boxes[0].number("width"), 180.0);

    // Three circles at the atoms' centres, of the atom radius, in colour 10.
    const QList<SvgElement> circles = named(elements, "circle");
    QCOMPARE(circles.size(), 3);
    for (int i = 1; i <= 3; ++i) {
        const SvgElement& c = circles[i - 1];
        QCOMPARE(c.number("cx"), hundredths((ws->AtomX[i] - WaterLeft) / 15));
        QCOMPARE(c.number("cy"), hundredths((ws->AtomY[i] - WaterTop) / 15));
        QCOMPARE(c.number("r"), 18.06);
        QCOMPARE(c.value("stroke"), QStringLiteral("#00ff00"));
        QCOMPARE(c.value("stroke-width"), QStringLiteral("3"));
        QCOMPARE(c.value("fill"), QStringLiteral("none"));
    }

    // Two lines between the canvas's trimmed ends, (2783, 3163)-(2417, 3437)
    // and (3217, 3163)-(3583, 3437), drawn from either end.
    const QList<SvgElement> lines = named(elements, "line");
    QCOMPARE(lines.size(), 2);
    QSet<QString> ends;
    for (const SvgElement& l : lines) {
        QCOMPARE(l.value("stroke"), QStringLiteral("#0000ff"));
        QCOMPARE(l.value("stroke-width"), QStringLiteral("3"));
        auto end = [](double x, double y) {
            return QStringLiteral("%1,%2").arg(qRound(x * 15 + WaterLeft)).arg(qRound(y * 15 + WaterTop));
        };
        ends << end(l.number("x1"), l.number("y1")) + QLatin1Char(' ') + end(l.number("x2"), l.number("y2"));
        ends << end(l.number("x2"), l.number("y2")) + QLatin1Char(' ') + end(l.number("x1"), l.number("y1"));
    }
    QVERIFY(ends.contains(QStringLiteral("2783,3163 2417,3437")));
    QVERIFY(ends.contains(QStringLiteral("3217,3163 3583,3437")));

    // Three symbols from 50 twips left of the centre, their top 100 twips
    // above it (SVG places the baseline below that), in black, 11 pixels high.
    const QList<SvgElement> texts = named(elements, "text");
    QCOMPARE(texts.size(), 3);
    for (int i = 1; i <= 3; ++i) {
        const SvgElement& t = texts[i - 1];
        QCOMPARE(t.text, ws->AtomSymbol[i]);
        QCOMPARE(t.number("x"), hundredths((ws->AtomX[i] - 50 - WaterLeft) / 15));
        const double top = (ws->AtomY[i] - 100 - WaterTop) / 15;
        QVERIFY(t.number("y") > top + 5 && t.number("y") < top + 11);
        QCOMPARE(t.value("fill"), QStringLiteral("#000000"));
        QCOMPARE(t.value("font-size"), QStringLiteral("11"));
        QVERIFY(t.value("font-family").contains(QStringLiteral("sans-serif")));
    }
}

void TestMoleculePicture::svgBaselineAsInThePng_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void TestMoleculePicture::svgBaselineAsInThePng()
{
    // GIVEN water as a PNG image and as SVG
    QFETCH(double, scale);
    auto ws = std::make_unique<MoleculeWorkspace>();
    makeWater(*ws);
    const QImage png = picture::image(*ws, 3, scale);
    bool wellFormed = false;
    const QList<SvgElement> texts = named(parseSvg(picture::svg(*ws, 3), &wellFormed), "text");
    QVERIFY(wellFormed);
    QCOMPARE(texts.size(), 3);

    // THEN each symbol's baseline in the SVG is the bottom of its letter in
    // the image (O and H stand on it), within a pixel
    const int reach = int(ws->AtomRadius / 15 * scale);
    for (int i = 1; i <= 3; ++i) {
        const QPoint centre(
            int((ws->AtomX[i] - WaterLeft) / 15 * scale), int((ws->AtomY[i] - WaterTop) / 15 * scale));
        const QRect letter = darkBox(png, QRect(-reach, -reach, 2 * reach, 2 * reach).translated(centre));
        QVERIFY(!letter.isEmpty());
        const double baseline = (letter.bottom() + 1) / scale;
        QVERIFY2(qAbs(baseline - texts[i - 1].number("y")) <= 1.0,
            qPrintable(QStringLiteral("PNG %1, SVG %2").arg(baseline).arg(texts[i - 1].number("y"))));
    }
}

void TestMoleculePicture::picturesUseAScalableFont()
{
    // A bitmap font would leave a PDF without text and an SVG viewer's
    // letters off their measured place.
    const QFontInfo info(pictureFont());
    QVERIFY2(QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()), qPrintable(info.family()));
    QVERIFY(!info.italic());
    QCOMPARE(info.weight(), int(QFont::Normal));
    // Where the canvas's own font scales, pictures keep it.
    const QFontInfo canvas(canvasFont());
    if (QFontDatabase::isSmoothlyScalable(canvas.family(), canvas.styleName()))
        QCOMPARE(info.family(), canvas.family());
    // The canvas's size, on any device.
    for (double dpi : { 96.0, 300.0, 1200.0 })
        QCOMPARE(pictureFont(dpi).pointSizeF(), canvasFont(dpi).pointSizeF());
}

void TestMoleculePicture::pdfOfWater()
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    makeWater(*ws);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture::writePdf(*ws, 3, &buffer));

    const PdfFacts pdf = readPdf(buffer.data());
    QVERIFY(buffer.data().startsWith("%PDF-"));
    QCOMPARE(pdf.pages, 1);
    // 180 x 114 pixels of 1/96 inch are 135 x 85.5 points; the page is
    // whole points.
    QCOMPARE(pdf.pageSize, QSizeF(135, 86));
    // Not blank: circles, bonds and the three symbols are drawn.
    QVERIFY(strokesIn(pdf.content, "0 1 0"));
    QVERIFY(strokesIn(pdf.content, "0 0 1"));
    QCOMPARE(textObjects(pdf.content), 3);
}

void TestMoleculePicture::paintFitsAndCentres_data()
{
    QTest::addColumn<QSize>("target");
    QTest::newRow("a wide page") << QSize(600, 200);
    QTest::newRow("a tall page") << QSize(200, 600);
}

void TestMoleculePicture::paintFitsAndCentres()
{
    // GIVEN a single atom, whose picture is a square of 73 canvas pixels
    QFETCH(QSize, target);
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomRadius = 270.9f;
    ws->AtomCount = 1;
    ws->AtomX[1] = 1000;
    ws->AtomY[1] = 1000;
    ws->AtomSymbol[1] = QStringLiteral("S");

    // WHEN it is painted into a page of another shape
    QImage page(target, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        picture::paint(*ws, 3, painter, QRectF(QPointF(0, 0), QSizeF(target)));
    }

    // THEN its circle, as wide as the page's shorter side allows with a
    // radius of room, lies in the page's middle
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) | 0xff000000) != 0xffffffff)
                drawn |= QRect(x, y, 1, 1);
    const double scale = 200.0 / 73.0;
    const double diameter = (2 * 270.9 / 15 + 3) * scale;
    QVERIFY2(qAbs(drawn.width() - diameter) <= 2 && qAbs(drawn.height() - diameter) <= 2,
        qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
    QVERIFY(qAbs(drawn.center().x() - target.width() / 2) <= 2);
    QVERIFY(qAbs(drawn.center().y() - target.height() / 2) <= 2);
}

QTEST_MAIN(TestMoleculePicture)
#include "test_moleculepicture.moc"
