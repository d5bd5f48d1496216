/*
 * Checks the program's startup: the role window (Form4), what accepting it does, and what
 * Program::start does with the chosen role. Each test builds a fresh ProgramState and
 * FakeServices, and most also build a Program on them. Modal windows are driven by actions queued
 * in services.modalActions, in the order the windows are expected to appear. The checks then read
 * the Run and Workspace fields and what the fake services recorded: messages, hidden windows,
 * modal windows shown and the count of program ends. In the Run fields a set flag reads as -1 and
 * an unset one as 0.
 */
#include "journal/namewindow.h"
#include "journal/pupiljournal.h"
#include "mainwindow/form1.h"
#include "mainwindow/form4.h"
#include "mainwindow/program.h"
#include "support/fakeservices.h"
#include "workspace/moleculeworkspace.h"

#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// None ticks no option, so accepting with it takes the refusal path. Values travel through the
// data columns as int and are cast back to Choice.
enum class Choice { None, Student, Teacher, Both };

// Picks the options as a user would, then presses "Принять".
FakeServices::ModalAction accept(Choice choice)
{
    // The returned action can be queued for Program or called directly on a Form4. QVERIFY returns
    // only from this lambda, so a wrong window type records a failure and skips the clicks.
    return [choice](QWidget* w) {
        auto* form4 = qobject_cast<Form4*>(w);
        QVERIFY(form4);
        if (choice == Choice::Student)
            form4->Option1->click();
        if (choice == Choice::Teacher)
            form4->Option2->click();
        // Command1 is pressed for every choice, including None.
        form4->Command1->click();
    };
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roleWindowLooksAsDesigned();
    void roleWindowLettersAreSansSerif();
    void acceptPaths_data();
    void acceptPaths();
    void noChoiceThenStudent();
    void closeBoxEndsTheProgram();
    void radiusFollowsStartWidth_data();
    void radiusFollowsStartWidth();
    void studentLosesSaveClearAndDeleteAtom();
    void teacherKeepsEverything();
    void studentIsAskedForName();
    void nameCloseBoxReturnsToRoles_data();
    void nameCloseBoxReturnsToRoles();

private:
    // Lives as long as the test object, so the settings folder given to QSettings stays valid for
    // every test.
    QTemporaryDir m_settings;
};

void TestStartup::initTestCase()
{
    // Any INI settings the program writes for the user scope go into the temporary folder and are
    // deleted with it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestStartup::roleWindowLooksAsDesigned()
{
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    QWidget owner;
    // The owner widget is the parent. The form works on the Run part of the state and reports
    // through the fake services.
    Form4 form4(state->Run, services, &owner);
    QCOMPARE(form4.windowTitle(), QStringLiteral("А вы кто?"));
    QCOMPARE(form4.Frame1->title(), QStringLiteral("Вы кто?"));
    QCOMPARE(form4.Option1->text(), QStringLiteral("Ученик"));
    QCOMPARE(form4.Option2->text(), QStringLiteral("Учитель"));
    QCOMPARE(form4.Command1->text(), QStringLiteral("Принять"));
    QVERIFY(!form4.Option1->isChecked());
    QVERIFY(!form4.Option2->isChecked());
    // The position and size are the designed pixel values and do not depend on the screen.
    QCOMPARE(form4.pos(), QPoint(370, 406));
    QCOMPARE(form4.size(), QSize(290, 165));
    QCOMPARE(form4.Option1->geometry(), QRect(8, 24, 257, 25));
    QCOMPARE(form4.Command1->geometry(), QRect(80, 120, 137, 33));
    QCOMPARE(form4.Option1->font().pointSizeF(), 13.5);
}

void TestStartup::roleWindowLettersAreSansSerif()
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt's offscreen platform has no system font on Windows: the run on the windows platform checks it");
#endif
    // GIVEN the font the role window's button resolves to, as the system has it
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    QWidget owner;
    Form4 form4(state->Run, services, &owner);
    // QFontInfo gives the family the system actually resolved, which can differ from the one
    // requested.
    const QFontInfo resolved(form4.Command1->font());
    QFont font(resolved.family());
    // 100 px makes the glyph tall enough for the check below that needs more than 50 inked rows.
    font.setPixelSize(100);

    // WHEN a large «l» is drawn in it
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The baseline is at y=130 and the left edge at 40, so a 100 px letter fits inside the
        // 160×160 image.
        painter.drawText(QPointF(40, 130), QStringLiteral("l"));
    }
    // A pixel counts as ink when its gray value is below 128. A row without ink leaves left at 160
    // and right at -1, giving -160, so only an inked row returns a positive width.
    auto inkWidth = [&image](int y) {
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = x;
            }
        }
        return right - left + 1;
    };
    // top ends as the first inked row and bottom as the last. Both stay -1 if nothing was drawn.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (inkWidth(y) > 0) {
            bottom = y;
            if (top < 0)
                top = y;
        }
    }
    // An ink height of 50 rows or less means the font drew nothing usable. The family name goes
    // into the failure text.
    QVERIFY2(top >= 0 && bottom - top > 50, qPrintable(resolved.family()));

    // THEN it is a narrow stem, not a missing letter's box, and its foot is
    // no wider than its stem: no serifs
    const int stem = inkWidth((top + bottom) / 2);
    // The stem must be under a quarter of the height. For example, an 80-row glyph needs a stem
    // under 20 px, which a missing-glyph box would not meet.
    QVERIFY2(stem * 4 < bottom - top, qPrintable(QStringLiteral("%1: stem %2").arg(resolved.family()).arg(stem)));
    int foot = 0;
    // The widest of the bottom four rows. A serif would widen these rows beyond the stem.
    for (int y = bottom - 3; y <= bottom; ++y)
        foot = std::max(foot, inkWidth(y));
    // Up to 3 px wider than the stem is allowed for edge smoothing.
    QVERIFY2(foot <= stem + 3,
        qPrintable(QStringLiteral("%1: stem %2, foot %3").arg(resolved.family()).arg(stem).arg(foot)));
}

void TestStartup::acceptPaths_data()
{
    // The flags are compared after int(), so -1 means set and 0 means unset.
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("isTeacher");
    QTest::addColumn<int>("roleChosen");
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("hidden");
    // With nothing chosen, one message is shown, no flag is set and the window is not hidden.
    QTest::newRow("nothing chosen") << int(Choice::None) << 0 << 0 << 1 << false;
    QTest::newRow("student") << int(Choice::Student) << 0 << -1 << 0 << true;
    QTest::newRow("teacher") << int(Choice::Teacher) << -1 << -1 << 0 << true;
}

void TestStartup::acceptPaths()
{
    QFETCH(int, choice);
    QFETCH(int, isTeacher);
    QFETCH(int, roleChosen);
    QFETCH(int, messages);
    QFETCH(bool, hidden);

    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    QWidget owner;
    Form4 form4(state->Run, services, &owner);
    // The action is called directly, with no Program involved, so only Form4's own accept handling
    // runs.
    accept(Choice(choice))(&form4);

    QCOMPARE(int(state->Run.IsTeacher), isTeacher);
    QCOMPARE(int(state->Run.RoleChosen), roleChosen);
    QCOMPARE(services.messages.size(), messages);
    if (messages)
        QCOMPARE(services.messages.first(), QStringLiteral("Пока вы не представитесь, я вас никуда не пущу."));
    // services.hidden lists the windows the form asked the services to hide.
    QCOMPARE(services.hidden.contains(&form4), hidden);
}

void TestStartup::noChoiceThenStudent()
{
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    bool stayedAfterRefusal = false;
    // A single modal session holds both steps: the refusal, then the student choice.
    services.modalActions.push_back([&services, &stayedAfterRefusal](QWidget* w) {
        auto* form4 = qobject_cast<Form4*>(w);
        form4->Command1->click(); // refused: the window stays
        // Read between the two clicks. An empty hidden list means the refusal did not close the
        // window.
        stayedAfterRefusal = services.hidden.isEmpty();
        form4->Option1->click();
        form4->Command1->click();
    });
    // start returns true once a role is accepted.
    QVERIFY(program.start(false));
    QVERIFY(stayedAfterRefusal);
    QCOMPARE(services.messages, QStringList{QStringLiteral("Пока вы не представитесь, я вас никуда не пущу.")});
    QCOMPARE(int(state->Run.IsTeacher), 0);
    QCOMPARE(int(state->Run.RoleChosen), -1);
    // An endCount of 0 means the program was never told to end.
    QCOMPARE(services.endCount, 0);
}

void TestStartup::closeBoxEndsTheProgram()
{
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    // close() stands in for the user pressing the window's close box.
    services.modalActions.push_back([](QWidget* w) { w->close(); });
    // A closed role window makes start return false and ends the program once, and the main window
    // is never shown.
    QVERIFY(!program.start(false));
    QCOMPARE(services.endCount, 1);
    QVERIFY(!program.form1().isVisible());
    QCOMPARE(int(state->Run.RoleChosen), 0);
    // Nothing after the role question ran.
    QCOMPARE(state->Workspace.AtomRadius, 0.0f);
    QVERIFY(services.messages.isEmpty());
}

void TestStartup::radiusFollowsStartWidth_data()
{
    QTest::addColumn<int>("widthPixels");
    QTest::addColumn<int>("initialWidth");
    QTest::addColumn<float>("radius");
    // Each row keeps 15 twips per pixel and a radius of 0.03 of the twips width. 602×15 = 9030 and
    // 9030×0.03 = 270.9; 600×15 = 9000 and 9000×0.03 = 270.0.
    QTest::newRow("design width 9030") << 602 << 9030 << 270.9f;
    QTest::newRow("9000 twips") << 600 << 9000 << 270.0f;
}

void TestStartup::radiusFollowsStartWidth()
{
    QFETCH(int, widthPixels);
    QFETCH(int, initialWidth);
    QFETCH(float, radius);
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    // The width is set before start, so start measures this width.
    program.form1().resize(widthPixels, program.form1().height());
    services.modalActions.push_back(accept(Choice::Teacher));
    QVERIFY(program.start(false));
    QCOMPARE(program.form1().InitialWidth, initialWidth);
    // The initial height is 8475 whatever width the row sets.
    QCOMPARE(program.form1().InitialHeight, 8475);
    QCOMPARE(state->Workspace.AtomRadius, radius);
    QCOMPARE(int(state->Workspace.ChoiceCancelled), 0);
}

void TestStartup::studentLosesSaveClearAndDeleteAtom()
{
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    services.modalActions.push_back(accept(Choice::Student));
    QVERIFY(program.start(false));
    Form1& f = program.form1();
    // For a student, Command21 and Command20 are hidden and mnu14 is disabled, while Command23
    // stays visible.
    QVERIFY(f.Command21->isHidden());
    QVERIFY(f.Command20->isHidden());
    QVERIFY(!f.mnu14->isEnabled());
    QVERIFY(!f.Command23->isHidden());
}

void TestStartup::teacherKeepsEverything()
{
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    services.modalActions.push_back(accept(Choice::Teacher));
    QVERIFY(program.start(false));
    Form1& f = program.form1();
    // The objectName in the failure message tells which of the seven buttons was hidden.
    for (QPushButton* b : {f.Command21, f.Command20, f.Command23, f.Command19, f.Command1, f.Command2, f.Command24})
        QVERIFY2(!b->isHidden(), qPrintable(b->objectName()));
    QVERIFY(f.mnu14->isEnabled());
}

void TestStartup::studentIsAskedForName()
{
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    services.modalActions.push_back(accept(Choice::Student));
    // The second queued action answers the name window, which appears after the role window.
    services.modalActions.push_back([](QWidget* w) {
        auto* window = qobject_cast<NameWindow*>(w);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Как тебя зовут?"));
        QCOMPARE(window->lblName->text(), QStringLiteral("Фамилия и имя"));
        QCOMPARE(window->lblClass->text(), QStringLiteral("Класс"));
        QCOMPARE(window->Command1->text(), QStringLiteral("Принять"));
        window->txtName->setText(QStringLiteral("Иванов Пётр"));
        window->txtClass->setText(QStringLiteral("8Б"));
        window->Command1->click();
    });
    QVERIFY(program.start(false));
    // Exactly two modal windows are shown, the role window and then the name window, in that
    // order.
    QCOMPARE(services.modalShown.size(), 2);
    QVERIFY(qobject_cast<Form4*>(services.modalShown[0].data()));
    QVERIFY(qobject_cast<NameWindow*>(services.modalShown[1].data()));
    // The pupil text is the name and the class joined by ", ".
    QCOMPARE(program.pupilJournal().pupilText(), QStringLiteral("Иванов Пётр, 8Б"));
    QCOMPARE(int(state->Run.RoleChosen), -1);
    QCOMPARE(services.endCount, 0);
}

void TestStartup::nameCloseBoxReturnsToRoles_data()
{
    // then is the choice made on the role window when it comes back. None closes that window
    // instead.
    QTest::addColumn<int>("then");
    QTest::addColumn<bool>("started");
    QTest::newRow("then the teacher") << int(Choice::Teacher) << true;
    QTest::newRow("then the role window's close box") << int(Choice::None) << false;
}

void TestStartup::nameCloseBoxReturnsToRoles()
{
    QFETCH(int, then);
    QFETCH(bool, started);
    auto state = std::make_unique<ProgramState>();
    FakeServices services;
    Program program(*state, services);
    services.modalActions.push_back(accept(Choice::Student));
    // Closing the name window without an answer sends the program back to the role question.
    services.modalActions.push_back([](QWidget* w) {
        QVERIFY(qobject_cast<NameWindow*>(w));
        w->close();
    });
    // The third action serves the role window shown a second time.
    services.modalActions.push_back([then](QWidget* w) {
        auto* form4 = qobject_cast<Form4*>(w);
        QVERIFY(form4);
        if (Choice(then) == Choice::None) {
            w->close();
            return;
        }
        form4->Option2->click();
        form4->Command1->click();
    });
    QCOMPARE(program.start(false), started);
    // Three modal windows are shown in both rows: role, name, role again.
    QCOMPARE(services.modalShown.size(), 3);
    QCOMPARE(int(state->Run.RoleChosen), started ? -1 : 0);
    QCOMPARE(int(state->Run.IsTeacher), started ? -1 : 0);
    QCOMPARE(services.endCount, started ? 0 : 1);
    // The journal stays inactive because no name was given, even when the teacher role is chosen
    // afterwards.
    QVERIFY(!program.pupilJournal().active());
}

// QTEST_MAIN creates the application and runs every private slot, feeding each one the rows of its
// _data slot.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
