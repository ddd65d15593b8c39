// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/DeviceSightings.h"
#include "tests/unit/scan/ScanTestRecords.h"
#include "tools/scan/DeviceBook.h"
#include "tools/scan/ScanFormat.h"
#include "tools/scan/WatchPrinter.h"

namespace {

DeviceRecord Nas(const char* id, const char* ip, const char* host = "nas1",
                 std::int32_t type = kMessageReply) {
    return MakeDeviceRecord(
        {.id = id, .ip = ip, .host = host, .product = "P1", .vendor = "KAVEM", .type = type});
}

// The whole of what a file holds.
std::string Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

// The scanner's registry, sightings and book, with a printer on out; Hear and Bye do what a
// hand-over does: the registry, the sighting, then the printer.
class Watch {
public:
    explicit Watch(std::FILE* out, CWatchPrinter::Form form = {})
        : printer(registry, book, out, std::move(form)) {}

    // From sender; empty: the device itself.
    void Hear(const DeviceRecord& record, std::string_view sender = {}) {
        const ReplySource source{.sender = sender, .kind = SearchKind::kGroup,
                                 .localAddress = {}, .port = 1900};
        if (IsAccepted(registry.AddOrUpdate(record, sender))) {
            sightings.Note(record, source);
        }
        printer.Changed(RecordText(record.szIP));
    }
    void Bye(const DeviceRecord& record) {
        registry.Remove(record.szId);
        printer.Changed(RecordText(record.szIP));
    }

    CDeviceRegistry registry;
    CDeviceSightings sightings;
    CDeviceBook book{sightings, kScanInterfaces};
    CWatchPrinter printer;
};

class WatchPrinter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(out, nullptr); }
    void TearDown() override { std::fclose(out); }
    std::FILE* out = std::tmpfile();
};

struct Step {
    enum { kHear, kBye, kJoinSilently } what;
    DeviceRecord record;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
    CWatchPrinter::Form form = {};
};

TEST_F(WatchPrinter, PrintsEachChangeOnceAsItHappens) {
    const DeviceRecord a = Nas("A1", "198.18.1.10");
    const DeviceRecord b = Nas("B2", "198.18.1.11", "nas2");
    const DeviceRecord far = Nas("F1", "10.9.0.5", "far");
    const std::string addedA =
        "added   198.18.1.10  host=nas1 product=P1 vendor=KAVEM id=A1\n";
    const std::string addedB =
        "added   198.18.1.11  host=nas2 product=P1 vendor=KAVEM id=B2\n";
    const Case cases[] = {
        {"a new device", {{Step::kHear, a}}, addedA},
        {"a repeat is no change", {{Step::kHear, a}, {Step::kHear, a}}, addedA},
        {"new texts at the address",
         {{Step::kHear, a}, {Step::kHear, Nas("A1", "198.18.1.10", "nas9")}},
         addedA + "updated 198.18.1.10  host=nas9 product=P1 vendor=KAVEM id=A1\n"},
        {"another type only",
         {{Step::kHear, a}, {Step::kHear, Nas("A1", "198.18.1.10", "nas1", kMessageAlive)}},
         addedA},
        {"good-bye and back",
         {{Step::kHear, a}, {Step::kHear, b}, {Step::kBye, a}, {Step::kHear, a}},
         addedA + addedB + "removed 198.18.1.10  host=nas1 product=P1 vendor=KAVEM id=A1\n" +
             addedA},
        // Another hand-over has put b in the list and not yet told the printer: the next call
        // finds it, in the list's order, and b's own call then finds nothing new.
        {"the list's order when a call comes late",
         {{Step::kJoinSilently, b}, {Step::kHear, a}, {Step::kHear, b}},
         addedB + addedA},
        {"only the interfaces asked for",
         {{Step::kHear, far}, {Step::kHear, a}},
         addedA,
         {.json = false, .interfaces = {"lan0"}}},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
            Watch watch(file, c.form);
            watch.printer.Start();
            for (const Step& step : c.steps) {
                switch (step.what) {
                    case Step::kHear:
                        watch.Hear(step.record);
                        break;
                    case Step::kBye:
                        watch.Bye(step.record);
                        break;
                    case Step::kJoinSilently:
                        watch.registry.AddOrUpdate(step.record);
                        break;
                }
            }
            watch.printer.Stop();
        }
        EXPECT_EQ(Contents(file), c.expected) << c.name;
        std::fclose(file);
    }
}

// Whatever happens, in whatever order, the lines replayed onto an empty list give the list as
// the book shows it at the end.
TEST_F(WatchPrinter, TheLinesReplayedGiveTheList) {
    Watch watch(out);
    watch.printer.Start();
    std::mt19937 random(7);
    const char* hosts[] = {"nas1", "nas2", "nas3"};
    for (int i = 0; i < 400; ++i) {
        const std::string ip = "198.18.2." + std::to_string(10 + random() % 6);
        const std::string id = "id-" + ip;
        const DeviceRecord record = Nas(id.c_str(), ip.c_str(), hosts[random() % 3]);
        if (random() % 5 == 0) {
            watch.Bye(record);
        } else {
            watch.Hear(record);
        }
    }
    watch.printer.Stop();
    std::vector<std::string> replayed;  // "ip host", in the order of the lines
    const std::string text = Contents(out);
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        char change[16], ip[32], host[64];
        ASSERT_EQ(std::sscanf(text.c_str() + at, "%15s %31s host=%63s", change, ip, host), 3);
        const std::string entry = std::string(ip) + " " + host;
        const auto same = std::find_if(replayed.begin(), replayed.end(), [&](const std::string& e) {
            return e.substr(0, e.find(' ')) == ip;
        });
        if (std::string(change) == "added") {
            EXPECT_EQ(same, replayed.end()) << entry;
            replayed.push_back(entry);
        } else {
            ASSERT_NE(same, replayed.end()) << entry;
            if (std::string(change) == "removed") {
                replayed.erase(same);
            } else {
                *same = entry;
            }
        }
    }
    std::vector<std::string> listed;
    for (const ScannedDevice& device :
         watch.book.Sync(watch.registry.Snapshot(), ScanClock::now())) {
        listed.push_back(std::string(RecordText(device.record.szIP)) + " " +
                         std::string(RecordText(device.record.szHostName)));
    }
    EXPECT_EQ(replayed, listed);
    EXPECT_FALSE(listed.empty());
}

// The workers' hand-over threads at once, as a burst brings them: every device once, in the
// list's order.
TEST_F(WatchPrinter, HandOversAtOnceGiveEachDeviceOnceInTheListsOrder) {
    Watch watch(out);
    watch.printer.Start();
    std::vector<std::thread> handOvers;
    for (int worker = 0; worker < 4; ++worker) {
        handOvers.emplace_back([&watch, worker] {
            for (int i = 0; i < 50; ++i) {
                const std::string ip =
                    "198.18." + std::to_string(4 + worker) + "." + std::to_string(10 + i);
                watch.Hear(Nas(("id-" + ip).c_str(), ip.c_str()));
            }
        });
    }
    for (std::thread& handOver : handOvers) {
        handOver.join();
    }
    watch.printer.Stop();
    std::string expected;
    for (const ScannedDevice& device :
         watch.book.Sync(watch.registry.Snapshot(), ScanClock::now())) {
        expected += FormatChangeLine("added", device) + '\n';
    }
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 200);
    EXPECT_EQ(Contents(out), expected);
}

// With the sightings full, a device's own answer takes the place of a sighting that another
// sender gave: the entry it belonged to loses the texts that only the sighting kept, and that
// is printed with the answer that made room, not with that entry's next datagram.
TEST_F(WatchPrinter, ASightingDroppedForRoomIsPrintedAtOnce) {
    Watch watch(out);
    watch.printer.Start();
    const char* const relay = "198.18.1.99";
    watch.Hear(Nas("N1", "198.18.1.20", "named"), relay);
    // The same sender again without the product: the sighting keeps it, the entry does not.
    DeviceRecord blanked = Nas("N1", "198.18.1.20", "named");
    blanked.szProduct[0] = '\0';
    watch.Hear(blanked, relay);
    // Every other place taken by devices that answered for themselves in an earlier run.
    std::vector<DeviceSighting> remembered(CDeviceSightings::kMaxSightings - 1);
    for (std::size_t i = 0; i < remembered.size(); ++i) {
        const std::string ip = "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250);
        remembered[i].record = Nas(("r" + std::to_string(i)).c_str(), ip.c_str());
        remembered[i].ownAnswer = true;
    }
    watch.sightings.Remember(remembered);
    ASSERT_TRUE(watch.sightings.Find("198.18.1.20"));
    const std::string before = Contents(out);
    watch.Hear(Nas("O1", "198.18.1.30", "own"));
    ASSERT_FALSE(watch.sightings.Find("198.18.1.20"));
    const std::string after = Contents(out).substr(before.size());
    EXPECT_EQ(after,
              "updated 198.18.1.20  host=named product= vendor=KAVEM id=N1\n"
              "added   198.18.1.30  host=own product=P1 vendor=KAVEM id=O1\n");
    watch.printer.Stop();
}

TEST_F(WatchPrinter, JsonGivesOneObjectPerChange) {
    Watch watch(out, {.json = true, .interfaces = {}});
    watch.printer.Start();
    watch.Hear(Nas("A1", "198.18.1.10"));
    watch.printer.Stop();
    const std::string text = Contents(out);
    EXPECT_EQ(text.rfind("{\"device\":{", 0), 0u) << text;
    EXPECT_NE(text.find("\"event\":\"added\""), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

TEST_F(WatchPrinter, NothingIsPrintedOnceStopped) {
    Watch watch(out);
    watch.printer.Start();
    watch.printer.Stop();
    watch.Hear(Nas("A1", "198.18.1.10"));
    EXPECT_EQ(Contents(out), "");
}

#ifndef _WIN32
// A reader that stops reading must not hold up the hand-over: with the pipe full, every
// device is still taken at once; once the reader reads again, every device is printed, once.
TEST_F(WatchPrinter, AReaderThatStopsHoldsNothingUp) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int reader = pipeEnds[0];
    std::FILE* writer = ::fdopen(pipeEnds[1], "w");
    ASSERT_NE(writer, nullptr);
    // Full: the reader has read nothing.
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    std::size_t filled = 0;
    for (const char block[512] = {}; ::write(pipeEnds[1], block, sizeof block) > 0;) {
        filled += sizeof block;
    }
    ::fcntl(pipeEnds[1], F_SETFL, 0);
    constexpr int kDevices = 50;
    {
        Watch watch(writer);
        watch.printer.Start();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kDevices; ++i) {
            const std::string ip = "198.18.3." + std::to_string(10 + i);
            watch.Hear(Nas(("id-" + ip).c_str(), ip.c_str()));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        // The reader comes back.
        std::string text;
        char buffer[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (std::size_t lines = 0;
             lines < kDevices && std::chrono::steady_clock::now() < until;) {
            pollfd ready = {reader, POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1) {
                continue;
            }
            const ssize_t length = ::read(reader, buffer, sizeof buffer);
            ASSERT_GT(length, 0);
            text.append(buffer, static_cast<std::size_t>(length));
            lines = text.size() > filled
                        ? std::count(text.begin() + static_cast<std::ptrdiff_t>(filled),
                                     text.end(), '\n')
                        : 0;
        }
        watch.printer.Stop();
        const std::string lines = text.substr(filled);
        for (int i = 0; i < kDevices; ++i) {
            const std::string line = "added   198.18.3." + std::to_string(10 + i) + "  ";
            EXPECT_EQ(lines.find(line), lines.rfind(line)) << line;
            EXPECT_NE(lines.find(line), std::string::npos) << line;
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), kDevices);
    }
    std::fclose(writer);
    ::close(reader);
}
#endif

}  // namespace
