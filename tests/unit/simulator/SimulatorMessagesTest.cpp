// SPDX-License-Identifier: MIT
// The simulator's datagrams are what the tests rely on: sizes, faults and device lines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "discovery/protocol/BroadcastReplyReader.h"
#include "discovery/protocol/SsdpMessageReader.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "tools/simulator/DeviceMessages.h"

namespace {

const AttachedNetworks kAttached = {{0xC6120001, 0xFFFF0000}};  // 198.18.0.1/16

SimulatedDevice Device() {
    SimulatedDevice device;
    std::string error;
    EXPECT_TRUE(
        ParseDeviceLine("address=198.18.1.10 id=A1 host=nas1 vendor=ORVEN product=P9 "
                        "firmware=3.0 extra=1.05 port=8080",
                        device, error))
        << error;
    return device;
}

TEST(SimulatorMessages, DeviceLine) {
    const SimulatedDevice device = Device();
    EXPECT_EQ(device.address, "198.18.1.10");
    EXPECT_EQ(device.vendor, "ORVEN");
    EXPECT_EQ(device.webPort, 8080);
    for (const char* bad : {"id=A1", "address=198.18.1.10 colour=red", "address=1 port=x",
                            "address=198.18.1.10 novalue"}) {
        SimulatedDevice other;
        std::string error;
        EXPECT_FALSE(ParseDeviceLine(bad, other, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

// The largest datagram a worker takes is still a whole message; one byte less is not.
TEST(SimulatorMessages, SizedSsdpReplyNeedsItsLastByte) {
    const std::string reply = BuildSizedSsdpReply(Device(), 1024);
    ASSERT_EQ(reply.size(), 1024u);
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(reply.data(), reply.size(), "198.18.1.10", kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szId), "A1");
    EXPECT_EQ(ReadSsdpMessage(reply.data(), reply.size() - 1, "198.18.1.10", kAttached, record),
              SsdpMessageResult::kMalformed);
    EXPECT_EQ(BuildSsdpReply(Device(), DeviceFault::kSize1025).size(), 1025u);
}

TEST(SimulatorMessages, SsdpFaults) {
    DeviceRecord record;
    const std::string good = BuildSsdpReply(Device(), DeviceFault::kNone);
    ASSERT_EQ(ReadSsdpMessage(good.data(), good.size(), "x", kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), "198.18.1.10");
    EXPECT_EQ(RecordText(record.szExtra), "1.05");
    const std::string noLocation = BuildSsdpReply(Device(), DeviceFault::kNoLocation);
    ASSERT_EQ(
        ReadSsdpMessage(noLocation.data(), noLocation.size(), "198.18.9.9", kAttached, record),
        SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), "198.18.9.9");
    const std::string noPort = BuildSsdpReply(Device(), DeviceFault::kLocationNoPort);
    ASSERT_EQ(ReadSsdpMessage(noPort.data(), noPort.size(), "x", kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), "198.18.1.10");
    const std::string noFirmware = BuildSsdpReply(Device(), DeviceFault::kServerNoFirmware);
    EXPECT_EQ(ReadSsdpMessage(noFirmware.data(), noFirmware.size(), "x", kAttached, record),
              SsdpMessageResult::kForeign);
    const std::string noRoot = BuildSsdpNotify(Device(), true, {}, DeviceFault::kNoRootDevice);
    EXPECT_EQ(ReadSsdpMessage(noRoot.data(), noRoot.size(), "x", kAttached, record),
              SsdpMessageResult::kForeign);
    const std::string tab = BuildSsdpNotify(Device(), false, {"\t", ""}, DeviceFault::kNone);
    ASSERT_EQ(ReadSsdpMessage(tab.data(), tab.size(), "x", kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(record.nType, kMessageGoodbye);
}

TEST(SimulatorMessages, BroadcastFaults) {
    struct Case {
        DeviceFault fault;
        std::size_t size;
        BroadcastReplyResult result;
    };
    const Case cases[] = {
        {DeviceFault::kNone, 148, BroadcastReplyResult::kDevice},
        {DeviceFault::kZeroLength, 0, BroadcastReplyResult::kWrongSize},
        {DeviceFault::kSize147, 147, BroadcastReplyResult::kWrongSize},
        {DeviceFault::kSize149, 149, BroadcastReplyResult::kWrongSize},
        {DeviceFault::kSize1025, 1025, BroadcastReplyResult::kWrongSize},
        {DeviceFault::kWrongFirstByte, 148, BroadcastReplyResult::kNotDevice},
    };
    for (const Case& c : cases) {
        const std::string answer = BuildBroadcastAnswer(Device(), 1, c.fault);
        EXPECT_EQ(answer.size(), c.size);
        DeviceRecord record;
        EXPECT_EQ(ReadBroadcastReply(reinterpret_cast<const unsigned char*>(answer.data()),
                                     answer.size(), "198.18.1.10", record),
                  c.result)
            << c.size;
    }
}

// Peers search for every root device or for everything: each target asked gets a reply of its
// own, with that target as its ST and in its USN, and the product still reads every reply.
TEST(SimulatorMessages, SearchTargetsAreAnsweredWithTheirOwnSt) {
    const auto search = [](std::string_view stLine) {
        std::string text(kSsdpSearchStart);
        text.append("\r\nHOST: 239.255.255.250:1900\r\n").append(stLine);
        text.append("\r\nMAN: \"ssdp:discover\"\r\nMX: 1\r\n\r\n");
        return text;
    };
    std::string typeWithTab = "St: \t";
    typeWithTab.append(kSsdpDeviceType);
    struct Case {
        std::string search;
        std::vector<std::string_view> targets;
    };
    const Case cases[] = {
        {std::string(kSsdpSearchText), {kSsdpDeviceType}},
        {search("ST: upnp:rootdevice"), {kSsdpRootDeviceTarget}},
        {search("st:ssdp:all  "), {kSsdpRootDeviceTarget, kSsdpDeviceType}},
        {search(typeWithTab), {kSsdpDeviceType}},
        {search("ST: urn:schemas-upnp-org:device:MediaServer:1"), {}},
        {search("ST: ssdp:allx"), {}},
        {search("X-ST: ssdp:all"), {}},
        {search("MX: 2"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsweredTargets(c.search), c.targets) << c.search;
    }
    for (const std::string_view target : {kSsdpRootDeviceTarget, kSsdpDeviceType}) {
        const std::string reply = BuildSsdpReply(Device(), DeviceFault::kNone, target);
        std::string st = "\r\nST: ";
        st.append(target).append("\r\n");
        std::string usn = "\r\nUSN: uuid:A1::";
        usn.append(target).append("\r\n");
        EXPECT_NE(reply.find(st), std::string::npos) << reply;
        EXPECT_NE(reply.find(usn), std::string::npos) << reply;
        DeviceRecord record;
        ASSERT_EQ(ReadSsdpMessage(reply.data(), reply.size(), "x", kAttached, record),
                  SsdpMessageResult::kDevice)
            << target;
        EXPECT_EQ(RecordText(record.szId), "A1");
    }
}

}  // namespace
