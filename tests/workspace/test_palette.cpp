/*
 * Checks palette::rgb against the sixteen-entry classic colour table and its black fallback for
 * indices outside 0 to 15. It also checks that isBondColour accepts exactly the three bond entries
 * when they are read back from an RGB32 image, and that a nearby grey-blue does not count as one.
 */
#include "workspace/palette.h"

#include <QImage>
#include <QtTest>

class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void classicColours_data();
    void classicColours();
    void onlyBondLinesHaveBondColours();
};

void TestPalette::classicColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    // Index i of this list is palette entry i, from 0 to 15.
    const QList<QColor> classic = { { 0, 0, 0 }, { 0, 0, 128 }, { 0, 128, 0 }, { 0, 128, 128 }, { 128, 0, 0 },
        { 128, 0, 128 }, { 128, 128, 0 }, { 192, 192, 192 }, { 128, 128, 128 }, { 0, 0, 255 }, { 0, 255, 0 },
        { 0, 255, 255 }, { 255, 0, 0 }, { 255, 0, 255 }, { 255, 255, 0 }, { 255, 255, 255 } };
    for (int i = 0; i < classic.size(); ++i)
        QTest::addRow("%d", i) << i << classic[i];
    // Indices on either side of the table fall back to black.
    QTest::newRow("below the palette") << -1 << QColor(0, 0, 0);
    QTest::newRow("above the palette") << 16 << QColor(0, 0, 0);
}

void TestPalette::classicColours()
{
    QFETCH(int, index);
    QFETCH(QColor, expected);
    QCOMPARE(palette::rgb(index), expected.rgb());
}

void TestPalette::onlyBondLinesHaveBondColours()
{
    // As a pixel reads back from the canvas image.
    QImage pixel(1, 1, QImage::Format_RGB32);
    for (int index = 0; index < 16; ++index) {
        pixel.fill(palette::rgb(index));
        // These three indices are the bond colours; all other entries must be rejected.
        const bool bond
            = index == palette::DoubleOuter || index == palette::SingleBond || index == palette::DoubleInner;
        QCOMPARE(palette::isBondColour(pixel.pixel(0, 0)), bond);
    }
    // A grey text edge close to a bond colour is not one.
    QVERIFY(!palette::isBondColour(qRgb(0, 0, 254)));
}

QTEST_APPLESS_MAIN(TestPalette)
#include "test_palette.moc"
