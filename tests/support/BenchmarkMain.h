// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

// Runs the registered benchmarks after benchmark::Initialize. A benchmark that reports an error
// measured nothing, and that must not pass: the result is 1 then, 0 when every run measured.
inline int RunBenchmarksFailingOnError() {
    class CErrorCountingReporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) {
                m_nErrors += run.error_occurred ? 1 : 0;
            }
            ConsoleReporter::ReportRuns(runs);
        }
        int m_nErrors = 0;
    };
    CErrorCountingReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    if (ran == 0 || reporter.m_nErrors > 0) {
        std::fprintf(stderr, "benchmark: %d of %zu benchmarks could not measure\n",
                     ran == 0 ? 1 : reporter.m_nErrors, ran);
        return 1;
    }
    return 0;
}

// A main for the benchmarks that need nothing else.
#define LUMISCA_BENCHMARK_MAIN()                          \
    int main(int argc, char** argv) {                     \
        benchmark::Initialize(&argc, argv);               \
        const int result = RunBenchmarksFailingOnError(); \
        benchmark::Shutdown();                            \
        return result;                                    \
    }
