// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/scan/ScanTestRecords.h"
#include "tools/scan/ScanFormat.h"
#include "tools/scan/ScanText.h"

namespace {

const DeviceTexts kNas{"A1", "198.18.1.10", "nas1", "P1", "KAVEM"};
const DeviceTexts kLongNas{"uuid-long-identity", "198.18.1.200", "storage-room-2",
                           "HomeNas Pro",        "quenda",       kMessageAlive};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ScanFormat, TableListsDevicesInOrderUnderTheHeader) {
    const std::vector<std::string> lines =
        Lines(FormatDeviceTable(Scanned({MakeDeviceRecord(kNas), MakeDeviceRecord(kLongNas)})));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("Host Name"));
    for (const char* column : {"IP Address", "Device Type", "Vendor", "Id"}) {
        EXPECT_TRUE(Contains(lines[0], column)) << column;
    }
    EXPECT_TRUE(lines[1].starts_with("nas1 "));
    EXPECT_TRUE(lines[2].starts_with("storage-room-2 "));
    // Every column starts at the same place in every line.
    const std::size_t ipColumn = lines[0].find("IP Address");
    EXPECT_EQ(lines[1].find("198.18.1.10"), ipColumn);
    EXPECT_EQ(lines[2].find("198.18.1.200"), ipColumn);
    const std::size_t idColumn = lines[0].rfind("Id");
    EXPECT_EQ(lines[1].find("A1"), idColumn);
    EXPECT_EQ(lines[2].find("uuid-long-identity"), idColumn);
    EXPECT_TRUE(Contains(lines[2], "HomeNas Pro"));
    EXPECT_TRUE(Contains(lines[2], "quenda"));
}

// Terminal columns of a table line up to byte offset end: CJK ideographs and fullwidth forms
// take two, combining accents none (the test's own count, for the texts below).
std::size_t ColumnsBefore(const std::string& line, std::size_t end) {
    std::size_t columns = 0;
    const std::string text = line.substr(0, end);
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        columns += (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF60) ? 2
                   : (c >= 0x0300 && c <= 0x036F)                               ? 0
                                                                                : 1;
    }
    return columns;
}

TEST(ScanFormat, TableColumnsLineUpByDisplayWidth) {
    const DeviceTexts devices[] = {
        {"A1", "198.18.1.10", "nas1", "P1", "KAVEM"},
        {"A2", "198.18.1.11", "存储设备", "ＮＡＳ", "QUENDA"},
        {"A3", "198.18.1.12", "Cafe\xcc\x81-nas", "P1", "ORVEN"},
    };
    std::vector<ScannedDevice> records;
    for (const DeviceTexts& device : devices) {
        records.push_back(ScannedFromRecord(MakeDeviceRecord(device)));
    }
    const std::vector<std::string> lines = Lines(FormatDeviceTable(records));
    ASSERT_EQ(lines.size(), 4u);
    const std::size_t ipColumn = ColumnsBefore(lines[0], lines[0].find("IP Address"));
    const std::size_t vendorColumn = ColumnsBefore(lines[0], lines[0].find("Vendor"));
    for (std::size_t i = 0; i < std::size(devices); ++i) {
        const std::string& line = lines[i + 1];
        EXPECT_EQ(ColumnsBefore(line, line.find(devices[i].ip)), ipColumn) << line;
        EXPECT_EQ(ColumnsBefore(line, line.find(devices[i].vendor)), vendorColumn) << line;
    }
}

TEST(ScanFormat, EmptyRegistryGivesTheHeaderOnly) {
    EXPECT_EQ(Lines(FormatDeviceTable({})).size(), 1u);
}

TEST(ScanFormat, DeviceTextsCannotSendTerminalControls) {
    // An OSC title change, a CSI colour, a bell, a C1 CSI (UTF-8 C2 9B) and a carriage return.
    const DeviceTexts hostile{"id\x1b[2J", "198.18.1.11", "\x1b]0;pwned\x07nas", "P\r1\x7f",
                              "KAVEM\xc2\x9b"
                              "31m"};
    const DeviceRecord record = MakeDeviceRecord(hostile);
    for (const std::string& text : {FormatDeviceTable(Scanned({record})),
                                    FormatChangeLine("added", ScannedFromRecord(record))}) {
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t c = NextCodePoint(text, pos);
            EXPECT_FALSE((c < 0x20 && c != U'\n') || (c >= 0x7F && c < 0xA0))
                << "control character " << int(c);
        }
        EXPECT_TRUE(Contains(text, "?]0;pwned?nas"));
    }
}

// The code points that a terminal acts on or that reorder or hide what it shows: C0 (but the
// line end), DEL, C1, bidirectional controls, zero-width and other invisible characters (the
// soft hyphen, the line and paragraph separators, the annotation characters and the tags).
bool ActsOnTerminal(char32_t c) {
    return (c < 0x20 && c != U'\n') || (c >= 0x7F && c < 0xA0) || c == 0x00AD || c == 0x061C ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

TEST(ScanFormat, NoOutputCarriesTerminalControlsOrHiddenReordering) {
    // One device text per kind: C1 CSI and NEL, DEL, C0, right-to-left override and isolate,
    // pop, zero-width space and joiner, word joiner and byte order mark.
    const char* const hostile[] = {
        "a\xc2\x9b"
        "31m\xc2\x85z",
        "b\x7f",
        "c\x1b[2J\x07",
        "d\xe2\x80\xae"
        "fdp.exe",
        "e\xe2\x81\xa7x",
        "f\xe2\x80\xac",
        "g\xe2\x80\x8bh\xe2\x80\x8d",
        "i\xe2\x81\xa0",
        "j\xef\xbb\xbf",
        // Line and paragraph separator, soft hyphen, interlinear annotation, tags.
        "k\xe2\x80\xa8l\xe2\x80\xa9",
        "m\xc2\xadn",
        "o\xef\xbf\xb9p\xef\xbf\xbaq\xef\xbf\xbb",
        "r\xf3\xa0\x80\x81s\xf3\xa0\x81\xbf",
    };
    for (const char* text : hostile) {
        const DeviceRecord record = MakeDeviceRecord({text, "198.18.1.12", text, text, text});
        const std::string json = FormatDeviceJson(Scanned({record}));
        const std::string ndjson =
            FormatChangeJson("added", ScanClock::time_point{}, ScannedFromRecord(record));
        for (const std::string& output :
             {FormatDeviceTable(Scanned({record})),
              FormatChangeLine("added", ScannedFromRecord(record)), json, ndjson}) {
            for (std::size_t pos = 0; pos < output.size();) {
                const char32_t c = NextCodePoint(output, pos);
                EXPECT_FALSE(ActsOnTerminal(c)) << "U+" << std::hex << int(c) << " in " << output;
            }
        }
        // JSON keeps the text itself, written as escapes.
        const nlohmann::json array = nlohmann::json::parse(json);
        EXPECT_EQ(array[0]["host"], text);
        EXPECT_EQ(array[0]["vendor"], text);
        EXPECT_EQ(nlohmann::json::parse(ndjson)["device"]["host"], text) << ndjson;
    }
}

TEST(ScanFormat, JsonEscapesWithTheCodePoint) {
    const std::string json = FormatDeviceJson(Scanned({MakeDeviceRecord(
        {"\x7f\xc2\x80\xc2\x9f\xe2\x80\xae\xe2\x81\xa9", "198.18.1.13", "", "", ""})}));
    EXPECT_NE(json.find(R"("id": "\u007f\u0080\u009f\u202e\u2069")"), std::string::npos) << json;
    // Beyond the first plane as JSON writes it: a surrogate pair (U+E0001, a language tag).
    const std::string tag = FormatDeviceJson(
        Scanned({MakeDeviceRecord({"\xc2\xad\xe2\x80\xa8\xf3\xa0\x80\x81", "1", "", "", ""})}));
    EXPECT_NE(tag.find(R"("id": "\u00ad\u2028\udb40\udc01")"), std::string::npos) << tag;
    // Ordinary texts beyond ASCII stay as they are.
    EXPECT_NE(
        FormatDeviceJson(Scanned({MakeDeviceRecord({"ä 存", "1", "", "", ""})})).find("\"ä 存\""),
        std::string::npos);
}

TEST(ScanFormat, JsonReadsBackWithEveryField) {
    DeviceRecord record =
        MakeDeviceRecord({"abc-1", "198.18.1.20", "nas \"q\" \\ 存", "P1", "Kavem"});
    SetRecordText(record.szExtra, "1.05");
    SetRecordText(record.szOsVersion, "2.1\x01");
    record.nType = kMessageAlive;

    const nlohmann::json array =
        nlohmann::json::parse(FormatDeviceJson(Scanned({record, MakeDeviceRecord(kNas)})));
    ASSERT_TRUE(array.is_array());
    ASSERT_EQ(array.size(), 2u);
    const nlohmann::json& first = array[0];
    std::vector<std::string> keys;
    for (const auto& item : first.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"addresses", "extra", "first_seen", "host", "id",
                                              "interface", "ip", "last_seen", "os_version",
                                              "product", "sources", "type", "vendor"}));
    EXPECT_EQ(first["id"], "abc-1");
    EXPECT_EQ(first["ip"], "198.18.1.20");
    EXPECT_EQ(first["host"], "nas \"q\" \\ 存");
    EXPECT_EQ(first["product"], "P1");
    EXPECT_EQ(first["extra"], "1.05");
    EXPECT_EQ(first["os_version"], "2.1\x01");
    EXPECT_EQ(first["vendor"], "Kavem");
    EXPECT_EQ(first["type"], kMessageAlive);
    EXPECT_EQ(array[1]["host"], "nas1");
}

TEST(ScanFormat, JsonIsLaidOutAsOneDumpOfTheWholeArray) {
    // Written one device at a time, the document keeps the layout scripts have read: that of
    // the whole array dumped at once, nested arrays and objects included.
    ScannedDevice device = ScannedFromRecord(MakeDeviceRecord(kNas));
    device.addresses.push_back("198.18.2.10");
    device.sources = {{SearchKind::kGroup, ""}, {SearchKind::kInterface, "198.18.0.1"}};
    device.interfaces = {"lan0", "lan1"};
    ScannedDevice bare = ScannedFromRecord(MakeDeviceRecord(kLongNas));
    bare.addresses.clear();
    for (const std::vector<ScannedDevice>& devices :
         {std::vector{device}, std::vector{device, bare, device}}) {
        const std::string json = FormatDeviceJson(devices);
        EXPECT_EQ(json, nlohmann::json::parse(json).dump(4) + "\n");
        std::string parts;
        std::size_t writes = 0;
        WriteDeviceJson(devices, [&](std::string_view part) {
            parts += part;
            ++writes;
        });
        EXPECT_EQ(parts, json);
        EXPECT_EQ(writes, devices.size() + 2);
    }
}

TEST(ScanFormat, JsonOfNoDevicesIsAnEmptyArray) {
    const nlohmann::json array = nlohmann::json::parse(FormatDeviceJson({}));
    ASSERT_TRUE(array.is_array());
    EXPECT_TRUE(array.empty());
}

TEST(ScanFormat, JsonOfTextsThatAreNoUtf8ReadsThemInTheCodePage) {
    // Bytes that start no UTF-8 sequence, a cut sequence and a lone lead byte: read in the code
    // page (these bytes are the same characters in Latin-1 and in Windows' 1252), and the
    // document still parses.
    const DeviceRecord record =
        MakeDeviceRecord({"\xff\xfe", "198.18.1.21", "a\xe5\xad", "\xed\xa0\xe9z", "KAVEM"});
    const nlohmann::json array = nlohmann::json::parse(FormatDeviceJson(Scanned({record})));
    EXPECT_EQ(array[0]["id"], "\u00ff\u00fe");
    EXPECT_EQ(array[0]["host"], "a\u00e5\u00ad");
    EXPECT_EQ(array[0]["product"], "\u00ed\u00a0\u00e9z");
}

TEST(ScanFormat, ChangeLineNamesTheChangeAndTheDevice) {
    // The product is "product=", as in the JSON: "type" there is the kind of message.
    EXPECT_EQ(FormatChangeLine("removed", ScannedFromRecord(MakeDeviceRecord(kNas))),
              "removed 198.18.1.10  host=nas1 product=P1 vendor=KAVEM id=A1");
    // Device texts that look like placeholders stay as they are.
    EXPECT_EQ(
        FormatChangeLine(
            "added", ScannedFromRecord(MakeDeviceRecord({"%1", "198.18.1.3", "%2", "%3", "X"}))),
        "added   198.18.1.3  host=%2 product=%3 vendor=X id=%1");
}

TEST(ScanFormat, JsonTellsWhoHeardTheDeviceAndWhen) {
    ScannedDevice device = ScannedFromRecord(MakeDeviceRecord(kNas));
    device.addresses.push_back("198.18.2.10");
    device.sources = {{SearchKind::kGroup, ""}, {SearchKind::kInterface, "198.18.0.1"}};
    device.interfaces = {"lan0"};
    device.firstSeen = ScanClock::time_point(std::chrono::milliseconds(1'766'089'478'123));
    device.lastSeen = device.firstSeen + std::chrono::hours(25) + std::chrono::milliseconds(7);

    const nlohmann::json object = nlohmann::json::parse(FormatDeviceJson({device}))[0];
    EXPECT_EQ(object["ip"], "198.18.1.10");
    EXPECT_EQ(object["addresses"], nlohmann::json({"198.18.1.10", "198.18.2.10"}));
    EXPECT_EQ(object["sources"], nlohmann::json::parse(R"([{"search": "group", "local_address": ""},
        {"search": "interface", "local_address": "198.18.0.1"}])"));
    EXPECT_EQ(object["interface"], "lan0");
    EXPECT_EQ(object["first_seen"], "2025-12-18T20:24:38.123Z");
    EXPECT_EQ(object["last_seen"], "2025-12-19T21:24:38.130Z");
}

TEST(ScanFormat, Rfc3339TimesInUtc) {
    const struct {
        std::int64_t milliseconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {951'782'400'999, "2000-02-29T00:00:00.999Z"},
        {4'102'444'799'001, "2099-12-31T23:59:59.001Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rfc3339Time(ScanClock::time_point(std::chrono::milliseconds(c.milliseconds))),
                  c.text);
    }
}

TEST(ScanFormat, ChangeJsonIsOneObjectOnOneLine) {
    // A host name with a line break and a right-to-left override: still one line, no raw control.
    const DeviceRecord record =
        MakeDeviceRecord({"A1", "198.18.1.10", "nas\n1\xe2\x80\xae", "P1", "KAVEM"});
    const ScanClock::time_point time(std::chrono::milliseconds(1'000));
    const std::string line = FormatChangeJson("removed", time, ScannedFromRecord(record, time));
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.find("\xe2\x80\xae"), std::string::npos);
    const nlohmann::json event = nlohmann::json::parse(line);
    EXPECT_EQ(event.size(), 3u);
    EXPECT_EQ(event["event"], "removed");
    EXPECT_EQ(event["time"], "1970-01-01T00:00:01.000Z");
    EXPECT_EQ(event["device"]["host"], "nas\n1\xe2\x80\xae");
    EXPECT_EQ(event["device"]["first_seen"], "1970-01-01T00:00:01.000Z");
}

TEST(ScanFormat, ByDeviceRowsListEveryAddress) {
    ScannedDevice device = ScannedFromRecord(MakeDeviceRecord(kNas));
    device.addresses = {"198.18.1.10", "198.18.2.10"};
    const std::vector<std::string> lines = Lines(FormatDeviceTable({device}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Contains(lines[1], " 198.18.1.10,198.18.2.10 ")) << lines[1];
    EXPECT_TRUE(Contains(FormatChangeLine("added", device), " 198.18.1.10,198.18.2.10  host="));
}

}  // namespace
