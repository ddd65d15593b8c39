// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "discovery/devices/DeviceRecord.h"
#include "tests/support/TestRecords.h"

namespace {

TEST(DeviceRecordTest, InitClearsTextsAndSetsReservedDefaults) {
    DeviceRecord record;
    std::memset(&record, 0x5A, sizeof record);
    InitDeviceRecord(record);
    EXPECT_EQ(RecordText(record.szId), "");
    EXPECT_EQ(RecordText(record.szVendor), "");
    EXPECT_EQ(record.bReserved, 0);
    EXPECT_EQ(record.nType, 0);
    EXPECT_EQ(record.nReserved1, 60);
    EXPECT_EQ(record.nReserved2, 0);
}

TEST(DeviceRecordTest, TextIsCutTo31CharactersAndZeroFilled) {
    DeviceRecord record;
    std::memset(&record, 0x5A, sizeof record);
    SetRecordText(record.szHostName, std::string(40, 'h'));
    EXPECT_EQ(RecordText(record.szHostName), std::string(31, 'h'));
    EXPECT_EQ(record.szHostName[31], '\0');

    SetRecordText(record.szHostName, "ab");
    for (std::size_t i = 2; i < kRecordTextSize; ++i) {
        EXPECT_EQ(record.szHostName[i], '\0') << i;
    }
    // An embedded zero ends the text.
    SetRecordText(record.szHostName, std::string_view("ab\0cd", 5));
    EXPECT_EQ(RecordText(record.szHostName), "ab");
}

// A text that does not fit is cut before the character that would not fit whole, so that a
// host name in UTF-8 never ends in half a character.
TEST(DeviceRecordTest, ALongTextIsCutBetweenUtf8Characters) {
    const std::string a29(29, 'a');
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"财务部二楼备份存储服务器", "财务部二楼备份存储服"},  // 3-byte characters: 30 of 36
        {a29 + "é", a29 + "é"},                                // 31 bytes fit whole
        {a29 + "a" + "é", a29 + "a"},                          // 30 + 2: the é goes
        {a29 + "aa" + "é", a29 + "aa"},
        {a29.substr(0, 28) + "😀", a29.substr(0, 28)},        // 28 + 4
        {a29.substr(0, 27) + "😀", a29.substr(0, 27) + "😀"},  // 27 + 4 = 31
        {std::string(40, 'h'), std::string(31, 'h')},
    };
    for (const auto& c : cases) {
        DeviceRecord record;
        SetRecordText(record.szHostName, c.text);
        EXPECT_EQ(RecordText(record.szHostName), c.kept) << c.text;
    }
}

TEST(DeviceRecordTest, MakeDeviceRecordPutsEachTextInItsFieldOnACleanRecord) {
    const std::string longHost(40, 'h');
    const DeviceRecord record = MakeDeviceRecord({.id = "uuid-1",
                                                  .ip = "198.18.1.10",
                                                  .host = longHost,
                                                  .product = "P1",
                                                  .vendor = "KAVEM",
                                                  .type = kMessageAlive,
                                                  .extra = "1.05",
                                                  .osVersion = "2.1"});
    EXPECT_EQ(RecordText(record.szId), "uuid-1");
    EXPECT_EQ(RecordText(record.szIP), "198.18.1.10");
    EXPECT_EQ(RecordText(record.szHostName), longHost.substr(0, kRecordTextSize - 1));
    EXPECT_EQ(RecordText(record.szProduct), "P1");
    EXPECT_EQ(RecordText(record.szVendor), "KAVEM");
    EXPECT_EQ(RecordText(record.szExtra), "1.05");
    EXPECT_EQ(RecordText(record.szOsVersion), "2.1");
    EXPECT_EQ(record.nType, kMessageAlive);
    EXPECT_EQ(record.nReserved1, 60);
    // Fields not named stay empty; the type is a reply's unless named.
    const DeviceRecord bare = MakeDeviceRecord({.ip = "198.18.1.11"});
    EXPECT_EQ(RecordText(bare.szId), "");
    EXPECT_EQ(RecordText(bare.szOsVersion), "");
    EXPECT_EQ(bare.nType, kMessageReply);
}

TEST(DeviceRecordTest, TerminateEndsEveryFieldWithinItsWidth) {
    DeviceRecord record;
    std::memset(&record, 'x', sizeof record);
    TerminateRecordTexts(record);
    for (const char* field : {record.szId, record.szIP, record.szHostName, record.szProduct,
                              record.szExtra, record.szOsVersion, record.szVendor}) {
        EXPECT_EQ(std::strlen(field), 31u);
    }
}

TEST(DeviceRecordTest, SameDeviceComparesTheSevenTextsOnly) {
    const DeviceRecord a = MakeRecord("A1", "198.18.0.10");
    DeviceRecord b = a;
    b.nType = kMessageGoodbye;
    b.nReserved1 = 7;
    b.nReserved2 = 8;
    b.bReserved = 1;
    EXPECT_TRUE(SameDevice(a, b));

    const auto differsIn = [&](auto member) {
        DeviceRecord c = a;
        SetRecordText(c.*member, "other");
        return !SameDevice(a, c);
    };
    EXPECT_TRUE(differsIn(&DeviceRecord::szId));
    EXPECT_TRUE(differsIn(&DeviceRecord::szIP));
    EXPECT_TRUE(differsIn(&DeviceRecord::szHostName));
    EXPECT_TRUE(differsIn(&DeviceRecord::szProduct));
    EXPECT_TRUE(differsIn(&DeviceRecord::szExtra));
    EXPECT_TRUE(differsIn(&DeviceRecord::szOsVersion));
    EXPECT_TRUE(differsIn(&DeviceRecord::szVendor));
}

TEST(DeviceRecordTest, SameDeviceIgnoresBytesBehindTheText) {
    DeviceRecord a = MakeRecord("A1", "198.18.0.10");
    DeviceRecord b = a;
    a.szExtra[5] = 'q';  // behind the terminating zero
    EXPECT_TRUE(SameDevice(a, b));
}

TEST(DeviceRecordTest, VendorFilter) {
    struct Case {
        const char* vendor;
        bool accepted;
    };
    const Case cases[] = {
        {"QUENDA", true}, {"quenda", true},  {"Kavem", true},   {"ORVEN", true},
        {"orVen", true},  {"KAVEM ", false}, {" KAVEM", false}, {"KAVE", false},
        {"", false},      {"KAVEMX", false}, {"ACME", false},   {"QUENDA\xC3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptedVendor(c.vendor), c.accepted) << '"' << c.vendor << '"';
    }
    EXPECT_FALSE(IsAcceptedVendor(nullptr));
}

}  // namespace
