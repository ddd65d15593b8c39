// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/FarsweepDlg.h"
#include "app/WorkingFolder.h"
#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/DeviceRegistry.h"
#include "tests/support/BenchmarkMain.h"
#include "tests/support/TestRecords.h"

namespace {

constexpr int kDevices = 1000;

void FillRegistry(int count) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    for (int i = 0; i < count; ++i) {
        registry.AddOrUpdate(MakeNumberedRecord(i, kMessageReply));
    }
}

// One countdown tick of the dialog with 1000 devices in the registry, offscreen. The first
// tick after a Refresh lists them all; the later ones find each of them listed already.
struct DialogBench {
    DialogBench() {
        qputenv("LUMISCA_BASE_DIR", QFile::encodeName(base.path()));
        PrepareWorkingFolder();
        dialog.show();
    }
    QTemporaryDir base;
    CFarsweepDlg dialog{[] { FillRegistry(kDevices); }};
};

// Made and destroyed in main, while the application object exists.
DialogBench* g_bench = nullptr;

DialogBench& Bench() {
    return *g_bench;
}

void BM_FirstTickListsAllDevices(benchmark::State& state) {
    CFarsweepDlg& dialog = Bench().dialog;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.OnRefresh();  // empties the list, the registry is filled by the search
        state.ResumeTiming();
        dialog.OnTimer(WAIT_TIMER_ID);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FirstTickListsAllDevices)->Unit(benchmark::kMillisecond);

void BM_LaterTickFindsAllListed(benchmark::State& state) {
    CFarsweepDlg& dialog = Bench().dialog;
    dialog.OnRefresh();
    dialog.OnTimer(WAIT_TIMER_ID);
    for (auto _ : state) {
        state.PauseTiming();
        dialog.m_nWaitTick = 2;  // stay inside the countdown
        state.ResumeTiming();
        dialog.OnTimer(WAIT_TIMER_ID);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LaterTickFindsAllListed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto bench = std::make_unique<DialogBench>();
    g_bench = bench.get();
    const int result = RunBenchmarksFailingOnError();
    bench.reset();
    benchmark::Shutdown();
    return result;
}
