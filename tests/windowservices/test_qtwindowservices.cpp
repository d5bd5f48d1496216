#include "windowservices/qtwindowservices.h"

#include "windowservices/printsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#if MOL_CAN_PRINT
#include <QPrintDialog>
#include <QPrinter>
#endif

#include <memory>

class TestQtWindowServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_touchScreen.reset(QTest::createTouchDevice()); }
    void cleanupTestCase() { m_touchScreen.reset(); }
    void popupItemsTakeTheLeftButtonOnly_data();
    void popupItemsTakeTheLeftButtonOnly();
    void saveDialogGivesTheChosenType_data();
    void saveDialogGivesTheChosenType();
    void printDialogAnswers_data();
    void printDialogAnswers();
    void heldPressReleasedOnMenuChoosesNothing_data();
    void heldPressReleasedOnMenuChoosesNothing();
    void messageBoxLines_data();
    void messageBoxLines();
    void questionAnswers_data();
    void questionAnswers();
    void saveDialogAsksNothingOfAnExistingFile();

private:
    std::unique_ptr<QPointingDevice> m_touchScreen;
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
#ifdef Q_OS_WIN
    QSKIP("the Windows print dialog is the system's own: no Qt window a test can answer");
#endif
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

void TestQtWindowServices::heldPressReleasedOnMenuChoosesNothing_data()
{
    QTest::addColumn<bool>("finger"); // a touch screen, else the mouse's left button
    QTest::addColumn<bool>("accepts");   // the canvas takes touch as touch
    QTest::newRow("mouse") << false << false;
    QTest::newRow("finger, touch turned into mouse events") << true << false;
    QTest::newRow("finger, touch delivered as touch") << true << true;
}

void TestQtWindowServices::heldPressReleasedOnMenuChoosesNothing()
{
    // GIVEN a press held on a canvas, and a real menu opened under it meanwhile,
    // as a long press opens it
    QFETCH(bool, finger);
    QFETCH(bool, accepts);
    QWidget canvas;
    canvas.setAttribute(Qt::WA_AcceptTouchEvents, accepts);
    canvas.resize(400, 300);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QWindow* window = canvas.windowHandle();
    QPointingDevice* screen = m_touchScreen.get();
    QMenu menu(&canvas);
    QAction* item = menu.addAction(QStringLiteral("выбрать атом"));
    QAction* other = menu.addAction(QStringLiteral("добавить атом"));
    QSignalSpy itemSpy(item, &QAction::triggered);
    QSignalSpy otherSpy(other, &QAction::triggered);
    QtWindowServices services;
    const QPoint pressed(20, 20);
    if (finger)
        QTest::touchEvent(window, screen).press(0, pressed);
    else
        QTest::mousePress(window, Qt::LeftButton, {}, pressed);

    // WHEN the press ends over an item, then the item is tapped or clicked
    int chosenByRelease = -1;
    bool openAfterRelease = false;
    QTimer::singleShot(0, &canvas, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        const QPoint at = popup->mapTo(&canvas, popup->actionGeometry(item).center());
        if (finger) {
            QTest::touchEvent(window, screen).move(0, at);
            QTest::touchEvent(window, screen).release(0, at);
        } else {
            QTest::mouseMove(window, at);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        }
        chosenByRelease = int(itemSpy.count() + otherSpy.count());
        openAfterRelease = popup->isVisible();
        if (finger) {
            QTest::touchEvent(window, screen).press(1, at);
            QTest::touchEvent(window, screen).release(1, at);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
        }
        if (popup->isVisible())
            popup->close();
    });
    services.popupMenu(&menu, &canvas, pressed);

    // THEN the release chose nothing and left the menu open; the tap chose the item
    QCOMPARE(chosenByRelease, 0);
    QVERIFY(openAfterRelease);
    QCOMPARE(itemSpy.count(), 1);
    QCOMPARE(otherSpy.count(), 0);
}

void TestQtWindowServices::messageBoxLines_data()
{
    QTest::addColumn<QString>("details"); // empty: a box of one line
    QTest::newRow("one line") << QString();
    QTest::newRow("a second line") << QStringLiteral("Связей меньше, чем нужно.");
}

void TestQtWindowServices::messageBoxLines()
{
    // GIVEN a box shown by the services, WHEN it is read and closed with OK,
    // THEN its main text is as given and the second line below it.
    QFETCH(QString, details);
    QtWindowServices services;
    QString text, informative;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        informative = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    if (details.isEmpty())
        services.message(QStringLiteral("Извини, но ты потерял балл"));
    else
        services.messageWithDetails(QStringLiteral("Извини, но ты потерял балл"), details);
    QCOMPARE(text, QStringLiteral("Извини, но ты потерял балл"));
    QCOMPARE(informative, details);
}

void TestQtWindowServices::questionAnswers_data()
{
    QTest::addColumn<QString>("press"); // a button's text, or a key
    QTest::addColumn<bool>("answer");
    QTest::newRow("Да") << QStringLiteral("Да") << true;
    QTest::newRow("Нет") << QStringLiteral("Нет") << false;
    QTest::newRow("Enter") << QStringLiteral("Enter") << false;
    QTest::newRow("Esc") << QStringLiteral("Esc") << false;
}

void TestQtWindowServices::questionAnswers()
{
    // GIVEN the question box, WHEN a button or key closes it, THEN only «Да» says yes
    QFETCH(QString, press);
    QFETCH(bool, answer);
    QtWindowServices services;
    QString text;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
            if (button->text() == press)
                button->click();
        }
        if (press == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        if (press == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            box->done(-1);
    });
    const bool said = services.question(QStringLiteral("Файл «вода.png» уже есть. Заменить его?"));
    QCOMPARE(text, QStringLiteral("Файл «вода.png» уже есть. Заменить его?"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList { QStringLiteral("Да"), QStringLiteral("Нет") }));
    QCOMPARE(said, answer);
}

void TestQtWindowServices::saveDialogAsksNothingOfAnExistingFile()
{
    // GIVEN a real save dialog in a folder that holds water.svg
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile old(dir.filePath(QStringLiteral("water.svg")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    const QStringList filters { QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)") };
    QtWindowServices services;

    // WHEN that name is chosen
    bool reached = false;
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        reached = true;
        // Any box of the dialog's own is read and closed, so the test never waits.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->done(QMessageBox::Yes);
            }
        });
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit) {
            edit->setText(QStringLiteral("water"));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    int filter = 1;
    const QString path = services.saveFileDialog(QStringLiteral("Сохранить рисунок"), filters, filter, dir.path());

    // THEN it comes back at once: the question is the caller's to ask
    QVERIFY(reached);
    QCOMPARE(asked, QString());
    QCOMPARE(path, dir.filePath(QStringLiteral("water.svg")));
}

QTEST_MAIN(TestQtWindowServices)
#include "test_qtwindowservices.moc"
