// SPDX-License-Identifier: MIT
#include "tools/scan/ScanFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "tools/scan/JsonText.h"
#include "tools/scan/ScanText.h"

namespace {

constexpr std::size_t kColumns = 5;
constexpr std::size_t kColumnGap = 2;
// "added" and "updated" are padded to the width of "removed".
constexpr std::size_t kChangeNameWidth = 7;
using Row = std::array<std::string, kColumns>;

std::string Joined(const std::vector<std::string>& texts, char separator) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty()) {
            joined += separator;
        }
        joined += text;
    }
    return joined;
}

Row TableRow(const ScannedDevice& device) {
    const DeviceRecord& record = device.record;
    return {PrintableText(RecordUtf8(record.szHostName)),
            PrintableText(Joined(device.addresses, ',')),
            PrintableText(RecordUtf8(record.szProduct)), PrintableText(RecordUtf8(record.szVendor)),
            PrintableText(RecordUtf8(record.szId))};
}

std::string TableLine(const Row& row, const std::array<std::size_t, kColumns>& widths) {
    std::string line;
    for (std::size_t i = 0; i < kColumns; ++i) {
        line += row[i];
        if (i + 1 < kColumns) {
            line.append(widths[i] + kColumnGap - TextWidth(row[i]), ' ');
        }
    }
    return line + '\n';
}

// The shape the README gives as a stable interface: keys may be added, none changed. Keys
// in sorted order, as the document has always had them.
void WriteDevice(CJsonWriter& json, const ScannedDevice& device) {
    const DeviceRecord& record = device.record;
    const auto text = [&json](std::string_view key, std::string_view value) {
        json.Key(key);
        json.String(value);
    };
    json.BeginObject();
    json.Key("addresses");
    json.BeginArray();
    for (const std::string& address : device.addresses) {
        json.String(address);
    }
    json.EndArray();
    text("extra", RecordUtf8(record.szExtra));
    text("first_seen", Rfc3339Time(device.firstSeen));
    text("host", RecordUtf8(record.szHostName));
    text("id", RecordUtf8(record.szId));
    text("interface", Joined(device.interfaces, ','));
    text("ip", RecordUtf8(record.szIP));
    text("last_seen", Rfc3339Time(device.lastSeen));
    text("os_version", RecordUtf8(record.szOsVersion));
    text("product", RecordUtf8(record.szProduct));
    json.Key("sources");
    json.BeginArray();
    for (const HeardBy& source : device.sources) {
        json.BeginObject();
        text("local_address", source.localAddress);
        text("search", source.search);
        json.EndObject();
    }
    json.EndArray();
    json.Key("type");
    json.Number(record.nType);
    text("vendor", RecordUtf8(record.szVendor));
    json.EndObject();
}

}  // namespace

std::string FormatDeviceTable(const std::vector<ScannedDevice>& devices) {
    std::vector<Row> rows{{"Host Name", "IP Address", "Device Type", "Vendor", "Id"}};
    for (const ScannedDevice& device : devices) {
        rows.push_back(TableRow(device));
    }
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < kColumns; ++i) {
            widths[i] = std::max(widths[i], TextWidth(row[i]));
        }
    }
    std::string table;
    for (const Row& row : rows) {
        table += TableLine(row, widths);
    }
    return table;
}

void WriteDeviceJson(const std::vector<ScannedDevice>& devices,
                     const std::function<void(std::string_view)>& write) {
    if (devices.empty()) {
        write("[\n]\n");  // the form scripts have always read
        return;
    }
    std::string part;
    CJsonWriter json(part, true);
    json.BeginArray();
    for (const ScannedDevice& device : devices) {
        WriteDevice(json, device);
        write(part);
        part.clear();
    }
    json.EndArray();
    part += '\n';
    write(part);
}

std::string FormatDeviceJson(const std::vector<ScannedDevice>& devices) {
    std::string json;
    WriteDeviceJson(devices, [&](std::string_view part) { json += part; });
    return json;
}

std::string FormatChangeLine(std::string_view change, const ScannedDevice& device) {
    const DeviceRecord& record = device.record;
    std::string line(change);
    line.resize(std::max(line.size(), kChangeNameWidth), ' ');
    line += ' ' + Joined(device.addresses, ',') + "  host=" + RecordUtf8(record.szHostName) +
            " product=" + RecordUtf8(record.szProduct) + " vendor=" + RecordUtf8(record.szVendor) +
            " id=" + RecordUtf8(record.szId);
    return PrintableText(line);
}

std::string FormatChangeJson(std::string_view change, ScanClock::time_point time,
                             const ScannedDevice& device) {
    std::string line;
    CJsonWriter json(line, false);
    json.BeginObject();
    json.Key("device");
    WriteDevice(json, device);
    json.Key("event");
    json.String(change);
    json.Key("time");
    json.String(Rfc3339Time(time));
    json.EndObject();
    return line + '\n';
}

std::string Rfc3339Time(ScanClock::time_point time) {
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(floor<milliseconds>(time - day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return text;
}
