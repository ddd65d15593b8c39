// SPDX-License-Identifier: MIT
#include "tools/scan/ScanFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <array>

#include "platform/LocalText.h"

namespace {

constexpr std::size_t kColumns = 5;
using Row = std::array<QString, kColumns>;

Row TableRow(const DeviceRecord& device) {
    return {PrintableText(RecordString(device.szHostName)),
            PrintableText(RecordString(device.szIP)), PrintableText(RecordString(device.szProduct)),
            PrintableText(RecordString(device.szVendor)), PrintableText(RecordString(device.szId))};
}

QString TableLine(const Row& row, const std::array<qsizetype, kColumns>& widths) {
    QString line;
    for (std::size_t i = 0; i < kColumns; ++i) {
        line += i + 1 < kColumns ? row[i].leftJustified(widths[i] + 2) : row[i];
    }
    return line + u'\n';
}

}  // namespace

QString RecordString(const char (&field)[kRecordTextSize]) {
    const std::string_view text = RecordText(field);
    return LocalToWide(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

QString PrintableText(const QString& text) {
    QString printable = text;
    for (QChar& c : printable) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            c = u'?';
        }
    }
    return printable;
}

QString FormatDeviceTable(const std::vector<DeviceRecord>& devices) {
    std::vector<Row> rows{{"Host Name", "IP Address", "Device Type", "Vendor", "Id"}};
    for (const DeviceRecord& device : devices) {
        rows.push_back(TableRow(device));
    }
    std::array<qsizetype, kColumns> widths{};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < kColumns; ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    QString table;
    for (const Row& row : rows) {
        table += TableLine(row, widths);
    }
    return table;
}

QByteArray FormatDeviceJson(const std::vector<DeviceRecord>& devices) {
    QJsonArray array;
    for (const DeviceRecord& device : devices) {
        array.append(QJsonObject{
            {"id", RecordString(device.szId)},
            {"ip", RecordString(device.szIP)},
            {"host", RecordString(device.szHostName)},
            {"product", RecordString(device.szProduct)},
            {"extra", RecordString(device.szExtra)},
            {"os_version", RecordString(device.szOsVersion)},
            {"vendor", RecordString(device.szVendor)},
            {"type", device.nType},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QString FormatChangeLine(const QString& change, const DeviceRecord& device) {
    return PrintableText(QStringLiteral("%1 %2  host=%3 type=%4 vendor=%5 id=%6")
                             .arg(change, -7)
                             .arg(RecordString(device.szIP), RecordString(device.szHostName),
                                  RecordString(device.szProduct), RecordString(device.szVendor),
                                  RecordString(device.szId)));
}
