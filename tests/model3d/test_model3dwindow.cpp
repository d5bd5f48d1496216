/*
 * Tests the 3D model window through WindowFixture. The fixture places a molecule in a
 * MoleculeWorkspace and builds a Model3dWindow whose host reads the canvas through
 * model3d::canvasMolecule and reports through FakeServices. Builds finish after the call that
 * starts them, so each check first waits until building() turns false. Geometry is checked through
 * ModelView: atom screen positions, the rendered picture's pixel colours, and the view state and
 * options after clicks, drags, keys and the wheel. The last test drives the real main window
 * through ProgramFixture, checking that the menu command opens the window and that canvas edits
 * reach it.
 */
#include "model3d/model3dcommand.h"
#include "model3d/model3dwindow.h"
#include "model3d/modelview.h"
#include "pictures/picturefile.h"
#include "support/fakeservices.h"
#include "support/programfixture.h"
#include "workspace/moleculeworkspace.h"

#include "chemistry/moleculetable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace moleculetable;
using model3d::Vec3;

// Lets chemistry::Molecule values be stored in QTest data columns and read with QFETCH.
Q_DECLARE_METATYPE(chemistry::Molecule)

namespace {

// Long enough for the largest molecule in the slowest (sanitizer) build.
constexpr int BuildWait = 60000;

// Clears the workspace, then copies the atoms into its 1-based arrays on a grid of 15 per row, 500
// apart from 400. Atom 1 lands at (400,400), atom 15 at (7400,400) and atom 16 at (400,900).
void place(MoleculeWorkspace& ws, const chemistry::Molecule& m)
{
    ws.ResetAtoms();
    ws.Bonds = m.bonds;
    // AtomCount is 16-bit. The molecules used here have at most 100 atoms.
    ws.AtomCount = int16_t(m.atomCount);
    for (int i = 1; i <= m.atomCount; ++i) {
        ws.AtomSymbol[size_t(i)] = m.symbols[size_t(i)];
        ws.AtomX[size_t(i)] = float(400 + 500 * ((i - 1) % 15));
        ws.AtomY[size_t(i)] = float(400 + 500 * ((i - 1) / 15));
    }
}

// window is declared last, so it is destroyed first, while the ws and services it refers to still
// exist. The host lambda keeps this, so a fixture must not be copied or moved.
struct WindowFixture {
    MoleculeWorkspace ws;
    FakeServices services;
    std::unique_ptr<Model3dWindow> window;

    // The defaults, an empty molecule and an empty compute, leave the canvas with no atoms.
    explicit WindowFixture(const chemistry::Molecule& m = {}, GeometryWorker::Compute compute = {})
    {
        place(ws, m);
        window = std::make_unique<Model3dWindow>(Model3dWindow::Host { services,
            [this] { return model3d::canvasMolecule(ws); }, std::move(compute), &pictures::writeImageFile });
        // A fixed size keeps the pixel positions the tests depend on the same from run to run.
        window->resize(640, 560);
    }
    ModelView* view() const { return window->view(); }
    bool waitBuilt() const
    {
        // Spins the event loop until no build runs. Returns false if BuildWait ms pass first.
        return QTest::qWaitFor([this] { return !window->building(); }, BuildWait);
    }
    void open()
    {
        // QVERIFY here returns only from open(). A failure is recorded, but the calling test goes
        // on.
        window->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(waitBuilt());
    }
};

bool isRed(QRgb c)
{
    // Strong red with little green and blue.
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool isWhitish(QRgb c)
{
    // Red, green and blue all above 200.
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200 && qRed(c) < 255 * 3;
}

// Pixels of the angle arcs' colour.
int arcPixels(const QImage& image)
{
    // Converting first makes pixel() give plain RGB whatever format the picture was made in.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // Each channel must be within 30 of the arc colour's channel.
            if (std::abs(qRed(c) - 0x8e) < 30 && std::abs(qGreen(c) - 0x24) < 30 && std::abs(qBlue(c) - 0xaa) < 30)
                ++n;
        }
    return n;
}

QRgb pixelAt(const QImage& image, QPointF logical)
{
    // The picture may hold more device pixels than logical ones. With a ratio of 2, the logical
    // point (10.6, 5) reads pixel (21, 10), as the coordinates are truncated.
    const qreal r = image.devicePixelRatio();
    return image.pixel(int(logical.x() * r), int(logical.y() * r));
}

void click(QWidget* w, QPointF at)
{
    // The point is rounded to whole pixels.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

void drag(QWidget* w, QPointF from, QPointF to, int steps = 10)
{
    // Press and release name LeftButton as the changing button. Moves name none but report
    // LeftButton as held. The release reports no button held.
    auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The moves are evenly spaced. With 10 steps over (100,0), each move is 10 px further and the
    // last lands exactly on to.
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// One screen point per atom in molecule order, so two snapshots pair up by index.
std::vector<QPointF> projected(const ModelView* view)
{
    std::vector<QPointF> points;
    for (int i = 0; i < int(view->molecule().atoms.size()); ++i)
        points.push_back(view->atomPosition(i));
    return points;
}

// Clicks the atom where it shows; turned a little when another hides it.
bool clickAtom(ModelView* view, int atom)
{
    // atomAt hit-tests the same way the view does. While another atom covers the wanted one, the
    // view is turned by (0, 23) on even tries and by (17, 0) on odd ones, for up to 24 tries. The
    // function returns false if the atom never comes clear.
    for (int tries = 0; tries < 24; ++tries) {
        const QPointF at = view->atomPosition(atom);
        if (model3d::atomAt(view->molecule(), view->viewState(), view->options(), QSizeF(view->size()), at) == atom) {
            click(view, at);
            // Returns true only if the click marked the very atom asked for.
            return view->options().marked == atom;
        }
        view->turn(tries % 2 ? 17 : 0, tries % 2 ? 0 : 23);
    }
    return false;
}

double bondLength(const model3d::Molecule3d& m, int a, int b)
{
    // The distance is measured in model coordinates, so turning the view does not change it.
    return (m.atoms[size_t(a)].position - m.atoms[size_t(b)].position).length();
}

} // namespace

class TestModel3dWindow : public QObject {
    Q_OBJECT

private slots:
    void waterSeenFirstWithItsAngle()
    {
        WindowFixture f(water());
        // Labels are switched off before the window opens, so the first picture is already drawn
        // without them.
        f.window->findChild<QCheckBox*>("chkLabels")->setChecked(false);
        f.open();
        QVERIFY(f.window->statusText().isEmpty());
        // View atoms are 0-based: workspace atom 1, the oxygen, is view atom 0.
        const QPointF o = f.view()->atomPosition(0), h1 = f.view()->atomPosition(1), h2 = f.view()->atomPosition(2);
        const QImage picture = f.view()->picture();
        QVERIFY(isRed(pixelAt(picture, o)));
        QVERIFY(isWhitish(pixelAt(picture, h1)));
        QVERIFY(isWhitish(pixelAt(picture, h2)));
        // Across the view, the oxygen between the hydrogens.
        QVERIFY(std::min(h1.x(), h2.x()) < o.x() && o.x() < std::max(h1.x(), h2.x()));
        // The hydrogens are more than three times as far apart across as up and down, so the
        // molecule lies across the view.
        QVERIFY(std::abs(h1.x() - h2.x()) > 3 * std::abs(h1.y() - h2.y()));
        // No arc is drawn until an atom is marked.
        QCOMPARE(arcPixels(picture), 0);

        click(f.view(), o);
        QCOMPARE(f.view()->options().marked, 0);
        QVERIFY2(f.window->shapeLine().startsWith(QStringLiteral("O: 2 соседа, угловое, 10")),
            qPrintable(f.window->shapeLine()));
        // Marking the oxygen draws its angle arcs: more than 50 pixels of the arc colour.
        QVERIFY(arcPixels(f.view()->picture()) > 50);

        click(f.view(), o); // again: cleared
        QCOMPARE(f.view()->options().marked, -1);
        QCOMPARE(f.window->shapeLine(), QString());
        click(f.view(), h1);
        QCOMPARE(f.view()->options().marked, 1);
        QCOMPARE(f.window->shapeLine(), QStringLiteral("H: 1 сосед"));
        // (3,3) is a corner point with no atom, so the click clears the mark.
        click(f.view(), QPointF(3, 3)); // empty space
        QCOMPARE(f.view()->options().marked, -1);
    }

    void dragTurnsTheModelOnly()
    {
        WindowFixture f(ammonia());
        f.open();
        const auto before = projected(f.view());
        const model3d::Molecule3d model = f.view()->molecule();
        const QPointF start(60, 60);
        // The drag starts at (60,60) and goes 100 px to the right in 10 moves.
        drag(f.view(), start, start + QPointF(100, 0));
        const auto after = projected(f.view());
        double moved = 0;
        for (size_t i = 0; i < before.size(); ++i)
            moved = std::max(moved, QLineF(before[i], after[i]).length());
        // At least one atom moved more than 10 px on screen.
        QVERIFY(moved > 10);
        QCOMPARE(f.view()->options().marked, -1); // a drag is no click
        // Each N–H length is unchanged: the drag turned the view, not the geometry.
        for (int h = 1; h <= 3; ++h)
            QCOMPARE(bondLength(f.view()->molecule(), 0, h), bondLength(model, 0, h));
        // The keys turn by 15°, Home brings the first view back.
        const model3d::Rotation turned = f.view()->viewState().rotation;
        QTest::keyClick(f.view(), Qt::Key_Left);
        // The expected rotation is the turn so far followed by -15° about Y.
        const model3d::Rotation expected = turned.then(model3d::Rotation::aboutY(-15));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                QVERIFY(std::abs(f.view()->viewState().rotation.m[i][j] - expected.m[i][j]) < 1e-12);
        QTest::keyClick(f.view(), Qt::Key_Home);
        const auto home = projected(f.view());
        for (size_t i = 0; i < before.size(); ++i)
            QVERIFY(QLineF(before[i], home[i]).length() < 1e-6);
    }

    void wheelZooms()
    {
        WindowFixture f(methane());
        f.open();
        const double before = QLineF(f.view()->atomPosition(0), f.view()->atomPosition(1)).length();
        const QPointF centre(f.view()->width() / 2.0, f.view()->height() / 2.0);
        // An angle delta of (0, 240) is two notches of 120 units.
        QWheelEvent wheel(centre, f.view()->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view(), &wheel);
        const double after = QLineF(f.view()->atomPosition(0), f.view()->atomPosition(1)).length();
        // The bond's screen length grows by 1.15 per notch: 1.15² = 1.3225.
        QVERIFY(std::abs(after / before - 1.15 * 1.15) < 1e-6);
    }

    // An edit far from the part in view leaves that part lying as it was.
    void rebuildKeepsTheTurn()
    {
        WindowFixture f(benzene());
        f.open();
        const auto first = projected(f.view());
        f.view()->turn(40, 25);
        const auto turned = projected(f.view());
        // The turn moved atom 0 or atom 1 by more than 5 px, so the comparison below has a real
        // turn to keep.
        QVERIFY(QLineF(first[0], turned[0]).length() > 5 || QLineF(first[1], turned[1]).length() > 5);
        // Workspace index 12 is 1-based; the same atom is view atom 11.
        f.ws.AtomSymbol[12] = QStringLiteral("F"); // the last hydrogen
        f.window->moleculeChanged();
        // moleculeChanged starts the rebuild at once.
        QVERIFY(f.window->building());
        QVERIFY(f.waitBuilt());
        QCOMPARE(f.view()->molecule().atoms[11].symbol, QStringLiteral("F"));
        // The atoms that stayed lie nearly where they were; the first view
        // would have moved them far.
        const auto rebuilt = projected(f.view());
        // resetView gives the first view's projections, to measure how far a reset would have
        // moved the ring.
        f.view()->resetView();
        const auto reset = projected(f.view());
        double kept = 0, moved = 0;
        // The ring is view atoms 0 to 5.
        for (size_t i = 0; i < 6; ++i) { // the ring
            kept += QLineF(turned[i], rebuilt[i]).length();
            moved += QLineF(turned[i], reset[i]).length();
        }
        // The ring may move under 30% of what a reset would move it. If the reset moves it 200 px
        // in total, the rebuild must move it less than 60.
        QVERIFY2(kept < 0.3 * moved, qPrintable(QStringLiteral("%1 %2").arg(kept).arg(moved)));
    }

    void shapeLines_data()
    {
        QTest::addColumn<chemistry::Molecule>("molecule");
        QTest::addColumn<int>("atom");
        QTest::addColumn<QString>("shape");
        // Atom 0 is the central atom in every row. startsWith is used, so text after the expected
        // part is allowed.
        QTest::newRow("water") << water() << 0 << "O: 2 соседа, угловое";
        QTest::newRow("ammonia") << ammonia() << 0 << "N: 3 соседа, тригональная пирамида";
        QTest::newRow("methane") << methane() << 0 << "C: 4 соседа, тетраэдр, 109,5°";
        QTest::newRow("carbon dioxide") << carbonDioxide() << 0 << "C: 2 соседа, линейное";
        QTest::newRow("ethylene") << ethylene() << 0 << "C: 3 соседа, плоский треугольник";
        QTest::newRow("boron trifluoride") << boronTrifluoride() << 0 << "B: 3 соседа, плоский треугольник, 120,0°";
        QTest::newRow("phosphorus pentachloride") << phosphorusPentachloride() << 0
                                                  << "P: 5 соседей, тригональная бипирамида";
    }
    void shapeLines()
    {
        QFETCH(chemistry::Molecule, molecule);
        QFETCH(int, atom);
        QFETCH(QString, shape);
        WindowFixture f(molecule);
        f.open();
        // Fails if the atom cannot be uncovered or the click does not mark it.
        QVERIFY(clickAtom(f.view(), atom));
        QVERIFY2(f.window->shapeLine().startsWith(shape), qPrintable(f.window->shapeLine()));
    }

    void emptyCanvasHasNothingToShow()
    {
        WindowFixture f;
        f.open();
        QCOMPARE(f.window->statusText(), QStringLiteral("На холсте нет атомов: показывать нечего."));
        QVERIFY(f.view()->molecule().isEmpty());
        // With nothing to show, the save button stays disabled.
        QVERIFY(!f.window->findChild<QPushButton*>("cmdSavePicture")->isEnabled());
        // Atoms arrive: the model follows.
        place(f.ws, water());
        f.window->moleculeChanged();
        QVERIFY(f.waitBuilt());
        QCOMPARE(f.view()->molecule().atoms.size(), size_t(3));
        QVERIFY(f.window->statusText().isEmpty());
        // And all go again.
        place(f.ws, {});
        f.window->moleculeChanged();
        QVERIFY(f.waitBuilt());
        QVERIFY(f.view()->molecule().isEmpty());
        QCOMPARE(f.window->statusText(), QStringLiteral("На холсте нет атомов: показывать нечего."));
    }

    void moleculesWithoutAModel_data()
    {
        QTest::addColumn<chemistry::Molecule>("molecule");
        QTest::addColumn<QString>("status");
        // Both rows expect no model and a status line naming why it could not be built.
        QTest::newRow("sulfur hexafluoride") << repeat("S", "F", 6)
            << "Для этой молекулы объёмную модель построить не удалось: атомы не удалось расставить в пространстве.";
        QTest::newRow("100 atoms bonded to one") << repeat("C", "H", 99)
            << "Для этой молекулы объёмную модель построить не удалось: у атома C больше связей, чем он может образовать.";
    }
    void moleculesWithoutAModel()
    {
        QFETCH(chemistry::Molecule, molecule);
        QFETCH(QString, status);
        WindowFixture f(molecule);
        f.open();
        QCOMPARE(f.window->statusText(), status);
        // A failed build leaves the view empty.
        QVERIFY(f.view()->molecule().isEmpty());
    }

    // The window answers while a large model is built, and shows it after.
    void largeMoleculeBuiltAside()
    {
        WindowFixture f(chain("C", 100));
        f.window->showWindow();
        // The status is read right after showWindow, while the build is still running.
        QCOMPARE(f.window->statusText(), QStringLiteral("Строю модель…"));
        bool answered = false;
        // The zero-delay timer fires only if the event loop runs, so QTRY_VERIFY passing shows
        // that the build does not block the window.
        QTimer::singleShot(0, [&answered] { answered = true; });
        QTRY_VERIFY(answered);
        f.view()->turn(15, 0); // the view takes input meanwhile
        QVERIFY(f.waitBuilt());
        QCOMPARE(f.view()->molecule().atoms.size(), size_t(100));
        QVERIFY(f.window->statusText().isEmpty());
    }

    // Changes every 20 ms while building: the model shown in the end is the
    // last molecule's.
    void changesWhileBuilding()
    {
        // Fifty changes 20 ms apart, cycling through alkane(1) to alkane(20): i=0 gives 1, i=19
        // gives 20, i=20 gives 1 again.
        WindowFixture f(alkane(20));
        f.window->showWindow();
        for (int i = 0; i < 50; ++i) {
            place(f.ws, alkane(1 + i % 20));
            f.window->moleculeChanged();
            QTest::qWait(20);
        }
        // The last change is ammonia: 4 atoms with N first. No earlier build's model may end up
        // shown.
        place(f.ws, ammonia());
        f.window->moleculeChanged();
        QVERIFY(f.waitBuilt());
        QCOMPARE(f.view()->molecule().atoms.size(), size_t(4));
        QCOMPARE(f.view()->molecule().atoms[0].symbol, QStringLiteral("N"));
    }

    void closedWhileBuilding()
    {
        {
            // This fixture is destroyed at the closing brace while its build still runs.
            WindowFixture f(chain("C", 100));
            f.window->showWindow();
            QVERIFY(f.window->building());
            f.window->close();
        } // destroyed while the build runs: it waits for it, nothing else
        WindowFixture g(chain("C", 60));
        g.window->showWindow();
        // Closing during a build does not stop it: waitBuilt still succeeds.
        g.window->close();
        QVERIFY(g.waitBuilt());
        g.window->showWindow(); // shown again: the model is there
        QCOMPARE(g.view()->molecule().atoms.size(), size_t(60));
    }

    void styleAndLabelsChangeThePicture()
    {
        WindowFixture f(water());
        f.open();
        const QImage balls = f.view()->picture();
        // Clicking the radio button switches the view's style.
        f.window->findChild<QRadioButton*>("optSpaceFilling")->click();
        QCOMPARE(f.view()->options().style, model3d::Style::SpaceFilling);
        const QImage filled = f.view()->picture();
        // QImage comparison is pixel by pixel.
        QVERIFY(balls != filled);
        f.window->findChild<QCheckBox*>("chkLabels")->setChecked(false);
        const QImage plain = f.view()->picture();
        QVERIFY(plain != filled);
        // Space-filling: a point 1 Å from the oxygen, away from the
        // hydrogens, is beyond its ball-and-stick ball but inside its van der
        // Waals sphere.
        auto beside = [&f](model3d::Style style) {
            // A copy of the view's options with only the style changed, so the projection matches
            // that style without touching the view.
            model3d::ViewOptions options = f.view()->options();
            options.style = style;
            const model3d::Projection seen(f.view()->molecule(), f.view()->viewState(), options, QSizeF(f.view()->size()));
            const QPointF o = seen.point(0);
            // The oxygen's point minus the hydrogens' midpoint: a direction pointing away from
            // both hydrogens.
            const QPointF away = o - (seen.point(1) + seen.point(2)) / 2;
            // Scaled to unit length, then by pixelsPerAngstrom, giving the point 1 Å out from the
            // oxygen on screen.
            return o + away / QLineF(QPointF(), away).length() * seen.pixelsPerAngstrom();
        };
        // plain was drawn in the space-filling style with labels off.
        QVERIFY(isRed(pixelAt(plain, beside(model3d::Style::SpaceFilling))));
        // balls was drawn in the first style, ball-and-stick.
        QVERIFY(!isRed(pixelAt(balls, beside(model3d::Style::BallAndStick))));
    }

    void copyAndSavePicture()
    {
        WindowFixture f(water());
        f.open();
        f.window->findChild<QPushButton*>("cmdCopyPicture")->click();
        // The copied image has the same size as the view's picture.
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.size(), f.view()->picture().size());

        QTemporaryDir dir;
        // Each save dialog takes the next queued answer. The answer «вода» has no extension, and
        // the file is read back as «вода.png».
        f.services.saveAnswers.push_back({ dir.filePath("вода"), 0 });
        f.window->findChild<QPushButton*>("cmdSavePicture")->click();
        QCOMPARE(f.services.saveRequests.size(), 1);
        QCOMPARE(f.services.saveRequests[0].title, QStringLiteral("Сохранить рисунок"));
        QCOMPARE(f.services.saveRequests[0].filters, QStringList { QStringLiteral("Рисунок PNG (*.png)") });
        QImage saved(dir.filePath("вода.png"));
        QCOMPARE(saved.size(), f.view()->picture().size());
        QVERIFY(f.services.messages.isEmpty());

        // A folder that is not there: the picture commands' message.
        f.services.saveAnswers.push_back({ dir.filePath("нет/вода.png"), 0 });
        // The answer names a file in the folder «нет», which is not there, so saving must fail
        // with a message.
        f.window->findChild<QPushButton*>("cmdSavePicture")->click();
        QCOMPARE(f.services.messages.size(), 1);
        // The message names the file and then the folder.
        QVERIFY2(f.services.messages[0].startsWith(QStringLiteral("Не удалось сохранить рисунок «вода.png»: папка")),
            qPrintable(f.services.messages[0]));
        // Cancelled: nothing written, nothing said.
        f.window->findChild<QPushButton*>("cmdSavePicture")->click();
        // Still one message: the cancelled save said nothing.
        QCOMPARE(f.services.messages.size(), 1);

        // A name the «.png» is added to, over a file that is there: asked on
        // the name written; «Нет» keeps the file byte for byte and opens the
        // dialog again, «Да» replaces it.
        const QString taken = dir.filePath(QStringLiteral("Вода. 8 класс.png"));
        {
            // The existing file holds the three bytes «old», so an unwanted overwrite would show.
            QFile old(taken);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // The count of save dialogs shown so far.
        const int asked = f.services.saveRequests.size();
        f.services.saveAnswers.push_back({ dir.filePath(QStringLiteral("Вода. 8 класс")), 0 });
        // false answers «Нет» to the replace question.
        f.services.questionAnswers.push_back(false);
        f.window->findChild<QPushButton*>("cmdSavePicture")->click();
        QCOMPARE(f.services.questions.size(), 1);
        QVERIFY(f.services.questions[0].contains(QStringLiteral("«Вода. 8 класс.png»")));
        // Two more dialogs: the first one and the one reopened after «Нет».
        QCOMPARE(f.services.saveRequests.size(), asked + 2);
        {
            QFile old(taken);
            QVERIFY(old.open(QIODevice::ReadOnly));
            // The old file is byte for byte unchanged.
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
        f.services.saveAnswers.push_back({ dir.filePath(QStringLiteral("Вода. 8 класс")), 0 });
        // true answers «Да», so the file is replaced.
        f.services.questionAnswers.push_back(true);
        f.window->findChild<QPushButton*>("cmdSavePicture")->click();
        // The replaced file is now an image the size of the picture.
        QCOMPARE(QImage(taken).size(), f.view()->picture().size());
        // Still the one message from the failed save; replacing adds none.
        QCOMPARE(f.services.messages.size(), 1);
    }

    // The command in the main window: enabled with atoms, F3 opens the
    // window, which follows the canvas.
    void commandFollowsTheCanvas_data()
    {
        QTest::addColumn<bool>("teacher");
        QTest::newRow("student") << false;
        QTest::newRow("teacher") << true;
    }
    void commandFollowsTheCanvas()
    {
        QFETCH(bool, teacher);
        // The program starts in the role given by the row, so both student and teacher are tested.
        ProgramFixture p(teacher ? ProgramFixture::Role::Teacher : ProgramFixture::Role::Student, true);
        auto* menu = p.form().findChild<QMenu*>("mnuMolecule");
        QVERIFY(menu);
        QAction* action = menu->findChild<QAction*>("mnuModel3d");
        // The action may not be a child object of the menu, so the menu's action list is searched
        // by object name as well.
        if (!action) {
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("mnuModel3d"))
                    action = a;
        }
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Объёмная модель"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F3));
        // The signal is emitted by hand to run the menu's enabling step without opening the menu.
        emit menu->aboutToShow();
        // With no atoms on the canvas, the command is disabled.
        QVERIFY(!action->isEnabled());

        place(p.ws(), water());
        emit menu->aboutToShow();
        QVERIFY(action->isEnabled());
        // The main form must be active for the F3 key to reach it.
        p.form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form()));
        QTest::keyClick(&p.form(), Qt::Key_F3);
        auto* window = p.form().findChild<Model3dWindow*>("frmModel3d");
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // The window is not modal, so the main window stays usable while it is open.
        QVERIFY(!window->isModal());
        QTRY_VERIFY_WITH_TIMEOUT(!window->building(), BuildWait);
        QCOMPARE(window->view()->molecule().atoms.size(), size_t(3));

        // An undoable edit on the canvas (the clear button) reaches the window.
        p.form().Command20->click();
        // The edit starts a rebuild at once.
        QVERIFY(window->building());
        QTRY_VERIFY_WITH_TIMEOUT(!window->building(), BuildWait);
        QVERIFY(window->view()->molecule().isEmpty());
        QCOMPARE(window->statusText(), QStringLiteral("На холсте нет атомов: показывать нечего."));
    }
};

// QTEST_MAIN creates the application and runs every private slot, feeding each one the rows of its
// _data slot.
QTEST_MAIN(TestModel3dWindow)
#include "test_model3dwindow.moc"
