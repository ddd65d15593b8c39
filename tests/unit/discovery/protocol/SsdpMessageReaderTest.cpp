// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "discovery/protocol/SsdpMessageReader.h"
#include "discovery/protocol/SsdpProtocol.h"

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
// The networks of this host: the sender's, and those of the LOCATION hosts the cases name.
const AttachedNetworks kAttached = {{0xC6120001, 0xFFFF0000},   // 198.18.0.1/16
                                    {0xC0A80101, 0xFFFFFF00},   // 192.168.1.1/24
                                    {0x0A000002, 0xFF000000},   // 10.0.0.2/8
                                    {0xDFFFFF01, 0xFFFFFF00}};  // 223.255.255.1/24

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
        // The host ends at the first ':', '/' or line end.
        Read("LocationWithoutPort",
             Message({kStatus, "LOCATION: http://192.168.1.20/description.xml", kServer, kUsn})),
        Read("LocationHostAtLineEnd",
             Message({kStatus, "LOCATION: http://192.168.1.20", kServer, kUsn})),
        Read("LocationWithoutSchemeColon",
             Message({kStatus, kServer, kUsn, "LOCATION: http//192.168.1.20/d.xml"})),
        // A LOCATION without "//" says no host: the sender's address, as without LOCATION.
        Read("LocationWithoutSlashes",
             Message({kStatus, "LOCATION: 192.168.1.20:8080", kServer, kUsn}),
             [](SsdpCase& c) { c.ip = kSender; }),
        Read("LocationSlashesOnALaterLine",
             Message({kStatus, "LOCATION: 192.168.1.20", kServer, kUsn, "X: http://10.1.1.1:80"}),
             [](SsdpCase& c) { c.ip = kSender; }),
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
    ASSERT_EQ(ReadSsdpMessage(bytes.get(), c.text.size(), kSender, kAttached, record), c.result);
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

// Only a device's address in canonical dotted-quad form is taken from LOCATION; every other
// host (a name, another spelling of a number, loopback, a group) gives the sender's address.
struct HostCase {
    const char* host;
    const char* ip;
};

class LocationHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(LocationHost, TakesOnlyACanonicalDeviceAddress) {
    const std::string text = Message(
        {kStatus, std::string("LOCATION: http://") + GetParam().host + ":80/d.xml", kServer, kUsn});
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(text.data(), text.size(), kSender, kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), GetParam().ip) << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, LocationHost,
    ::testing::Values(HostCase{"198.18.1.28", "198.18.1.28"}, HostCase{"10.0.0.1", "10.0.0.1"},
                      HostCase{"223.255.255.254", "223.255.255.254"}, HostCase{"0x7f.1", kSender},
                      HostCase{"2130706433", kSender}, HostCase{"localhost", kSender},
                      HostCase{"nas.example.com", kSender}, HostCase{"127.0.0.1", kSender},
                      HostCase{"0.0.0.0", kSender}, HostCase{"239.143.255.250", kSender},
                      HostCase{"255.255.255.255", kSender}, HostCase{"010.1.1.1", kSender},
                      HostCase{"1.2.3", kSender}, HostCase{"1.2.3.4.5", kSender},
                      HostCase{"256.1.1.1", kSender}, HostCase{"1.2.3.4 ", kSender},
                      HostCase{" 1.2.3.4", kSender}, HostCase{"[::1]", kSender},
                      HostCase{"user@198.18.1.28", kSender}, HostCase{"", kSender}));

// Anyone can name any address in LOCATION: only a neighbour's on one of this host's networks is
// taken. This host, an address off its networks, and a network's own or broadcast address
// leave the sender's address, as a message without LOCATION does.
class NeighbourLocation : public ::testing::TestWithParam<HostCase> {};

TEST_P(NeighbourLocation, TakesOnlyANeighbourOnTheNetworks) {
    const AttachedNetworks attached = {{0xC6120001, 0xFFFF0000},   // 198.18.0.1/16
                                       {0xC6130001, 0xFFFFE000}};  // 198.19.0.1/19
    const std::string text = Message(
        {kStatus, std::string("LOCATION: http://") + GetParam().host + ":80/d.xml", kServer, kUsn});
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(text.data(), text.size(), kSender, attached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), GetParam().ip) << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, NeighbourLocation,
    ::testing::Values(HostCase{"198.18.1.28", "198.18.1.28"}, HostCase{"198.19.5.5", "198.19.5.5"},
                      HostCase{"198.18.0.255", "198.18.0.255"},  // a host of the /16
                      HostCase{"198.19.200.7", kSender},         // off both networks
                      HostCase{"198.18.0.1", kSender},           // this host
                      HostCase{"198.19.0.1", kSender},           // this host, the other network
                      HostCase{"198.18.0.0", kSender},           // a network's own address
                      HostCase{"198.18.255.255", kSender},       // its broadcast address
                      HostCase{"198.19.31.255", kSender}, HostCase{"198.19.0.0", kSender},
                      HostCase{"10.0.0.1", kSender}, HostCase{kSender, kSender}));

// Without any network of this host known, LOCATION never names another host.
TEST(SsdpMessageReader, NoNetworksKeepTheSender) {
    const std::string text = Reply();
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(text.data(), text.size(), kSender, {}, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), kSender);
}

// Header names in any case and LF-only line ends read exactly like the upper-case CR LF form.
TEST(SsdpMessageReader, HeaderCaseAndLineEndsDoNotMatter) {
    const auto lfOnly = [](std::string text) {
        std::string out;
        for (char c : text) {
            if (c != '\r') {
                out += c;
            }
        }
        return out;
    };
    const std::vector<std::pair<std::string, std::string>> variants = {
        {"ReplyLfOnly", lfOnly(Reply())},
        {"ReplyLowerCase", Message({kStatus, "location: http://192.168.1.20:8080/desc.xml",
                                    "server: VEXA/2.1, UPnP/1.0, KAVEM/nas1/P1/1.05", kSt,
                                    "usn: uuid:abc-1::upnp:rootdevice"})},
        {"ReplyMixedCaseLfOnly",
         lfOnly(Message({kStatus, "Location: http://192.168.1.20:8080/desc.xml",
                         "Server: VEXA/2.1, UPnP/1.0, KAVEM/nas1/P1/1.05", kSt,
                         "Usn: uuid:abc-1::upnp:rootdevice"}))},
    };
    DeviceRecord expected;
    const std::string reply = Reply();
    ASSERT_EQ(ReadSsdpMessage(reply.data(), reply.size(), kSender, kAttached, expected),
              SsdpMessageResult::kDevice);
    for (const auto& [name, text] : variants) {
        DeviceRecord record;
        ASSERT_EQ(ReadSsdpMessage(text.data(), text.size(), kSender, kAttached, record),
                  SsdpMessageResult::kDevice)
            << name;
        EXPECT_TRUE(SameDevice(record, expected))
            << name << ": " << record.szIP << " " << record.szVendor << " " << record.szExtra;
        EXPECT_EQ(record.nType, expected.nType) << name;
    }
    const std::string alive =
        lfOnly(Message({kNotify, "Location: http://192.168.1.20:8080/desc.xml", kNt,
                        "nts: ssdp:alive", kServer, kUsn}));
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(alive.data(), alive.size(), kSender, kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(record.nType, kMessageAlive);
    EXPECT_EQ(RecordText(record.szIP), "192.168.1.20");
    EXPECT_EQ(RecordText(record.szExtra), "1.05");
}

// A header is a line's start: the same name inside another header's line does not count.
TEST(SsdpMessageReader, HeaderNamesCountOnlyAtALinesStart) {
    const std::string text = Message({kStatus, "X-LOCATION: http://10.9.9.9:80/", kServer, kUsn});
    DeviceRecord record;
    ASSERT_EQ(ReadSsdpMessage(text.data(), text.size(), kSender, kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_EQ(RecordText(record.szIP), kSender);
    const std::string noUsn = Message({kStatus, kLocation, kServer, "X-USN: uuid:abc-1::x"});
    EXPECT_EQ(ReadSsdpMessage(noUsn.data(), noUsn.size(), kSender, kAttached, record),
              SsdpMessageResult::kMalformed);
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
        EXPECT_EQ(ReadSsdpMessage(bytes.get(), size, kSender, kAttached, record) ==
                      SsdpMessageResult::kDevice,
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
        ReadSsdpMessage(bytes.get(), size, kSender, kAttached, record);
        EXPECT_EQ(record.szId[31], 0);
    }
}

// No buffer reads as a foreign datagram; without a sender, a message without LOCATION names no
// address at all.
TEST(SsdpMessageReader, NoBufferAndNoSender) {
    DeviceRecord record;
    EXPECT_EQ(ReadSsdpMessage(nullptr, 100, kSender, kAttached, record),
              SsdpMessageResult::kForeign);
    const std::string text = Message({kStatus, kServer, kSt, kUsn});
    ASSERT_EQ(ReadSsdpMessage(text.data(), text.size(), nullptr, kAttached, record),
              SsdpMessageResult::kDevice);
    EXPECT_STREQ(record.szIP, "");
    EXPECT_STREQ(record.szId, "abc-1");
}

TEST(SsdpProtocol, SearchDatagram) {
    EXPECT_EQ(kSsdpSearchText.size(), 129u);
    EXPECT_EQ(kSsdpSearchText,
              "M-SEARCH * HTTP/1.1\r\nHOST: 239.143.255.250:1900\r\nST: "
              "urn:schemas-upnp-org:device:HomeNasDevice:1\r\nMAN: \"ssdp:discover\"\r\nMX: "
              "3\r\n\r\n");
}

}  // namespace
