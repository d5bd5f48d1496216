#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

// The main() of a benchmark that needs a Qt application object: App is
// QCoreApplication, QGuiApplication or QApplication. Windows, where any are
// made, go to the offscreen platform unless QT_QPA_PLATFORM names another.
template <class App>
int runQtBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
