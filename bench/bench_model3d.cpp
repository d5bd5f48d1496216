// The molecule in space: embedding and relaxing a molecule of 20 and of 100
// atoms, and one frame of the view of 100 atoms at 800 × 600.
#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "model3d/modelpainter.h"
#include "qtbenchmain.h"

#include "chemistry/moleculetable.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

// Times geometry3d on one molecule; the run is skipped when the chemistry module is absent, and
// the loop stops at the first fault.
void embed(benchmark::State& state, const chemistry::Molecule& molecule)
{
    chemistry::Chemistry* module = chemistry::instance();
    if (!module) {
        state.SkipWithError("no chemistry module");
        return;
    }
    for (auto _ : state) {
        const chemistry::Geometry3d g = module->geometry3d(molecule);
        // SkipWithError only marks the run, so the break is what leaves the timing loop.
        if (!g.fault.isEmpty()) {
            state.SkipWithError(qPrintable(g.fault));
            break;
        }
        benchmark::DoNotOptimize(g.positions.data());
    }
}

void BM_EmbedHexane20(benchmark::State& state)
{
    // Hexane has 6 carbons and 14 hydrogens, so 20 atoms once hydrogens are atoms of their own.
    embed(state, moleculetable::alkane(6)); // C6H14
}
BENCHMARK(BM_EmbedHexane20)->Unit(benchmark::kMillisecond);

void BM_EmbedAldehyde100(benchmark::State& state)
{
    // 33 carbons, 66 hydrogens and 1 oxygen make the 100 atoms.
    embed(state, moleculetable::longAldehyde()); // C33H66O
}
BENCHMARK(BM_EmbedAldehyde100)->Unit(benchmark::kMillisecond);

void BM_Frame100(benchmark::State& state)
{
    const chemistry::Molecule molecule = moleculetable::longAldehyde();
    chemistry::Chemistry* module = chemistry::instance();
    // With no module the geometry stays empty, and the check below skips the run if no model comes
    // of it.
    const chemistry::Geometry3d g = module ? module->geometry3d(molecule) : chemistry::Geometry3d {};
    const model3d::Molecule3d model = model3d::Molecule3d::fromGeometry(molecule, g);
    if (model.isEmpty()) {
        state.SkipWithError("no model");
        return;
    }
    model3d::ViewState view;
    view.rotation = model3d::firstView(model);
    const model3d::ViewOptions options; // ball and stick, symbols on
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        model3d::paintModel(painter, QSizeF(800, 600), model, view, options);
        painter.end();
        // Each frame turns the view a little further, so successive iterations paint different
        // orientations instead of one repeated view.
        view.rotation = view.rotation.then(model3d::Rotation::aboutY(3)); // a turn between frames
    }
}
BENCHMARK(BM_Frame100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application is a QGuiApplication because QPainter draws the frames, on the offscreen
    // platform unless QT_QPA_PLATFORM names another.
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
