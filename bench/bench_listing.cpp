// Listing the names of a large molecule library, side by side with `wc -l`
// and a plain in-process line count over the same file.
//
// Goal: listing within 2 times the time of `wc -l`, up to a library of
// 300 MB, and a peak memory that does not grow with the file beyond the list
// of names. The peak is measured in a fresh process per file (this program
// run with --peak-rss <file>), so that nothing else done here counts towards
// it. The libraries are generated at run time in a temporary folder beside
// this program and removed when it ends.

#include "library/libraryfile.h"
#include "qtbenchmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

constexpr int SmallLibrary = 10000;
constexpr int LargeLibrary = 20000;
// 300 MB: the records of a 30 MB library, ten times over.
constexpr int HugeLibrary = 114000;
constexpr int HugeCopies = 10;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir(QCoreApplication::applicationDirPath() + "/listing-XXXXXX");
    return dir;
}

// A library of `records` molecules of 14 to 30 atoms: carbon chains with
// every third bond double and a few oxygens, named as a teacher would. The
// huge one holds the records of a tenth of its size ten times over.
QString libraryOf(int records)
{
    static std::map<int, QString> made;
    if (auto it = made.find(records); it != made.end())
        return it->second;

    const int copies = records == HugeLibrary ? HugeCopies : 1;
    const QString path = scratch().filePath(QString("library-%1.mol").arg(records));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(molformat::headerLine());
    auto symbols = std::make_unique<molformat::SymbolArray>();
    auto bonds = std::make_unique<BondMatrix>();
    QByteArray copy;
    for (int r = 0; r < records / copies; ++r) {
        const int n = 14 + (r * 7) % 17;
        *bonds = {};
        for (int i = 1; i <= n; ++i) {
            (*symbols)[i] = (i % 5 == 0) ? "O" : "C";
            if (i > 1)
                (*bonds)[i - 1][i] = (*bonds)[i][i - 1] = (i % 3 == 0) ? 2 : 1;
        }
        molformat::appendRecord(
            copy, int16_t(n), QString::fromUtf8("Молекула №%1").arg(r + 1), *symbols, *bonds);
    }
    for (int c = 0; c < copies; ++c) {
        if (file.write(copy) != copy.size())
            return {};
    }
    file.close();
    made[records] = path;
    return path;
}

void setBytes(benchmark::State& state, const QString& path)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}

void BM_ListNames(benchmark::State& state)
{
    const QString path = libraryOf(int(state.range(0)));
    qsizetype names = 0;
    for (auto _ : state) {
        const libraryfile::Listing listing = libraryfile::listLibrary(path);
        names = listing.names.size();
        benchmark::DoNotOptimize(names);
    }
    if (names != state.range(0))
        state.SkipWithError("the library did not list whole");
    setBytes(state, path);
}

void BM_WcLines(benchmark::State& state)
{
    const QString path = libraryOf(int(state.range(0)));
    const QString wc = QStandardPaths::findExecutable("wc");
    if (wc.isEmpty()) {
        state.SkipWithError("wc not found");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(wc, { "-l", path });
        if (!process.waitForFinished() || process.exitCode() != 0) {
            state.SkipWithError("wc failed");
            return;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
    setBytes(state, path);
}

// The least any reader of the file must do: read it and find its line ends.
void BM_CountLinesInProcess(benchmark::State& state)
{
    const QString path = libraryOf(int(state.range(0)));
    auto buffer = std::make_unique<char[]>(64 * 1024);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        int64_t lines = 0;
        for (qint64 got; (got = file.read(buffer.get(), 64 * 1024)) > 0;)
            lines += std::count(buffer.get(), buffer.get() + got, '\r');
        benchmark::DoNotOptimize(lines);
    }
    setBytes(state, path);
}

// Peak resident memory of a fresh process before and after it lists the
// library; arg 0 is a library holding only the header.
void BM_PeakMemoryOfListing(benchmark::State& state)
{
    const QString path = state.range(0) ? libraryOf(int(state.range(0))) : [] {
        const QString empty = scratch().filePath("empty.mol");
        QFile file(empty);
        if (file.open(QIODevice::WriteOnly))
            file.write(molformat::headerLine());
        return empty;
    }();
    QList<QByteArray> figures;
    for (auto _ : state) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), { "--peak-rss", path });
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("the listing process failed");
            return;
        }
        figures = process.readAllStandardOutput().simplified().split(' ');
    }
    if (figures.size() != 2)
        return;
    const double before = figures[0].toDouble() / 1024.0;
    const double after = figures[1].toDouble() / 1024.0;
    state.counters["peak_before_MB"] = before;
    state.counters["peak_after_MB"] = after;
    state.counters["growth_MB"] = after - before;
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}

// The process's own peak resident memory in KiB. getrusage() would also
// count the parent's peak, which Linux carries over an exec.
long peakRssKb()
{
#ifdef Q_OS_LINUX
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
#endif
#ifdef Q_OS_UNIX
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

int peakRssOfListing(const QString& path)
{
    const long before = peakRssKb();
    const libraryfile::Listing listing = libraryfile::listLibrary(path);
    if (listing.status != libraryfile::OpenStatus::Ok)
        return 1;
    std::printf("%ld %ld\n", before, peakRssKb());
    return 0;
}

} // namespace

BENCHMARK(BM_ListNames)
    ->Arg(SmallLibrary)
    ->Arg(LargeLibrary)
    ->Arg(HugeLibrary)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WcLines)
    ->Arg(SmallLibrary)
    ->Arg(LargeLibrary)
    ->Arg(HugeLibrary)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CountLinesInProcess)
    ->Arg(SmallLibrary)
    ->Arg(LargeLibrary)
    ->Arg(HugeLibrary)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PeakMemoryOfListing)
    ->Arg(0)
    ->Arg(SmallLibrary)
    ->Arg(LargeLibrary)
    ->Arg(HugeLibrary)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak-rss") == 0) {
        QCoreApplication app(argc, argv);
        return peakRssOfListing(QString::fromLocal8Bit(argv[2]));
    }
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
