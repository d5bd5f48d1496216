#include "workspace/imagesurface.h"
#include "workspace/palette.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QRgb White = 0xffffffff;

QRgb colour(int index)
{
    return palette::rgb(index);
}

bool isDark(QRgb p)
{
    return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
}

// Logical-pixel box of the dark (text) pixels inside a logical rectangle.
QRect darkPixels(const ImageSurface& surface, const QRect& logical)
{
    const QImage& image = surface.image();
    const qreal ratio = image.devicePixelRatio();
    QRect found;
    for (int y = int(logical.top() * ratio); y < int((logical.bottom() + 1) * ratio); ++y) {
        for (int x = int(logical.left() * ratio); x < int((logical.right() + 1) * ratio); ++x) {
            if (isDark(image.pixel(x, y)))
                found |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    }
    return found;
}

} // namespace

class TestImageSurface : public QObject {
    Q_OBJECT

private slots:
    void sizeInTwips_data();
    void sizeInTwips();
    void pointColorReadsThePixelUnderThePoint_data();
    void pointColorReadsThePixelUnderThePoint();
    void lineFromEitherEnd_data();
    void lineFromEitherEnd();
    void laterDrawingsCoverEarlierOnes();
    void textHasNoBackground();
    void copyOfPictureStaysAsItWas();
    void resizeKeepsContents_data();
    void resizeKeepsContents();
    void newRatioKeepsContents();
    void changesAreReported();
};

void TestImageSurface::sizeInTwips_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("device");
    QTest::newRow("design canvas") << QSize(586, 493) << qreal(1) << QSize(586, 493);
    QTest::newRow("ratio 2") << QSize(586, 493) << qreal(2) << QSize(1172, 986);
    QTest::newRow("ratio 1.5, odd size") << QSize(301, 201) << qreal(1.5) << QSize(452, 302);
}

void TestImageSurface::sizeInTwips()
{
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    QFETCH(QSize, device);
    ImageSurface surface(logical, ratio);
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
    QCOMPARE(surface.pointColor(150, 300), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(299.9, 449.9), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(149.9, 300), White);
    QCOMPARE(surface.pointColor(300, 449), White);
    QCOMPARE(surface.pointColor(200, 450), White);
    // Off the canvas: the background.
    surface.fillBox(0, 0, surface.widthTwips(), surface.heightTwips(), colour(palette::SingleBond));
    for (const QPointF& p :
        QList<QPointF> { { -1, 10 }, { 10, -0.5 }, { 1500, 10 }, { 10, 1200 }, { 1e12, 1e12 } })
        QCOMPARE(surface.pointColor(p.x(), p.y()), White);
    QCOMPARE(surface.pointColor(1499, 1199), colour(palette::SingleBond));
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
        const double x2 = k % 10 == 0 ? x1 : random.bounded(3000.0);
        const double y2 = k % 10 == 5 ? y1 : random.bounded(3000.0);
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
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    surface.line(0, 750 + 300, 1500, 750 + 300, colour(palette::SingleBond));
    surface.line(750 - 300, 0, 750 - 300, 1500, colour(palette::SingleBond));
    surface.circle(750, 750, 300, colour(palette::Highlight));
    surface.setLineWidth(6);
    surface.line(750 + 300, 0, 750 + 300, 1500, colour(palette::DoubleOuter));
    surface.setLineWidth(2);
    surface.line(750 + 300, 0, 750 + 300, 1500, colour(palette::DoubleInner));

    QCOMPARE(surface.pointColor(750, 750 + 300), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(750 - 300, 750), colour(palette::Highlight));
    QCOMPARE(surface.pointColor(750 + 300, 750), colour(palette::DoubleInner));
    QCOMPARE(surface.pointColor(750 + 300 + 30, 750), colour(palette::DoubleOuter));
    QCOMPARE(surface.pointColor(750 - 300, 100), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(750, 750), White);
}

void TestImageSurface::textHasNoBackground()
{
    ImageSurface surface(QSize(100, 100));
    surface.fillBox(0, 0, 1500, 1500, colour(palette::AtomCircle));
    // From (40, 20) pixels: the symbol runs past the middle of the surface.
    surface.setTextPosition(600, 300);
    surface.print(QStringLiteral("NaCl"));
    QVERIFY(darkPixels(surface, QRect(50, 0, 50, 100)).isValid());
    // Drawn after the text, a box covers what of it lies in the right half.
    surface.fillBox(750, 0, 1500, 1500, colour(palette::Highlight));

    const QRect text = darkPixels(surface, QRect(0, 0, 50, 50));
    QVERIFY(text.isValid());
    QVERIFY2(text.left() >= 39 && text.left() <= 43, qPrintable(QString::number(text.left())));
    QVERIFY2(text.top() >= 19 && text.top() <= 25, qPrintable(QString::number(text.top())));
    QCOMPARE(surface.pointColor(500, 250), colour(palette::AtomCircle));
    QCOMPARE(surface.pointColor(580, 500), colour(palette::AtomCircle));
    QVERIFY(!darkPixels(surface, QRect(50, 0, 50, 100)).isValid());
    QCOMPARE(surface.pointColor(800, 400), colour(palette::Highlight));
}

void TestImageSurface::copyOfPictureStaysAsItWas()
{
    ImageSurface surface(QSize(100, 100));
    const QImage before = surface.image();
    surface.line(0, 750, 1500, 750, colour(palette::SingleBond));
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    QCOMPARE(surface.pointColor(100, 750), colour(palette::SingleBond));
    QCOMPARE(before.pixel(6, 50), White);
    QCOMPARE(before.pixel(50 + 20, 50), White);

    const QImage beforeText = surface.image();
    surface.setTextPosition(700, 700);
    surface.print(QStringLiteral("H"));
    QVERIFY(darkPixels(surface, QRect(45, 45, 12, 12)).isValid());
    for (int y = 45; y < 57; ++y)
        for (int x = 45; x < 57; ++x)
            QVERIFY(!isDark(beforeText.pixel(x, y)));

    const QImage after = surface.image();
    surface.clear();
    QCOMPARE(after.pixel(6, 50), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(100, 750), White);
}

void TestImageSurface::resizeKeepsContents_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("between"); // a size passed through on the way
    QTest::addColumn<bool>("cut"); // whether it cuts the drawing off
    QTest::newRow("grow") << qreal(1) << QSize(300, 300) << false;
    QTest::newRow("grow, ratio 2") << qreal(2) << QSize(300, 300) << false;
    QTest::newRow("shrink and grow back") << qreal(1) << QSize(60, 60) << true;
    QTest::newRow("shrink and grow back, ratio 2") << qreal(2) << QSize(60, 60) << true;
}

void TestImageSurface::resizeKeepsContents()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, between);
    QFETCH(bool, cut);
    ImageSurface surface(QSize(100, 100), ratio);
    surface.line(150, 300, 1350, 300, colour(palette::SingleBond));
    surface.circle(1200, 1200, 150, colour(palette::AtomCircle));

    surface.resize(between);
    surface.resize(QSize(200, 150));
    QCOMPARE(surface.widthTwips(), 3000.0);
    QCOMPARE(surface.heightTwips(), 2250.0);
    QCOMPARE(surface.image().size(), QSize(200, 150) * ratio);
    QCOMPARE(surface.pointColor(300, 300), colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(1350 - 20, 300), cut ? White : colour(palette::SingleBond));
    QCOMPARE(surface.pointColor(1200, 1200 + 150), cut ? White : colour(palette::AtomCircle));
    // The new area is white.
    for (double x = 1500; x < 3000; x += 50)
        QCOMPARE(surface.pointColor(x, 300), White);
    QCOMPARE(surface.pointColor(750, 2000), White);
}

void TestImageSurface::newRatioKeepsContents()
{
    ImageSurface surface(QSize(100, 100));
    surface.line(150, 300, 1350, 300, colour(palette::SingleBond));
    surface.circle(750, 900, 300, colour(palette::AtomCircle));
    const QList<QPointF> probes = { { 160, 300 }, { 1340, 300 }, { 750, 600 }, { 750, 1200 }, { 750, 900 },
        { 160, 260 }, { 1450, 300 } };
    QList<QRgb> before;
    for (const QPointF& p : probes)
        before << surface.pointColor(p.x(), p.y());
    surface.setDevicePixelRatio(2);
    QCOMPARE(surface.image().size(), QSize(200, 200));
    for (int k = 0; k < probes.size(); ++k)
        QCOMPARE(surface.pointColor(probes[k].x(), probes[k].y()), before[k]);
}

void TestImageSurface::changesAreReported()
{
    ImageSurface surface(QSize(100, 100));
    QList<QRectF> reported;
    surface.onChanged = [&](const QRectF& r) { reported << r; };

    surface.line(150, 300, 1350, 600, colour(palette::SingleBond));
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported[0].contains(QRectF(QPointF(10, 20), QPointF(90, 40))));

    surface.clear();
    QCOMPARE(reported.size(), 2);
    QCOMPARE(reported[1], QRectF(0, 0, 100, 100));
    // Nothing new to report until the picture has been read.
    surface.circle(750, 750, 300, colour(palette::AtomCircle));
    surface.setTextPosition(700, 700);
    surface.print(QStringLiteral("H"));
    QCOMPARE(reported.size(), 2);

    surface.image();
    surface.circle(750, 750, 300, colour(palette::Highlight));
    QCOMPARE(reported.size(), 3);
    QVERIFY(reported[2].contains(QRectF(QPointF(30, 30), QPointF(70, 70))));
}

QTEST_MAIN(TestImageSurface)
#include "test_imagesurface.moc"
