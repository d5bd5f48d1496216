#include "windowservices/iconfactory.h"
#include "windowservices/picturebox.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(IconName)

namespace {

QImage argb(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(1);
    return out;
}

} // namespace

// The program's pictures come from PNG files rendered for the sizes they are
// shown at; each must be drawn from its own file, never scaled from another.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void iconsHoldEverySizeAtBothScales_data();
    void iconsHoldEverySizeAtBothScales();
    void pictureBoxDrawsTheFileOfItsScale_data();
    void pictureBoxDrawsTheFileOfItsScale();
    void missingPictureLeavesTheBoxEmpty();
};

void TestPictures::iconsHoldEverySizeAtBothScales_data()
{
    QTest::addColumn<IconName>("name");
    QTest::addColumn<QString>("file"); // the toolbar's size, 1×

    const QList<QPair<IconName, const char*>> icons = {
        { IconName::Beaker, "beaker" },
        { IconName::BookPen, "book-pen" },
        { IconName::PageEraser, "page-eraser" },
        { IconName::FolderDocument, "folder-document" },
        { IconName::Tiger, "tiger" },
        { IconName::Tick, "tick" },
        { IconName::PencilNotepad, "pencil-notepad" },
        { IconName::DoorArrow, "door-arrow" },
        { IconName::Flask, "flask" },
        { IconName::PaperSheet, "paper-sheet" },
    };
    for (const auto& [name, file] : icons)
        QTest::newRow(file) << name << QStringLiteral(":/icons/%1.png").arg(QLatin1String(file));
}

void TestPictures::iconsHoldEverySizeAtBothScales()
{
    QFETCH(IconName, name);
    QFETCH(QString, file);

    QCOMPARE(iconResourcePath(name), file);
    const QIcon icon = programIcon(name);
    QVERIFY(!icon.isNull());
    const QString base = file.chopped(4);
    // A window icon is made of each size offered, drawn at the screen's
    // scale: the 2x files are no sizes of their own.
    QList<QSize> offered = icon.availableSizes();
    std::sort(offered.begin(), offered.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(offered, (QList<QSize> { { 16, 16 }, { 24, 24 }, { 25, 25 }, { 32, 32 }, { 48, 48 }, { 64, 64 } }));
    // The toolbar's 25 pixels, then what a window icon is asked for.
    for (const int size : { 25, 16, 24, 32, 48, 64 }) {
        for (const int scale : { 1, 2 }) {
            const QString expected = base + (size == 25 ? QString() : QStringLiteral("-%1").arg(size))
                + (scale == 2 ? "@2x.png" : ".png");
            const QImage wanted(expected);
            QVERIFY2(!wanted.isNull(), qPrintable(expected + " is missing from the build"));
            QCOMPARE(wanted.size(), QSize(size, size) * scale);
            const QPixmap got = icon.pixmap(QSize(size, size), qreal(scale));
            QVERIFY2(argb(got.toImage()) == argb(wanted),
                qPrintable(
                    QStringLiteral("%1 at %2x is not drawn from %3").arg(size).arg(scale).arg(expected)));
        }
    }
}

void TestPictures::pictureBoxDrawsTheFileOfItsScale_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("file");

    QTest::newRow("1x") << 1 << QStringLiteral(":/icons/flask.png");
    QTest::newRow("2x") << 2 << QStringLiteral(":/icons/flask@2x.png");
}

void TestPictures::pictureBoxDrawsTheFileOfItsScale()
{
    QFETCH(int, scale);
    QFETCH(QString, file);

    PictureBox box(QStringLiteral(":/icons/flask.png"));
    QVERIFY(box.hasPicture());
    QCOMPARE(box.pictureSize(), QSize(25, 25));
    box.resize(box.pictureSize());

    // GIVEN a transparent image of the screen's scale
    QImage shot(box.size() * scale, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::transparent);
    // WHEN the box paints onto it
    box.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // THEN every pixel is the file's own
    QVERIFY(argb(shot) == argb(QImage(file)));
}

void TestPictures::missingPictureLeavesTheBoxEmpty()
{
    PictureBox box(QStringLiteral(":/icons/no-such-picture.png"));
    QVERIFY(!box.hasPicture());
    box.resize(20, 20);
    QImage shot(box.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    box.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage empty(box.size(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    QCOMPARE(shot, empty);
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
