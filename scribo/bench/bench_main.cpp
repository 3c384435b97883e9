// The main of the editor library's benchmarks: the suite's library loaded
// as a host loads it, an application (offscreen unless a platform is set),
// then the benchmarks the command line asks for. Without the library the
// editor would measure its failures, so the benchmark fails instead.
#include "library/tavrolib.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    tavro::client::Library host;
    std::string error;
    if (!host.open({}, SCRIBO_BENCH_TAVROLIB, error, true)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (!scribo::library()) {
        std::fprintf(stderr, "%s: the editor cannot bind %s\n", argv[0], SCRIBO_BENCH_TAVROLIB);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
