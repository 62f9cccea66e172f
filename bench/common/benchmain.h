// The main of a benchmark that needs a Qt application object for the whole
// run (App: QCoreApplication, or QApplication for windows and painting).
#pragma once

#include <benchmark/benchmark.h>

#define TARVO_BENCHMARK_MAIN(App)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        App app(argc, argv);                                                                                           \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
