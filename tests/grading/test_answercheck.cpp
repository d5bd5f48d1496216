#include "grading/answercheck.h"
#include "moleculefixture.h"

#include <QTest>

#include <limits>

using IntList = QList<int>;

namespace {

// Entries 1..count of a 1-based array.
IntList firstEntries(const std::array<int16_t, MaxAtoms + 1>& a, int count)
{
    IntList out;
    for (int i = 1; i <= count; ++i)
        out << a[i];
    return out;
}

constexpr int16_t Max16 = std::numeric_limits<int16_t>::max();
constexpr int16_t Min16 = std::numeric_limits<int16_t>::min();

} // namespace

class TestAnswerCheck : public QObject {
    Q_OBJECT
private slots:
    void checkAnswer_data();
    void checkAnswer();
    void verdictTexts();
    void applyVerdict_data();
    void applyVerdict();
    void countAttemptStopsAtLimit();
    void gradeOfRuns_data();
    void gradeOfRuns();
    void noGradeBeforeFirstCheck();
    void gradeImageNumber_data();
    void gradeImageNumber();
};

void TestAnswerCheck::checkAnswer_data()
{
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer");
    // Empty lists are not compared.
    QTest::addColumn<IntList>("targetSum");
    QTest::addColumn<IntList>("bondSum");
    QTest::addColumn<IntList>("matchedBy");
    QTest::addColumn<int>("matchCount");
    QTest::addColumn<bool>("passed");

    // Water: O is atom 1, joined to both H.
    const QString water = QStringLiteral("O H H");
    const QString waterBonds = QStringLiteral("1-2 1-3");
    QTest::newRow("water solved") << water << waterBonds << waterBonds << IntList { 2, 1, 1 }
                                  << IntList { 2, 1, 1 } << IntList { 1, 2, 2 } << 3 << true;
    QTest::newRow("water missing bond") << water << waterBonds << QStringLiteral("1-2") << IntList { 2, 1, 1 }
                                        << IntList { 1, 1, 0 } << IntList { 0, 2, 0 } << 1 << false;
    QTest::newRow("water double bond") << water << waterBonds << QStringLiteral("1=2") << IntList { 2, 1, 1 }
                                       << IntList { 2, 2, 0 } << IntList { 1, 0, 0 } << 1 << false;
    QTest::newRow("water H-H") << water << waterBonds << QStringLiteral("2-3") << IntList { 2, 1, 1 }
                               << IntList { 0, 1, 1 } << IntList { 0, 2, 2 } << 2 << false;

    // C2H6O: atoms C C O H H H H H H.
    const QString c2h6o = QStringLiteral("C C O H H H H H H");
    const QString ethanol = QStringLiteral("1-2 2-3 3-4 1-5 1-6 1-7 2-8 2-9");
    const QString ether = QStringLiteral("1-3 2-3 1-4 1-5 1-6 2-7 2-8 2-9");
    QTest::newRow("ethanol answered as dimethyl ether")
        << c2h6o << ethanol << ether << IntList { 4, 4, 2, 1, 1, 1, 1, 1, 1 }
        << IntList { 4, 4, 2, 1, 1, 1, 1, 1, 1 } << IntList { 1, 1, 3, 4, 4, 4, 4, 4, 4 } << 9 << true;
    QTest::newRow("ethanol with an extra H-H bond")
        << c2h6o << ethanol << ethanol + QStringLiteral(" 8-9") << IntList {}
        << IntList { 4, 4, 2, 1, 1, 1, 1, 2, 2 } << IntList {} << 7 << false;

    // Target carbons of sums 4 and 3; the oxygens carry 2 and 1.
    const QString radical = QStringLiteral("C C O O H H");
    const QString radicalBonds = QStringLiteral("1=3 1-2 1-4 2-5 2-6");
    QTest::newRow("carbons 4 and 3, answered 4 and 4")
        << radical << radicalBonds << QStringLiteral("1=2 1-3 1-5 2-4 2-6") << IntList { 4, 3, 2, 1, 1, 1 }
        << IntList { 4, 4, 1, 1, 1, 1 } << IntList { 1, 1, 4, 4, 5, 5 } << 6 << true;
    QTest::newRow("carbons 4 and 3, answered 3 and 3")
        << radical << radicalBonds << QStringLiteral("1-2 1-3 1-5 2-4 2-6 3-4")
        << IntList { 4, 3, 2, 1, 1, 1 } << IntList { 3, 3, 2, 2, 1, 1 } << IntList { 2, 2, 3, 3, 5, 5 } << 6
        << true;

    // "O" and "o" are different elements: their sums may not be swapped.
    const QString cased = QStringLiteral("O o H");
    QTest::newRow("case kept") << cased << QStringLiteral("1=2 2-3") << QStringLiteral("1=2 2-3")
                               << IntList { 2, 3, 1 } << IntList { 2, 3, 1 } << IntList { 1, 2, 3 } << 3
                               << true;
    QTest::newRow("case swapped") << cased << QStringLiteral("1=2 2-3") << QStringLiteral("1=2 1-3")
                                  << IntList { 2, 3, 1 } << IntList { 3, 2, 1 } << IntList { 0, 0, 3 } << 1
                                  << false;

    QTest::newRow("nothing loaded") << QString() << QString() << QString() << IntList {} << IntList {}
                                    << IntList {} << 0 << true;
    QTest::newRow("bonds beyond the atoms are not summed")
        << water << waterBonds << waterBonds + QStringLiteral(" 1-5 3=7") << IntList { 2, 1, 1 }
        << IntList { 2, 1, 1 } << IntList { 1, 2, 2 } << 3 << true;

    // Unbonded target atoms: each of the student's atoms counts once.
    QTest::newRow("two unbonded atoms of one element")
        << QStringLiteral("He He") << QString() << QString() << IntList { 0, 0 } << IntList { 0, 0 }
        << IntList { 1, 1 } << 2 << true;
    QTest::newRow("two unbonded atoms joined")
        << QStringLiteral("He He") << QString() << QStringLiteral("1-2") << IntList { 0, 0 }
        << IntList { 1, 1 } << IntList { 0, 0 } << 0 << false;
    QTest::newRow("unbonded H after O-H, same bond")
        << water << QStringLiteral("1-2") << QStringLiteral("1-2") << IntList { 1, 1, 0 }
        << IntList { 1, 1, 0 } << IntList { 1, 2, 3 } << 3 << true;
    QTest::newRow("unbonded H after O-H, other H bonded")
        << water << QStringLiteral("1-2") << QStringLiteral("1-3") << IntList { 1, 1, 0 }
        << IntList { 1, 0, 1 } << IntList { 1, 3, 2 } << 3 << true;
    QTest::newRow("unbonded H before O-H")
        << QStringLiteral("H O H") << QStringLiteral("2-3") << QStringLiteral("2-3") << IntList { 0, 1, 1 }
        << IntList { 0, 1, 1 } << IntList { 1, 2, 3 } << 3 << true;
    QTest::newRow("O-H and free H answered O-H-H")
        << water << QStringLiteral("1-2") << QStringLiteral("1-2 2-3") << IntList { 1, 1, 0 }
        << IntList { 1, 2, 1 } << IntList { 1, 0, 2 } << 2 << false;
}

void TestAnswerCheck::checkAnswer()
{
    QFETCH(QString, symbols);
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(IntList, targetSum);
    QFETCH(IntList, bondSum);
    QFETCH(IntList, matchedBy);
    QFETCH(int, matchCount);
    QFETCH(bool, passed);

    const auto ws = fixture::molecule(symbols, target, answer);
    const grading::CheckResult r = grading::checkAnswer(*ws);

    const int n = ws->AtomCount;
    if (!targetSum.isEmpty())
        QCOMPARE(firstEntries(r.TargetSum, n), targetSum);
    if (!bondSum.isEmpty())
        QCOMPARE(firstEntries(r.BondSum, n), bondSum);
    if (!matchedBy.isEmpty())
        QCOMPARE(firstEntries(r.matchedBy, n), matchedBy);
    QCOMPARE(int(r.MatchCount), matchCount);
    QCOMPARE(r.passed, passed);
}

void TestAnswerCheck::verdictTexts()
{
    QCOMPARE(
        grading::verdictText(true), QStringLiteral("Молдец! Ты выполнил задание. Я прибавляю тебе балл."));
    QCOMPARE(grading::verdictText(false), QStringLiteral("Извини, но ты потерял балл"));
}

void TestAnswerCheck::applyVerdict_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("gradeTotal");
    QTest::addColumn<int>("expectedScore");
    QTest::addColumn<int>("expectedGradeTotal");

    QTest::newRow("passed") << true << 0 << 0 << 1 << 5;
    QTest::newRow("failed") << false << 0 << 0 << -1 << 2;
    QTest::newRow("score below zero") << false << -3 << 10 << -4 << 12;
    QTest::newRow("score at the top") << true << int(Max16) << 100 << int(Max16) << 105;
    QTest::newRow("score at the bottom") << false << int(Min16) << 100 << int(Min16) << 102;
    QTest::newRow("mark 5 reaches the limit") << true << 0 << 32762 << 1 << int(Max16);
    QTest::newRow("mark 5 stops at the limit") << true << 0 << 32765 << 1 << int(Max16);
    QTest::newRow("mark 2 stops at the limit") << false << 0 << 32766 << -1 << int(Max16);
    QTest::newRow("total at the limit") << false << 0 << int(Max16) << -1 << int(Max16);
}

void TestAnswerCheck::applyVerdict()
{
    QFETCH(bool, passed);
    QFETCH(int, score);
    QFETCH(int, gradeTotal);
    QFETCH(int, expectedScore);
    QFETCH(int, expectedGradeTotal);

    int16_t s = static_cast<int16_t>(score);
    int16_t g = static_cast<int16_t>(gradeTotal);
    grading::applyVerdict(passed, s, g);
    QCOMPARE(int(s), expectedScore);
    QCOMPARE(int(g), expectedGradeTotal);
}

void TestAnswerCheck::countAttemptStopsAtLimit()
{
    int16_t attempts = 0;
    grading::countAttempt(attempts);
    QCOMPARE(int(attempts), 1);
    attempts = Max16 - 1;
    grading::countAttempt(attempts);
    QCOMPARE(attempts, Max16);
    grading::countAttempt(attempts);
    QCOMPARE(attempts, Max16);
}

void TestAnswerCheck::gradeOfRuns_data()
{
    QTest::addColumn<int>("passedChecks");
    QTest::addColumn<int>("failedChecks");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("image");

    QTest::newRow("1 passed") << 1 << 0 << 5 << 4;
    QTest::newRow("1 failed") << 0 << 1 << 2 << 1;
    QTest::newRow("1 passed, 1 failed: 3.5") << 1 << 1 << 4 << 3;
    QTest::newRow("1 passed, 2 failed") << 1 << 2 << 3 << 2;
    QTest::newRow("2 passed, 1 failed") << 2 << 1 << 4 << 3;
    QTest::newRow("1 passed, 3 failed: 2.75") << 1 << 3 << 3 << 2;
    QTest::newRow("3 passed, 1 failed: 4.25") << 3 << 1 << 4 << 3;
    QTest::newRow("1 passed, 5 failed: 2.5") << 1 << 5 << 2 << 1;
    QTest::newRow("5 passed, 1 failed: 4.5") << 5 << 1 << 4 << 3;
}

void TestAnswerCheck::gradeOfRuns()
{
    QFETCH(int, passedChecks);
    QFETCH(int, failedChecks);
    QFETCH(int, grade);
    QFETCH(int, image);

    int16_t score = 0;
    int16_t attempts = 0;
    int16_t total = 0;
    for (int k = 0; k < passedChecks + failedChecks; ++k) {
        grading::countAttempt(attempts);
        grading::applyVerdict(k < passedChecks, score, total);
    }
    const std::optional<int16_t> g = grading::gradeOf(total, attempts);
    QVERIFY(g.has_value());
    QCOMPARE(int(*g), grade);
    QCOMPARE(grading::gradeImageNumber(*g), image);
}

void TestAnswerCheck::noGradeBeforeFirstCheck()
{
    QVERIFY(!grading::gradeOf(0, 0).has_value());
}

void TestAnswerCheck::gradeImageNumber_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("image");

    QTest::newRow("below 2") << -7 << 1;
    QTest::newRow("0, nothing computed yet") << 0 << 1;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 2;
    QTest::newRow("4") << 4 << 3;
    QTest::newRow("5") << 5 << 4;
    QTest::newRow("6 has none") << 6 << 0;
}

void TestAnswerCheck::gradeImageNumber()
{
    QFETCH(int, grade);
    QFETCH(int, image);
    QCOMPARE(grading::gradeImageNumber(grade), image);
}

QTEST_APPLESS_MAIN(TestAnswerCheck)
#include "test_answercheck.moc"
