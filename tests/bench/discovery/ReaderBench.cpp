// SPDX-License-Identifier: MIT
// Messages per second of the two readers over a typical reply (one core).
#include <benchmark/benchmark.h>

#include <string>

#include "discovery/protocol/BroadcastReplyReader.h"
#include "discovery/protocol/SsdpMessageReader.h"
#include "tests/support/BenchmarkMain.h"
#include "tools/simulator/DeviceMessages.h"

namespace {

const AttachedNetworks kAttached = {{0xC6120001, 0xFFFF0000}};  // 198.18.0.1/16

SimulatedDevice TypicalDevice() {
    SimulatedDevice device;
    device.address = "198.18.1.10";
    device.id = "4f9a2c1e-77b0-4e21-9c3d-0a1b2c3d4e5f";
    device.host = "storage-livingroom";
    device.vendor = "KAVEM";
    device.product = "HN-2400";
    device.firmware = "2.1.7";
    device.extra = "1.05";
    return device;
}

void BM_ReadBroadcastReply(benchmark::State& state) {
    const std::string reply = BuildBroadcastAnswer(TypicalDevice(), 1, DeviceFault::kNone);
    const auto* bytes = reinterpret_cast<const unsigned char*>(reply.data());
    DeviceRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadBroadcastReply(bytes, reply.size(), "198.18.1.10", record));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadBroadcastReply);

void BM_ReadSsdpReply(benchmark::State& state) {
    const std::string reply = BuildSsdpReply(TypicalDevice(), DeviceFault::kNone);
    DeviceRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ReadSsdpMessage(reply.data(), reply.size(), "198.18.1.10", kAttached, record));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(reply.size()));
}
BENCHMARK(BM_ReadSsdpReply);

void BM_ReadSsdpAlive(benchmark::State& state) {
    const std::string alive = BuildSsdpNotify(TypicalDevice(), true, NtsForm{}, DeviceFault::kNone);
    DeviceRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ReadSsdpMessage(alive.data(), alive.size(), "198.18.1.10", kAttached, record));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadSsdpAlive);

}  // namespace

LUMISCA_BENCHMARK_MAIN()
