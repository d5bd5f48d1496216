#include "editor/form3.h"
#include "grading/form5.h"
#include "infowindows/documentopener.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "library/frmselmol.h"
#include "mainwindow/canvaswidget.h"
#include "mainwindow/form1.h"
#include "mainwindow/form4.h"
#include "mainwindow/program.h"
#include "support/fakeservices.h"
#include "workspace/moleculeworkspace.h"

#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

class NoOpener final : public DocumentOpener {
public:
    int32_t open(const QString&, const QString&, const QString&, const QString&, int) override { return 42; }
};

// Everything a window of the program may need, made once per test row.
struct Parts {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    FakeServices services;
    NoOpener opener;

    std::unique_ptr<QWidget> make(const QString& name)
    {
        if (name == "Form1")
            return std::make_unique<Form1>(*state, services);
        if (name == "Form2")
            return std::make_unique<Form2>(services, opener, nullptr);
        if (name == "Form3")
            return std::make_unique<Form3>(state->Workspace, services, nullptr);
        if (name == "Form4")
            return std::make_unique<Form4>(state->Run, services, nullptr);
        if (name == "Form5")
            return std::make_unique<Form5>(state->Run, services, nullptr);
        if (name == "frmSelMol")
            return std::make_unique<frmSelMol>(state->Workspace, services, nullptr);
        if (name == "FrmHelp")
            return std::make_unique<FrmHelp>(services, nullptr);
        return nullptr;
    }
};

} // namespace

// Every window opens where and as large as designed, in logical pixels at
// 96 dpi, on the platform that shows it: on Windows exactly as on Linux. The
// position is the outer corner of the window, frame and title bar included;
// the size is that of its inside.
class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shownAsDesigned_data();
    void shownAsDesigned();
    void mainWindowInside();
};

void TestGeometry::initTestCase()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    qInfo("%s platform, %g dpi, scale %g", qPrintable(QGuiApplication::platformName()),
        screen->logicalDotsPerInch(), screen->devicePixelRatio());
    if (screen->logicalDotsPerInch() != 96 || screen->devicePixelRatio() != 1)
        QSKIP("the designed sizes hold at 96 dpi and a scale of 1");
}

void TestGeometry::shownAsDesigned_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("pos"); // (-1, -1): placed by the system
    QTest::addColumn<QSize>("size");

    QTest::newRow("main window") << "Form1" << QPoint(269, 114) << QSize(602, 565);
    QTest::newRow("role window") << "Form4" << QPoint(370, 406) << QSize(290, 165);
    QTest::newRow("about") << "Form2" << QPoint(279, 240) << QSize(503, 411);
    QTest::newRow("atom picker") << "Form3" << QPoint(371, 367) << QSize(338, 196);
    QTest::newRow("grade window") << "Form5" << QPoint(457, 243) << QSize(202, 307);
    QTest::newRow("molecule chooser") << "frmSelMol" << QPoint(460, 317) << QSize(312, 198);
    QTest::newRow("help") << "FrmHelp" << QPoint(-1, -1) << QSize(683, 306);
}

void TestGeometry::shownAsDesigned()
{
    QFETCH(QString, window);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);

    Parts parts;
    std::unique_ptr<QWidget> w = parts.make(window);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();

    if (pos != QPoint(-1, -1))
        QCOMPARE(w->pos(), pos);
    QCOMPARE(w->size(), size);
}

void TestGeometry::mainWindowInside()
{
    Parts parts;
    Form1 form(*parts.state, parts.services);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();

    // Under the menu bar, whatever its height on this platform, the canvas
    // keeps its place and fills the inside but for a margin of 8 pixels.
    const QWidget* client = form.centralWidget();
    QCOMPARE(client->geometry().bottom(), 564);
    QCOMPARE(client->width(), 602);
    QCOMPARE(form.Picture1->pos(), QPoint(8, 64));
    QCOMPARE(form.Picture1->width(), 602 - 2 * 8);
    QCOMPARE(client->height() - 1 - form.Picture1->geometry().bottom(), 8);
}

QTEST_MAIN(TestGeometry)
#include "test_geometry.moc"
