// The drawing of a library record for editing: a typical record of 20 atoms
// and of 100 atoms, a SMILES of 100 atoms read and drawn, the sample library's largest molecule, and how often the
// drawing does not fit the canvas and the atoms stand in rows instead (for
// the sample library and for random molecules of 50 and 100 atoms).
#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "library/libraryfile.h"
#include "library/recordlayout.h"
#include "support/randomrecord.h"
#include "workspace/moleculeworkspace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The canvas at the start window size (602 x 565 pixels), twips, as Qt lays
// the window out on Linux.
constexpr double CanvasWidth = 8790.0;
constexpr double CanvasHeight = 7110.0;
constexpr double Radius = 270.9;

void drawRandom(benchmark::State& state)
{
    const randomrecord::Record r = randomrecord::molecule(int(state.range(0)), 7u);
    for (auto _ : state) {
        const recordlayout::Places places
            = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, CanvasWidth, CanvasHeight);
        benchmark::DoNotOptimize(places);
    }
}
BENCHMARK(drawRandom)->Arg(20)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond);

// A SMILES string of 100 atoms with its hydrogens (dotriacontanol, C32H66O)
// read and drawn, as «Из SMILES…» does.
void readAndDrawSmiles(benchmark::State& state)
{
    chemistry::Chemistry* chem = chemistry::instance();
    if (!chem) {
        state.SkipWithError("no chemistry module");
        return;
    }
    const QString smiles = QString(32, u'C') + u'O';
    for (auto _ : state) {
        const chemistry::MoleculeResult r = chem->fromSmiles(smiles);
        const recordlayout::Places places = recordlayout::drawRecord(
            r.molecule.atomCount, r.molecule.symbols, r.molecule.bonds, Radius, CanvasWidth, CanvasHeight);
        benchmark::DoNotOptimize(places);
    }
}
BENCHMARK(readAndDrawSmiles)->Unit(benchmark::kMillisecond);

std::vector<libraryfile::LoadedRecord> sampleLibrary()
{
    const QString path = QStringLiteral(MOL_EXAMPLES_DIR "/school.mol");
    std::vector<libraryfile::LoadedRecord> records;
    const int count = int(libraryfile::listLibrary(path).names.size());
    for (int k = 1; k <= count; ++k)
        if (const std::optional<libraryfile::LoadedRecord> r = libraryfile::readLibraryRecord(path, k))
            records.push_back(*r);
    return records;
}

void drawLargestSample(benchmark::State& state)
{
    const std::vector<libraryfile::LoadedRecord> records = sampleLibrary();
    const libraryfile::LoadedRecord* largest = &records.front();
    for (const libraryfile::LoadedRecord& r : records)
        if (r.count > largest->count)
            largest = &r;
    state.SetLabel(largest->name.toStdString());
    for (auto _ : state) {
        const recordlayout::Places places
            = recordlayout::drawRecord(largest->count, largest->symbols, largest->bonds, Radius, CanvasWidth, CanvasHeight);
        benchmark::DoNotOptimize(places);
    }
}
BENCHMARK(drawLargestSample)->Unit(benchmark::kMillisecond);

// Share of records that stand in rows: the sample library (argument 0), or
// 200 random molecules of the argument's size. Counted once; the timing is
// of the whole set.
void rowsShare(benchmark::State& state)
{
    const int size = int(state.range(0));
    std::vector<randomrecord::Record> records;
    if (size == 0) {
        for (const libraryfile::LoadedRecord& s : sampleLibrary()) {
            randomrecord::Record r;
            r.n = s.count;
            r.bonds = s.bonds;
            r.symbols = s.symbols;
            records.push_back(r);
        }
    } else {
        for (uint32_t seed = 1; seed <= 200; ++seed)
            records.push_back(randomrecord::molecule(size, seed));
    }
    int rows = 0;
    double shortest = 0.0;
    for (auto _ : state) {
        rows = 0;
        shortest = recordlayout::PreferredBond;
        for (const randomrecord::Record& r : records) {
            const recordlayout::Places places
                = recordlayout::drawRecord(r.n, r.symbols, r.bonds, Radius, CanvasWidth, CanvasHeight);
            if (places.rows)
                ++rows;
            else
                shortest = std::min(shortest, places.bondLength / Radius);
        }
    }
    state.counters["records"] = double(records.size());
    state.counters["in_rows"] = double(rows);
    state.counters["shortest_bond_radii"] = shortest;
}
BENCHMARK(rowsShare)->Arg(0)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
