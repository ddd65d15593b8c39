// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/simulator/SimulatorOptions.h"

namespace {

struct Parsed {
    bool ok = false;
    bool help = false;
    std::string error;
    SimulatorOptions options;
};

Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "lumisca-devsim");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    Parsed parsed;
    parsed.ok = ParseSimulatorOptions(int(argv.size()), argv.data(), parsed.options, parsed.help,
                                      parsed.error);
    return parsed;
}

const std::string kDevice = "address=198.18.1.10 id=a host=nas vendor=KAVEM";

TEST(SimulatorOptions, EveryValueOptionReachesItsField) {
    const Parsed parsed = Parse({"--device",
                                 kDevice,
                                 "--duration",
                                 "2.5",
                                 "--answer",
                                 "ssdp",
                                 "--broadcast-type",
                                 "7",
                                 "--fault",
                                 "size1025",
                                 "--fault-times",
                                 "3",
                                 "--repeat",
                                 "4",
                                 "--answer-queries",
                                 "1",
                                 "--delay",
                                 "50",
                                 "--nts",
                                 "ssdp:update",
                                 "--nts-spacing",
                                 "tab",
                                 "--group",
                                 "239.255.255.250",
                                 "--counters",
                                 "/tmp/c",
                                 "--ready",
                                 "/tmp/r",
                                 "--send",
                                 "ssdp",
                                 "--to",
                                 "198.18.0.1:1900",
                                 "--flood",
                                 "10",
                                 "--rate",
                                 "99",
                                 "--flood-start",
                                 "1767225600000",
                                 "--alive",
                                 "--byebye"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const SimulatorOptions& o = parsed.options;
    ASSERT_EQ(o.devices.size(), 1u);
    EXPECT_EQ(o.devices[0].address, "198.18.1.10");
    EXPECT_DOUBLE_EQ(o.durationSeconds, 2.5);
    EXPECT_FALSE(o.answerBroadcast);
    EXPECT_TRUE(o.answerSsdp);
    EXPECT_EQ(o.broadcastType, 7);
    EXPECT_EQ(o.fault, DeviceFault::kSize1025);
    EXPECT_EQ(o.faultTimes, 3);
    EXPECT_EQ(o.repeat, 4);
    EXPECT_EQ(o.answerQueries, 1);
    EXPECT_EQ(o.delayMs, 50);
    EXPECT_EQ(o.nts.value, "ssdp:update");
    EXPECT_EQ(o.nts.spacing, "\t");
    EXPECT_EQ(o.extraGroups, std::vector<std::string>{"239.255.255.250"});
    EXPECT_EQ(o.countersPath, "/tmp/c");
    EXPECT_EQ(o.readyPath, "/tmp/r");
    EXPECT_EQ(o.sendKind, "ssdp");
    EXPECT_EQ(o.target, "198.18.0.1:1900");
    EXPECT_EQ(o.floodCount, 10);
    EXPECT_EQ(o.floodRate, 99);
    EXPECT_EQ(o.floodStartMs, 1767225600000LL);
    EXPECT_TRUE(o.aliveOnStart);
    EXPECT_TRUE(o.byebyeOnExit);
}

TEST(SimulatorOptions, BadCommandLinesAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--device", kDevice, "--bogus", "1"}, "unknown option --bogus"},
        {{"--device", kDevice, "--repeat", "0"}, "bad value for --repeat: 0"},
        {{"--device", kDevice, "--delay", "60001"}, "bad value for --delay: 60001"},
        {{"--device", kDevice, "--answer", "all"}, "bad value for --answer: all"},
        {{"--device", kDevice, "--broadcast-type", "256"}, "bad value for --broadcast-type: 256"},
        {{"--device", kDevice, "--duration"}, "missing value for --duration"},
        {{"--duration", "1"}, "no device given (--device or --devices)"},
        {{"--device", kDevice, "--flood", "5"}, "--send and --flood need --to ADDRESS:PORT"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.words);
        EXPECT_FALSE(parsed.ok) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(SimulatorOptions, HelpStopsParsing) {
    const Parsed parsed = Parse({"--help", "--bogus"});
    EXPECT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.help);
}

}  // namespace
