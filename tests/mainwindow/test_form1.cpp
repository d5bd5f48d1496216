/*
 * Qt Test cases for the main window Form1, each building its own ProgramFixture in the teacher or
 * student role and reading the form's widgets, menus and workspace directly. Canvas gestures are
 * driven by calling the Picture1_MouseDown and Picture1_MouseMove handlers with twip coordinates
 * (15 per pixel). fx.services.popupChoices queues the object name of the popup item a right press
 * should pick. Tests built with a second argument of true wait for the window to be exposed and
 * use the QTRY_ macros, because resizes and layout on a shown window settle only as events run.
 * Rows from the _data slots repeat a test per role, exit route or display scale.
 */
#include "mainwindow/canvaswidget.h"
#include "support/programfixture.h"
#include "workspace/palette.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using Role = ProgramFixture::Role;

// Each slot with a _data partner runs once per row that partner adds, with the row's values read
// back by QFETCH.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void layoutAsDesigned();
    void menusInOrder();
    void editMenu_data();
    void editMenu();
    void editMenuLeavesCanvasInPlace();
    void openForEditIsTheTeachers_data();
    void openForEditIsTheTeachers();
    void toolTipsBeforeAndAfterClicks();
    void exitPaths_data();
    void exitPaths();
    void resizeRule();
    void shrunkCanvasShowsAtomsAgain();
    void clearWipesHiddenCanvas_data();
    void clearWipesHiddenCanvas();
    void studentStatus_data();
    void studentStatus();
    void teacherStatus();
    void checkButtonFollowsWorkspace();
};

void TestForm1::layoutAsDesigned()
{
    // A student window at its designed place, size and child geometry, before any event has
    // changed it.
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    QCOMPARE(f.windowTitle(), QStringLiteral("Собери молекулу"));
    QCOMPARE(f.pos(), QPoint(269, 114));
    QCOMPARE(f.size(), QSize(602, 565));
    // A y of -8 puts the frame's top edge above the client area, so only its lower part shows
    // under the menu bar.
    QCOMPARE(f.Frame2->geometry(), QRect(24, -8, 249, 57));
    QCOMPARE(f.Command21->geometry(), QRect(8, 16, 33, 33));
    // mapTo gives the position in central-widget coordinates whatever Command1's parent is, so the
    // check holds even if the button sits inside a frame.
    QCOMPARE(f.Command1->mapTo(f.centralWidget(), QPoint(0, 0)), QPoint(192, 8));
    // Command2's parent is the client itself, so its geometry below is already in client
    // coordinates.
    QCOMPARE(f.Command2->parentWidget(), f.centralWidget());
    QCOMPARE(f.Command2->geometry(), QRect(232, 8, 33, 33));
    QCOMPARE(f.Frame3->geometry(), QRect(280, -8, 241, 57));
    QCOMPARE(f.Label1->mapTo(f.centralWidget(), QPoint(0, 0)), QPoint(296, 8));
    QCOMPARE(f.Label1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(f.Label1->font().pointSizeF(), 12.0);
    QVERIFY(f.Label1->font().bold());
    QVERIFY(f.Label1->text().isEmpty());
    QCOMPARE(f.Command24->mapTo(f.centralWidget(), QPoint(0, 0)), QPoint(536, 8));
    // A one-pixel-high strip wider than the window.
    QCOMPARE(f.Frame1->geometry(), QRect(0, 0, 1017, 1));
    QCOMPARE(f.Picture1->pos(), QPoint(8, 64));
    // The grade button starts disabled, since no check has been made yet.
    QVERIFY(!f.Command2->isEnabled());

    // Command2 lies over Frame2 and must be above it to stay clickable.
    QWidget* client = f.centralWidget();
    // raise() and stackUnder() reorder children(), so a larger index means the sibling is painted
    // later, on top.
    QVERIFY(client->children().indexOf(f.Command2) > client->children().indexOf(f.Frame2));

    // The icon buttons carry no visible text, so these accessible names are what identifies them.
    QCOMPARE(f.Picture1->accessibleName(), QStringLiteral("Холст"));
    QCOMPARE(f.Command1->accessibleName(), QStringLiteral("Проверить"));
    QCOMPARE(f.Command2->accessibleName(), QStringLiteral("Текущая оценка"));
    QCOMPARE(f.Command21->accessibleName(), QStringLiteral("Сохранить"));
}

void TestForm1::menusInOrder()
{
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    QStringList bar;
    for (QAction* a : f.menuBar()->actions())
        bar << a->text();
    // The top-level menus in menu-bar order, compared as one list so both a missing title and a
    // swapped pair fail.
    QCOMPARE(bar, (QStringList{QStringLiteral("Правка"), QStringLiteral("Рисунок"), QStringLiteral("Молекула"),
                               QStringLiteral("О программе"), QStringLiteral("Помощь"), QStringLiteral("Выход")}));
    QCOMPARE(f.mnu1->title(), QStringLiteral("Добавить"));
    QStringList items, names;
    for (QAction* a : f.mnu1->actions()) {
        items << a->text();
        names << a->objectName();
    }
    // The object names do not follow the on-screen order (mnu13a first, mnu14 last after mnu15),
    // so names and texts are pinned separately.
    QCOMPARE(names, (QStringList{"mnu13a", "mnu11", "mnu12", "mnu13b", "mnu13c", "mnu15", "mnu14"}));
    QCOMPARE(items, (QStringList{QStringLiteral("выбрать атом"), QStringLiteral("добавить атом"),
                                 QStringLiteral("добавить связь(1)"), QStringLiteral("добавить связь(2)"),
                                 QStringLiteral("добавить связь(3)"), QStringLiteral("удалить связь"),
                                 QStringLiteral("удалить атом")}));
}

void TestForm1::editMenu_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("teacher") << int(Role::Teacher);
    QTest::newRow("student") << int(Role::Student);
}

void TestForm1::editMenu()
{
    QFETCH(int, role);
    // The column stores the role as int, so it is cast back to Role here.
    ProgramFixture fx{Role(role)};
    Form1& f = fx.form();
    QCOMPARE(f.mnuEdit->objectName(), QStringLiteral("mnuEdit"));
    // value(0) yields null on an empty bar, so this fails instead of crashing when there are no
    // menus.
    QCOMPARE(f.menuBar()->actions().value(0), f.mnuEdit->menuAction());
    QVERIFY(f.mnuEdit->menuAction()->isVisible());
    QCOMPARE(f.mnuEdit->actions().mid(0, 2), (QList<QAction*>{f.mnuUndo, f.mnuRedo}));
    QCOMPARE(f.mnuUndo->objectName(), QStringLiteral("mnuUndo"));
    QCOMPARE(f.mnuRedo->objectName(), QStringLiteral("mnuRedo"));
    // Undo has one shortcut; redo has two, Ctrl+Y and Ctrl+Shift+Z, in that order.
    QCOMPARE(f.mnuUndo->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QCOMPARE(f.mnuRedo->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    QCOMPARE(f.mnuUndo->text(), QStringLiteral("Отменить"));
    QCOMPARE(f.mnuRedo->text(), QStringLiteral("Повторить"));
    // With an empty history both items start disabled.
    QVERIFY(!f.mnuUndo->isEnabled());
    QVERIFY(!f.mnuRedo->isEnabled());

    // A bond, as either role makes it.
    MoleculeWorkspace& ws = fx.ws();
    // Two hydrogen atoms put straight into the workspace; indices are 1-based, and they stand 2000
    // twips apart on one row.
    ws.AtomCount = 2;
    ws.AtomX[1] = 2000, ws.AtomY[1] = 2000, ws.AtomSymbol[1] = QStringLiteral("H");
    ws.AtomX[2] = 4000, ws.AtomY[2] = 2000, ws.AtomSymbol[2] = QStringLiteral("H");
    // The right press below picks mnu12, the single-bond item, from its popup.
    fx.services.popupChoices.push_back(QStringLiteral("mnu12"));
    // A right press (button 2) on atom 1 starts the bond, and a left press (button 1) on atom 2
    // completes it; together they form one undoable step.
    f.Picture1_MouseDown(2, 0, 2000, 2000);
    f.Picture1_MouseDown(1, 0, 4000, 2000);
    QVERIFY(f.mnuUndo->isEnabled());
    // The undo text names the step it would undo.
    QCOMPARE(f.mnuUndo->text(), QStringLiteral("Отменить: добавить связь"));
    f.mnuUndo->trigger();
    // After undo, atoms 1 and 2 are unbonded, and the history holds nothing more to undo.
    QCOMPARE(ws.Bonds[1][2], int16_t(0));
    QVERIFY(!f.mnuUndo->isEnabled());
    QVERIFY(f.mnuRedo->isEnabled());
    QCOMPARE(f.mnuUndo->text(), QStringLiteral("Отменить"));
    QCOMPARE(f.mnuRedo->text(), QStringLiteral("Повторить: добавить связь"));
    f.mnuRedo->trigger();
    // Redo brings back the order-1 bond; reading [2][1] also checks that the matrix is symmetric.
    QCOMPARE(ws.Bonds[2][1], int16_t(1));
}

void TestForm1::openForEditIsTheTeachers_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("teacher") << int(Role::Teacher);
    QTest::newRow("student") << int(Role::Student);
}

void TestForm1::openForEditIsTheTeachers()
{
    // Below undo and redo, past their separator; a student never sees it,
    // nor reaches it by its key.
    QFETCH(int, role);
    ProgramFixture fx{Role(role)};
    Form1& f = fx.form();
    const bool teacher = Role(role) == Role::Teacher;
    QCOMPARE(f.mnuOpenForEdit->objectName(), QStringLiteral("mnuOpenForEdit"));
    QCOMPARE(f.mnuOpenForEdit->text(), QStringLiteral("Открыть для правки…"));
    const QList<QAction*> items = f.mnuEdit->actions();
    // Both roles have four entries: undo, redo, a separator, then open-for-edit, which for a
    // student is present but hidden.
    QCOMPARE(items.size(), 4);
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], f.mnuOpenForEdit);
    // Visibility and enablement follow the role.
    QCOMPARE(f.mnuOpenForEdit->isVisible(), teacher);
    QCOMPARE(f.mnuOpenForEdit->isEnabled(), teacher);
    // Triggered directly, as a shortcut would; the student row expects this to ask for no file.
    f.mnuOpenForEdit->trigger();
    // The teacher's trigger makes exactly one file request.
    QCOMPARE(fx.services.fileRequests.size(), teacher ? 1 : 0);
}

void TestForm1::editMenuLeavesCanvasInPlace()
{
    // GIVEN the main window on screen, with its menu bar
    ProgramFixture fx(Role::Teacher, true);
    Form1& f = fx.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QRect withEdit = f.Picture1->geometry();
    const QPoint onScreen = f.Picture1->mapToGlobal(QPoint(0, 0));
    const int barHeight = f.menuBar()->height();

    // WHEN the window shows the menu bar without «Правка»
    f.menuBar()->removeAction(f.mnuEdit->menuAction());
    // Growing by one pixel and shrinking back forces a new layout without changing the final size.
    f.resize(f.width() + 1, f.height());
    f.resize(f.width() - 1, f.height());
    // Waits for the deferred layout to finish before comparing.
    QTRY_COMPARE(f.Picture1->width(), withEdit.width());

    // THEN the canvas stands and measures the same: the menu takes no room of its own
    QCOMPARE(f.menuBar()->height(), barHeight);
    // Position within the client and position on screen must both hold; the second also catches
    // the whole client moving.
    QCOMPARE(f.Picture1->geometry(), withEdit);
    QCOMPARE(f.Picture1->mapToGlobal(QPoint(0, 0)), onScreen);
}

void TestForm1::toolTipsBeforeAndAfterClicks()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    QCOMPARE(f.Command21->toolTip(), QStringLiteral("Сохранить"));
    QCOMPARE(f.Command20->toolTip(), QStringLiteral("Очистить"));
    QCOMPARE(f.Command23->toolTip(), QStringLiteral("Загрузить"));
    QCOMPARE(f.Command19->toolTip(), QStringLiteral("О программе"));
    QCOMPARE(f.Command24->toolTip(), QStringLiteral("Выход"));
    // Command1 and Command2 start with no tooltip; each gains one only once its handler has run.
    QVERIFY(f.Command1->toolTip().isEmpty());
    QVERIFY(f.Command2->toolTip().isEmpty());

    // The click handlers are called directly, so this works even though Command2 is disabled.
    f.Command1_Click();
    f.Command2_Click();
    QCOMPARE(f.Command1->toolTip(), QStringLiteral("Проверить"));
    QCOMPARE(f.Command2->toolTip(), QStringLiteral("Текущая оценка"));
}

void TestForm1::exitPaths_data()
{
    QTest::addColumn<int>("path");
    // Path codes for exitPaths: 0 the exit button, 1 the menu item, 2 the window's close box.
    QTest::newRow("Command24") << 0;
    QTest::newRow("mnuExit") << 1;
    QTest::newRow("close box") << 2;
}

void TestForm1::exitPaths()
{
    QFETCH(int, path);
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    if (path == 0)
        f.Command24->click();
    else if (path == 1)
        f.mnuExit->trigger();
    else
        f.close();
    // Every route must reach the program's end at least once; >= allows a route that reaches it
    // more than once.
    QVERIFY(fx.services.endCount >= 1);
    // No route shows a message on the way out.
    QVERIFY(fx.services.messages.isEmpty());
}

void TestForm1::resizeRule()
{
    ProgramFixture fx(Role::Teacher, true);
    Form1& f = fx.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The canvas keeps an 8-pixel margin on the left and right, starts 64 pixels down and keeps 8
    // at the bottom. For 800×700 with a 20-pixel menu bar, that gives 784×608.
    auto expectedCanvas = [&f] {
        const int inner = f.height() - f.menuBar()->height();
        return QSize(f.width() - 16, inner - 64 - 8);
    };
    QTRY_COMPARE(f.Picture1->size(), expectedCanvas());
    // The same rule in client terms: 64 + 8 = 72 pixels of height go to the top offset and the
    // bottom margin.
    QCOMPARE(f.Picture1->size().height(), f.centralWidget()->height() - 72);
    QVERIFY(fx.services.messages.isEmpty());

    // Larger: the canvas fills the window with the same margins.
    f.resize(800, 700);
    // On a shown window the resize lands through events, so the size is polled.
    QTRY_COMPARE(f.size(), QSize(800, 700));
    QTRY_COMPARE(f.Picture1->size(), expectedCanvas());
    QVERIFY(fx.services.messages.isEmpty());

    // Back to the start size: the canvas shrinks again.
    f.resize(602, 565);
    QTRY_COMPARE(f.Picture1->size(), expectedCanvas());
    // The canvas size at the designed window size, the smallest size the window accepts.
    const QSize atStart = f.Picture1->size();

    // A whole pixel narrower (15 twips) is too small.
    f.resize(601, 565);
    // The refusal shows the message «Ай!!!» and leaves the canvas at its start size.
    QTRY_VERIFY(!fx.services.messages.isEmpty());
    QCOMPARE(fx.services.messages.last(), QStringLiteral("Ай!!!"));
    QCOMPARE(f.Picture1->size(), atStart);

    fx.services.messages.clear();
    // The same rule applied to height: 564 is one pixel under 565, even though the window is
    // wider.
    f.resize(700, 564);
    QTRY_VERIFY(!fx.services.messages.isEmpty());
    QCOMPARE(fx.services.messages.last(), QStringLiteral("Ай!!!"));
    QCOMPARE(f.Picture1->size(), atStart);
}

void TestForm1::shrunkCanvasShowsAtomsAgain()
{
    // GIVEN atoms placed on a large canvas, one beyond the start size's edge
    ProgramFixture fx(Role::Teacher, true);
    Form1& f = fx.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // 900 - 16 = 884, the canvas width at this window size.
    f.resize(900, 760);
    QTRY_COMPARE(f.Picture1->width(), 884);
    fx.ws().SelectedSymbol = QStringLiteral("C");
    const float radius = fx.ws().AtomRadius;
    // The second atom is at pixel (750, 600) (11250/15, 9000/15), outside the 586-pixel-wide start
    // canvas.
    const QList<QPointF> atoms = {{1500, 1500}, {11250, 9000}};
    for (const QPointF& p : atoms) {
        // mnu11 is the add-atom item; the element placed is the SelectedSymbol C set above.
        fx.services.popupChoices.push_back(QStringLiteral("mnu11"));
        f.Picture1_MouseDown(2, 0, float(p.x()), float(p.y()));
    }
    QCOMPARE(int(fx.ws().AtomCount), 2);
    // RGB_MASK drops alpha, so only the colour is compared.
    const QRgb green = palette::rgb(palette::AtomCircle) & RGB_MASK;
    // What the canvas shows at a twip point.
    auto shown = [&f](const QPointF& p) {
        const QImage seen = f.Picture1->grab().toImage();
        // Twips to device pixels: divide by 15, then multiply by the image's scale. For example,
        // 11250 twips at ratio 1.5 is pixel 1125.
        const QPoint at(int(p.x() / 15.0 * seen.devicePixelRatio()), int(p.y() / 15.0 * seen.devicePixelRatio()));
        // A point outside the grabbed image reads as 0, so an off-canvas atom fails the
        // comparison.
        return seen.rect().contains(at) ? seen.pixel(at) & RGB_MASK : QRgb(0);
    };

    // WHEN the window goes back to its start size and is made large again
    f.resize(602, 565);
    QTRY_COMPARE(f.Picture1->width(), 586);
    // At the small size the drawing surface has dropped the hidden atom: its lowest point reads
    // white.
    QCOMPARE(f.Picture1->surface().pointColor(11250, 9000 + radius), qRgb(255, 255, 255));
    f.resize(900, 760);
    QTRY_COMPARE(f.Picture1->width(), 884);

    // THEN every atom shows again where it stands, and a press there finds it
    for (const QPointF& p : atoms) {
        // The lowest point of the atom's circle, radius twips below its centre, lies on its drawn
        // outline.
        const QPointF lowest(p.x(), p.y() + radius);
        // Both the surface and what the widget actually paints must show the outline again once
        // the canvas grows back.
        QCOMPARE(f.Picture1->surface().pointColor(lowest.x(), lowest.y()) & RGB_MASK, green);
        QCOMPARE(shown(lowest), green);
    }
    // An empty choice dismisses the popup without picking an item.
    fx.services.popupChoices.push_back(QString());
    f.Picture1_MouseDown(2, 0, 11250, 9000);
    // mnu12, the add-bond item, is enabled only when the press lands on an atom; this shows the
    // restored atom can still be hit.
    QVERIFY(fx.services.popups.last().enabled.value(QStringLiteral("mnu12")));
}

void TestForm1::clearWipesHiddenCanvas_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width"); // the shrunk canvas's width, logical pixels
    // 5 scales × 3 widths give 15 rows; 586 is the start width, and the others test edges that do
    // not fall on whole device pixels.
    for (qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0 })
        for (int width : { 586, 589, 601 })
            QTest::addRow("ratio %g, width %d", ratio, width) << ratio << width;
}

void TestForm1::clearWipesHiddenCanvas()
{
    // GIVEN an atom far right on a large canvas, at a display scale
    QFETCH(qreal, ratio);
    QFETCH(int, width);
    ProgramFixture fx(Role::Teacher, true);
    Form1& f = fx.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.resize(900, 760);
    QTRY_COMPARE(f.Picture1->width(), 884);
    // Fractional ratios make the clear cover device pixels that do not map to whole logical ones.
    f.Picture1->surface().setDevicePixelRatio(ratio);
    fx.ws().SelectedSymbol = QStringLiteral("C");
    fx.services.popupChoices.push_back(QStringLiteral("mnu11"));
    // At 12000 twips (800 pixels) the atom lies beyond each shrunk width, the largest of which is
    // 601.
    f.Picture1_MouseDown(2, 0, 12000, 3000);
    QCOMPARE(int(fx.ws().AtomCount), 1);

    // WHEN the canvas is shrunk so that the atom is hidden, cleared, and grown again
    f.resize(width + 16, 760);
    QTRY_COMPARE(f.Picture1->width(), width);
    // Command20 is the clear button, the one whose tooltip is «Очистить».
    f.Command20->click();
    f.resize(900, 760);
    QTRY_COMPARE(f.Picture1->width(), 884);

    // THEN the old atom does not come back
    QCOMPARE(int(fx.ws().AtomCount), 0);
    const QImage& picture = f.Picture1->surface().image();
    // The surface must keep its scale through the resizes and the clear.
    QCOMPARE(picture.devicePixelRatio(), ratio);
    // Every pixel must be white, including the part that was hidden while the clear ran.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(picture.pixel(x, y) & RGB_MASK, qRgb(255, 255, 255) & RGB_MASK);
}

void TestForm1::studentStatus_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    // Non-negative scores show a space where a negative score's minus sign stands, as in "баллов:
    // 3" against "баллов:-2".
    QTest::newRow("zero") << 0 << QStringLiteral("Количество баллов: 0");
    QTest::newRow("positive") << 3 << QStringLiteral("Количество баллов: 3");
    QTest::newRow("negative") << -2 << QStringLiteral("Количество баллов:-2");
    // The lowest value an int16_t can hold.
    QTest::newRow("lowest") << -32768 << QStringLiteral("Количество баллов:-32768");
}

void TestForm1::studentStatus()
{
    QFETCH(int, score);
    QFETCH(QString, text);
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    // Score is int16_t, and every row's value fits in it.
    f.Score = int16_t(score);
    // Enabled by hand so the test can show the status refresh turns it off again while Attempts is
    // 0.
    f.Command2->setEnabled(true);
    // The real pointer is put at pixel (50, 50), the same point as 750 twips in the handler call
    // that follows.
    QTest::mouseMove(f.Picture1, QPoint(50, 50));
    f.Picture1_MouseMove(0, 0, 750.0f, 750.0f);
    QCOMPARE(f.Label1->text(), text);
    // No check made yet: the grade button is off.
    QVERIFY(!f.Command2->isEnabled());
    // A student keeps the load, check and grade buttons.
    QVERIFY(!f.Command23->isHidden());
    QVERIFY(!f.Command1->isHidden());

    // With one attempt recorded, the refresh leaves the grade button enabled.
    f.Attempts = 1;
    f.Command2->setEnabled(true);
    f.RefreshStatus();
    QVERIFY(f.Command2->isEnabled());
}

void TestForm1::teacherStatus()
{
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    // Until the pointer moves over the canvas, nothing changes.
    QVERIFY(f.Label1->text().isEmpty());
    QVERIFY(!f.Command23->isHidden());

    // The first move over the canvas applies the teacher layout: the load, check and grade buttons
    // are hidden, while save and clear remain. The label stays empty while no element is chosen.
    f.Picture1_MouseMove(0, 0, 100.0f, 100.0f);
    QVERIFY(f.Label1->text().isEmpty());
    QVERIFY(f.Command23->isHidden());
    QVERIFY(f.Command1->isHidden());
    QVERIFY(f.Command2->isHidden());
    QVERIFY(!f.Command21->isHidden());
    QVERIFY(!f.Command20->isHidden());

    fx.ws().SelectedSymbol = QStringLiteral("C");
    f.Picture1_MouseMove(0, 0, 100.0f, 100.0f);
    // Once an element is chosen, the label names it.
    QCOMPARE(f.Label1->text(), QStringLiteral("Выбран атом C"));
}

void TestForm1::checkButtonFollowsWorkspace()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    f.RefreshStatus();
    QVERIFY(!f.Command1->isEnabled());
    // For a student, the check button follows whether the workspace holds any atom.
    fx.ws().AtomCount = 1;
    f.RefreshStatus();
    QVERIFY(f.Command1->isEnabled());
    fx.ws().AtomCount = 0;
    f.RefreshStatus();
    QVERIFY(!f.Command1->isEnabled());

    // A second, independent fixture, whose check button is enabled without any atoms being placed.
    ProgramFixture teacher(Role::Teacher);
    teacher.form().RefreshStatus();
    QVERIFY(teacher.form().Command1->isEnabled());
}

// QTEST_MAIN creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
