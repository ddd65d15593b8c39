// SPDX-License-Identifier: MIT
// What lumisca-scan spends on its own side of a large scan: the sightings noting every reply and
// the list taken from them, the table and JSON of the devices listed at the end, and a watch's
// line for one change in a list of one device or of 4000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/BenchmarkMain.h"
#include "tests/support/TestRecords.h"
#include "tools/scan/DeviceBook.h"
#include "tools/scan/ScanFormat.h"
#include "tools/scan/WatchPrinter.h"

namespace {

const std::vector<HeardBy> kSources = {
    {SearchKind::kBroadcast, ""}, {SearchKind::kGroup, ""}, {SearchKind::kInterface, "198.18.0.1"}};

std::vector<LocalInterface> LanInterfaces() {
    LocalInterface lan;
    lan.name = "lan0";
    lan.up = true;
    lan.ipv4 = {{.address = 0xC6120001, .netmask = 0xFFFF0000}};  // 198.18.0.1/16
    return {lan};
}

// A device as a crowd scan lists it: its texts, three searches, one interface.
std::vector<ScannedDevice> Crowd(int count) {
    std::vector<ScannedDevice> devices;
    for (int i = 0; i < count; ++i) {
        DeviceRecord record = MakeNumberedRecord(i);
        SetRecordText(record.szExtra, "1.05");
        SetRecordText(record.szOsVersion, "2.1");
        ScannedDevice device = ScannedFromRecord(record, ScanClock::now());
        device.sources = kSources;
        device.interfaces = {"lan0"};
        devices.push_back(device);
    }
    return devices;
}

void BM_DeviceJson(benchmark::State& state) {
    const std::vector<ScannedDevice> devices = Crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t size = 0;
        WriteDeviceJson(devices, [&](std::string_view part) { size += part.size(); });
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeviceJson)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_DeviceTable(benchmark::State& state) {
    const std::vector<ScannedDevice> devices = Crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDeviceTable(devices));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeviceTable)->Arg(4000)->Unit(benchmark::kMillisecond);

// Every device heard by the three searches, then the list taken once, as a one-shot scan does.
void BM_BookCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<DeviceRecord> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(MakeNumberedRecord(i));
    }
    for (auto _ : state) {
        CDeviceSightings sightings;
        CDeviceBook book(sightings, LanInterfaces());
        for (const HeardBy& heard : kSources) {
            const ReplySource source{
                .sender = {}, .kind = heard.kind, .localAddress = heard.localAddress, .port = 1900};
            for (const DeviceRecord& record : records) {
                sightings.Note(record, source);
            }
        }
        benchmark::DoNotOptimize(book.Sync(records, ScanClock::now()));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BookCrowd)->Arg(4000)->Unit(benchmark::kMillisecond);

// One device after another changes its host name and is printed, in a list of range(0) devices
// already printed: the hand-over's cost for a line, which should not grow with the list.
void BM_WatchLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::FILE* out = std::fopen("/dev/null", "w");
    CDeviceRegistry registry;
    CDeviceSightings sightings;
    CDeviceBook book(sightings, LanInterfaces());
    CWatchPrinter printer(registry, book, out, {});
    const ReplySource source{.sender = {}, .kind = SearchKind::kGroup, .localAddress = {},
                             .port = 1900};
    std::vector<DeviceRecord> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(MakeNumberedRecord(i));
        registry.AddOrUpdate(records.back());
        sightings.Note(records.back(), source);
    }
    printer.Start();
    int changes = 0;
    for (auto _ : state) {
        DeviceRecord& record = records[static_cast<std::size_t>(changes % count)];
        SetRecordText(record.szHostName, (changes / count) % 2 == 0 ? "renamed" : "nas");
        registry.AddOrUpdate(record);
        sightings.Note(record, source);
        printer.Changed(RecordText(record.szIP));
        ++changes;
    }
    printer.Stop();
    std::fclose(out);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WatchLine)->Arg(1)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

LUMISCA_BENCHMARK_MAIN()
