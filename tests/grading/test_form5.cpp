/*
 * Qt Test suite for Form5 that checks the window's fixed geometry, the size of each picture box,
 * which picture the current grade shows once the form is built, what the OK button does, and the
 * drawn colours. Each test makes its own RunWide and FakeServices and builds a fresh Form5 from
 * them, so no state carries between tests. The `_data` functions supply rows that QTest runs
 * through the matching test one at a time.
 */
#include "grading/form5.h"
#include "support/fakeservices.h"
#include "workspace/moleculeworkspace.h"

#include <QPushButton>
#include <QTest>

#include <memory>

class TestForm5 : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void pictures_data();
    void pictures();
    void loadShowsCurrentGrade_data();
    void loadShowsCurrentGrade();
    void okHidesPicturesAndWindow();
    void colours();
};

namespace {

// Returns the four boxes in Image1 to Image4 order, so the expected lists in the tests must be
// written in that order.
QList<PictureBox*> images(Form5& w)
{
    return { w.Image1, w.Image2, w.Image3, w.Image4 };
}

// Names of the pictures a shown window would show.
QStringList visibleImages(Form5& w)
{
    QStringList out;
    for (PictureBox* image : images(w))
        if (image->isVisibleTo(&w))
            out << image->objectName();
    return out;
}

} // namespace

void TestForm5::layout()
{
    RunWide run;
    FakeServices services;
    Form5 w(run, services, nullptr);

    QCOMPARE(w.objectName(), QStringLiteral("Form5"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Form5"));
    QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w.pos(), QPoint(457, 243));
    QCOMPARE(w.size(), QSize(202, 307));
    QCOMPARE(w.Command1->objectName(), QStringLiteral("Command1"));
    QCOMPARE(w.Command1->text(), QStringLiteral("OK"));
    QCOMPARE(w.Command1->geometry(), QRect(56, 272, 97, 25));
    // Looking the box up by object name must give the same pointer as the member, so each box
    // carries its name.
    QCOMPARE(w.findChild<PictureBox*>(QStringLiteral("Image3")), w.Image3);
}

void TestForm5::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("Image1") << QStringLiteral("Image1") << QSize(185, 248);
    QTest::newRow("Image2") << QStringLiteral("Image2") << QSize(186, 248);
    QTest::newRow("Image3") << QStringLiteral("Image3") << QSize(185, 246);
    QTest::newRow("Image4") << QStringLiteral("Image4") << QSize(186, 248);
}

void TestForm5::pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    RunWide run;
    FakeServices services;
    Form5 w(run, services, nullptr);
    auto* image = w.findChild<PictureBox*>(name);
    QVERIFY(image);
    // Each picture is drawn at its own size, one pixel of drawing to one pixel.
    QCOMPARE(image->geometry(), QRect(QPoint(8, 8), size));
    QVERIFY(image->hasPicture());
    QCOMPARE(image->pictureSize(), size);
    QCOMPARE(image->contentsRect().size(), size);
}

void TestForm5::loadShowsCurrentGrade_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<QStringList>("visible");

    // Each grade maps to one box: grade 3 gives Image2, and grade 6 leaves every box hidden.
    QTest::newRow("2") << 2 << QStringList { QStringLiteral("Image1") };
    QTest::newRow("3") << 3 << QStringList { QStringLiteral("Image2") };
    QTest::newRow("4") << 4 << QStringList { QStringLiteral("Image3") };
    QTest::newRow("5") << 5 << QStringList { QStringLiteral("Image4") };
    QTest::newRow("6 shows none") << 6 << QStringList {};
}

void TestForm5::loadShowsCurrentGrade()
{
    QFETCH(int, grade);
    QFETCH(QStringList, visible);

    RunWide run;
    // The grade is set before the form is built, because the constructor decides which picture
    // shows.
    run.CurrentGrade = static_cast<int16_t>(grade);
    FakeServices services;
    Form5 w(run, services, nullptr);
    QCOMPARE(visibleImages(w), visible);
}

void TestForm5::okHidesPicturesAndWindow()
{
    RunWide run;
    run.CurrentGrade = 5;
    FakeServices services;
    Form5 w(run, services, nullptr);
    // Grade 5 already showed Image4, and this call adds Image1 without hiding it, so both show.
    w.showGradeImage(2);
    QCOMPARE(visibleImages(w), (QStringList { QStringLiteral("Image1"), QStringLiteral("Image4") }));

    w.show();
    // Waiting for the window to be exposed makes the click act on a really shown form.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Command1->click();

    QVERIFY(visibleImages(w).isEmpty());
    // FakeServices records each hide request, and exactly one must name this form.
    QCOMPARE(services.hidden.size(), 1);
    QCOMPARE(services.hidden.front().data(), &w);
    QVERIFY(w.isHidden());
}

void TestForm5::colours()
{
    RunWide run;
    run.CurrentGrade = 6; // no picture over the ground
    FakeServices services;
    Form5 w(run, services, nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const QImage window = w.grab().toImage();
    // Point (4,4) lies in the margin left of the boxes at (8,8), and (100,150) lies inside the
    // boxes, so both show the ground.
    QCOMPARE(QColor(window.pixel(4, 4)), QColor(192, 255, 192));
    QCOMPARE(QColor(window.pixel(100, 150)), QColor(192, 255, 192));
    // The button's face, away from its border and its text.
    const QImage button = w.Command1->grab().toImage();
    // The button is sampled 8 pixels in from each side at half its height.
    QCOMPARE(QColor(button.pixel(8, button.height() / 2)), QColor(255, 192, 128));
    QCOMPARE(QColor(button.pixel(button.width() - 8, button.height() / 2)), QColor(255, 192, 128));
}

QTEST_MAIN(TestForm5)
#include "test_form5.moc"
