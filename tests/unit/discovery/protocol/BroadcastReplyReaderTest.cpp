// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/BroadcastReplyReader.h"
#include "tools/simulator/DeviceMessages.h"

namespace {

struct ReplyCase {
    const char* name;
    std::string text;
    unsigned char type;
    const char* id;
    const char* host;
    const char* vendor;
    const char* product;
};

const std::string k40(40, 'h');
const std::string k31(31, 'h');

class BroadcastReplyTable : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(BroadcastReplyTable, FillsTheRecord) {
    const ReplyCase& c = GetParam();
    const BroadcastDatagram reply = BuildBroadcastReply(c.type, c.text);
    DeviceRecord record;
    ASSERT_EQ(ReadBroadcastReply(reply.data(), reply.size(), "198.18.1.10", record),
              BroadcastReplyResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), "198.18.1.10");
    EXPECT_EQ(record.nType, c.type);
    EXPECT_EQ(RecordText(record.szId), c.id);
    EXPECT_EQ(RecordText(record.szHostName), c.host);
    EXPECT_EQ(RecordText(record.szVendor), c.vendor);
    EXPECT_EQ(RecordText(record.szProduct), c.product);
    EXPECT_EQ(RecordText(record.szExtra), "");
    EXPECT_EQ(RecordText(record.szOsVersion), "");
    // A broadcast record starts with every byte zero, reserved values included.
    EXPECT_EQ(record.nReserved1, 0);
    EXPECT_EQ(record.nReserved2, 0);
    EXPECT_EQ(record.bReserved, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BroadcastReplyTable,
    ::testing::Values(ReplyCase{"Example", "id=A1&host=nas1&vendor=KAVEM&product=P1", 1, "A1",
                                "nas1", "KAVEM", "P1"},
                      ReplyCase{"KeysInAnyOrder", "product=P2&vendor=ORVEN&host=h&id=Z", 1, "Z",
                                "h", "ORVEN", "P2"},
                      ReplyCase{"ValueOf40CutTo31", "id=A1&host=" + k40 + "&vendor=KAVEM", 1, "A1",
                                k31.c_str(), "KAVEM", ""},
                      ReplyCase{"LastValueRunsToTextEnd", "host=" + k40, 1, "", k31.c_str(), "",
                                ""},
                      ReplyCase{"MissingKeysStayEmpty", "host=nas1", 1, "", "nas1", "", ""},
                      ReplyCase{"PlainSubstringMatch", "xid=Q&id=R", 1, "Q", "", "", ""},
                      ReplyCase{"EmptyValue", "id=&host=nas1", 1, "", "nas1", "", ""},
                      ReplyCase{"NoDecoding", "host=a%20b+c&id=1", 1, "1", "a%20b+c", "", ""},
                      ReplyCase{"GoodbyeType", "id=A1&vendor=KAVEM", 4, "A1", "", "KAVEM", ""},
                      ReplyCase{"OtherType", "id=A1", 3, "A1", "", "", ""},
                      ReplyCase{"TypeByteUnsigned", "id=A1", 255, "A1", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BroadcastReplyReader, OtherSizesAreIgnored) {
    const BroadcastDatagram reply = BuildBroadcastReply(1, "id=A1&vendor=KAVEM");
    std::vector<unsigned char> bytes(reply.begin(), reply.end());
    bytes.push_back(0);
    DeviceRecord record;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{147}, std::size_t{149}}) {
        EXPECT_EQ(ReadBroadcastReply(bytes.data(), size, "198.18.1.10", record),
                  BroadcastReplyResult::kWrongSize)
            << size;
    }
    EXPECT_EQ(ReadBroadcastReply(nullptr, 148, "198.18.1.10", record),
              BroadcastReplyResult::kWrongSize);
    // Without a sender the record names no address.
    const BroadcastDatagram full = BuildBroadcastReply(1, "id=A1&host=nas1");
    ASSERT_EQ(ReadBroadcastReply(full.data(), full.size(), nullptr, record),
              BroadcastReplyResult::kDevice);
    EXPECT_STREQ(record.szIP, "");
    EXPECT_STREQ(record.szHostName, "nas1");
}

TEST(BroadcastReplyReader, OtherFirstByteIsNotADevice) {
    BroadcastDatagram reply = BuildBroadcastQuery();  // starts 0x0B: the query itself
    DeviceRecord record;
    EXPECT_EQ(ReadBroadcastReply(reply.data(), reply.size(), "198.18.1.10", record),
              BroadcastReplyResult::kNotDevice);
    reply[0] = 0x00;
    EXPECT_EQ(ReadBroadcastReply(reply.data(), reply.size(), "198.18.1.10", record),
              BroadcastReplyResult::kNotDevice);
}

// A text area of 128 non-zero bytes ends with the datagram: a key whose value would go on
// behind byte 147 ends there, and nothing behind the datagram is read.
TEST(BroadcastReplyReader, TextWithoutZeroByteEndsWithTheDatagram) {
    std::string text = "vendor=KAVEM&id=";
    text.append(kBroadcastTextSize - text.size() - 3, 'i');
    text += "&ho";
    ASSERT_EQ(text.size(), kBroadcastTextSize);
    const BroadcastDatagram reply = BuildBroadcastReply(1, text);
    // Behind the datagram: what a read past its end would find.
    std::vector<unsigned char> bytes(reply.begin(), reply.end());
    const std::string behind = "st=EVIL&product=EVIL";
    bytes.insert(bytes.end(), behind.begin(), behind.end());
    DeviceRecord record;
    ASSERT_EQ(ReadBroadcastReply(bytes.data(), kBroadcastDatagramSize, "198.18.1.10", record),
              BroadcastReplyResult::kDevice);
    EXPECT_EQ(RecordText(record.szVendor), "KAVEM");
    EXPECT_EQ(RecordText(record.szId), std::string(31, 'i'));
    EXPECT_EQ(RecordText(record.szHostName), "");
    EXPECT_EQ(RecordText(record.szProduct), "");
}

TEST(BroadcastReplyReader, LongSenderIsCutTo31) {
    const BroadcastDatagram reply = BuildBroadcastReply(1, "id=A1");
    const std::string sender(40, '9');
    DeviceRecord record;
    ASSERT_EQ(ReadBroadcastReply(reply.data(), reply.size(), sender.c_str(), record),
              BroadcastReplyResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), sender.substr(0, 31));
}

TEST(BroadcastProtocol, QueryLayout) {
    const BroadcastDatagram query = BuildBroadcastQuery();
    BroadcastDatagram expected{};
    expected[0] = 0x0B;
    expected[1] = 0x01;
    expected[4] = expected[5] = expected[6] = expected[7] = 0xFF;
    EXPECT_EQ(query, expected);
}

}  // namespace
