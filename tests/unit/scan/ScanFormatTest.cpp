// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "tests/unit/scan/ScanTestRecords.h"
#include "tools/scan/ScanFormat.h"

namespace {

const ScanDevice kNas{"A1", "198.18.1.10", "nas1", "P1", "KAVEM"};
const ScanDevice kLongNas{"uuid-long-identity", "198.18.1.200", "storage-room-2",
                          "HomeNas Pro",        "quenda",       kMessageAlive};

TEST(ScanFormat, TableListsDevicesInOrderUnderTheHeader) {
    const QStringList lines = FormatDeviceTable({MakeScanRecord(kNas), MakeScanRecord(kLongNas)})
                                  .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Host Name"));
    for (const char* column : {"IP Address", "Device Type", "Vendor", "Id"}) {
        EXPECT_TRUE(lines[0].contains(QString::fromLatin1(column))) << column;
    }
    EXPECT_TRUE(lines[1].startsWith("nas1 "));
    EXPECT_TRUE(lines[2].startsWith("storage-room-2 "));
    // Every column starts at the same place in every line.
    const qsizetype ipColumn = lines[0].indexOf("IP Address");
    EXPECT_EQ(lines[1].indexOf("198.18.1.10"), ipColumn);
    EXPECT_EQ(lines[2].indexOf("198.18.1.200"), ipColumn);
    const qsizetype idColumn = lines[0].lastIndexOf("Id");
    EXPECT_EQ(lines[1].indexOf("A1"), idColumn);
    EXPECT_EQ(lines[2].indexOf("uuid-long-identity"), idColumn);
    EXPECT_TRUE(lines[2].contains("HomeNas Pro"));
    EXPECT_TRUE(lines[2].contains("quenda"));
}

TEST(ScanFormat, EmptyRegistryGivesTheHeaderOnly) {
    EXPECT_EQ(FormatDeviceTable({}).count(u'\n'), 1);
}

TEST(ScanFormat, DeviceTextsCannotSendTerminalControls) {
    // An OSC title change, a CSI colour, a bell, a C1 CSI (UTF-8 C2 9B) and a carriage return.
    const ScanDevice hostile{"id\x1b[2J", "198.18.1.11", "\x1b]0;pwned\x07nas", "P\r1\x7f",
                             "KAVEM\xc2\x9b"
                             "31m"};
    const DeviceRecord record = MakeScanRecord(hostile);
    for (const QString& text : {FormatDeviceTable({record}), FormatChangeLine("added", record)}) {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            EXPECT_FALSE((u < 0x20 && u != u'\n') || (u >= 0x7F && u < 0xA0))
                << "control character " << int(u);
        }
        EXPECT_TRUE(text.contains("?]0;pwned?nas"));
    }
}

TEST(ScanFormat, PrintableTextKeepsOrdinaryUnicode) {
    EXPECT_EQ(PrintableText(QString::fromUtf8("Speicher-Ä 存储 nas")),
              QString::fromUtf8("Speicher-Ä 存储 nas"));
    EXPECT_EQ(PrintableText(QStringLiteral("a\tb\nc")), QStringLiteral("a?b?c"));
}

TEST(ScanFormat, JsonReadsBackWithEveryField) {
    DeviceRecord record =
        MakeScanRecord({"abc-1", "198.18.1.20", "nas \"q\" \\ 存", "P1", "Kavem"});
    SetRecordText(record.szExtra, "1.05");
    SetRecordText(record.szOsVersion, "2.1\x01");
    record.nType = kMessageAlive;

    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(FormatDeviceJson({record, MakeScanRecord(kNas)}), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isArray());
    const QJsonArray array = document.array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject first = array[0].toObject();
    EXPECT_EQ(first.keys(), (QStringList{"extra", "host", "id", "ip", "os_version", "product",
                                         "type", "vendor"}));
    EXPECT_EQ(first["id"].toString(), "abc-1");
    EXPECT_EQ(first["ip"].toString(), "198.18.1.20");
    EXPECT_EQ(first["host"].toString(), QString::fromUtf8("nas \"q\" \\ 存"));
    EXPECT_EQ(first["product"].toString(), "P1");
    EXPECT_EQ(first["extra"].toString(), "1.05");
    EXPECT_EQ(first["os_version"].toString(), QString::fromLatin1("2.1\x01"));
    EXPECT_EQ(first["vendor"].toString(), "Kavem");
    EXPECT_EQ(first["type"].toInt(), kMessageAlive);
    EXPECT_EQ(array[1].toObject()["host"].toString(), "nas1");
}

TEST(ScanFormat, JsonOfNoDevicesIsAnEmptyArray) {
    const QJsonDocument document = QJsonDocument::fromJson(FormatDeviceJson({}));
    ASSERT_TRUE(document.isArray());
    EXPECT_TRUE(document.array().isEmpty());
}

TEST(ScanFormat, ChangeLineNamesTheChangeAndTheDevice) {
    EXPECT_EQ(FormatChangeLine("removed", MakeScanRecord(kNas)),
              "removed 198.18.1.10  host=nas1 type=P1 vendor=KAVEM id=A1");
    // Device texts that look like placeholders stay as they are.
    EXPECT_EQ(FormatChangeLine("added", MakeScanRecord({"%1", "198.18.1.3", "%2", "%3", "X"})),
              "added   198.18.1.3  host=%2 type=%3 vendor=X id=%1");
}

}  // namespace
