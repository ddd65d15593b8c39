// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/log/Log.h"
#include "tests/support/TestRecords.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Messages(const fs::path& path) {
    FlushLog();
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> messages;
    std::string line;
    while (std::getline(in, line)) {
        messages.push_back(line.substr(0, line.rfind("*[")));
    }
    return messages;
}

TEST(HandOverTest, LogsFourLinesAroundTheHandler) {
    const fs::path path =
        fs::temp_directory_path() / ("lumisca-handover-" + std::to_string(::getpid()) + ".log");
    fs::remove(path);
    SetLogFilePath(path.string().c_str());
    static std::vector<std::string> seen;
    SetFoundDeviceHandler([](const DeviceRecord& record, const ReplySource& source) {
        seen.push_back(std::string(RecordText(record.szId)) + "@" + std::to_string(source.port));
        return ReplyVerdict::kIgnored;
    });
    ::testing::internal::CaptureStdout();
    HandFoundDevice(MakeRecord("uuid-7", "198.18.0.5"), SourceFor(1530));
    FlushLog();
    ::testing::internal::GetCapturedStdout();
    SetLogFilePath(nullptr);
    SetFoundDeviceHandler(nullptr);

    EXPECT_EQ(seen, (std::vector<std::string>{"uuid-7@1530"}));
    EXPECT_EQ(Messages(path),
              (std::vector<std::string>{
                  "Handle 1530 : Search 1530 Thread Find Device and wait for mutex  ",
                  "Handle 1530 : Search 1530 Thread Find Device have Mutex  ",
                  "Handle 1530 : Search 1530 Thread Find Device ID : uuid-7, IP : 198.18.0.5  ",
                  "Handle 1530 : Search 1530 Thread Find Device Success Handle  ",
              }));
    fs::remove(path);
}

// Workers hand devices over from their threads while the user-interface thread clears and
// takes snapshots, as during a Refresh. Run under ThreadSanitizer in CI.
TEST(HandOverTest, ConcurrentHandOversClearsAndSnapshotsStayConsistent) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.Clear();
    SetFoundDeviceHandler(DispatchFoundDevice);

    constexpr int kWorkers = 4;
    constexpr int kDevicesPerWorker = 50;
    constexpr int kRounds = 20;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([w] {
            for (int round = 0; round < kRounds; ++round) {
                for (int d = 0; d < kDevicesPerWorker; ++d) {
                    const std::string ip =
                        "198.18." + std::to_string(w) + "." + std::to_string(d + 1);
                    const int type = (round % 5 == 4) ? kMessageGoodbye : kMessageAlive;
                    HandFoundDevice(MakeRecord("id-" + ip, ip, "KAVEM", "nas", type),
                                    SourceFor(1530 + w));
                }
            }
        });
    }
    std::thread ui([&] {
        while (!stop.load()) {
            const auto snapshot = registry.Snapshot();
            std::set<std::string> ips;
            for (const DeviceRecord& r : snapshot) {
                EXPECT_TRUE(ips.insert(std::string(RecordText(r.szIP))).second)
                    << "duplicate address in the registry";
            }
            if (snapshot.size() > 100) {
                registry.Clear();
            }
        }
    });
    for (std::thread& t : workers) {
        t.join();
    }
    stop = true;
    ui.join();

    // A last round without interference leaves every device exactly once.
    registry.Clear();
    for (int w = 0; w < kWorkers; ++w) {
        for (int d = 0; d < kDevicesPerWorker; ++d) {
            const std::string ip = "198.18." + std::to_string(w) + "." + std::to_string(d + 1);
            HandFoundDevice(MakeRecord("id-" + ip, ip), SourceFor(1530 + w));
        }
    }
    EXPECT_EQ(registry.Snapshot().size(), static_cast<std::size_t>(kWorkers * kDevicesPerWorker));
    SetFoundDeviceHandler(nullptr);
    registry.Clear();
}

}  // namespace
