// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "discovery/SsdpMessageReader.h"
#include "discovery/SsdpProtocol.h"

namespace {

// Lines joined by CR LF, then the empty line.
std::string Message(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text + "\r\n";
}

const std::string kStatus = "HTTP/1.1 200 OK";
const std::string kLocation = "LOCATION: http://192.168.1.20:8080/desc.xml";
const std::string kServer = "SERVER: VEXA/2.1, UPnP/1.0, KAVEM/nas1/P1/1.05";
const std::string kSt = "ST: urn:schemas-upnp-org:device:HomeNasDevice:1";
const std::string kUsn = "USN: uuid:abc-1::upnp:rootdevice";
const std::string kNotify = "NOTIFY * HTTP/1.1";
const std::string kNt = "NT: upnp:rootdevice";
const char* const kSender = "198.18.1.10";

std::string Reply(const std::string& server = kServer) {
    return Message({kStatus, kLocation, server, kSt, kUsn});
}

std::string Notify(const std::string& nts) {
    return Message({kNotify, kLocation, kNt, nts, kServer, kUsn});
}

struct SsdpCase {
    const char* name;
    std::string text;
    SsdpMessageResult result;
    // Expected fields when read: id, ip, os version, vendor, host, product, extra, type.
    std::string id = "abc-1";
    std::string ip = "192.168.1.20";
    std::string os = "2.1";
    std::string vendor = "KAVEM";
    std::string host = "nas1";
    std::string product = "P1";
    std::string extra = "1.05";
    int type = kMessageReply;
};

SsdpCase Foreign(const char* name, std::string text) {
    return {name, std::move(text), SsdpMessageResult::kForeign};
}

SsdpCase Malformed(const char* name, std::string text) {
    return {name, std::move(text), SsdpMessageResult::kMalformed};
}

SsdpCase Read(const char* name, std::string text) {
    return {name, std::move(text), SsdpMessageResult::kDevice};
}

template <typename Change>
SsdpCase Read(const char* name, std::string text, Change change) {
    SsdpCase c{name, std::move(text), SsdpMessageResult::kDevice};
    change(c);
    return c;
}

void NoServerPieces(SsdpCase& c) {
    c.os = c.vendor = c.host = c.product = c.extra = "";
}

const std::string k40(40, 'x');

std::vector<SsdpCase> Cases() {
    return {
        Read("ReplyExample", Reply()),
        Read("NoLocationTakesSender", Message({kStatus, kServer, kSt, kUsn}),
             [](SsdpCase& c) { c.ip = kSender; }),
        // Without a port the host runs to the next ':' anywhere behind, cut to 31.
        Read("LocationWithoutPort",
             Message({kStatus, "LOCATION: http://192.168.1.20/description.xml", kServer, kUsn}),
             [](SsdpCase& c) { c.ip = "192.168.1.20/description.xml\r\nS"; }),
        Malformed("LocationWithoutColonBehind",
                  Message({kStatus, kServer, kUsn, "LOCATION: http//192.168.1.20/d.xml"})),
        Malformed("LocationWithoutSlashes",
                  Message({kStatus, "LOCATION: 192.168.1.20:8080", kServer, kUsn})),
        Foreign("NoFirmwareToken",
                Message({kStatus, kLocation, "SERVER: Linux/5.1, UPnP/1.0, KAVEM/nas1/P1", kUsn})),
        Read("TokenOutsideServer",
             Message({kStatus, kLocation, "SERVER: Linux/5.1, UPnP/1.0, KAVEM/nas1/P1",
                      "X-FIRMWARE: VEXA", kUsn}),
             NoServerPieces),
        Read("TailVendorHostOnly", Reply("SERVER: VEXA/2.1, UPnP/1.0, KAVEM/nas1"),
             [](SsdpCase& c) { c.host = c.product = c.extra = ""; }),
        Read("TailWithoutSlash", Reply("SERVER: VEXA/2.1, UPnP/1.0, KAVEM"),
             [](SsdpCase& c) { c.vendor = c.host = c.product = c.extra = ""; }),
        Read("TailWithoutExtra", Reply("SERVER: VEXA/2.1, UPnP/1.0, KAVEM/nas1/P1"),
             [](SsdpCase& c) { c.extra = ""; }),
        Read("ExtraKeepsFurtherSlashes", Reply("SERVER: VEXA/2.1, UPnP/1.0, KAVEM/nas1/P1/1.05/b"),
             [](SsdpCase& c) { c.extra = "1.05/b"; }),
        Read("ServerPiecesCutTo31", Reply("SERVER: VEXA/" + k40 + ", UPnP/1.0, KAVEM/" + k40),
             [](SsdpCase& c) {
                 c.os = k40.substr(0, 31);
                 c.host = c.product = c.extra = "";
             }),
        // Vendor 20, host 40 (cut to 31), then the 63-character tail ends inside the product.
        Read("TailCutTo63",
             Reply("SERVER: VEXA/2.1, UPnP/1.0, " + std::string(20, 'v') + "/" +
                   std::string(40, 'h') + "/P1/x"),
             [](SsdpCase& c) {
                 c.vendor = std::string(20, 'v');
                 c.host = std::string(31, 'h');
                 c.product = "P";
                 c.extra = "";
             }),
        Read("ServerWithoutComma",
             Message({kStatus, kLocation, "SERVER: VEXA/2.1 UPnP/1.0 KAVEM/nas1/P1", kSt,
                      "USN: uuid:abc-1::upnp:rootdevice"}),
             NoServerPieces),
        Read("ServerWithOneComma", Reply("SERVER: VEXA/2.1, UPnP/1.0 KAVEM/nas1/P1"),
             // The second comma is searched on through the rest of the message: none.
             [](SsdpCase& c) { c.vendor = c.host = c.product = c.extra = ""; }),
        Read("IdentityCutTo31", Message({kStatus, kLocation, kServer, "USN: uuid:" + k40 + "::x"}),
             [](SsdpCase& c) { c.id = k40.substr(0, 31); }),
        Malformed("NoUsn", Message({kStatus, kLocation, kServer, kSt})),
        Malformed("UsnWithoutUuid", Message({kStatus, kLocation, kServer, "USN: abc-1::upnp"})),
        Malformed("UuidWithoutEnd", Message({kStatus, kLocation, kServer, "USN: uuid:abc-1"})),
        Foreign("OwnSearch", std::string(kSsdpSearchText)),
        Foreign("SearchWithToken", "M-SEARCH * HTTP/1.1\r\n" + Reply()),
        Foreign("LowerCaseStatus", "http/1.1 200 OK\r\n" + Reply().substr(kStatus.size() + 2)),
        Read("Alive", Notify("NTS: ssdp:alive"), [](SsdpCase& c) { c.type = kMessageAlive; }),
        Read("AliveWithoutBlank", Notify("NTS:ssdp:alive"),
             [](SsdpCase& c) { c.type = kMessageAlive; }),
        Read("AliveAfterTab", Notify("NTS:\t ssdp:alive"),
             [](SsdpCase& c) { c.type = kMessageAlive; }),
        Read("Byebye", Notify("NTS: ssdp:byebye"), [](SsdpCase& c) { c.type = kMessageGoodbye; }),
        Read("OtherNts", Notify("NTS: ssdp:update"), [](SsdpCase& c) { c.type = kMessageOther; }),
        Read("NtsAtTextEnd",
             kNotify + "\r\n" + kLocation + "\r\n" + kNt + "\r\n" + kServer + "\r\n" + kUsn +
                 "\r\nNTS:",
             [](SsdpCase& c) { c.type = kMessageOther; }),
        Foreign("NotifyWithoutRootDevice",
                Message({kNotify, kLocation, "NT: urn:x", "NTS: ssdp:alive", kServer,
                         "USN: uuid:abc-1::urn:x"})),
        Malformed("NotifyWithoutNts", Message({kNotify, kLocation, kNt, kServer, kUsn})),
        // The text ends at its first zero byte.
        Foreign("ZeroByteBeforeToken", std::string("HTTP/1.1 200 OK\r\n\0", 18) + Reply()),
    };
}

class SsdpTable : public ::testing::TestWithParam<SsdpCase> {};

TEST_P(SsdpTable, ReadsTheMessage) {
    const SsdpCase& c = GetParam();
    // An allocation of exactly the message's size: no zero byte behind it to lean on.
    const auto bytes = std::make_unique<char[]>(c.text.size());
    std::copy(c.text.begin(), c.text.end(), bytes.get());
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(bytes.get(), c.text.size(), kSender, record), c.result);
    if (c.result != SsdpMessageResult::kDevice) {
        EXPECT_TRUE(RecordText(record.szId).empty());
        EXPECT_TRUE(RecordText(record.szIP).empty());
        return;
    }
    EXPECT_EQ(RecordText(record.szId), c.id);
    EXPECT_EQ(RecordText(record.szIP), c.ip);
    EXPECT_EQ(RecordText(record.szOsVersion), c.os);
    EXPECT_EQ(RecordText(record.szVendor), c.vendor);
    EXPECT_EQ(RecordText(record.szHostName), c.host);
    EXPECT_EQ(RecordText(record.szProduct), c.product);
    EXPECT_EQ(RecordText(record.szExtra), c.extra);
    EXPECT_EQ(record.nType, c.type);
    EXPECT_EQ(record.nReserved1, 60);  // InitDeviceRecord
}

INSTANTIATE_TEST_SUITE_P(Cases, SsdpTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every cut of a good message is read within its size: only the whole message (and cuts that
// keep everything up to the identity's "::") yields the device.
TEST(SsdpMessageReader, EveryPrefixStaysInsideItsBytes) {
    const std::string text = Reply();
    const std::size_t needed = text.find("::") + 2;
    for (std::size_t size = 0; size <= text.size(); ++size) {
        const auto bytes = std::make_unique<char[]>(size + 1);
        std::copy(text.begin(), text.begin() + static_cast<long>(size), bytes.get());
        DeviceRecord record;
        EXPECT_EQ(ReadSsdpMessage(bytes.get(), size, kSender, record) == SsdpMessageResult::kDevice,
                  size >= needed)
            << size;
    }
}

TEST(SsdpMessageReader, BinaryDataWithoutZeroByte) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 200; ++round) {
        const std::size_t size = 1 + static_cast<std::size_t>(round * 5);
        const auto bytes = std::make_unique<char[]>(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>(byte(random));
        }
        // Markers mixed in, so that the searches run on past them.
        const std::string markers = "HTTPVEXALOCATION://SERVER:VEXA/,,USN:uuid:";
        std::copy(markers.begin(),
                  markers.begin() + static_cast<long>(std::min(size, markers.size())), bytes.get());
        DeviceRecord record;
        ReadSsdpMessage(bytes.get(), size, kSender, record);
        EXPECT_EQ(record.szId[31], 0);
    }
}

TEST(SsdpProtocol, SearchDatagram) {
    EXPECT_EQ(kSsdpSearchText.size(), 129u);
    EXPECT_EQ(kSsdpSearchText,
              "M-SEARCH * HTTP/1.1\r\nHOST: 239.143.255.250:1900\r\nST: "
              "urn:schemas-upnp-org:device:HomeNasDevice:1\r\nMAN: \"ssdp:discover\"\r\nMX: "
              "3\r\n\r\n");
}

}  // namespace
