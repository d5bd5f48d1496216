// Full repaints of the canvas, as dragging an atom does on every move.
#include "workspace/canvasrenderer.h"
#include "workspace/imagesurface.h"
#include "workspace/moleculeworkspace.h"
#include "qtbenchmain.h"

#include <QGuiApplication>
#include <QRandomGenerator>

namespace {

// The canvas of a main window at its design size, in logical pixels.
const QSize CanvasPixels(586, 493);

void setUpTypical(MoleculeWorkspace& ws)
{
    ws.AtomRadius = 270.9f;
    ws.AtomCount = 30;
    QRandomGenerator random(7);
    // Six rows of five, a little off the grid, as a hand-drawn molecule is.
    for (int i = 1; i <= ws.AtomCount; ++i) {
        const int row = (i - 1) / 5;
        const int column = (i - 1) % 5;
        ws.AtomX[i] = float(900 + column * 1600 + random.bounded(300));
        ws.AtomY[i] = float(700 + row * 1100 + random.bounded(200));
        ws.AtomSymbol[i] = (i % 3 == 0) ? QStringLiteral("O") : QStringLiteral("C");
    }
    // A chain plus a few rings closed across it, every fourth bond double.
    int made = 0;
    auto join = [&](int a, int b) {
        const int16_t order = (made % 4 == 3) ? 2 : 1;
        ws.Bonds[a][b] = order;
        ws.Bonds[b][a] = order;
        ++made;
    };
    for (int i = 1; i < ws.AtomCount; ++i)
        join(i, i + 1);
    join(1, 6);
}

void setUpEveryPair(MoleculeWorkspace& ws, int16_t order)
{
    ws.AtomRadius = 270.9f;
    ws.AtomCount = MaxAtoms;
    QRandomGenerator random(11);
    for (int i = 1; i <= ws.AtomCount; ++i) {
        const int row = (i - 1) / 10;
        const int column = (i - 1) % 10;
        ws.AtomX[i] = float(400 + column * 820 + random.bounded(200));
        ws.AtomY[i] = float(400 + row * 680 + random.bounded(150));
        ws.AtomSymbol[i] = QStringLiteral("Cl");
    }
    for (int i = 1; i <= ws.AtomCount; ++i)
        for (int j = 1; j <= ws.AtomCount; ++j)
            ws.Bonds[i][j] = (i == j) ? 0 : order;
}

void setUpWorst(MoleculeWorkspace& ws)
{
    setUpEveryPair(ws, 2);
}

// A triple bond draws three widths of line where a double draws two.
void setUpWorstTriple(MoleculeWorkspace& ws)
{
    setUpEveryPair(ws, 3);
}

void repaint(benchmark::State& state, void (*setUp)(MoleculeWorkspace&), bool highlight)
{
    MoleculeWorkspace ws;
    setUp(ws);
    ImageSurface surface(CanvasPixels);
    CanvasRenderer renderer(ws, surface);
    int32_t markX = 0;
    int32_t markY = 0;
    for (auto _ : state) {
        renderer.RepaintCanvas(markX, markY, highlight);
        // A view reads the picture after every repaint.
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}

void BM_RepaintTypical(benchmark::State& state)
{
    repaint(state, setUpTypical, false);
}
void BM_RepaintWorst(benchmark::State& state)
{
    repaint(state, setUpWorst, false);
}
void BM_RepaintWorstHighlighted(benchmark::State& state)
{
    repaint(state, setUpWorst, true);
}
void BM_RepaintWorstTriple(benchmark::State& state)
{
    repaint(state, setUpWorstTriple, false);
}

} // namespace

BENCHMARK(BM_RepaintTypical)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintWorst)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintWorstHighlighted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintWorstTriple)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
