/*
 * Checks the editor's right-click menu: which items are enabled at a press point given the scene,
 * the element choice and the role, and where the press point and popup position are stored. It
 * also checks what the add-atom command does to the workspace and the canvas. Presses go through
 * EditorFixture::rightPress, whose PopupRecord captures each item's enabled state and any chosen
 * item; offerOf reduces that record to an Offer. Scene values and data rows build the canvas
 * before the press, and the colour under the point is checked first, so each row proves what the
 * press lands on.
 */
#include "editorfixture.h"

using Role = ProgramFixture::Role;

namespace {

// The menu's items as they were enabled when it opened.
struct Offer {
    bool add, bond1, bond2, bond3, deleteBond;
};

// Reads the five items tested together; mnu13a and mnu14 are checked separately against the role.
Offer offerOf(const FakeServices::PopupRecord& r)
{
    return {r.enabled.value(QStringLiteral("mnu11")), r.enabled.value(QStringLiteral("mnu12")),
            r.enabled.value(QStringLiteral("mnu13b")), r.enabled.value(QStringLiteral("mnu13c")),
            r.enabled.value(QStringLiteral("mnu15"))};
}

// What lies on the canvas before the press.
enum class Scene {
    Empty,
    OneAtom,          // C at (2000, 2000)
    SingleBondAndAtom, // C at (2000, 2000) and (4000, 2000) bonded, a third 180 below the line's middle
    DoubleBond,       // C at (2000, 2000) and (4000, 2000), double bond
    TripleBond,       // C at (2000, 2000) and (4000, 2000), triple bond
    Highlighted,      // C at (2000, 2000) chosen as a bond's first atom
};

} // namespace

// Registers Scene with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Scene)

class TestContextMenu : public QObject {
    Q_OBJECT

private slots:
    void itemsEnabledAtPress_data();
    void itemsEnabledAtPress();
    void studentNeverGetsTeacherItems();
    void pressPointStoredAndMenuUnderPointer();
    void dismissedMenuChangesNothingElse();
    void addAtomDrawsAndStores();
    void addAtomSpacing_data();
    void addAtomSpacing();
    void addAtomRefusedAtCapacity();
};

// The rows fix a 200-twip near-atom limit: at 199.9 the bond items are offered and add is not,
// while at 200 add is offered and the bond items are not.
void TestContextMenu::itemsEnabledAtPress_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<bool>("chosen"); // an element chosen in the picker
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("bond");
    QTest::addColumn<bool>("deleteBond");
    QTest::addColumn<QRgb>("pixel"); // what the press lands on; 0 for "not a palette colour"
    QTest::addColumn<bool>("teacher");

    const QRgb white = EditorFixture::colour(palette::White);
    const QRgb green = EditorFixture::colour(palette::AtomCircle);
    const QRgb red = EditorFixture::colour(palette::Highlight);
    const QRgb blue = EditorFixture::colour(palette::SingleBond);
    const QRgb navy = EditorFixture::colour(palette::DoubleOuter);
    const QRgb cyan = EditorFixture::colour(palette::DoubleInner);

    QTest::newRow("empty, nothing chosen") << Scene::Empty << false << 1000.f << 1000.f << false << false << false << white << true;
    QTest::newRow("empty, element chosen") << Scene::Empty << true << 1000.f << 1000.f << true << false << false << white << true;
    QTest::newRow("199.9 from a centre") << Scene::OneAtom << true << 2199.9f << 2000.f << false << true << false << white << true;
    QTest::newRow("199.9 below a centre") << Scene::OneAtom << true << 2000.f << 2199.9f << false << true << false << white << true;
    QTest::newRow("200 from a centre") << Scene::OneAtom << true << 2200.f << 2000.f << true << false << false << white << true;
    QTest::newRow("200 from a centre, nothing chosen")
        << Scene::OneAtom << false << 2200.f << 2000.f << false << false << false << white << true;
    // Between 200 and twice the radius: offered, but the command will beep.
    QTest::newRow("400 from a centre") << Scene::OneAtom << true << 2400.f << 2000.f << true << false << false << white << true;
    QTest::newRow("on the atom's circle")
        << Scene::OneAtom << true << 2000.f << 2270.9f << true << false << false << green << true;
    QTest::newRow("on a highlighted circle")
        << Scene::Highlighted << true << 2000.f << 2270.9f << true << false << false << red << true;
    // (2500, 2000) is on the line and 500 twips from the nearest centre, so add and delete are
    // offered together.
    QTest::newRow("on a bond line, away from atoms")
        << Scene::SingleBondAndAtom << true << 2500.f << 2000.f << true << false << true << blue << true;
    // (3000, 2000) is on the line and 180 twips from the third atom at (3000, 2180), so the bond
    // items replace add.
    QTest::newRow("on a bond line near an atom")
        << Scene::SingleBondAndAtom << true << 3000.f << 2000.f << false << true << true << blue << true;
    QTest::newRow("on a double bond's outer line")
        << Scene::DoubleBond << true << 3000.f << 2032.f << true << false << true << navy << true;
    QTest::newRow("on a double bond's inner line")
        << Scene::DoubleBond << true << 3000.f << 2000.f << true << false << true << cyan << true;
    // A triple bond: three dark lines, rows 128-129, 132-133 and 136-137 of
    // the canvas, with light gaps between them.
    QTest::newRow("on a triple bond's outer line")
        << Scene::TripleBond << true << 3000.f << 2062.f << true << false << true << navy << true;
    QTest::newRow("on a triple bond's light gap")
        << Scene::TripleBond << true << 3000.f << 1965.f << true << false << true << cyan << true;
    QTest::newRow("on a triple bond's middle line")
        << Scene::TripleBond << true << 3000.f << 2000.f << true << false << true << navy << true;
    // 2075 is past the outer dark line at 2062 and outside the delete tolerance.
    QTest::newRow("just off a triple bond")
        << Scene::TripleBond << true << 3000.f << 2075.f << true << false << false << white << true;
    // A student has no element to place, and offers of the bonds follow the same rules.
    QTest::newRow("student, empty") << Scene::Empty << false << 1000.f << 1000.f << false << false << false << white << false;
    QTest::newRow("student, 199.9 from a centre")
        << Scene::OneAtom << false << 2199.9f << 2000.f << false << true << false << white << false;
    QTest::newRow("student, 200 from a centre")
        << Scene::OneAtom << false << 2200.f << 2000.f << false << false << false << white << false;
    QTest::newRow("student, on a bond line near an atom")
        << Scene::SingleBondAndAtom << false << 3000.f << 2000.f << false << true << true << blue << false;
    // 2030 / 15 ≈ 135 falls in the gap between the dark rows 132-133 and 136-137.
    QTest::newRow("student, on a triple bond's light gap")
        << Scene::TripleBond << false << 3000.f << 2030.f << false << false << true << cyan << false;
    // Even on a highlighted circle, a student gets no add item.
    QTest::newRow("student, on a highlighted circle")
        << Scene::Highlighted << false << 2000.f << 2270.9f << false << false << false << red << false;
}

void TestContextMenu::itemsEnabledAtPress()
{
    QFETCH(Scene, scene);
    QFETCH(bool, chosen);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, add);
    QFETCH(bool, bond);
    QFETCH(bool, deleteBond);
    QFETCH(QRgb, pixel);
    QFETCH(bool, teacher);

    EditorFixture fx(teacher ? Role::Teacher : Role::Student);
    // With no element chosen, atoms come as a loaded molecule brings them.
    auto place = [&fx, chosen](float ax, float ay) {
        // With an element chosen, the menu's add command places the atom. Otherwise the workspace
        // is written directly and the atom drawn, since add is not offered without a choice.
        if (chosen) {
            QVERIFY(fx.addAtom(ax, ay));
            return;
        }
        MoleculeWorkspace& ws = fx.ws();
        // AtomCount is incremented before it is used, so atoms fill indices from 1.
        ws.AtomCount = int16_t(ws.AtomCount + 1);
        ws.AtomX[ws.AtomCount] = ax;
        ws.AtomY[ws.AtomCount] = ay;
        ws.AtomSymbol[ws.AtomCount] = QStringLiteral("C");
        fx.form().renderer().DrawAtom(ax, ay, QStringLiteral("C"));
    };
    if (chosen)
        fx.pick(QStringLiteral("C"));
    if (scene != Scene::Empty)
        place(2000, 2000);
    if (scene == Scene::SingleBondAndAtom || scene == Scene::DoubleBond || scene == Scene::TripleBond) {
        const int order = scene == Scene::TripleBond ? 3 : scene == Scene::DoubleBond ? 2 : 1;
        place(4000, 2000);
        fx.bond(1, 2, order);
        QCOMPARE(fx.ws().Bonds[1][2], int16_t(order));
    }
    if (scene == Scene::SingleBondAndAtom)
        place(3000, 2180);
    if (scene == Scene::Highlighted)
        fx.rightPress(2000, 2000, QStringLiteral("mnu12"));
    // Setting up the scene must not change the picker's choice.
    QCOMPARE(fx.ws().SelectedSymbol.isEmpty(), !chosen);

    // Confirms that the row's point lands on the expected colour before the menu opens.
    QCOMPARE(fx.pixel(x, y), pixel);
    const Offer o = offerOf(fx.rightPress(x, y));
    QCOMPARE(o.add, add);
    // All three bond orders share one enabled state.
    QCOMPARE(o.bond1, bond);
    QCOMPARE(o.bond2, bond);
    QCOMPARE(o.bond3, bond);
    QCOMPARE(o.deleteBond, deleteBond);
    // The teacher's items are always there, and never for a student.
    QCOMPARE(fx.services.popups.last().enabled.value(QStringLiteral("mnu13a")), teacher);
    QCOMPARE(fx.services.popups.last().enabled.value(QStringLiteral("mnu14")), teacher);
    // The press stores the colour under the point in PointColor, and NearAtom is expected back at
    // 0 afterwards.
    QCOMPARE(fx.ed().PointColor & RGB_MASK, pixel);
    QCOMPARE(fx.ed().NearAtom, int16_t(0));
}

// A student's menu never enables mnu13a, mnu11 or mnu14 at any point tried, and choosing them does
// nothing; making bonds still works.
void TestContextMenu::studentNeverGetsTeacherItems()
{
    EditorFixture fx(Role::Student);
    Form1& f = fx.form();
    // Atoms as a loaded exercise gives them.
    MoleculeWorkspace& ws = fx.ws();
    ws.AtomCount = 2;
    ws.AtomX[1] = 1000, ws.AtomY[1] = 3000, ws.AtomSymbol[1] = QStringLiteral("H");
    ws.AtomX[2] = 2000, ws.AtomY[2] = 3000, ws.AtomSymbol[2] = QStringLiteral("H");
    f.renderer().RepaintCanvas(fx.ed().MarkX, fx.ed().MarkY);

    // Even before any right press, a left press takes "выбрать атом" away.
    fx.leftPress(5000, 5000);
    QVERIFY(!f.mnu13a->isEnabled());

    // Each point (empty canvas, an atom's centre, and 100 twips from that centre) is tried with
    // every teacher item.
    for (const QPointF& p : {QPointF(500, 500), QPointF(1000, 3000), QPointF(1100, 3000)}) {
        for (const char* item : {"mnu13a", "mnu11", "mnu14"}) {
            const auto r = fx.rightPress(p.x(), p.y(), QLatin1String(item));
            QVERIFY(!r.enabled.value(QStringLiteral("mnu13a")));
            QVERIFY(!r.enabled.value(QStringLiteral("mnu11")));
            QVERIFY(!r.enabled.value(QStringLiteral("mnu14")));
            // An empty chosen value shows that the disabled item could not be picked.
            QVERIFY(r.chosen.isEmpty());
        }
    }
    QCOMPARE(ws.AtomCount, int16_t(2));
    // No attempt created a picker.
    QVERIFY(!fx.ed().picker());
    // A student still makes bonds.
    fx.bond(1, 2);
    QCOMPARE(ws.Bonds[1][2], int16_t(1));
    // Completing the bond enables Command1 for a student too.
    QVERIFY(f.Command1->isEnabled());
}

// The right press stores the exact float point and opens the popup at the pixel under it: 1234.5 /
// 15 = 82.3 gives 82, and 3000.25 / 15 ≈ 200.02 gives 200.
void TestContextMenu::pressPointStoredAndMenuUnderPointer()
{
    EditorFixture fx;
    fx.rightPress(1234.5f, 3000.25f);
    QCOMPARE(fx.ed().MenuX, 1234.5f);
    QCOMPARE(fx.ed().MenuY, 3000.25f);
    QCOMPARE(fx.services.popups.last().pos, QPoint(82, 200));

    // Through a real press on the canvas, at a logical pixel.
    fx.services.popupChoices.push_back(QString());
    QTest::mouseClick(fx.form().Picture1, Qt::RightButton, {}, QPoint(40, 70));
    QCOMPARE(fx.services.popups.last().pos, QPoint(40, 70));
    // Pixel (40, 70) converts to 600 and 1050 twips, at 15 twips per pixel.
    QCOMPARE(fx.ed().MenuX, 600.0f);
    QCOMPARE(fx.ed().MenuY, 1050.0f);

    // Middle button: no menu, nothing stored.
    const int popups = fx.services.popups.size();
    // MenuX keeps the previous value of 600, so this call stored no new point.
    fx.form().Picture1_MouseDown(4, 0, 50, 50);
    QCOMPARE(fx.services.popups.size(), popups);
    QCOMPARE(fx.ed().MenuX, 600.0f);
}

// Snapshots everything a menu command could change, then dismisses the menu over the bond line;
// only MenuX and PointColor may differ afterwards.
void TestContextMenu::dismissedMenuChangesNothingElse()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("C"));
    fx.addAtoms({{2000, 2000}, {4000, 2000}});
    fx.bond(1, 2);
    fx.rightPress(2000, 2000, QStringLiteral("mnu13b")); // pending
    Editor& e = fx.ed();
    const QImage before = fx.image();
    const auto bonds = fx.ws().Bonds;
    const int16_t pending = e.BondPending, order = e.BondOrder, first = e.FirstAtom;
    const int32_t markX = e.MarkX, markY = e.MarkY;
    const int beeps = fx.services.beeps;

    const auto r = fx.rightPress(3000, 2000); // on the line, dismissed
    QVERIFY(r.chosen.isEmpty());
    QCOMPARE(e.MenuX, 3000.0f);
    QCOMPARE(e.PointColor & RGB_MASK, EditorFixture::colour(palette::SingleBond));
    QCOMPARE(fx.image(), before);
    QVERIFY(fx.ws().Bonds == bonds);
    QCOMPARE(fx.ws().AtomCount, int16_t(2));
    QCOMPARE(e.BondPending, pending);
    QCOMPARE(e.BondOrder, order);
    QCOMPARE(e.FirstAtom, first);
    QCOMPARE(e.MarkX, markX);
    QCOMPARE(e.MarkY, markY);
    QCOMPARE(fx.services.beeps, beeps);
}

// Adds a Cl atom at a fractional point and checks the exact stored coordinates, the green circle
// at the centre minus the radius, and ink from the symbol.
void TestContextMenu::addAtomDrawsAndStores()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("Cl"));
    QVERIFY(fx.addAtom(1500.25f, 2000.75f));
    const MoleculeWorkspace& ws = fx.ws();
    QCOMPARE(ws.AtomCount, int16_t(1));
    QCOMPARE(ws.AtomX[1], 1500.25f);
    QCOMPARE(ws.AtomY[1], 2000.75f);
    QCOMPARE(ws.AtomSymbol[1], QStringLiteral("Cl"));
    QCOMPARE(fx.circleColour(1), EditorFixture::colour(palette::AtomCircle));
    QCOMPARE(fx.pixel(1500.25f - fx.radius(), 2000.75f), EditorFixture::colour(palette::AtomCircle));
    QCOMPARE(fx.services.beeps, 0);
    // The symbol is printed inside the circle, from (x - 50, y - 100).
    bool ink = false;
    // Samples a 150-twip square every 5 twips from (x − 50, y − 100); any pixel with a grey value
    // below 160 counts as text.
    for (int dx = 0; dx < 150; dx += 5)
        for (int dy = 0; dy < 150; dy += 5) {
            const QRgb c = fx.pixel(1450.25f + dx, 1900.75f + dy);
            ink = ink || (qGray(c) < 160);
        }
    QVERIFY(ink);

    // A later choice does not change the atom; the same element can be placed again.
    fx.pick(QStringLiteral("Na"));
    QCOMPARE(ws.AtomSymbol[1], QStringLiteral("Cl"));
    QVERIFY(fx.addAtom(3000, 2000));
    QCOMPARE(ws.AtomSymbol[2], QStringLiteral("Na"));
    QVERIFY(fx.addAtom(4000, 2000));
    QCOMPARE(ws.AtomSymbol[3], QStringLiteral("Na"));
    QCOMPARE(fx.ed().BondPending, int16_t(0));
}

// Adding needs a centre distance of at least twice the radius; an equal distance counts as
// touching circles and is accepted.
void TestContextMenu::addAtomSpacing_data()
{
    QTest::addColumn<float>("dx");
    QTest::addColumn<float>("dy");
    QTest::addColumn<bool>("added");
    // Twice the radius of 270.9 is 541.8 in single precision.
    QTest::newRow("541.8 right: touching circles") << 541.8f << 0.f << true;
    QTest::newRow("541.8 above") << 0.f << -541.8f << true;
    QTest::newRow("541.7 right") << 541.7f << 0.f << false;
    QTest::newRow("300 right: offered, refused") << 300.f << 0.f << false;
    QTest::newRow("diagonal 384 x 384 (543)") << 384.f << 384.f << true;
    QTest::newRow("diagonal 383 x 383 (541.6)") << 383.f << 383.f << false;
}

// Atom 2 at (6000, 5000) is far from every press. The add item is offered at all these points, and
// a refusal shows as one beep with nothing stored.
void TestContextMenu::addAtomSpacing()
{
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(bool, added);
    EditorFixture fx;
    QCOMPARE(fx.radius(), 270.9f);
    fx.pick(QStringLiteral("O"));
    fx.addAtoms({{2000, 2000}, {6000, 5000}});
    const float x = 2000 + dx, y = 2000 + dy;
    const QRgb before = fx.circleColourAt(x, y);
    const auto offered = fx.rightPress(x, y, QStringLiteral("mnu11"));
    QVERIFY(offered.enabled.value(QStringLiteral("mnu11")));
    QCOMPARE(fx.ws().AtomCount, int16_t(added ? 3 : 2));
    QCOMPARE(fx.services.beeps, added ? 0 : 1);
    if (added) {
        QCOMPARE(fx.ws().AtomX[3], x);
        QCOMPARE(fx.ws().AtomY[3], y);
    } else {
        // Nothing drawn, nothing stored.
        QCOMPARE(fx.circleColourAt(x, y), before);
        // Slot 3 stays zeroed.
        QCOMPARE(fx.ws().AtomX[3], 0.0f);
        QVERIFY(fx.ws().AtomSymbol[3].isEmpty());
    }
}

// Fills the workspace to 100 atoms 600 twips apart, so each clears the 541.8 spacing, then expects
// the next add to beep and change nothing.
void TestContextMenu::addAtomRefusedAtCapacity()
{
    EditorFixture fx;
    fx.pick(QStringLiteral("H"));
    // A 10 x 10 grid, 600 twips apart, all through the menu.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            QVERIFY(fx.addAtom(400 + 600 * col, 400 + 600 * row));
    QCOMPARE(fx.ws().AtomCount, int16_t(100));
    QCOMPARE(fx.services.beeps, 0);
    const auto xs = fx.ws().AtomX;
    const QImage before = fx.image();

    // (7500, 3000) is 1700 twips right of the last column at 5800, so only the capacity can refuse
    // it.
    const auto offered = fx.rightPress(7500, 3000, QStringLiteral("mnu11"));
    QVERIFY(offered.enabled.value(QStringLiteral("mnu11")));
    QCOMPARE(fx.services.beeps, 1);
    QCOMPARE(fx.ws().AtomCount, int16_t(100));
    QVERIFY(fx.ws().AtomX == xs);
    QCOMPARE(fx.image(), before);

    // Making room lets the next one in.
    fx.rightPress(400, 400, QStringLiteral("mnu14"));
    QCOMPARE(fx.ws().AtomCount, int16_t(99));
    QVERIFY(fx.addAtom(7500, 3000));
    QCOMPARE(fx.ws().AtomX[100], 7500.0f);
}

QTEST_MAIN(TestContextMenu)
#include "test_contextmenu.moc"
