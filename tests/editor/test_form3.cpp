/*
 * Qt Test cases for the atom picker Form3, each on a fresh EditorFixture. The helper open queues a
 * callback in the fixture's modalActions and then chooses mnu13a from a right press, so every
 * check on the shown window runs inside that callback while the window is modal. Checks made after
 * open look at what the window left behind, through fx.ed().picker() and fx.ws(). The cases cover
 * layout, colours, focus order, which click or key records a symbol, how hiding with Close differs
 * from closing by the box, and a student being refused the picker.
 */
#include "editorfixture.h"

#include <QFrame>
#include <QLabel>

using Role = ProgramFixture::Role;

class TestForm3 : public QObject {
    Q_OBJECT

private slots:
    void windowAsDesigned();
    void elementButtons_data();
    void elementButtons();
    void gridBeneathButtons();
    void focusStartsOnArgonAndRunsDown();
    void keyRightAfterFirstOpeningChoosesArgon_data();
    void keyRightAfterFirstOpeningChoosesArgon();
    void lastClickWinsAndStatusShowsIt();
    void closedWithoutChoice();
    void closeBoxDiscardsAndNextOpeningStartsAfresh();
    void studentCannotOpenIt();

private:
    // Opens the picker from the context menu and runs `inside` while it is shown.
    static void open(EditorFixture& fx, std::function<void(Form3*)> inside)
    {
        // The callback is queued before the press so that it is waiting when the picker is shown
        // modally; qobject_cast turns the shown QWidget back into a Form3.
        fx.services.modalActions.push_back([inside](QWidget* w) { inside(qobject_cast<Form3*>(w)); });
        // Choosing mnu13a from the menu this press opens is what shows the picker.
        fx.rightPress(300, 300, QStringLiteral("mnu13a"));
    }
};

void TestForm3::windowAsDesigned()
{
    EditorFixture fx;
    // Close is clicked at once so that the modal run ends; the window stays reachable afterwards
    // through picker().
    open(fx, [](Form3* p) { p->Command19->click(); });
    Form3* p = fx.ed().picker();
    QVERIFY(p);
    // The last widget shown modally must be this picker, and its parent must be the main form.
    QCOMPARE(fx.services.modalShown.last().data(), p);
    QCOMPARE(p->parentWidget(), &fx.form());
    QCOMPARE(p->windowTitle(), QStringLiteral("Выбор атома"));
    QCOMPARE(p->palette().color(QPalette::Window), QColor(255, 224, 192));
    QCOMPARE(p->pos(), QPoint(371, 367));
    QCOMPARE(p->size(), QSize(338, 196));
    QVERIFY(!p->windowIcon().isNull());
    const Qt::WindowFlags flags = p->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Sizeable: nothing fixes its size.
    QVERIFY(p->minimumSize() != p->maximumSize());

    QCOMPARE(p->Command19->text(), QStringLiteral("Закрыть"));
    QCOMPARE(p->Command19->geometry(), QRect(112, 160, 129, 25));
    // Buttons show their own colour, whatever the platform style.
    p->show();
    // The button is grabbed only after show; pixel 4, 4 lies inside the face, clear of the border,
    // and must be the light yellow 255, 255, 192.
    const QImage face = p->Command19->grab().toImage();
    QCOMPARE(QColor(face.pixel(4, 4)), QColor(255, 255, 192));
    p->hide();
}

void TestForm3::elementButtons_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // Positions are in twips and the test divides them by 15 to get pixels, so H at 240, 480
    // becomes 16, 32 and He at 4440, 480 becomes 296, 32.
    const struct {
        const char* symbol;
        int x, y;
    } table[] = {{"H", 240, 480},   {"He", 4440, 480}, {"Li", 240, 1080},  {"Be", 840, 1080},  {"B", 1440, 1080},
                 {"C", 2040, 1080}, {"N", 2640, 1080}, {"O", 3240, 1080},  {"F", 3840, 1080},  {"Ne", 4440, 1080},
                 {"Na", 240, 1680}, {"Mg", 840, 1680}, {"Al", 1440, 1680}, {"Si", 2040, 1680}, {"P", 2640, 1680},
                 {"S", 3240, 1680}, {"Cl", 3840, 1680}, {"Ar", 4440, 1680}};
    // Button numbers follow table order, so row n is Command n: 1 is H and 18 is Ar.
    int n = 1;
    for (const auto& e : table) {
        QTest::addRow("Command%d %s", n, e.symbol) << n << QString::fromLatin1(e.symbol) << e.x << e.y;
        ++n;
    }
}

void TestForm3::elementButtons()
{
    QFETCH(int, n);
    QFETCH(QString, symbol);
    QFETCH(int, x);
    QFETCH(int, y);
    EditorFixture fx;
    open(fx, [n](Form3* p) {
        p->elementButton(n)->click();
        p->Command19->click();
    });
    Form3* p = fx.ed().picker();
    QPushButton* b = p->elementButton(n);
    QCOMPARE(b->objectName(), QStringLiteral("Command%1").arg(n));
    QCOMPARE(b->text(), symbol);
    // Each button is 25 by 25 pixels at its twip position over 15; C at 2040, 1080 sits at 136,
    // 72.
    QCOMPARE(b->geometry(), QRect(x / 15, y / 15, 25, 25));
    p->show();
    QCOMPARE(QColor(b->grab().toImage().pixel(3, 3)), QColor(255, 255, 192));
    p->hide();
    // The click recorded the symbol exactly, and nothing else.
    QCOMPARE(fx.ws().SelectedSymbol, symbol);
    QCOMPARE(fx.ws().AtomCount, int16_t(0));
}

void TestForm3::gridBeneathButtons()
{
    EditorFixture fx;
    open(fx, [](Form3* p) { p->Command19->click(); });
    Form3* p = fx.ed().picker();
    const QObjectList children = p->children();
    // Index of Command1 among the picker's children, used as the boundary in the stacking order.
    const int firstButton = children.indexOf(p->elementButton(1));
    for (int k = 1; k <= 11; ++k) {
        auto* shape = p->findChild<QFrame*>(QStringLiteral("Shape%1").arg(k));
        QVERIFY2(shape, qPrintable(QStringLiteral("Shape%1").arg(k)));
        // Shapes 1 to 8 are columns 41 wide and 137 tall, with x = (120 + 600 (k - 1)) / 15: 8 for
        // k = 1, 288 for k = 8. Shapes 9 to 11 are rows 321 wide and 41 tall, with y 24, 64 and
        // 104.
        const QRect expected = k <= 8 ? QRect((120 + 600 * (k - 1)) / 15, 8, 41, 137)
                                      : QRect(8, (360 + 600 * (k - 9)) / 15, 321, 41);
        QCOMPARE(shape->geometry(), expected);
        QCOMPARE(shape->frameShape(), QFrame::Box);
        QCOMPARE(shape->frameShadow(), QFrame::Plain);
        QCOMPARE(shape->lineWidth(), 1);
        QVERIFY(!shape->autoFillBackground());
        // Beneath the buttons: earlier in the stacking order.
        QVERIFY(children.indexOf(shape) < firstButton);
    }
    // Each element button sits in the middle of its cell.
    auto* column4 = p->findChild<QFrame*>(QStringLiteral("Shape4"));
    auto* row2 = p->findChild<QFrame*>(QStringLiteral("Shape10"));
    // Column 4 spans x 128 to 168 and row 2 spans y 64 to 104, so their cell has centre 148, 84,
    // which must equal the centre of C's button, 136 + 12 and 72 + 12.
    const QRect cell = column4->geometry() & row2->geometry();
    QCOMPARE(cell.center(), p->elementButton(6)->geometry().center()); // C
}

void TestForm3::focusStartsOnArgonAndRunsDown()
{
    EditorFixture fx;
    Form3* seen = nullptr;
    QWidget* focused = nullptr;
    open(fx, [&](Form3* p) {
        seen = p;
        focused = p->focusWidget();
        p->Command19->click();
    });
    QVERIFY(seen);
    // Focus is on Command18, Ar, as soon as the window is shown, before any key or click.
    QCOMPARE(focused, seen->elementButton(18));
    QWidget* w = seen->elementButton(18);
    for (int n = 17; n >= 1; --n) {
        // Each step along the chain goes to the next lower element number, so the order is 18, 17
        // down to 1, and then Close.
        w = w->nextInFocusChain();
        QCOMPARE(w, seen->elementButton(n));
    }
    QCOMPARE(w->nextInFocusChain(), seen->Command19);
}

void TestForm3::keyRightAfterFirstOpeningChoosesArgon_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void TestForm3::keyRightAfterFirstOpeningChoosesArgon()
{
    QFETCH(int, key);
    EditorFixture fx;
    open(fx, [key](Form3* p) {
        p->show();
        // The key goes to whatever has focus, which on a first opening is the Ar button, so Enter,
        // Return and space each press it.
        QTest::keyClick(p->focusWidget(), Qt::Key(key));
        p->Command19->click();
    });
    QCOMPARE(fx.ws().SelectedSymbol, QStringLiteral("Ar"));
    // Close hides the window rather than destroying it, so picker() still returns it.
    QVERIFY(fx.ed().picker()->isHidden());
}

void TestForm3::lastClickWinsAndStatusShowsIt()
{
    EditorFixture fx;
    open(fx, [](Form3* p) {
        p->elementButton(6)->click(); // C
        p->elementButton(8)->click(); // O
        p->Command19->click();
    });
    QCOMPARE(fx.ws().SelectedSymbol, QStringLiteral("O"));
    // The fixture's hidden list must end with the picker, showing that Close hid it.
    QCOMPARE(fx.services.hidden.last().data(), fx.ed().picker());
    // After a move over the canvas, Label1 must name the chosen atom.
    fx.move(500, 500, 0);
    QCOMPARE(fx.form().Label1->text(), QStringLiteral("Выбран атом O"));

    // Hidden, not closed: the next opening shows the same window.
    Form3* first = fx.ed().picker();
    open(fx, [first](Form3* p) {
        // The second opening shows the very same object, and clicking only Close keeps O as the
        // selection.
        QCOMPARE(p, first);
        p->Command19->click();
    });
    QCOMPARE(fx.ws().SelectedSymbol, QStringLiteral("O"));
}

void TestForm3::closedWithoutChoice()
{
    EditorFixture fx;
    open(fx, [](Form3* p) { p->Command19->click(); });
    QVERIFY(fx.ws().SelectedSymbol.isEmpty());
    // Nothing chosen: "добавить атом" stays off.
    QVERIFY(!fx.rightPress(3000, 3000).enabled.value(QStringLiteral("mnu11")));
}

void TestForm3::closeBoxDiscardsAndNextOpeningStartsAfresh()
{
    EditorFixture fx;
    open(fx, [](Form3* p) {
        p->show();
        p->elementButton(17)->click(); // Cl
        p->elementButton(1)->setFocus();
        // close() goes the way of the title-bar box, unlike Close, which hides; focus was moved to
        // H first so that the next opening can show it does not carry over.
        p->close();
    });
    QCOMPARE(fx.ws().SelectedSymbol, QStringLiteral("Cl"));
    // Closing by the box destroys the picker, so picker() is null, yet the Cl picked before
    // closing is kept and mnu11 becomes enabled.
    QVERIFY(!fx.ed().picker());
    QVERIFY(fx.rightPress(3000, 3000).enabled.value(QStringLiteral("mnu11")));

    QWidget* focused = nullptr;
    open(fx, [&focused](Form3* p) {
        // A window built anew has not been closed by its box.
        QVERIFY(!p->closedByBox());
        focused = p->focusWidget();
        p->Command19->click();
    });
    QVERIFY(fx.ed().picker());
    // Focus is back on Ar, not on H where it was left.
    QCOMPARE(focused, fx.ed().picker()->elementButton(18));
    QCOMPARE(fx.ws().SelectedSymbol, QStringLiteral("Cl"));
}

void TestForm3::studentCannotOpenIt()
{
    EditorFixture fx(Role::Student);
    const int shownBefore = fx.services.modalShown.size();
    // mnu13a is still requested; the returned record shows it disabled, and no modal window
    // appears.
    const auto offered = fx.rightPress(300, 300, QStringLiteral("mnu13a"));
    QVERIFY(!offered.enabled.value(QStringLiteral("mnu13a")));
    QCOMPARE(fx.services.modalShown.size(), shownBefore);
    QVERIFY(!fx.ed().picker());
    QVERIFY(fx.ws().SelectedSymbol.isEmpty());
}

QTEST_MAIN(TestForm3)
#include "test_form3.moc"
