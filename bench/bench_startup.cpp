// Start-up to the first window: the program up to its role window against a
// bare Qt Widgets window, each a fresh process. Wall time from the spawn to
// the end, processor time and peak resident memory from the kernel's account
// of the ended child; medians of alternating runs, so a change in the
// machine's load touches both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

bool runOnce(const char* program, Run& run)
{
    char* argv[] = { const_cast<char*>(program), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto ms = [](timeval t) { return 1e3 * double(t.tv_sec) + 1e-3 * double(t.tv_usec); };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
#ifdef __APPLE__
    run.peakMiB = double(usage.ru_maxrss) / (1024.0 * 1024.0); // bytes there
#else
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // KiB here
#endif
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void startupToFirstWindow(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // unless one is named
    constexpr int Rounds = 41;
    const char* programs[2] = { MOL_BARE_WINDOW, MOL_PROGRAM_PROBE };
    std::vector<double> wall[2], cpu[2], peak[2];
    for (auto _ : state) {
        Run run;
        for (const char* program : programs) // the files into the page cache
            if (!runOnce(program, run)) {
                state.SkipWithError((std::string(program) + " did not reach its first window").c_str());
                return;
            }
        for (int round = 0; round < Rounds; ++round)
            for (int which = 0; which < 2; ++which) {
                if (!runOnce(programs[which], run)) {
                    state.SkipWithError("a start did not reach its first window");
                    return;
                }
                wall[which].push_back(run.wallMs);
                cpu[which].push_back(run.cpuMs);
                peak[which].push_back(run.peakMiB);
            }
    }
    state.counters["bareWallMs"] = median(wall[0]);
    state.counters["programWallMs"] = median(wall[1]);
    state.counters["wallRatio"] = median(wall[1]) / median(wall[0]);
    state.counters["bareCpuMs"] = median(cpu[0]);
    state.counters["programCpuMs"] = median(cpu[1]);
    state.counters["cpuRatio"] = median(cpu[1]) / median(cpu[0]);
    state.counters["barePeakMiB"] = median(peak[0]);
    state.counters["programPeakMiB"] = median(peak[1]);
    state.counters["peakRatio"] = median(peak[1]) / median(peak[0]);
}

} // namespace

BENCHMARK(startupToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
