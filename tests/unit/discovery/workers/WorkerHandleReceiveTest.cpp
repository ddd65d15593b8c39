// SPDX-License-Identifier: MIT
// The workers' reading and repeat rules, through HandleReceive (no socket is opened).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "tests/unit/discovery/workers/WorkerTestLog.h"
#include "tools/simulator/DeviceMessages.h"

namespace {

std::mutex handedLock;
std::vector<DeviceRecord> handed;

ReplyVerdict RecordHandOver(const DeviceRecord& record, const ReplySource& /*source*/) {
    std::lock_guard lock(handedLock);
    handed.push_back(record);
    return ReplyVerdict::kIgnored;
}

class WorkerHandleReceive : public ::testing::Test {
protected:
    void SetUp() override {
        handed.clear();
        SetFoundDeviceHandler(RecordHandOver);
    }
    void TearDown() override { SetFoundDeviceHandler(nullptr); }

    static void Feed(CSearchDeviceThread& worker, const std::string& bytes) {
        std::string buffer = bytes;
        buffer.push_back('\0');  // as Run hands it: data followed by a zero byte
        worker.HandleReceive(buffer.data(), static_cast<int>(bytes.size()), "198.18.1.10");
    }

    static std::vector<std::string> HandedIds() {
        std::vector<std::string> ids;
        for (const DeviceRecord& record : handed) {
            ids.emplace_back(RecordText(record.szId));
        }
        return ids;
    }

    WorkerTestLog log;
};

std::string BroadcastReply(std::string_view text, unsigned char type = 1) {
    const BroadcastDatagram reply = BuildBroadcastReply(type, text);
    return {reply.begin(), reply.end()};
}

const std::string kAlive =
    "NOTIFY * HTTP/1.1\r\nLOCATION: http://198.18.1.10:80/d.xml\r\nNT: upnp:rootdevice\r\n"
    "NTS: ssdp:alive\r\nSERVER: VEXA/2.1, UPnP/1.0, KAVEM/nas1/P1\r\n"
    "USN: uuid:A1::upnp:rootdevice\r\n\r\n";

std::string Byebye() {
    std::string text = kAlive;
    text.replace(text.find("ssdp:alive"), 10, "ssdp:byebye");
    return text;
}

std::vector<std::string> handedNames;

ReplyVerdict RecordHostName(const DeviceRecord& /*record*/, const ReplySource& source) {
    std::lock_guard lock(handedLock);
    handedNames.emplace_back(source.hostName);
    return ReplyVerdict::kIgnored;
}

// Both workers hand over the host name as the message carried it, beside the record's 31 bytes.
TEST_F(WorkerHandleReceive, TheWholeHostNameTravelsWithTheRecord) {
    SetFoundDeviceHandler(RecordHostName);
    handedNames.clear();
    const std::string whole = "财务部二楼备份存储服务器-主";  // 40 bytes
    CSearchDeviceBroadcastThread broadcast;
    Feed(broadcast, BroadcastReply("id=A1&host=" + whole + "&vendor=KAVEM&product=P1"));
    CSearchDeviceMulticastThread ssdp;
    std::string alive = kAlive;
    alive.replace(alive.find("KAVEM/nas1/"), 11, "KAVEM/" + whole + "/");
    Feed(ssdp, alive);
    EXPECT_EQ(handedNames, (std::vector<std::string>{whole, whole}));
}

TEST_F(WorkerHandleReceive, BroadcastHandsARepeatOverOncePerSearch) {
    CSearchDeviceBroadcastThread worker;
    const std::string reply = BroadcastReply("id=A1&host=nas1&vendor=KAVEM&product=P1");
    Feed(worker, reply);
    Feed(worker, reply);
    Feed(worker, BroadcastReply("id=A1&host=nas1&vendor=KAVEM&product=P1", 4));  // type only
    EXPECT_EQ(HandedIds(), std::vector<std::string>{"A1"});
    worker.ResetLastDevice();
    Feed(worker, reply);
    EXPECT_EQ(HandedIds(), (std::vector<std::string>{"A1", "A1"}));

    EXPECT_EQ(log.Count("SendThread 1530 : Handle Broadcast Recive Information Success "), 2);
    EXPECT_EQ(log.Count("SendThread 1530 : Handle Broadcast Recive Information Fail "), 2);
    EXPECT_EQ(log.Count("SendThread 1530 : Handle Broadcast Recive Information  "), 4);
}

TEST_F(WorkerHandleReceive, BroadcastDropsOtherSizesSilentlyAndNamesNonDevices) {
    CSearchDeviceBroadcastThread worker;
    const std::string reply = BroadcastReply("id=A1&vendor=KAVEM");
    Feed(worker, reply.substr(0, 147));
    Feed(worker, reply + '\0');
    EXPECT_TRUE(log.Messages().empty());
    std::string query = reply;
    query[0] = 0x0B;
    Feed(worker, query);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "SendThread 1530 : Handle Broadcast Recive Information  ",
                                  "SendThread 1530 : Recive IP : 198.18.1.10 is not Device "}));
}

TEST_F(WorkerHandleReceive, SsdpRepeatsAlternate) {
    CSearchDeviceMulticastThread worker;
    for (int i = 0; i < 5; ++i) {
        Feed(worker, kAlive);
    }
    EXPECT_EQ(handed.size(), 3u);  // first, third, fifth
    EXPECT_EQ(log.Count("SendThread 1530 : Handle Mulitcast Recive Information Success, type = 2 "),
              3);
    EXPECT_EQ(
        log.Count(
            "SendThread 1530 : Handle Mulitcast Recive Information Fail : Old Device, type = 2 "),
        2);
}

// The repeat check ignores the type: a good-bye right after the alive is an old device; a
// second identical good-bye passes.
TEST_F(WorkerHandleReceive, SsdpByebyeAfterAliveOfTheSameDevice) {
    CSearchDeviceMulticastThread worker;
    Feed(worker, kAlive);
    Feed(worker, Byebye());
    Feed(worker, Byebye());
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].nType, kMessageAlive);
    EXPECT_EQ(handed[1].nType, kMessageGoodbye);
}

TEST_F(WorkerHandleReceive, SsdpDropsForeignMessagesAfterTheFirstLine) {
    CSearchDeviceMulticastThread worker;
    Feed(worker, "M-SEARCH * HTTP/1.1\r\nST: ssdp:all\r\n\r\n");
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"SendThread 1530 : Handle Mulitcast Recive Information  "});
}

// Through the dispatcher into the registry: type 4 removes, type 3 changes nothing.
TEST_F(WorkerHandleReceive, BroadcastTypesReachTheRegistry) {
    SetFoundDeviceHandler(DispatchFoundDevice);
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.Clear();
    CSearchDeviceBroadcastThread worker;
    Feed(worker, BroadcastReply("id=A1&host=nas1&vendor=KAVEM&product=P1", 1));
    ASSERT_EQ(registry.Snapshot().size(), 1u);
    worker.ResetLastDevice();
    Feed(worker, BroadcastReply("id=A1&host=nas1&vendor=KAVEM&product=P1", 3));
    EXPECT_EQ(registry.Snapshot().size(), 1u);
    worker.ResetLastDevice();
    Feed(worker, BroadcastReply("id=A1&host=nas1&vendor=KAVEM&product=P1", 4));
    EXPECT_TRUE(registry.Snapshot().empty());
}

}  // namespace
