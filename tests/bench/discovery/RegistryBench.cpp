// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "tests/support/BenchmarkMain.h"
#include "tests/support/TestRecords.h"

namespace {

void Fill(CDeviceRegistry& registry, int count) {
    for (int i = 0; i < count; ++i) {
        registry.AddOrUpdate(MakeNumberedRecord(i));
    }
}

// A repeated announcement of a device the registry already holds: the common case.
void BM_AddOrUpdateKnown(benchmark::State& state) {
    CDeviceRegistry registry;
    const int count = static_cast<int>(state.range(0));
    Fill(registry, count);
    const DeviceRecord last = MakeNumberedRecord(count - 1);
    for (auto _ : state) {
        registry.AddOrUpdate(last);
    }
}
BENCHMARK(BM_AddOrUpdateKnown)->Arg(10)->Arg(100)->Arg(1000);

// A device whose details changed: replaced in place.
void BM_AddOrUpdateChanged(benchmark::State& state) {
    CDeviceRegistry registry;
    const int count = static_cast<int>(state.range(0));
    Fill(registry, count);
    DeviceRecord a = MakeNumberedRecord(count - 1);
    DeviceRecord b = a;
    SetRecordText(b.szHostName, "renamed");
    bool flip = false;
    for (auto _ : state) {
        registry.AddOrUpdate(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_AddOrUpdateChanged)->Arg(10)->Arg(100)->Arg(1000);

// A new device appended to a registry of N (removed again outside the timing).
void BM_AddOrUpdateNew(benchmark::State& state) {
    CDeviceRegistry registry;
    const int count = static_cast<int>(state.range(0));
    Fill(registry, count);
    const DeviceRecord fresh = MakeNumberedRecord(count);
    for (auto _ : state) {
        registry.AddOrUpdate(fresh);
        state.PauseTiming();
        registry.Remove(fresh.szId);
        state.ResumeTiming();
    }
}
// A fixed count: the untimed removal dominates the wall time.
BENCHMARK(BM_AddOrUpdateNew)->Arg(10)->Arg(100)->Arg(1000)->Iterations(2000);

// The whole hand-over path of a worker into the process registry of N devices.
void BM_HandOver(benchmark::State& state) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.Clear();
    const int count = static_cast<int>(state.range(0));
    Fill(registry, count);
    SetFoundDeviceHandler(DispatchFoundDevice);
    const DeviceRecord last = MakeNumberedRecord(count - 1);
    for (auto _ : state) {
        HandFoundDevice(last, SourceFor(1900));
    }
    SetFoundDeviceHandler(nullptr);
    registry.Clear();
}
BENCHMARK(BM_HandOver)->Arg(1000);

void BM_Snapshot(benchmark::State& state) {
    CDeviceRegistry registry;
    Fill(registry, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.Snapshot());
    }
}
BENCHMARK(BM_Snapshot)->Arg(1000);

}  // namespace

LUMISCA_BENCHMARK_MAIN()
