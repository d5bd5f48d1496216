#include "grading/answercheck.h"
#include "grading/structurematch.h"
#include "library/libraryfile.h"
#include "hardgraphs.h"
#include "moleculefixture.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

using IntList = QList<int>;

namespace {

using hardgraphs::join;
using hardgraphs::petersen;
using hardgraphs::steinerSystem;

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

std::vector<libraryfile::LoadedRecord> sampleLibrary()
{
    const QString path = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
    std::vector<libraryfile::LoadedRecord> records;
    const qsizetype count = libraryfile::listLibrary(path).names.size();
    for (int k = 1; k <= count; ++k)
        records.push_back(*libraryfile::readLibraryRecord(path, k));
    return records;
}

// The record loaded as the target, answered with `answer`, whose atom k is
// the record's atom place[k].
std::unique_ptr<MoleculeWorkspace> loadedWith(
    const libraryfile::LoadedRecord& record, const BondMatrix& bonds, const std::vector<int>& place)
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomCount = record.count;
    for (int i = 1; i <= record.count; ++i) {
        ws->AtomSymbol[i] = record.symbols[i];
        for (int j = 1; j <= record.count; ++j) {
            ws->TargetBonds[i][j] = record.bonds[i][j];
            ws->Bonds[i][j] = bonds[place[i]][place[j]];
        }
    }
    return ws;
}

// True when partner pairs the atoms one to one, keeping symbols and joins.
bool isPairing(const MoleculeWorkspace& ws, const std::array<int16_t, MaxAtoms + 1>& partner)
{
    const int n = ws.AtomCount;
    std::vector<int> sorted(partner.begin() + 1, partner.begin() + n + 1);
    std::sort(sorted.begin(), sorted.end());
    for (int k = 1; k <= n; ++k)
        if (sorted[k - 1] != k || ws.AtomSymbol[k] != ws.AtomSymbol[partner[k]])
            return false;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if ((ws.Bonds[i][j] != 0) != (ws.TargetBonds[partner[i]][partner[j]] != 0))
                return false;
    return true;
}

// `from` with its atoms numbered at random (seed 0: as they are), drawn
// with the generator's own numbers so that every platform gets the same.
BondMatrix renumbered(const BondMatrix& from, int n, quint32 seed)
{
    std::vector<int> place(n + 1);
    std::iota(place.begin(), place.end(), 0);
    QRandomGenerator random(seed);
    for (int i = n; seed != 0 && i > 1; --i)
        std::swap(place[i], place[1 + int(random.bounded(i))]);
    BondMatrix to {};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            to[place[i]][place[j]] = from[i][j];
    return to;
}

std::unique_ptr<MoleculeWorkspace> carbons(int n)
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomCount = int16_t(n);
    for (int i = 1; i <= n; ++i)
        ws->AtomSymbol[i] = QStringLiteral("C");
    return ws;
}

// "GP n k", "grid" or "grid diagonal", then optionally "mirrored" (atom j
// numbered count + 1 - j) or "renumbered <seed>". Returns the atom count.
int buildGraph(const QString& text, BondMatrix& m)
{
    const QStringList words = text.split(QLatin1Char(' '));
    int count = 16;
    int next = 1;
    if (words[0] == QLatin1String("GP")) {
        count = 2 * words[1].toInt();
        petersen(m, words[1].toInt(), words[2].toInt());
        next = 3;
    } else {
        const bool diagonal = words.size() > 1 && words[1] == QLatin1String("diagonal");
        hardgraphs::rookOrShrikhande(m, 1, diagonal);
        next = diagonal ? 2 : 1;
    }
    if (next < words.size() && words[next] == QLatin1String("mirrored")) {
        const BondMatrix built = m;
        for (int i = 1; i <= count; ++i)
            for (int j = 1; j <= count; ++j)
                m[count + 1 - i][count + 1 - j] = built[i][j];
    } else if (next < words.size() && words[next] == QLatin1String("renumbered")) {
        m = renumbered(m, count, words[next + 1].toUInt());
    }
    return count;
}

// The lines of PG(3, 2): the points are 1..15 as bit patterns, and a, b and
// a xor b make a line.
std::vector<std::array<int, 3>> projectiveSpace()
{
    std::vector<std::array<int, 3>> lines;
    for (int a = 1; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b)
            if ((a ^ b) > b)
                lines.push_back({ a - 1, b - 1, (a ^ b) - 1 });
    return lines;
}

// How many Pasch configurations (four blocks on six points, each point in
// two of them) a system holds; systems that differ in it differ.
int paschCount(const std::vector<std::array<int, 3>>& blocks, int v)
{
    std::vector<std::vector<int>> third(v, std::vector<int>(v, -1));
    for (const auto& b : blocks)
        for (int i = 0; i < 3; ++i)
            third[b[i]][b[(i + 1) % 3]] = third[b[(i + 1) % 3]][b[i]] = b[(i + 2) % 3];
    int count = 0;
    // Two blocks {x, a, b} and {x, c, d} lie in one when a, c and b, d are
    // completed by one point: each configuration is met once per pair of its
    // blocks and per way round.
    for (const auto& p : blocks)
        for (const auto& q : blocks)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    if (&p == &q || p[i] != q[j])
                        continue;
                    const int a = p[(i + 1) % 3], b = p[(i + 2) % 3];
                    const int c = q[(j + 1) % 3], d = q[(j + 2) % 3];
                    count += (third[a][c] == third[b][d] ? 1 : 0) + (third[a][d] == third[b][c] ? 1 : 0);
                }
    return count / 12;
}

// Every pair of atoms 1..n joined that is not joined in `m`, and the other
// way round: a dense graph, which the search takes through its complement.
BondMatrix complemented(const BondMatrix& m, int n)
{
    BondMatrix out {};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            out[i][j] = int16_t(i != j && m[i][j] == 0 ? 1 : 0);
    return out;
}

// Atom 1 joined to one atom of each of 33 triangles; with `hexagon`, the
// last two triangles are one ring of six instead, both its atoms of three
// bonds still on atom 1.
BondMatrix triangleHub(bool hexagon)
{
    BondMatrix m {};
    for (int t = 0; t < 33; ++t) {
        const int a = 2 + 3 * t;
        join(m, 1, a);
        join(m, a, a + 1);
        join(m, a + 1, a + 2);
        join(m, a + 2, a);
    }
    if (hexagon) {
        // 95 96 97 and 98 99 100 become 95-96-97-98-99-100-95.
        join(m, 97, 95, 0);
        join(m, 100, 98, 0);
        join(m, 97, 98);
        join(m, 100, 95);
    }
    return m;
}

// PG(2, 5) as atoms: its 31 points, then its 31 lines, each joined to its
// six points. With `switched`, two joins trade ends: point p leaves line L
// for a line M not through it, and a point of M not on L takes p's place on
// L. Every atom keeps six bonds, but p now shares two lines with some other
// points, which no two points of a plane do.
BondMatrix projectivePlane5(bool switched)
{
    BondMatrix m {};
    const auto lines = hardgraphs::projectivePlane(5);
    hardgraphs::incidence(m, lines, 31);
    if (switched) {
        const int p = 0;
        const auto through = [&](size_t l, int point) {
            return std::find(lines[l].begin(), lines[l].end(), point) != lines[l].end();
        };
        size_t l = 0;
        while (!through(l, p))
            ++l;
        size_t other = 0;
        while (through(other, p))
            ++other;
        const int q = *std::find_if(lines[other].begin(), lines[other].end(), [&](int x) { return !through(l, x); });
        join(m, 1 + p, 32 + int(l), 0);
        join(m, 1 + q, 32 + int(other), 0);
        join(m, 1 + p, 32 + int(other));
        join(m, 1 + q, 32 + int(l));
    }
    return m;
}

// Pairs of the first 31 atoms (the points) that share two or more of the
// atoms 32..62 (the lines).
int pointsOnTwoLines(const BondMatrix& m)
{
    int pairs = 0;
    for (int a = 1; a <= 31; ++a)
        for (int b = a + 1; b <= 31; ++b) {
            int shared = 0;
            for (int l = 32; l <= 62; ++l)
                shared += m[a][l] != 0 && m[b][l] != 0 ? 1 : 0;
            pairs += shared >= 2 ? 1 : 0;
        }
    return pairs;
}

// Two Latin squares of order 8 with no symmetry at all, row by row; as
// designs no refinement tells their atoms apart, and the quick search gives
// them over to nauty.
const QString SquareA = QStringLiteral("30567241 26310754 61724035 47203516 03175462 74051623 15642370 52436107");
const QString SquareB = QStringLiteral("56372104 70524613 01643275 45016732 14207356 32751460 67430521 23165047");

std::vector<std::vector<int>> square(const QString& rows, bool transposed)
{
    std::vector<std::vector<int>> out(8, std::vector<int>(8));
    const QStringList lines = rows.split(QLatin1Char(' '));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            (transposed ? out[c][r] : out[r][c]) = lines[r][c].digitValue();
    return out;
}

} // namespace

class TestAnswerCheck : public QObject {
    Q_OBJECT
private slots:
    void checkAnswer_data();
    void checkAnswer();
    void sumsStopAtLimits_data();
    void sumsStopAtLimits();
    void sampleLibraryPassesShuffled();
    void sampleLibraryIsomersFail();
    void quickSearchHandsOver();
    void symmetricGraphs_data();
    void symmetricGraphs();
    void everyPetersenGraphRenumbered();
    void steinerTripleSystems_data();
    void steinerTripleSystems();
    void complementedSteinerPairs_data();
    void complementedSteinerPairs();
    void hubWithTriangles_data();
    void hubWithTriangles();
    void projectivePlane_data();
    void projectivePlane();
    void latinSquares_data();
    void latinSquares();
    void squaresWithoutSymmetry_data();
    void squaresWithoutSymmetry();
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
    // Every atom counted, yet joined differently: an isomer fails.
    QTest::newRow("ethanol answered as dimethyl ether")
        << c2h6o << ethanol << ether << IntList { 4, 4, 2, 1, 1, 1, 1, 1, 1 }
        << IntList { 4, 4, 2, 1, 1, 1, 1, 1, 1 } << IntList { 1, 1, 3, 4, 4, 4, 4, 4, 4 } << 9 << false;
    QTest::newRow("ethanol with an extra H-H bond")
        << c2h6o << ethanol << ethanol + QStringLiteral(" 8-9") << IntList {}
        << IntList { 4, 4, 2, 1, 1, 1, 1, 2, 2 } << IntList {} << 7 << false;

    // Target carbons of sums 4 and 3; the oxygens carry 2 and 1. The counting
    // takes either sum for either carbon, but no pairing keeps every sum.
    const QString radical = QStringLiteral("C C O O H H");
    const QString radicalBonds = QStringLiteral("1=3 1-2 1-4 2-5 2-6");
    QTest::newRow("carbons 4 and 3, answered 4 and 4")
        << radical << radicalBonds << QStringLiteral("1=2 1-3 1-5 2-4 2-6") << IntList { 4, 3, 2, 1, 1, 1 }
        << IntList { 4, 4, 1, 1, 1, 1 } << IntList { 1, 1, 4, 4, 5, 5 } << 6 << false;
    QTest::newRow("carbons 4 and 3, answered 3 and 3")
        << radical << radicalBonds << QStringLiteral("1-2 1-3 1-5 2-4 2-6 3-4")
        << IntList { 4, 3, 2, 1, 1, 1 } << IntList { 3, 3, 2, 2, 1, 1 } << IntList { 2, 2, 3, 3, 5, 5 } << 6
        << false;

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

    // Isomers: every atom keeps its sum, so all are counted, but the atoms
    // are joined otherwise.
    const QString c4h10 = QStringLiteral("C C C C H H H H H H H H H H");
    const QString butane = QStringLiteral("1-2 2-3 3-4 1-5 1-6 1-7 2-8 2-9 3-10 3-11 4-12 4-13 4-14");
    QTest::newRow("butane answered as isobutane")
        << c4h10 << butane << QStringLiteral("1-2 2-3 2-4 1-5 1-6 1-7 2-8 3-9 3-10 3-11 4-12 4-13 4-14")
        << IntList {} << IntList {} << IntList {} << 14 << false;
    const QString c3h8o = QStringLiteral("C C C O H H H H H H H H");
    QTest::newRow("propan-1-ol answered as propan-2-ol")
        << c3h8o << QStringLiteral("1-2 2-3 3-4 1-5 1-6 1-7 2-8 2-9 3-10 3-11 4-12")
        << QStringLiteral("1-2 2-3 2-4 1-5 1-6 1-7 2-8 3-9 3-10 3-11 4-12") << IntList {} << IntList {}
        << IntList {} << 12 << false;
    const QString c3h6 = QStringLiteral("C C C H H H H H H");
    QTest::newRow("cyclopropane answered as propene")
        << c3h6 << QStringLiteral("1-2 2-3 3-1 1-4 1-5 2-6 2-7 3-8 3-9")
        << QStringLiteral("1=2 2-3 1-4 1-5 2-6 3-7 3-8 3-9") << IntList {} << IntList {} << IntList {} << 9
        << false;
    // Every carbon has two carbon and two hydrogen neighbours in both.
    const QString c6h12 = QStringLiteral("C C C C C C H H H H H H H H H H H H");
    const QString cyclohexaneH = QStringLiteral("1-7 1-8 2-9 2-10 3-11 3-12 4-13 4-14 5-15 5-16 6-17 6-18");
    QTest::newRow("cyclohexane answered as two cyclopropanes")
        << c6h12 << QStringLiteral("1-2 2-3 3-4 4-5 5-6 6-1 ") + cyclohexaneH
        << QStringLiteral("1-2 2-3 3-1 4-5 5-6 6-4 ") + cyclohexaneH << IntList {} << IntList {} << IntList {}
        << 18 << false;
    // Six atoms joined three times each: more joined pairs than not.
    const QString c6 = QStringLiteral("C C C C C C");
    const QString trianglePrism = QStringLiteral("1-2 2-3 3-1 4-5 5-6 6-4 1-4 2-5 3-6");
    QTest::newRow("triangular prism answered as two joined triples")
        << c6 << trianglePrism << QStringLiteral("1-4 1-5 1-6 2-4 2-5 2-6 3-4 3-5 3-6") << IntList {}
        << IntList {} << IntList {} << 6 << false;
    QTest::newRow("triangular prism numbered otherwise")
        << c6 << trianglePrism << QStringLiteral("1-3 3-5 5-1 2-4 4-6 6-2 1-2 3-4 5-6") << IntList {}
        << IntList {} << IntList {} << 6 << true;
    QTest::newRow("propyne answered as allene")
        << QStringLiteral("C C C H H H H") << QStringLiteral("1#2 2-3 1-4 3-5 3-6 3-7")
        << QStringLiteral("1=2 2=3 1-4 1-5 3-6 3-7") << IntList { 4, 4, 4, 1, 1, 1, 1 }
        << IntList { 4, 4, 4, 1, 1, 1, 1 } << IntList {} << 7 << false;
    QTest::newRow("nitrogen solved") << QStringLiteral("N N") << QStringLiteral("1#2") << QStringLiteral("2#1")
                                     << IntList { 3, 3 } << IntList { 3, 3 } << IntList {} << 2 << true;
    QTest::newRow("nitrogen answered N=N")
        << QStringLiteral("N N") << QStringLiteral("1#2") << QStringLiteral("1=2") << IntList { 3, 3 }
        << IntList { 2, 2 } << IntList {} << 0 << false;
    QTest::newRow("hydrogen cyanide answered H-C=N")
        << QStringLiteral("H C N") << QStringLiteral("1-2 2#3") << QStringLiteral("1-2 2=3")
        << IntList { 1, 4, 3 } << IntList { 1, 3, 2 } << IntList {} << 1 << false;

    // Self-bonds, which only a hand-edited file holds, count in the sums and
    // nowhere else.
    QTest::newRow("C=C answered as C-C with a self-bond on each")
        << QStringLiteral("C C") << QStringLiteral("1=2") << QStringLiteral("1-2 1-1 2-2") << IntList { 2, 2 }
        << IntList { 2, 2 } << IntList { 1, 1 } << 2 << true;
    QTest::newRow("C-C with a self-bond on each answered C=C")
        << QStringLiteral("C C") << QStringLiteral("1-2 1-1 2-2") << QStringLiteral("1=2") << IntList { 2, 2 }
        << IntList { 2, 2 } << IntList { 1, 1 } << 2 << true;
    QTest::newRow("a self-bond standing in for a bond")
        << QStringLiteral("C C C") << QStringLiteral("1-2 2-3") << QStringLiteral("1-3 2=2")
        << IntList { 1, 2, 1 } << IntList { 1, 2, 1 } << IntList { 1, 2, 1 } << 3 << false;

    // The same molecule, told apart from the target only by numbering or by
    // where the double bonds of a ring alternate.
    QTest::newRow("ethanol with its atoms numbered otherwise")
        << c2h6o << ethanol << QStringLiteral("2-1 1-3 3-9 2-4 2-5 2-6 1-7 1-8") << IntList {} << IntList {}
        << IntList {} << 9 << true;
    const QString c6h6 = QStringLiteral("C C C C C C H H H H H H");
    const QString benzeneH = QStringLiteral(" 1-7 2-8 3-9 4-10 5-11 6-12");
    QTest::newRow("benzene with the other alternation")
        << c6h6 << QStringLiteral("1=2 2-3 3=4 4-5 5=6 6-1") + benzeneH
        << QStringLiteral("1-2 2=3 3-4 4=5 5-6 6=1") + benzeneH << IntList {} << IntList {} << IntList {}
        << 12 << true;
    // Carbons 5 and 10 are shared by both rings.
    const QString c10h8 = QStringLiteral("C C C C C C C C C C H H H H H H H H");
    const QString naphthaleneH = QStringLiteral(" 1-11 2-12 3-13 4-14 6-15 7-16 8-17 9-18");
    QTest::newRow("naphthalene in another Kekule structure")
        << c10h8 << QStringLiteral("1=2 2-3 3=4 4-5 5=10 10-1 5-6 6=7 7-8 8=9 9-10") + naphthaleneH
        << QStringLiteral("1-2 2=3 3-4 4=5 5-10 10=1 5-6 6=7 7-8 8=9 9-10") + naphthaleneH << IntList {}
        << IntList {} << IntList {} << 18 << true;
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

void TestAnswerCheck::sumsStopAtLimits_data()
{
    QTest::addColumn<IntList>("row");
    QTest::addColumn<int>("sum");

    // Only a hand-edited file holds such orders; the sum is added up entry by
    // entry and held to the 16-bit limits at each step.
    QTest::newRow("small orders") << IntList { 1, 0, 2, 0, 0, 3 } << 6;
    QTest::newRow("at the top") << IntList { 32767, 0 } << 32767;
    QTest::newRow("past the top and back") << IntList { 30000, 30000, -30000 } << 2767;
    QTest::newRow("past the bottom and back") << IntList { -30000, -30000, 30000 } << -2768;
    QTest::newRow("past the top after zeros") << IntList { 0, 0, 0, 0, 0, 20000, 20000, -1 } << 32766;
}

void TestAnswerCheck::sumsStopAtLimits()
{
    QFETCH(IntList, row);
    QFETCH(int, sum);

    const auto ws = carbons(int(row.size()));
    for (int j = 1; j <= row.size(); ++j) {
        ws->TargetBonds[1][j] = int16_t(row[j - 1]);
        ws->Bonds[2][j] = int16_t(row[j - 1]);
    }
    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(int(r.TargetSum[1]), sum);
    QCOMPARE(int(r.BondSum[2]), sum);
}

void TestAnswerCheck::sampleLibraryPassesShuffled()
{
    const auto records = sampleLibrary();
    QVERIFY(!records.empty());
    QRandomGenerator random(20240611);
    for (const auto& record : records) {
        // Atoms of one element trade places; the symbols stay where they are.
        std::vector<int> place(record.count + 1, 0);
        std::map<QString, std::vector<int>> bySymbol;
        for (int i = 1; i <= record.count; ++i)
            bySymbol[record.symbols[i]].push_back(i);
        for (auto& [symbol, atoms] : bySymbol) {
            std::vector<int> shuffled = atoms;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            for (size_t k = 0; k < atoms.size(); ++k)
                place[atoms[k]] = shuffled[k];
        }
        const auto ws = loadedWith(record, record.bonds, place);
        const grading::CheckResult r = grading::checkAnswer(*ws);
        QVERIFY2(r.passed, qPrintable(record.name));
        QVERIFY2(isPairing(*ws, r.partner), qPrintable(record.name));
    }
}

void TestAnswerCheck::sampleLibraryIsomersFail()
{
    // Two records with the same atoms are different molecules: one built on
    // the other's atoms (k-th atom of an element on k-th) must fail.
    const auto records = sampleLibrary();
    int pairs = 0;
    for (const auto& a : records) {
        for (const auto& b : records) {
            if (&a == &b || a.count != b.count)
                continue;
            std::map<QString, std::vector<int>> atomsOfA;
            std::map<QString, std::vector<int>> atomsOfB;
            for (int i = 1; i <= a.count; ++i) {
                atomsOfA[a.symbols[i]].push_back(i);
                atomsOfB[b.symbols[i]].push_back(i);
            }
            if (atomsOfA.size() != atomsOfB.size()
                || !std::equal(
                    atomsOfA.begin(), atomsOfA.end(), atomsOfB.begin(), [](const auto& x, const auto& y) {
                        return x.first == y.first && x.second.size() == y.second.size();
                    }))
                continue;
            std::vector<int> place(a.count + 1, 0);
            for (const auto& [symbol, atoms] : atomsOfA)
                for (size_t k = 0; k < atoms.size(); ++k)
                    place[atoms[k]] = atomsOfB[symbol][k];
            const auto ws = loadedWith(a, b.bonds, place);
            const grading::CheckResult r = grading::checkAnswer(*ws);
            QVERIFY2(!r.passed, qPrintable(a.name + QStringLiteral(" / ") + b.name));
            ++pairs;
        }
    }
    // At least "Этанол" and "Диметиловый эфир", each way round.
    QVERIFY(pairs >= 2);
}

void TestAnswerCheck::quickSearchHandsOver()
{
    // Benzene's carbons stay alike after refinement, so the search decides.
    const QString symbols = QStringLiteral("C C C C C C H H H H H H");
    const QString benzeneH = QStringLiteral(" 1-7 2-8 3-9 4-10 5-11 6-12");
    const auto ws = fixture::molecule(symbols, QStringLiteral("1=2 2-3 3=4 4-5 5=6 6-1") + benzeneH,
        QStringLiteral("1-2 2=3 3-4 4=5 5-6 6=1") + benzeneH);

    const grading::StructureMatch full
        = grading::matchStructure(ws->AtomCount, ws->AtomSymbol, ws->TargetBonds, ws->Bonds);
    QVERIFY(full.found);
    QVERIFY(!full.labelled);
    QVERIFY(full.searchSteps > 1);

    // Out of steps at once, the search hands over, and the pass stands.
    const grading::StructureMatch bounded
        = grading::matchStructure(ws->AtomCount, ws->AtomSymbol, ws->TargetBonds, ws->Bonds, 1);
    QVERIFY(bounded.found);
    QVERIFY(bounded.labelled);
    QVERIFY(isPairing(*ws, bounded.partner));

    // Two triangles against a hexagon: alike to refinement, not to the labelling.
    const auto hexagon = fixture::molecule(QStringLiteral("C C C C C C"), QStringLiteral("1-2 2-3 3-1 4-5 5-6 6-4"),
        QStringLiteral("1-2 2-3 3-4 4-5 5-6 6-1"));
    const grading::StructureMatch other = grading::matchStructure(
        hexagon->AtomCount, hexagon->AtomSymbol, hexagon->TargetBonds, hexagon->Bonds, 0);
    QVERIFY(!other.found);
    QVERIFY(other.labelled);
    QCOMPARE(other.partner, (std::array<int16_t, MaxAtoms + 1> {}));
}

void TestAnswerCheck::symmetricGraphs_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("passed");

    // 64 carbons, u_i = atom i + 1 and v_i = atom 33 + i: the student numbers
    // atom j as 65 - j.
    QTest::newRow("GP(32, 7) numbered backwards")
        << QStringLiteral("GP 32 7") << QStringLiteral("GP 32 7 mirrored") << true;
    QTest::newRow("Petersen graph renumbered")
        << QStringLiteral("GP 5 2") << QStringLiteral("GP 5 2 renumbered 1") << true;
    QTest::newRow("dodecahedron renumbered")
        << QStringLiteral("GP 10 2") << QStringLiteral("GP 10 2 renumbered 2") << true;
    QTest::newRow("Desargues graph renumbered")
        << QStringLiteral("GP 10 3") << QStringLiteral("GP 10 3 renumbered 3") << true;
    QTest::newRow("Nauru graph renumbered")
        << QStringLiteral("GP 12 5") << QStringLiteral("GP 12 5 renumbered 4") << true;
    QTest::newRow("GP(50, 21) renumbered")
        << QStringLiteral("GP 50 21") << QStringLiteral("GP 50 21 renumbered 5") << true;
    // GP(n, k) and GP(n, l) are the same graph when k l = +-1 mod n.
    QTest::newRow("GP(13, 2) drawn as GP(13, 6)")
        << QStringLiteral("GP 13 2") << QStringLiteral("GP 13 6 renumbered 6") << true;
    QTest::newRow("GP(13, 2) against GP(13, 5)")
        << QStringLiteral("GP 13 2") << QStringLiteral("GP 13 5 renumbered 7") << false;
    QTest::newRow("dodecahedron against Desargues graph")
        << QStringLiteral("GP 10 2") << QStringLiteral("GP 10 3") << false;
    QTest::newRow("GP(50, 9) against GP(50, 13)")
        << QStringLiteral("GP 50 9") << QStringLiteral("GP 50 13 renumbered 8") << false;
    QTest::newRow("rook's graph renumbered")
        << QStringLiteral("grid") << QStringLiteral("grid renumbered 9") << true;
    QTest::newRow("Shrikhande graph renumbered")
        << QStringLiteral("grid diagonal") << QStringLiteral("grid diagonal renumbered 10") << true;
    QTest::newRow("rook's graph against Shrikhande graph")
        << QStringLiteral("grid") << QStringLiteral("grid diagonal renumbered 11") << false;
    QTest::newRow("Shrikhande graph against rook's graph")
        << QStringLiteral("grid diagonal") << QStringLiteral("grid renumbered 12") << false;
}

void TestAnswerCheck::symmetricGraphs()
{
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(bool, passed);

    BondMatrix targetBonds {};
    BondMatrix answerBonds {};
    const int n = buildGraph(target, targetBonds);
    QCOMPARE(buildGraph(answer, answerBonds), n);
    const auto ws = carbons(n);
    ws->TargetBonds = targetBonds;
    ws->Bonds = answerBonds;

    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(int(r.MatchCount), n);
    QCOMPARE(r.passed, passed);
    if (passed)
        QVERIFY(isPairing(*ws, r.partner));
    else
        QCOMPARE(r.partner, (std::array<int16_t, MaxAtoms + 1> {}));
}

void TestAnswerCheck::everyPetersenGraphRenumbered()
{
    for (int n = 3; 2 * n <= MaxAtoms; ++n)
        for (int k = 1; 2 * k < n; ++k) {
            const auto ws = carbons(2 * n);
            petersen(ws->TargetBonds, n, k);
            ws->Bonds = renumbered(ws->TargetBonds, 2 * n, quint32(100 * n + k));
            const grading::CheckResult r = grading::checkAnswer(*ws);
            const QByteArray name = QStringLiteral("GP(%1, %2)").arg(n).arg(k).toUtf8();
            QVERIFY2(r.passed, name.constData());
            QVERIFY2(isPairing(*ws, r.partner), name.constData());
        }
}

void TestAnswerCheck::steinerTripleSystems_data()
{
    QTest::addColumn<quint32>("targetSeed"); // 0: the lines of PG(3, 2)
    QTest::addColumn<quint32>("answerSeed");
    QTest::addColumn<quint32>("numbering");
    QTest::addColumn<bool>("passed");

    // 50 atoms, 15 joined seven times and 35 three times; nothing but a
    // search tells the points apart, and a system without symmetry gives
    // the search nothing to skip.
    QTest::newRow("a system renumbered") << 1u << 1u << 21u << true;
    QTest::newRow("another system renumbered") << 2u << 2u << 22u << true;
    QTest::newRow("PG(3, 2) renumbered") << 0u << 0u << 23u << true;
    QTest::newRow("PG(3, 2) against another system") << 0u << 3u << 24u << false;
}

void TestAnswerCheck::steinerTripleSystems()
{
    QFETCH(quint32, targetSeed);
    QFETCH(quint32, answerSeed);
    QFETCH(quint32, numbering);
    QFETCH(bool, passed);

    const auto system = [](quint32 seed) { return seed == 0 ? projectiveSpace() : steinerSystem(15, seed); };
    const auto targetSystem = system(targetSeed);
    const auto answerSystem = system(answerSeed);
    QCOMPARE(targetSystem.size(), size_t(35));
    QCOMPARE(answerSystem.size(), size_t(35));
    if (!passed)
        QVERIFY(paschCount(targetSystem, 15) != paschCount(answerSystem, 15));
    const auto ws = carbons(50);
    hardgraphs::incidence(ws->TargetBonds, targetSystem, 15);
    BondMatrix drawn {};
    hardgraphs::incidence(drawn, answerSystem, 15);
    ws->Bonds = renumbered(drawn, 50, numbering);

    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(int(r.MatchCount), 50);
    QCOMPARE(r.passed, passed);
    if (passed)
        QVERIFY(isPairing(*ws, r.partner));
}

void TestAnswerCheck::complementedSteinerPairs_data()
{
    QTest::addColumn<quint32>("answerSeed"); // of the answer's second system
    QTest::addColumn<quint32>("numbering");
    QTest::addColumn<bool>("passed");

    // The incidence graphs of systems 6 and 7 side by side, 100 atoms, every
    // pair joined but their joins. The complement falls apart into the two
    // incidence graphs; labelled as one, each one's leaves were tried with
    // every one of the other's, and all but the first of these renumberings
    // ran out of steps.
    for (const quint32 numbering : { 41u, 58u, 62u, 99u })
        QTest::addRow("renumbered %u", numbering) << 7u << numbering << true;
    QTest::newRow("second system otherwise") << 8u << 43u << false;
}

void TestAnswerCheck::complementedSteinerPairs()
{
    QFETCH(quint32, answerSeed);
    QFETCH(quint32, numbering);
    QFETCH(bool, passed);

    const auto pair = [](quint32 secondSeed) {
        BondMatrix m {};
        hardgraphs::incidence(m, steinerSystem(15, 6), 15, 1);
        hardgraphs::incidence(m, steinerSystem(15, secondSeed), 15, 51);
        return complemented(m, 100);
    };
    if (!passed)
        QVERIFY(paschCount(steinerSystem(15, 7), 15) != paschCount(steinerSystem(15, answerSeed), 15));
    const auto ws = carbons(100);
    ws->TargetBonds = pair(7);
    ws->Bonds = renumbered(pair(answerSeed), 100, numbering);

    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(int(r.MatchCount), 100);
    QCOMPARE(r.passed, passed);
    if (passed)
        QVERIFY(isPairing(*ws, r.partner));
}

void TestAnswerCheck::hubWithTriangles_data()
{
    QTest::addColumn<bool>("hexagon");
    QTest::addColumn<quint32>("numbering");
    QTest::addColumn<bool>("passed");

    QTest::newRow("renumbered 51") << false << 51u << true;
    QTest::newRow("renumbered 52") << false << 52u << true;
    QTest::newRow("two triangles answered as a hexagon") << true << 53u << false;
}

void TestAnswerCheck::hubWithTriangles()
{
    QFETCH(bool, hexagon);
    QFETCH(quint32, numbering);
    QFETCH(bool, passed);

    const auto ws = carbons(100);
    ws->TargetBonds = triangleHub(false);
    ws->Bonds = renumbered(triangleHub(hexagon), 100, numbering);
    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(r.passed, passed);

    // The search over both molecules pairs these at once; the canonical
    // labelling must as well, where 33 alike triangles give it a large group.
    const grading::StructureMatch labelled
        = grading::matchStructure(100, ws->AtomSymbol, ws->TargetBonds, ws->Bonds, 0);
    QCOMPARE(labelled.found, passed);
    if (passed)
        QVERIFY(isPairing(*ws, labelled.partner));
}

void TestAnswerCheck::projectivePlane_data()
{
    QTest::addColumn<bool>("switched");
    QTest::addColumn<quint32>("numbering");
    QTest::addColumn<bool>("passed");

    // 62 atoms of six bonds each; the plane's symmetries are many, and so
    // are the quick search's repeats. Before nauty, most of these ran out of
    // steps and failed.
    for (quint32 numbering = 1; numbering <= 20; ++numbering)
        QTest::addRow("renumbered %u", numbering) << false << 60 + numbering << true;
    QTest::newRow("against two joins switched") << true << 81u << false;
}

void TestAnswerCheck::projectivePlane()
{
    QFETCH(bool, switched);
    QFETCH(quint32, numbering);
    QFETCH(bool, passed);

    const auto ws = carbons(62);
    ws->TargetBonds = projectivePlane5(false);
    const BondMatrix drawn = projectivePlane5(switched);
    QCOMPARE(pointsOnTwoLines(drawn) > 0, switched);
    ws->Bonds = renumbered(drawn, 62, numbering);

    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(int(r.MatchCount), 62);
    QCOMPARE(r.passed, passed);
    if (passed)
        QVERIFY(isPairing(*ws, r.partner));
    else
        QCOMPARE(r.partner, (std::array<int16_t, MaxAtoms + 1> {}));
}

void TestAnswerCheck::latinSquares_data()
{
    QTest::addColumn<int>("group"); // 0: Z8, 1: Z2 x Z2 x Z2, 2: Z4 x Z2
    QTest::addColumn<quint32>("numbering");

    QTest::newRow("Z8 renumbered") << 0 << 91u;
    QTest::newRow("Z2^3 renumbered") << 1 << 92u;
    QTest::newRow("Z4 x Z2 renumbered") << 2 << 93u;
}

void TestAnswerCheck::latinSquares()
{
    QFETCH(int, group);
    QFETCH(quint32, numbering);

    // The group's table of order 8 as a design: 88 atoms.
    std::vector<std::vector<int>> square(8, std::vector<int>(8));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            square[r][c] = group == 0 ? (r + c) % 8
                : group == 1          ? r ^ c
                                      : ((r / 2 + c / 2) % 4) * 2 + (r + c) % 2;
    const auto ws = carbons(88);
    hardgraphs::latinSquareDesign(ws->TargetBonds, square);
    ws->Bonds = renumbered(ws->TargetBonds, 88, numbering);

    const grading::CheckResult r = grading::checkAnswer(*ws);
    QVERIFY(r.passed);
    QVERIFY(isPairing(*ws, r.partner));
}

void TestAnswerCheck::squaresWithoutSymmetry_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<bool>("transposed");
    QTest::addColumn<quint32>("numbering");
    QTest::addColumn<bool>("passed");

    QTest::newRow("A renumbered") << SquareA << SquareA << false << 94u << true;
    QTest::newRow("B renumbered") << SquareB << SquareB << false << 95u << true;
    // Rows and columns swap places: the same molecule, atoms in other roles.
    QTest::newRow("A transposed") << SquareA << SquareA << true << 96u << true;
    QTest::newRow("A against B") << SquareA << SquareB << false << 97u << false;
    QTest::newRow("B against A transposed") << SquareB << SquareA << true << 98u << false;
}

void TestAnswerCheck::squaresWithoutSymmetry()
{
    QFETCH(QString, target);
    QFETCH(QString, drawn);
    QFETCH(bool, transposed);
    QFETCH(quint32, numbering);
    QFETCH(bool, passed);

    const auto ws = carbons(88);
    hardgraphs::latinSquareDesign(ws->TargetBonds, square(target, false));
    BondMatrix answer {};
    hardgraphs::latinSquareDesign(answer, square(drawn, transposed));
    ws->Bonds = renumbered(answer, 88, numbering);

    const grading::CheckResult r = grading::checkAnswer(*ws);
    QCOMPARE(r.passed, passed);
    if (passed)
        QVERIFY(isPairing(*ws, r.partner));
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
