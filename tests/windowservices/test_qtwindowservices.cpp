#include "windowservices/qtwindowservices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class TestQtWindowServices : public QObject {
    Q_OBJECT

private slots:
    void popupItemsTakeTheLeftButtonOnly_data();
    void popupItemsTakeTheLeftButtonOnly();
};

void TestQtWindowServices::popupItemsTakeTheLeftButtonOnly_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("pressOnMenu"); // false: pressed where the menu opened from
    QTest::addColumn<bool>("chosen");
    QTest::newRow("left click") << Qt::LeftButton << true << true;
    QTest::newRow("right click") << Qt::RightButton << true << false;
    QTest::newRow("right button held from the canvas, released on the item") << Qt::RightButton << false << false;
    QTest::newRow("middle click") << Qt::MiddleButton << true << false;
}

void TestQtWindowServices::popupItemsTakeTheLeftButtonOnly()
{
    // GIVEN a real menu popped up over a window
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, pressOnMenu);
    QFETCH(bool, chosen);
    QWidget canvas;
    canvas.resize(400, 300);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QMenu menu(&canvas);
    QAction* first = menu.addAction(QStringLiteral("выбрать атом"));
    QAction* item = menu.addAction(QStringLiteral("добавить атом"));
    QSignalSpy firstSpy(first, &QAction::triggered);
    QSignalSpy itemSpy(item, &QAction::triggered);
    QtWindowServices services;

    // WHEN a button is released over an item
    bool reached = false;
    bool openAfter = false;
    QTimer::singleShot(0, &canvas, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        reached = true;
        const QPoint at = popup->actionGeometry(item).center();
        // Moved well away from where the menu opened, as a hand does.
        QTest::mouseMove(popup, popup->actionGeometry(first).center());
        QTest::mouseMove(popup, at);
        if (pressOnMenu)
            QTest::mousePress(popup, button, {}, at);
        QTest::mouseRelease(popup, button, {}, at);
        openAfter = popup->isVisible();
        popup->close();
    });
    services.popupMenu(&menu, &canvas, QPoint(20, 20));

    // THEN only the left button chooses it, and the menu stays open otherwise
    QVERIFY(reached);
    QCOMPARE(itemSpy.count(), chosen ? 1 : 0);
    QCOMPARE(firstSpy.count(), 0);
    QCOMPARE(openAfter, !chosen);
}

QTEST_MAIN(TestQtWindowServices)
#include "test_qtwindowservices.moc"
