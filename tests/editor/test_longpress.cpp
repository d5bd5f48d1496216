// Every edit without a right button: the long press (mouse, pen or finger)
// and the keys of the main window.

#include "editorfixture.h"

#include "editor/history.h"

#include <QAction>
#include <QDialog>
#include <QPointingDevice>
#include <QScopeGuard>

#include <memory>

using Role = ProgramFixture::Role;

namespace {

const QRgb Red = EditorFixture::colour(palette::Highlight);
const QRgb Green = EditorFixture::colour(palette::AtomCircle);

// What the menu showed and what the editor kept when it opened.
struct Opened {
    FakeServices::PopupRecord popup;
    float menuX, menuY;
    QRgb pointColor;
};

Opened opened(EditorFixture& fx)
{
    return {fx.services.popups.last(), fx.ed().MenuX, fx.ed().MenuY, fx.ed().PointColor};
}

// The time of a held press is up, as the timer would have it.
void holdOut(EditorFixture& fx)
{
    QVERIFY(fx.ed().longPressTimer().isActive());
    QCOMPARE(fx.ed().longPressTimer().interval(), 500);
    fx.ed().longPress();
}

// C at (2000, 2000) and O at (4000, 2000), single-bonded.
void twoAtoms(EditorFixture& fx)
{
    fx.pick(QStringLiteral("C"));
    QVERIFY(fx.addAtom(2000, 2000));
    fx.pick(QStringLiteral("O"));
    QVERIFY(fx.addAtom(4000, 2000));
    fx.bond(1, 2);
}

void pointAt(EditorFixture& fx, QPoint canvasPixel)
{
    fx.services.pointer = fx.form().Picture1->mapToGlobal(canvasPixel);
}

QAction* key(EditorFixture& fx, const char* name) { return fx.ed().findChild<QAction*>(QLatin1String(name)); }

} // namespace

class TestLongPress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_touchScreen.reset(QTest::createTouchDevice()); }
    void cleanupTestCase() { m_touchScreen.reset(); }
    void opensTheRightPressMenu_data();
    void opensTheRightPressMenu();
    void heldStill_data();
    void heldStill();
    void endsItsDragAndChoosesByTap();
    void neverWhileAMenuIsOpen();
    void notAfterTheCanvasLostThePress_data();
    void notAfterTheCanvasLostThePress();
    void fingerTakesTheSamePath_data();
    void fingerTakesTheSamePath();
    void keysAreBound();
    void menuKeyAtPointerOrCentre_data();
    void menuKeyAtPointerOrCentre();
    void escapeEndsPendingBond();
    void deleteKey_data();
    void deleteKey();

private:
    std::unique_ptr<QPointingDevice> m_touchScreen;
};

void TestLongPress::opensTheRightPressMenu_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QPointF>("at");
    QTest::newRow("teacher, on an atom") << int(Role::Teacher) << QPointF(2000, 2000);
    QTest::newRow("teacher, near an atom") << int(Role::Teacher) << QPointF(2150, 2100);
    QTest::newRow("teacher, on the bond line") << int(Role::Teacher) << QPointF(3000, 2000);
    QTest::newRow("teacher, on a free spot") << int(Role::Teacher) << QPointF(6000, 4000);
    QTest::newRow("student, on an atom") << int(Role::Student) << QPointF(4000, 2000);
    QTest::newRow("student, on the bond line") << int(Role::Student) << QPointF(3000, 2000);
    QTest::newRow("student, on a free spot") << int(Role::Student) << QPointF(6000, 4000);
}

void TestLongPress::opensTheRightPressMenu()
{
    // GIVEN two bonded atoms, and the menu a right press at a point opens
    QFETCH(int, role);
    QFETCH(QPointF, at);
    EditorFixture fx{Role(role)};
    if (Role(role) == Role::Teacher) {
        twoAtoms(fx);
    } else {
        MoleculeWorkspace& ws = fx.ws();
        ws.AtomCount = 2;
        ws.AtomX[1] = 2000, ws.AtomY[1] = 2000, ws.AtomSymbol[1] = QStringLiteral("C");
        ws.AtomX[2] = 4000, ws.AtomY[2] = 2000, ws.AtomSymbol[2] = QStringLiteral("O");
        fx.form().renderer().RepaintCanvas(fx.ed().MarkX, fx.ed().MarkY);
        fx.bond(1, 2);
    }
    const float x = float(at.x()), y = float(at.y());
    fx.rightPress(x, y);
    const Opened right = opened(fx);
    fx.rightPress(100, 100); // elsewhere, so that the long press has to set it all again

    // WHEN the left button is held still there
    fx.leftPress(x, y);
    holdOut(fx);
    const Opened held = opened(fx);
    fx.release();

    // THEN the same menu opens at the same place, with the same items offered
    QCOMPARE(fx.services.popups.size(), 4 + (Role(role) == Role::Teacher ? 4 : 0));
    QCOMPARE(held.popup.pos, right.popup.pos);
    QCOMPARE(held.popup.enabled, right.popup.enabled);
    QCOMPARE(held.menuX, x);
    QCOMPARE(held.menuY, y);
    QCOMPARE(held.pointColor, right.pointColor);
    QCOMPARE(fx.ed().NearAtom, int16_t(0));
}

void TestLongPress::heldStill_data()
{
    QTest::addColumn<QList<QPointF>>("moves"); // logical pixels from the press point
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("opens");
    QTest::newRow("not moved") << QList<QPointF>{} << false << true;
    QTest::newRow("trembling within 4 pixels") << QList<QPointF>{{1, 1}, {-2, 3}, {4, 0}, {0, -4}} << false << true;
    QTest::newRow("4.2 pixels away") << QList<QPointF>{{3, 3}} << false << false;
    QTest::newRow("away and back") << QList<QPointF>{{10, 0}, {0, 0}} << false << false;
    QTest::newRow("released in time: a click") << QList<QPointF>{} << true << false;
}

void TestLongPress::heldStill()
{
    QFETCH(QList<QPointF>, moves);
    QFETCH(bool, released);
    QFETCH(bool, opens);
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    const int popups = fx.services.popups.size();
    const float x = 3000, y = 3000;
    fx.leftPress(x, y);
    QVERIFY(fx.ed().longPressTimer().isActive());
    for (const QPointF& d : moves)
        fx.move(x + float(d.x()) * 15, y + float(d.y()) * 15);
    if (released)
        fx.release();
    fx.services.popupChoices.push_back(QStringLiteral("mnu11"));
    // What the timer would do, if it were still running.
    QCOMPARE(fx.ed().longPressTimer().isActive(), opens);
    fx.ed().longPress();

    QCOMPARE(fx.services.popups.size(), popups + (opens ? 1 : 0));
    QCOMPARE(fx.ws().AtomCount, int16_t(opens ? 1 : 0));
    if (opens) {
        QCOMPARE(fx.ws().AtomX[1], x);
        QCOMPARE(fx.ws().AtomY[1], y);
    }
}

void TestLongPress::endsItsDragAndChoosesByTap()
{
    EditorFixture fx;
    twoAtoms(fx);
    const int steps = fx.ed().history().count();

    // Held on an atom: the menu opens there and the drag it began is over.
    fx.leftPress(2000, 2000);
    QCOMPARE(fx.ed().DragAtom, int16_t(1));
    fx.services.popupChoices.push_back(QStringLiteral("mnu13b"));
    holdOut(fx);
    QCOMPARE(fx.ed().DragAtom, int16_t(0));
    QCOMPARE(fx.ed().BondPending, int16_t(1));
    QCOMPARE(fx.circleColour(1), Red);
    fx.move(2000, 4000); // the button was lifted over the menu, not the canvas
    QCOMPARE(fx.ws().AtomY[1], 2000.0f);

    // A pending bond: the next left press completes it and opens no menu.
    fx.leftPress(4000, 2000);
    QVERIFY(!fx.ed().longPressTimer().isActive());
    const int popups = fx.services.popups.size();
    fx.ed().longPress();
    QCOMPARE(fx.services.popups.size(), popups);
    fx.release();
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:2"));
    QCOMPARE(fx.ed().history().count(), steps + 1);
}

void TestLongPress::neverWhileAMenuIsOpen()
{
    EditorFixture fx;
    twoAtoms(fx);
    pointAt(fx, QPoint(133, 133));
    int nested = 0;
    fx.services.whilePopupOpen = [&] {
        ++nested;
        fx.leftPress(4000, 2000);
        fx.ed().longPress();
        key(fx, "keyMenu")->trigger();
        key(fx, "keyDelete")->trigger();
    };
    fx.leftPress(2000, 2000);
    fx.ed().longPress();
    fx.services.whilePopupOpen = nullptr;
    QCOMPARE(nested, 1);
    QCOMPARE(fx.ws().AtomCount, int16_t(2));
}

void TestLongPress::notAfterTheCanvasLostThePress_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("an undo by its key") << "undo";
    QTest::newRow("a window over the canvas") << "window";
}

void TestLongPress::notAfterTheCanvasLostThePress()
{
    QFETCH(QString, meanwhile);
    EditorFixture fx;
    twoAtoms(fx);
    const int popups = fx.services.popups.size();
    fx.leftPress(2000, 2000);
    QDialog dialog(&fx.form());
    if (meanwhile == QLatin1String("undo")) {
        fx.form().mnuUndo->trigger();
        QVERIFY(!fx.ed().longPressTimer().isActive());
    } else {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
    }
    fx.ed().longPress();
    QCOMPARE(fx.services.popups.size(), popups);
}

void TestLongPress::fingerTakesTheSamePath_data()
{
    QTest::addColumn<bool>("asTouch");
    QTest::newRow("touch delivered as touch") << true;
    QTest::newRow("touch turned into mouse events") << false;
}

void TestLongPress::fingerTakesTheSamePath()
{
    // GIVEN two atoms on a canvas touched by a finger; touch that comes as
    // touch is never turned into mouse events as well
    QFETCH(bool, asTouch);
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, !asTouch);
    const auto restore = qScopeGuard(
        [] { QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true); });
    EditorFixture fx;
    fx.pick(QStringLiteral("H"));
    fx.addAtoms({{1500, 1500}, {4500, 1500}});
    CanvasWidget* canvas = fx.form().Picture1;
    canvas->setAttribute(Qt::WA_AcceptTouchEvents, asTouch);
    QVERIFY(QTest::qWaitForWindowExposed(&fx.form()));
    QPointingDevice* screen = m_touchScreen.get();
    const QPoint first(100, 100), second(300, 100);

    // WHEN a finger is held on the first atom until the menu opens, chooses a
    // bond, lifts, and taps the second atom
    QTest::touchEvent(canvas, screen).press(0, first);
    QCOMPARE(fx.ed().DragAtom, int16_t(1));
    QTest::touchEvent(canvas, screen).move(0, first + QPoint(2, 1));
    fx.services.popupChoices.push_back(QStringLiteral("mnu12"));
    holdOut(fx);
    QTest::touchEvent(canvas, screen).release(0, first + QPoint(2, 1));
    QTest::touchEvent(canvas, screen).press(1, second);
    QTest::touchEvent(canvas, screen).release(1, second);

    // THEN the bond is made as with the mouse
    QCOMPARE(fx.services.popups.last().pos, first);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));

    // AND a finger that moves drags, and opens no menu
    QTest::touchEvent(canvas, screen).press(2, second);
    QTest::touchEvent(canvas, screen).move(2, QPoint(300, 300));
    QVERIFY(!fx.ed().longPressTimer().isActive());
    QTest::touchEvent(canvas, screen).release(2, QPoint(300, 300));
    QCOMPARE(fx.ws().AtomX[2], 4500.0f);
    QCOMPARE(fx.ws().AtomY[2], 4500.0f);
    QCOMPARE(fx.ed().DragAtom, int16_t(0));
}

void TestLongPress::keysAreBound()
{
    // GIVEN a pending bond and the pointer on the second atom, in the active main window
    EditorFixture fx;
    twoAtoms(fx);
    Form1& f = fx.form();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    pointAt(fx, QPoint(267, 133));

    // WHEN the keys are pressed, wherever the focus is
    fx.services.popupChoices = {QStringLiteral("mnu12"), QStringLiteral("mnu13c")};
    QTest::keyClick(&f, Qt::Key_Menu);
    QCOMPARE(fx.ed().BondPending, int16_t(1));
    QTest::keyClick(f.Command19, Qt::Key_Escape);
    QCOMPARE(fx.ed().BondPending, int16_t(0));
    pointAt(fx, QPoint(133, 133));
    QTest::keyClick(&f, Qt::Key_F10, Qt::ShiftModifier);
    QTest::mouseClick(f.Picture1, Qt::LeftButton, {}, QPoint(267, 133));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:3"));
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:3"));
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:3"));
    QTest::keyClick(f.Picture1, Qt::Key_Delete);

    // THEN each did its work: the menu twice, and the atom under the pointer went
    QCOMPARE(fx.services.popups.size(), 7);
    QCOMPARE(fx.ws().AtomCount, int16_t(1));
    QCOMPARE(fx.ws().AtomSymbol[1], QStringLiteral("O"));
}

void TestLongPress::menuKeyAtPointerOrCentre_data()
{
    QTest::addColumn<QPoint>("pointer"); // canvas pixels
    QTest::addColumn<bool>("centre");    // else at the pointer
    QTest::newRow("over an atom") << QPoint(133, 133) << false;
    QTest::newRow("over the canvas's corner") << QPoint(0, 0) << false;
    QTest::newRow("over the toolbar") << QPoint(100, -20) << true;
    QTest::newRow("off the window") << QPoint(-5000, 9000) << true;
}

void TestLongPress::menuKeyAtPointerOrCentre()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, centre);
    EditorFixture fx;
    twoAtoms(fx);
    const QSize canvas = fx.form().Picture1->size();
    // The centre in twips, and the pixel the menu opens at (halves to even).
    const QPointF middle(canvas.width() * 15 / 2.0, canvas.height() * 15 / 2.0);
    const QPoint menuAt = centre ? QPoint(int(std::nearbyint(middle.x() / 15)), int(std::nearbyint(middle.y() / 15))) : pointer;
    pointAt(fx, pointer);
    fx.services.popupChoices.push_back(QString());
    key(fx, "keyMenu")->trigger();
    const Opened byKey = opened(fx);
    QCOMPARE(byKey.popup.pos, menuAt);

    // The same menu as a right press there.
    fx.rightPress(byKey.menuX, byKey.menuY);
    QCOMPARE(byKey.popup.enabled, fx.services.popups.last().enabled);
    QCOMPARE(byKey.menuX, float(centre ? middle.x() : pointer.x() * 15));
    QCOMPARE(byKey.menuY, float(centre ? middle.y() : pointer.y() * 15));
}

void TestLongPress::escapeEndsPendingBond()
{
    EditorFixture fx;
    twoAtoms(fx);
    QAction* escape = key(fx, "keyEscape");

    // Nothing pending: nothing changes, not even the picture.
    QCOMPARE(fx.circleColour(2), Red); // the bond's second atom
    const QImage before = fx.image();
    escape->trigger();
    QCOMPARE(fx.image(), before);

    fx.rightPress(2000, 2000, QStringLiteral("mnu12"));
    QCOMPARE(fx.circleColour(1), Red);
    escape->trigger();
    QCOMPARE(fx.ed().BondPending, int16_t(0));
    QCOMPARE(fx.circleColour(1), Green);
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
    // The next left press on an atom drags it.
    fx.leftPress(4000, 2000);
    QCOMPARE(fx.ed().DragAtom, int16_t(2));
    QCOMPARE(bondsText(fx.ws().Bonds), QStringLiteral("1-2:1"));
}

void TestLongPress::deleteKey_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QPoint>("pointer"); // canvas pixels
    QTest::addColumn<int>("left");       // atoms left
    QTest::newRow("teacher, on an atom") << int(Role::Teacher) << QPoint(269, 136) << 1;
    QTest::newRow("teacher, beside every atom") << int(Role::Teacher) << QPoint(400, 300) << 2;
    QTest::newRow("teacher, off the canvas") << int(Role::Teacher) << QPoint(267, -30) << 2;
    QTest::newRow("student, on an atom") << int(Role::Student) << QPoint(269, 136) << 2;
}

void TestLongPress::deleteKey()
{
    QFETCH(int, role);
    QFETCH(QPoint, pointer);
    QFETCH(int, left);
    EditorFixture fx{Role(role)};
    MoleculeWorkspace& ws = fx.ws();
    ws.AtomCount = 2;
    ws.AtomX[1] = 2000, ws.AtomY[1] = 2000, ws.AtomSymbol[1] = QStringLiteral("C");
    ws.AtomX[2] = 4000, ws.AtomY[2] = 2000, ws.AtomSymbol[2] = QStringLiteral("O");
    fx.bond(1, 2);
    const int steps = fx.ed().history().count();
    pointAt(fx, pointer);
    key(fx, "keyDelete")->trigger();

    QCOMPARE(int(ws.AtomCount), left);
    QCOMPARE(ws.AtomSymbol[1], QStringLiteral("C"));
    QCOMPARE(bondsText(ws.Bonds), left == 2 ? QStringLiteral("1-2:1") : QString());
    QCOMPARE(fx.ed().history().count(), steps + 2 - left);
    QVERIFY(fx.services.popups.size() <= 1); // no menu of its own
}

QTEST_MAIN(TestLongPress)
#include "test_longpress.moc"
