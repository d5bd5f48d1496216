#include "grading/form5.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "support/programfixture.h"

#include <QAction>
#include <QLabel>
#include <QSvgWidget>
#include <QtTest>

using Role = ProgramFixture::Role;

namespace {

// Water as the loader leaves it: O, H, H with the answer O–H, O–H.
void loadWater(MoleculeWorkspace& ws)
{
    ws.AtomCount = 3;
    ws.AtomSymbol[1] = QStringLiteral("O");
    ws.AtomSymbol[2] = QStringLiteral("H");
    ws.AtomSymbol[3] = QStringLiteral("H");
    ws.TargetBonds[1][2] = ws.TargetBonds[2][1] = 1;
    ws.TargetBonds[1][3] = ws.TargetBonds[3][1] = 1;
}

void setBond(MoleculeWorkspace& ws, int i, int j, int order)
{
    ws.Bonds[i][j] = ws.Bonds[j][i] = int16_t(order);
}

} // namespace

class TestDispatch : public QObject {
    Q_OBJECT

private slots:
    void checkCountsOnlyAfterVerdictClosed();
    void gradeButtonFollowsChecks();
    void gradeWindowShowsAverage();
    void aboutFromToolbarAndMenu();
    void helpFromMenu();
};

void TestDispatch::checkCountsOnlyAfterVerdictClosed()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    loadWater(fx.ws());
    setBond(fx.ws(), 1, 2, 1);
    setBond(fx.ws(), 1, 3, 1);
    QVERIFY(!f.Command2->isEnabled());

    int scoreWhileShown = -99, totalWhileShown = -99;
    bool gradeEnabledWhileShown = false;
    fx.services.onMessage = [&](const QString&) {
        scoreWhileShown = f.Score;
        totalWhileShown = fx.run().GradeTotal;
        gradeEnabledWhileShown = f.Command2->isEnabled();
    };
    f.Command1->setEnabled(true);
    f.Command1->click();
    QCOMPARE(fx.services.messages,
             QStringList{QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл.")});
    QCOMPARE(scoreWhileShown, 0);
    QCOMPARE(totalWhileShown, 0);
    QVERIFY(gradeEnabledWhileShown);
    QCOMPARE(int(f.Score), 1);
    QCOMPARE(int(f.Attempts), 1);
    QCOMPARE(int(fx.run().GradeTotal), 5);
    QCOMPARE(f.Command1->toolTip(), QStringLiteral("Проверить"));

    // The status line shows the new points at the next pointer move.
    f.Picture1_MouseMove(0, 0, 10.0f, 10.0f);
    QCOMPARE(f.Label1->text(), QStringLiteral("Количество баллов: 1"));
    QVERIFY(f.Command2->isEnabled());

    setBond(fx.ws(), 1, 3, 0);
    f.Command1_Click();
    QCOMPARE(fx.services.messages.last(), QStringLiteral("Извини, но ты потерял балл"));
    QCOMPARE(int(f.Score), 0);
    QCOMPARE(int(fx.run().GradeTotal), 7);
}

void TestDispatch::gradeButtonFollowsChecks()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    const auto shownBefore = fx.services.modalShown.size();
    f.Command2_Click(); // before any check: nothing but the tool tip
    QCOMPARE(fx.services.modalShown.size(), shownBefore);
    QCOMPARE(f.Command2->toolTip(), QStringLiteral("Текущая оценка"));
    QCOMPARE(int(fx.run().CurrentGrade), 0);
}

void TestDispatch::gradeWindowShowsAverage()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    loadWater(fx.ws());
    setBond(fx.ws(), 1, 2, 1);
    setBond(fx.ws(), 1, 3, 1);
    f.Command1_Click(); // passed
    setBond(fx.ws(), 1, 3, 0);
    f.Command1_Click(); // failed: average 3.5, grade 4

    QStringList visible;
    fx.services.modalActions.push_back([&visible](QWidget* w) {
        auto* form5 = qobject_cast<Form5*>(w);
        QVERIFY(form5);
        for (QSvgWidget* image : {form5->Image1, form5->Image2, form5->Image3, form5->Image4})
            if (!image->isHidden())
                visible << image->objectName();
        form5->Command1->click();
    });
    f.Command2->click();
    QCOMPARE(int(fx.run().CurrentGrade), 4);
    QCOMPARE(visible, QStringList{QStringLiteral("Image3")});
}

void TestDispatch::aboutFromToolbarAndMenu()
{
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    QString tipWhileShown = QStringLiteral("unset");
    fx.services.modalActions.push_back([&](QWidget* w) {
        QVERIFY(qobject_cast<Form2*>(w));
        tipWhileShown = f.Command19->toolTip();
        f.Command19->setToolTip(QString());
        qobject_cast<Form2*>(w)->Command1->click();
    });
    f.Command19->click();
    QVERIFY(tipWhileShown != QStringLiteral("unset"));
    // Set again after the window closed.
    QCOMPARE(f.Command19->toolTip(), QStringLiteral("О программе"));

    fx.services.modalActions.push_back([](QWidget* w) { QVERIFY(qobject_cast<Form2*>(w)); });
    const auto shown = fx.services.modalShown.size();
    f.mnuavtor->trigger();
    QCOMPARE(fx.services.modalShown.size(), shown + 1);
}

void TestDispatch::helpFromMenu()
{
    ProgramFixture fx(Role::Student);
    bool isHelp = false;
    fx.services.modalActions.push_back([&isHelp](QWidget* w) { isHelp = qobject_cast<FrmHelp*>(w) != nullptr; });
    fx.form().mnuHelp->trigger();
    QVERIFY(isHelp);
}

QTEST_MAIN(TestDispatch)
#include "test_dispatch.moc"
