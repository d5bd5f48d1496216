// The answer check on typical molecules and on the cases that are hardest
// for a structure comparison: many alike atoms, regular and strongly regular
// graphs, isomers, incidence graphs of Steiner triple systems.
#include "grading/answercheck.h"
#include "grading/structurematch.h"
#include "library/libraryfile.h"
#include "grading/hardgraphs.h"
#include "workspace/moleculeworkspace.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using hardgraphs::join;
using hardgraphs::petersen;
using hardgraphs::rookOrShrikhande;
using hardgraphs::steinerSystem;

using Workspace = std::unique_ptr<MoleculeWorkspace>;

Workspace atoms(int count, const QString& symbol)
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomCount = int16_t(count);
    for (int i = 1; i <= count; ++i)
        ws->AtomSymbol[i] = symbol;
    return ws;
}

// `to` with atoms of one element traded at random: the same molecule,
// numbered otherwise.
void copyShuffled(const MoleculeWorkspace& ws, const BondMatrix& from, BondMatrix& to, quint32 seed)
{
    const int n = ws.AtomCount;
    std::map<QString, std::vector<int>> bySymbol;
    for (int i = 1; i <= n; ++i)
        bySymbol[ws.AtomSymbol[i]].push_back(i);
    std::vector<int> place(n + 1, 0);
    QRandomGenerator random(seed);
    for (auto& [symbol, list] : bySymbol) {
        std::vector<int> shuffled = list;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (size_t k = 0; k < list.size(); ++k)
            place[list[k]] = shuffled[k];
    }
    to = BondMatrix {};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            to[place[i]][place[j]] = from[i][j];
}

// 4-pentylbenzoic acid, C12H16O2, 30 atoms: a ring, a chain and a carboxyl.
// The student numbers the atoms otherwise and alternates the ring's double
// bonds the other way.
Workspace typical()
{
    auto ws = atoms(30, QStringLiteral("H"));
    for (int i = 1; i <= 12; ++i)
        ws->AtomSymbol[i] = QStringLiteral("C");
    ws->AtomSymbol[13] = ws->AtomSymbol[14] = QStringLiteral("O");
    BondMatrix drawn {};
    auto skeleton = [&](BondMatrix& m, bool otherAlternation) {
        for (int i = 1; i <= 6; ++i)
            join(m, i, i % 6 + 1, (i % 2 == 1) != otherAlternation ? 2 : 1);
        join(m, 1, 7);
        for (int i = 7; i < 11; ++i)
            join(m, i, i + 1);
        join(m, 4, 12);
        join(m, 12, 13, 2);
        join(m, 12, 14);
        int h = 15;
        const int hydrogens[][2] = { { 2, 1 }, { 3, 1 }, { 5, 1 }, { 6, 1 }, { 7, 2 }, { 8, 2 }, { 9, 2 },
            { 10, 2 }, { 11, 3 }, { 14, 1 } };
        for (const auto& [atom, count] : hydrogens)
            for (int k = 0; k < count; ++k)
                join(m, atom, h++);
    };
    skeleton(ws->TargetBonds, false);
    skeleton(drawn, true);
    copyShuffled(*ws, drawn, ws->Bonds, 3);
    return ws;
}

// 4'-pentacosylbiphenyl-4-carboxylic acid, C38H60O2, 100 atoms: two rings, a
// long chain and a carboxyl, numbered otherwise and with both rings'
// double bonds the other way, as for the 30-atom molecule.
Workspace typical100()
{
    auto ws = atoms(100, QStringLiteral("H"));
    for (int i = 1; i <= 38; ++i)
        ws->AtomSymbol[i] = QStringLiteral("C");
    ws->AtomSymbol[39] = ws->AtomSymbol[40] = QStringLiteral("O");
    BondMatrix drawn {};
    auto skeleton = [&](BondMatrix& m, bool otherAlternation) {
        for (int first : { 1, 7 })
            for (int k = 0; k < 6; ++k)
                join(m, first + k, first + (k + 1) % 6, (k % 2 == 0) != otherAlternation ? 2 : 1);
        join(m, 4, 7);
        join(m, 1, 13);
        join(m, 13, 39, 2);
        join(m, 13, 40);
        join(m, 10, 14);
        for (int i = 14; i < 38; ++i)
            join(m, i, i + 1);
        int h = 41;
        for (int atom : { 2, 3, 5, 6, 8, 9, 11, 12, 40 })
            join(m, atom, h++);
        for (int atom = 14; atom <= 38; ++atom)
            for (int k = 0; k < (atom == 38 ? 3 : 2); ++k)
                join(m, atom, h++);
    };
    skeleton(ws->TargetBonds, false);
    skeleton(drawn, true);
    copyShuffled(*ws, drawn, ws->Bonds, 17);
    return ws;
}

void ring(BondMatrix& m, int first, int count)
{
    for (int k = 0; k < count; ++k)
        join(m, first + k, first + (k + 1) % count);
}

// 100 alike atoms, each joined three times: a 100-ring with a chord from
// every atom i to i + 50 (a Möbius ladder) ...
void moebius(BondMatrix& m)
{
    ring(m, 1, 100);
    for (int i = 1; i <= 50; ++i)
        join(m, i, i + 50);
}

// ... and two 50-rings joined rung by rung (a prism).
void prism(BondMatrix& m)
{
    ring(m, 1, 50);
    ring(m, 51, 50);
    for (int i = 1; i <= 50; ++i)
        join(m, i, i + 50);
}

Workspace ringAgainstChain()
{
    auto ws = atoms(100, QStringLiteral("C"));
    ring(ws->TargetBonds, 1, 100);
    for (int i = 1; i < 100; ++i)
        join(ws->Bonds, i, i + 1);
    return ws;
}

Workspace chainAgainstRing()
{
    auto ws = atoms(100, QStringLiteral("C"));
    for (int i = 1; i < 100; ++i)
        join(ws->TargetBonds, i, i + 1);
    ring(ws->Bonds, 1, 100);
    return ws;
}

Workspace moebiusAgainstPrism()
{
    auto ws = atoms(100, QStringLiteral("C"));
    moebius(ws->TargetBonds);
    prism(ws->Bonds);
    return ws;
}

Workspace prismAgainstMoebius()
{
    auto ws = atoms(100, QStringLiteral("C"));
    prism(ws->TargetBonds);
    moebius(ws->Bonds);
    return ws;
}

Workspace moebiusRenumbered()
{
    auto ws = atoms(100, QStringLiteral("C"));
    moebius(ws->TargetBonds);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 5);
    return ws;
}

Workspace prismRenumbered()
{
    auto ws = atoms(100, QStringLiteral("C"));
    prism(ws->TargetBonds);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 7);
    return ws;
}

// Clusters of 16 atoms, rook's graphs and Shrikhande graphs. A grid's rows
// are sets of four mutually joined atoms, which the diagonal grid lacks;
// before the search counted those, five grids and one diagonal cluster
// against six grids ran through its whole bound.

void clusters(BondMatrix& m, int diagonalOnes)
{
    for (int k = 0; k < 6; ++k)
        rookOrShrikhande(m, 1 + 16 * k, k >= 6 - diagonalOnes);
}

Workspace clustersAgainstOther()
{
    auto ws = atoms(96, QStringLiteral("C"));
    clusters(ws->TargetBonds, 0);
    clusters(ws->Bonds, 1);
    return ws;
}

Workspace clustersRenumbered()
{
    auto ws = atoms(96, QStringLiteral("C"));
    clusters(ws->TargetBonds, 1);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 13);
    return ws;
}

// One grid against one grid with a diagonal, 16 atoms each.
Workspace gridAgainstDiagonal()
{
    auto ws = atoms(16, QStringLiteral("C"));
    rookOrShrikhande(ws->TargetBonds, 1, false);
    rookOrShrikhande(ws->Bonds, 1, true);
    return ws;
}

Workspace diagonalRenumbered()
{
    auto ws = atoms(16, QStringLiteral("C"));
    rookOrShrikhande(ws->TargetBonds, 1, true);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 19);
    return ws;
}

// Six clusters joined in a ring, each by its first atom to the next one's;
// `kinds` says which have the diagonal. The ring's order of kinds is what
// tells two of them apart, and a search that does not see the clusters'
// own symmetries tries it over and over.
void clusterRing(BondMatrix& m, const char* kinds)
{
    for (int k = 0; k < 6; ++k) {
        rookOrShrikhande(m, 1 + 16 * k, kinds[k] == 'D');
        join(m, 1 + 16 * k, 1 + 16 * ((k + 1) % 6));
    }
}

Workspace clusterRingRenumbered()
{
    auto ws = atoms(96, QStringLiteral("C"));
    clusterRing(ws->TargetBonds, "GGGDGG");
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 23);
    return ws;
}

Workspace clusterRingAgainstOther()
{
    auto ws = atoms(96, QStringLiteral("C"));
    clusterRing(ws->TargetBonds, "GGDGDG");
    clusterRing(ws->Bonds, "GGGDDG");
    return ws;
}

// GP(32, 7), 64 carbons, answered with atom j numbered 65 - j.
Workspace petersenMirrored()
{
    auto ws = atoms(64, QStringLiteral("C"));
    petersen(ws->TargetBonds, 32, 7);
    for (int i = 1; i <= 64; ++i)
        for (int j = 1; j <= 64; ++j)
            ws->Bonds[65 - i][65 - j] = ws->TargetBonds[i][j];
    return ws;
}

// GP(50, 9) against GP(50, 13): not the same (9 x 13 is not +-1 mod 50).
Workspace petersenAgainstOther()
{
    auto ws = atoms(100, QStringLiteral("C"));
    petersen(ws->TargetBonds, 50, 9);
    petersen(ws->Bonds, 50, 13);
    return ws;
}

// The sample library's largest record, cyclohexane.
std::optional<libraryfile::LoadedRecord> largestSample()
{
    const QString path = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
    const qsizetype count = libraryfile::listLibrary(path).names.size();
    std::optional<libraryfile::LoadedRecord> largest;
    for (int k = 1; k <= count; ++k) {
        auto record = libraryfile::readLibraryRecord(path, k);
        if (record && (!largest || record->count > largest->count))
            largest = std::move(record);
    }
    if (!largest || largest->name != QStringLiteral("Циклогексан"))
        return std::nullopt;
    return largest;
}

Workspace loaded(const libraryfile::LoadedRecord& record)
{
    auto ws = std::make_unique<MoleculeWorkspace>();
    ws->AtomCount = record.count;
    for (int i = 1; i <= record.count; ++i)
        ws->AtomSymbol[i] = record.symbols[i];
    ws->TargetBonds = record.bonds;
    return ws;
}

// Cyclohexane answered as methylcyclopentane: ring carbon b leaves the ring
// as a methyl group on its neighbour a, which gives b one of its hydrogens.
Workspace largestAgainstIsomer()
{
    const auto record = largestSample();
    if (!record)
        return nullptr;
    auto ws = loaded(*record);
    BondMatrix& m = ws->Bonds;
    m = record->bonds;
    const int n = ws->AtomCount;
    auto neighbour = [&](int atom, const QString& symbol, int besides) {
        for (int k = 1; k <= n; ++k)
            if (k != besides && m[atom][k] != 0 && ws->AtomSymbol[k] == symbol)
                return k;
        return 0;
    };
    const QString carbon = QStringLiteral("C");
    int a = 1;
    while (a < n && ws->AtomSymbol[a] != carbon)
        ++a;
    const int b = neighbour(a, carbon, 0);
    const int c = neighbour(b, carbon, a);
    const int h = neighbour(a, QStringLiteral("H"), 0);
    join(m, b, c, 0);
    join(m, a, c);
    join(m, a, h, 0);
    join(m, b, h);
    return ws;
}

Workspace largestRenumbered()
{
    const auto record = largestSample();
    if (!record)
        return nullptr;
    auto ws = loaded(*record);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 11);
    return ws;
}

void check(benchmark::State& state, Workspace (*setUp)(), bool verdict)
{
    const Workspace ws = setUp();
    if (!ws) {
        state.SkipWithError("the sample library's largest record is not cyclohexane");
        return;
    }
    if (grading::checkAnswer(*ws).passed != verdict) {
        state.SkipWithError("wrong verdict");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(grading::checkAnswer(*ws));
    // The structure search's work, when the counting lets it run.
    const auto search = grading::matchStructure(ws->AtomCount, ws->AtomSymbol, ws->TargetBonds, ws->Bonds);
    state.counters["steps"] = double(search.searchSteps);
    state.counters["labelled"] = search.labelled ? 1 : 0;
}

// Its incidence graph from atom `first` on: the points, then the blocks,
// each joined to its three points. The points are alike to colours and to
// every count of small pieces, and a random system has no symmetry for the
// search to skip by: the hardest right answers known here.
int steinerIncidence(BondMatrix& m, int v, quint32 seed, int first = 1)
{
    const auto blocks = steinerSystem(v, seed);
    hardgraphs::incidence(m, blocks, v, first);
    return v + int(blocks.size());
}

// 19 points and 57 blocks, renumbered.
Workspace steiner76Renumbered()
{
    auto ws = atoms(76, QStringLiteral("C"));
    steinerIncidence(ws->TargetBonds, 19, 1);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 29);
    return ws;
}

Workspace steiner76AgainstOther()
{
    auto ws = atoms(76, QStringLiteral("C"));
    steinerIncidence(ws->TargetBonds, 19, 1);
    steinerIncidence(ws->Bonds, 19, 2);
    return ws;
}

// 21 points and 70 blocks, renumbered.
Workspace steiner91Renumbered()
{
    auto ws = atoms(91, QStringLiteral("C"));
    steinerIncidence(ws->TargetBonds, 21, 3);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 31);
    return ws;
}

// Two systems of 15 points side by side, unjoined, renumbered.
Workspace twoSteiner100Renumbered()
{
    auto ws = atoms(100, QStringLiteral("C"));
    steinerIncidence(ws->TargetBonds, 15, 4);
    steinerIncidence(ws->TargetBonds, 15, 5, 51);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 37);
    return ws;
}

// PG(2, 5): 31 points and 31 lines, six bonds on every atom, renumbered.
Workspace projectivePlaneRenumbered()
{
    auto ws = atoms(62, QStringLiteral("C"));
    hardgraphs::incidence(ws->TargetBonds, hardgraphs::projectivePlane(5), 31);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 41);
    return ws;
}

// A Latin square of order n drawn at random, nearly uniformly: Jacobson and
// Matthews' walk on the incidence cube, where an entry of -1 marks the one
// improper cell while the walk is between squares.
std::vector<std::vector<int>> randomLatinSquare(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<int> cube(size_t(n) * n * n, 0);
    const auto at = [&](int r, int c, int s) -> int& { return cube[(size_t(r) * n + c) * n + s]; };
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            at(r, c, (r + c) % n) = 1;
    bool proper = true;
    int r = 0, c = 0, s = 0;
    for (int step = 0; step < 20 * n * n * n || !proper; ++step) {
        if (proper)
            do {
                r = random.bounded(n);
                c = random.bounded(n);
                s = random.bounded(n);
            } while (at(r, c, s) != 0);
        // Each line through the cell holds one 1 in a square, two beside an improper cell.
        const auto pick = [&](auto entry) {
            std::vector<int> ones;
            for (int k = 0; k < n; ++k)
                if (entry(k) == 1)
                    ones.push_back(k);
            return ones[random.bounded(int(ones.size()))];
        };
        const int r2 = pick([&](int k) { return at(k, c, s); });
        const int c2 = pick([&](int k) { return at(r, k, s); });
        const int s2 = pick([&](int k) { return at(r, c, k); });
        ++at(r, c, s);
        ++at(r, c2, s2);
        ++at(r2, c, s2);
        ++at(r2, c2, s);
        --at(r, c, s2);
        --at(r, c2, s);
        --at(r2, c, s);
        --at(r2, c2, s2);
        proper = at(r2, c2, s2) != -1;
        r = r2;
        c = c2;
        s = s2;
    }
    std::vector<std::vector<int>> square(n, std::vector<int>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                if (at(i, j, k) == 1)
                    square[i][j] = k;
    return square;
}

// The table of Z2 x Z2 x Z2, order 8, as a design (88 atoms), renumbered.
Workspace latinSquare8Renumbered()
{
    auto ws = atoms(88, QStringLiteral("C"));
    std::vector<std::vector<int>> square(8, std::vector<int>(8));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            square[r][c] = r ^ c;
    hardgraphs::latinSquareDesign(ws->TargetBonds, square);
    copyShuffled(*ws, ws->TargetBonds, ws->Bonds, 43);
    return ws;
}

// Cases hunted for the slowest check: each family's members renumbered
// (passed) and against another member (failed). Reports the slowest single
// check and which it was.
void hardestFound(benchmark::State& state)
{
    struct Case {
        std::string name;
        Workspace ws;
        bool renumbered; // so it must pass
    };
    std::vector<Case> cases;
    const auto add = [&](std::string name, int n, const BondMatrix& target, const BondMatrix& drawn, quint32 seed) {
        auto ws = atoms(n, QStringLiteral("C"));
        ws->TargetBonds = target;
        copyShuffled(*ws, drawn, ws->Bonds, seed);
        cases.push_back({ std::move(name), std::move(ws), &target == &drawn });
    };
    const auto complemented = [](const BondMatrix& m, int n) {
        BondMatrix out {};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                out[i][j] = int16_t(i != j && m[i][j] == 0 ? 1 : 0);
        return out;
    };
    for (const int v : { 15, 19, 21 })
        for (quint32 seed = 1; seed <= 6; ++seed) {
            BondMatrix a {}, b {};
            const int n = steinerIncidence(a, v, seed);
            steinerIncidence(b, v, seed + 100);
            const std::string name = "STS(" + std::to_string(v) + ") " + std::to_string(seed);
            add(name, n, a, a, seed);
            add(name + " other", n, a, b, seed);
            const BondMatrix c = complemented(a, n);
            add(name + " complement", n, c, c, seed);
            add(name + " complement other", n, complemented(a, n), complemented(b, n), seed);
        }
    for (quint32 seed = 1; seed <= 8; ++seed) {
        BondMatrix a {}, b {};
        hardgraphs::latinSquareDesign(a, randomLatinSquare(8, seed));
        hardgraphs::latinSquareDesign(b, randomLatinSquare(8, seed + 100));
        add("LS(8) " + std::to_string(seed), 88, a, a, seed);
        add("LS(8) " + std::to_string(seed) + " other", 88, a, b, seed);
    }
    for (const int q : { 2, 3, 5 }) {
        BondMatrix a {};
        const int points = q * q + q + 1;
        hardgraphs::incidence(a, hardgraphs::projectivePlane(q), points);
        for (quint32 seed = 1; seed <= 4; ++seed)
            add("PG(2, " + std::to_string(q) + ") " + std::to_string(seed), 2 * points, a, a, seed);
    }
    for (const auto& c : cases)
        if (c.renumbered && !grading::checkAnswer(*c.ws).passed) {
            state.SkipWithError((c.name + " renumbered failed").c_str());
            return;
        }
    for (auto _ : state)
        for (const auto& c : cases)
            benchmark::DoNotOptimize(grading::checkAnswer(*c.ws));
    double slowest = 0;
    std::string which;
    for (const auto& c : cases) {
        // Processor time, which other work on a shared machine leaves alone.
        double fastestRun = 1e9;
        for (int run = 0; run < 3; ++run) {
            const std::clock_t start = std::clock();
            benchmark::DoNotOptimize(grading::checkAnswer(*c.ws));
            fastestRun = std::min(fastestRun, 1e6 * double(std::clock() - start) / CLOCKS_PER_SEC);
        }
        if (fastestRun > slowest) {
            slowest = fastestRun;
            which = c.name;
        }
    }
    state.counters["checks"] = double(cases.size());
    state.counters["slowestUs"] = slowest;
    state.SetLabel("slowest: " + which);
}

// Every GP(n, k) of up to 100 atoms, each renumbered at random. Reports the
// slowest single check beside the time of the whole sweep.
void allPetersenRenumbered(benchmark::State& state)
{
    std::vector<Workspace> cases;
    for (int n = 3; 2 * n <= MaxAtoms; ++n)
        for (int k = 1; 2 * k < n; ++k) {
            auto ws = atoms(2 * n, QStringLiteral("C"));
            petersen(ws->TargetBonds, n, k);
            copyShuffled(*ws, ws->TargetBonds, ws->Bonds, quint32(100 * n + k));
            if (!grading::checkAnswer(*ws).passed) {
                state.SkipWithError("a renumbered GP(n, k) failed");
                return;
            }
            cases.push_back(std::move(ws));
        }
    for (auto _ : state)
        for (const auto& ws : cases)
            benchmark::DoNotOptimize(grading::checkAnswer(*ws));
    double slowest = 0;
    for (const auto& ws : cases) {
        double fastestRun = 1e9;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(grading::checkAnswer(*ws));
            fastestRun = std::min(fastestRun,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        slowest = std::max(slowest, fastestRun);
    }
    state.counters["checks"] = double(cases.size());
    state.counters["slowestUs"] = slowest;
}

} // namespace

#define CHECK_BENCHMARK(name, setUp, verdict)                                                                \
    BENCHMARK_CAPTURE(check, name, setUp, verdict)                                                           \
        ->Unit(benchmark::kMicrosecond)                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)

CHECK_BENCHMARK(Typical30, typical, true);
CHECK_BENCHMARK(Typical100, typical100, true);
CHECK_BENCHMARK(Ring100AgainstChain, ringAgainstChain, false);
CHECK_BENCHMARK(Chain100AgainstRing, chainAgainstRing, false);
CHECK_BENCHMARK(MoebiusAgainstPrism100, moebiusAgainstPrism, false);
CHECK_BENCHMARK(PrismAgainstMoebius100, prismAgainstMoebius, false);
CHECK_BENCHMARK(Moebius100Renumbered, moebiusRenumbered, true);
CHECK_BENCHMARK(Prism100Renumbered, prismRenumbered, true);
CHECK_BENCHMARK(LargestSampleAgainstIsomer, largestAgainstIsomer, false);
CHECK_BENCHMARK(LargestSampleRenumbered, largestRenumbered, true);
CHECK_BENCHMARK(Clusters96Renumbered, clustersRenumbered, true);
CHECK_BENCHMARK(Clusters96AgainstOther, clustersAgainstOther, false);
CHECK_BENCHMARK(GridAgainstDiagonal16, gridAgainstDiagonal, false);
CHECK_BENCHMARK(Diagonal16Renumbered, diagonalRenumbered, true);
CHECK_BENCHMARK(ClusterRing96Renumbered, clusterRingRenumbered, true);
CHECK_BENCHMARK(ClusterRing96AgainstOther, clusterRingAgainstOther, false);
CHECK_BENCHMARK(Petersen64Mirrored, petersenMirrored, true);
CHECK_BENCHMARK(Petersen100AgainstOther, petersenAgainstOther, false);
CHECK_BENCHMARK(Steiner76Renumbered, steiner76Renumbered, true);
CHECK_BENCHMARK(Steiner76AgainstOther, steiner76AgainstOther, false);
CHECK_BENCHMARK(Steiner91Renumbered, steiner91Renumbered, true);
CHECK_BENCHMARK(TwoSteiner100Renumbered, twoSteiner100Renumbered, true);
CHECK_BENCHMARK(ProjectivePlane5Renumbered, projectivePlaneRenumbered, true);
CHECK_BENCHMARK(LatinSquare8Renumbered, latinSquare8Renumbered, true);
BENCHMARK(hardestFound)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(allPetersenRenumbered)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
