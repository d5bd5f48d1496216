#include "windowservices/qtwindowservices.h"

#include "windowservices/printsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#if MOL_CAN_PRINT
#include <QPrintDialog>
#include <QPrinter>
#endif

class TestQtWindowServices : public QObject {
    Q_OBJECT

private slots:
    void popupItemsTakeTheLeftButtonOnly_data();
    void popupItemsTakeTheLeftButtonOnly();
    void saveDialogGivesTheChosenType_data();
    void saveDialogGivesTheChosenType();
    void printDialogAnswers_data();
    void printDialogAnswers();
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

void TestQtWindowServices::saveDialogGivesTheChosenType_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("choose"); // -1 keeps the one offered
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<int>("chosen");
    QTest::newRow("the offered type, a bare name") << 1 << -1 << "water" << "water.svg" << 1;
    QTest::newRow("another type chosen") << 0 << 2 << "water" << "water.pdf" << 2;
    QTest::newRow("a name with its extension") << 0 << -1 << "water.svg" << "water.svg" << 0;
}

void TestQtWindowServices::saveDialogGivesTheChosenType()
{
    // GIVEN a real save dialog with three file types
    QFETCH(int, offered);
    QFETCH(int, choose);
    QFETCH(QString, typed);
    QFETCH(QString, returned);
    QFETCH(int, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList filters { QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)"),
        QStringLiteral("Документ PDF (*.pdf)") };
    QtWindowServices services;

    // WHEN the user picks a type and types a name
    bool reached = false;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        reached = true;
        title = dialog->windowTitle();
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Down the closed list, as the keyboard chooses.
        for (int at = combo ? combo->currentIndex() : choose; at < choose; ++at)
            QTest::keyClick(combo, Qt::Key_Down);
        if (edit) {
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    int filter = offered;
    const QString path = services.saveFileDialog(QStringLiteral("Сохранить рисунок"), filters, filter, dir.path());

    // THEN the name comes back with the chosen type's extension
    QVERIFY(reached);
    QCOMPARE(title, QStringLiteral("Сохранить рисунок"));
    QCOMPARE(path, dir.filePath(returned));
    QCOMPARE(filter, chosen);
}

void TestQtWindowServices::printDialogAnswers_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("print") << true;
    QTest::newRow("cancel") << false;
}

void TestQtWindowServices::printDialogAnswers()
{
#if MOL_CAN_PRINT
    QFETCH(bool, accept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer;
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    QtWindowServices services;
    bool reached = false;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        reached = true;
        title = dialog->windowTitle();
        if (accept)
            dialog->accept();
        if (dialog->isVisible())
            dialog->reject();
    });
    QCOMPARE(services.printDialog(printer), accept);
    QVERIFY(reached);
    QCOMPARE(title, QStringLiteral("Печать"));
#else
    QSKIP("this Qt has no printing");
#endif
}

QTEST_MAIN(TestQtWindowServices)
#include "test_qtwindowservices.moc"
