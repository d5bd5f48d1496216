// The answer check on a typical molecule and on the cases that are hardest
// for a structure comparison: many alike atoms, regular graphs, isomers.
#include "grading/answercheck.h"
#include "grading/structurematch.h"
#include "library/libraryfile.h"
#include "workspace/moleculeworkspace.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Workspace = std::unique_ptr<MoleculeWorkspace>;

void join(BondMatrix& m, int a, int b, int order = 1)
{
    m[a][b] = m[b][a] = int16_t(order);
}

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

// Clusters of 16 alike atoms joined six times each in two ways that nothing
// but a search tells apart: a 4 x 4 grid joined along rows and columns, and
// the same grid joined along rows, columns and one diagonal, both wrapping
// round. Five grids and one diagonal cluster against six grids is the
// hardest case known here: the search spends its whole budget on it.
void cluster(BondMatrix& m, int first, bool diagonal)
{
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) {
            const int dr = (b / 4 - a / 4 + 4) % 4;
            const int dc = (b % 4 - a % 4 + 4) % 4;
            const bool joined = diagonal
                ? (dr == 0 && dc % 2 == 1) || (dc == 0 && dr % 2 == 1) || (dr == dc && dr % 2 == 1)
                : a / 4 == b / 4 || a % 4 == b % 4;
            if (joined)
                join(m, first + a, first + b);
        }
}

void clusters(BondMatrix& m, int diagonalOnes)
{
    for (int k = 0; k < 6; ++k)
        cluster(m, 1 + 16 * k, k >= 6 - diagonalOnes);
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
    state.counters["cutShort"] = search.cutShort ? 1 : 0;
}

} // namespace

#define CHECK_BENCHMARK(name, setUp, verdict)                                                                \
    BENCHMARK_CAPTURE(check, name, setUp, verdict)                                                           \
        ->Unit(benchmark::kMicrosecond)                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)

CHECK_BENCHMARK(Typical30, typical, true);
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

BENCHMARK_MAIN();
