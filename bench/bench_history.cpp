// Undo and redo of a 100-atom molecule through the editor, each with the full
// repaint it brings, and the memory that a full history of such steps holds.
#include "editor/editor.h"
#include "editor/history.h"
#include "support/fakeservices.h"
#include "workspace/canvasrenderer.h"
#include "workspace/imagesurface.h"
#include "workspace/moleculeworkspace.h"
#include "qtbenchmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QWidget>

#include <array>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The canvas of a main window at its design size, in logical pixels.
const QSize CanvasPixels(586, 493);

enum class Bonding { Typical, EveryPair };

// The editor over its own canvas and a 100-atom molecule on a 10 x 10 grid.
// Typical bonding is a chain with a ring closed every sixth atom and every
// fourth bond double (115 bonds); the worst case double-bonds every pair.
struct Bench {
    explicit Bench(Bonding bonding)
    {
        MoleculeWorkspace& ws = state.Workspace;
        ws.AtomRadius = 270.9f;
        ws.AtomCount = MaxAtoms;
        QRandomGenerator random(11);
        for (int i = 1; i <= MaxAtoms; ++i) {
            ws.AtomX[i] = float(400 + ((i - 1) % 10) * 820 + random.bounded(200));
            ws.AtomY[i] = float(400 + ((i - 1) / 10) * 680 + random.bounded(100));
            ws.AtomSymbol[i] = (i % 3 == 0) ? QStringLiteral("O") : QStringLiteral("C");
        }
        int made = 0;
        auto join = [&](int a, int b) {
            const int16_t order = (made++ % 4 == 3) ? 2 : 1;
            ws.Bonds[a][b] = ws.Bonds[b][a] = order;
        };
        for (int i = 1; i <= MaxAtoms; ++i)
            for (int j = i + 1; j <= MaxAtoms; ++j)
                if (bonding == Bonding::EveryPair)
                    ws.Bonds[i][j] = ws.Bonds[j][i] = 2;
                else if (j == i + 1 || (i % 6 == 1 && j == i + 5))
                    join(i, j);

        for (QAction*& item : items)
            item = menu.addAction(QString());
        editor = new Editor(Editor::Host{state, services, renderer, &canvas, &owner, &menu, items[0], items[1],
                                         items[2], items[3], items[4], items[5], items[6], {}});
        renderer.RepaintCanvas(editor->MarkX, editor->MarkY);
    }

    // One drag of an atom 40 twips to the side, and back a hundred drags later: one
    // step each. Atoms stand at least 580 twips apart, so no move is refused.
    void drag(int k)
    {
        MoleculeWorkspace& ws = state.Workspace;
        const int atom = 1 + k % MaxAtoms;
        const float x = ws.AtomX[atom], y = ws.AtomY[atom];
        editor->mouseDown(1, 0, x, y);
        editor->mouseMove(1, 0, x + ((k / MaxAtoms) % 2 == 0 ? 40.0f : -40.0f), y);
        editor->mouseUp(1, 0, x, y);
    }

    ProgramState state;
    FakeServices services; // no window opens and nothing sounds
    ImageSurface surface{CanvasPixels};
    CanvasRenderer renderer{state.Workspace, surface};
    QWidget canvas;
    QWidget owner;
    QMenu menu;
    std::array<QAction*, 7> items{};
    Editor* editor = nullptr; // owned by `owner`
};

void BM_UndoRepaint(benchmark::State& state, Bonding bonding)
{
    Bench bench(bonding);
    for (int k = 0; k < MoleculeHistory::StepLimit; ++k)
        bench.drag(k);
    MoleculeHistory& history = bench.editor->history();
    // Down the history and up again, one step an iteration.
    bool back = true;
    for (auto _ : state) {
        if (back ? !history.canUndo() : !history.canRedo())
            back = !back;
        back ? history.undo() : history.redo();
        // A view reads the picture after every repaint.
        benchmark::DoNotOptimize(bench.surface.image().constBits());
    }
}

// Heap growth while 200 steps are made (glibc's count of allocated bytes):
// the steps' snapshots, commands and texts, after a first step has warmed up
// every other allocation on the way.
void BM_HistoryMemory(benchmark::State& state, Bonding bonding)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>(bonding);
        bench->drag(0);
        bench->editor->history().undo();
        bench->editor->history().redo();
#if defined(__GLIBC__)
        const size_t before = mallinfo2().uordblks;
#endif
        state.ResumeTiming();
        for (int k = 1; k <= MoleculeHistory::StepLimit; ++k)
            bench->drag(k);
        state.PauseTiming();
#if defined(__GLIBC__)
        const double grown = double(mallinfo2().uordblks) - double(before);
        state.counters["history_MB"] = grown / 1e6;
        state.counters["per_step_KB"] = grown / 1e3 / MoleculeHistory::StepLimit;
#endif
        state.counters["steps"] = bench->editor->history().count();
        bench.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_UndoRepaint, typical, Bonding::Typical)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_UndoRepaint, every_pair, Bonding::EveryPair)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_HistoryMemory, typical, Bonding::Typical)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_HistoryMemory, every_pair, Bonding::EveryPair)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runQtBenchmarks<QApplication>(argc, argv);
}
