// Saving the molecule's picture as PNG, SVG and PDF, file written included.
#include "pictures/picturefile.h"
#include "workspace/moleculeworkspace.h"
#include "qtbenchmain.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// 100 atoms over the canvas of a main window at its design size, as a large
// molecule built by hand: a chain through ten rows, every row a ring, with
// double and triple bonds among the single ones.
void setUpLarge(MoleculeWorkspace& ws)
{
    ws.AtomRadius = 270.9f;
    ws.AtomCount = MaxAtoms;
    QRandomGenerator random(5);
    const QString symbols[]
        = { QStringLiteral("C"), QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("Cl") };
    for (int i = 1; i <= ws.AtomCount; ++i) {
        const int row = (i - 1) / 10;
        const int column = (i - 1) % 10;
        ws.AtomX[i] = float(400 + column * 820 + random.bounded(200));
        ws.AtomY[i] = float(400 + row * 680 + random.bounded(150));
        ws.AtomSymbol[i] = symbols[i % 4];
    }
    int made = 0;
    auto join = [&](int a, int b) {
        const int16_t order = made % 7 == 6 ? 3 : (made % 4 == 3 ? 2 : 1);
        ws.Bonds[a][b] = order;
        ws.Bonds[b][a] = order;
        ++made;
    };
    for (int i = 1; i < ws.AtomCount; ++i)
        join(i, i + 1);
    for (int row = 0; row < 10; ++row)
        join(row * 10 + 1, row * 10 + 10);
}

void save(benchmark::State& state, pictures::PictureFormat format, const char* name)
{
    MoleculeWorkspace ws;
    setUpLarge(ws);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        const QString fault = pictures::writePictureFile(ws, 3, 2.0, path, format);
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
    }
}

void BM_SavePng(benchmark::State& state)
{
    save(state, pictures::PictureFormat::Png, "large.png");
}
void BM_SaveSvg(benchmark::State& state)
{
    save(state, pictures::PictureFormat::Svg, "large.svg");
}
void BM_SavePdf(benchmark::State& state)
{
    save(state, pictures::PictureFormat::Pdf, "large.pdf");
}

} // namespace

BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveSvg)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SavePdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
