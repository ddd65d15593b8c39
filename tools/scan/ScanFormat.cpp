// SPDX-License-Identifier: MIT
#include "tools/scan/ScanFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "tools/scan/ScanText.h"

namespace {

constexpr std::size_t kColumns = 5;
constexpr std::size_t kColumnGap = 2;
constexpr int kJsonIndent = 4;
using Row = std::array<std::string, kColumns>;

Row TableRow(const DeviceRecord& device) {
    return {PrintableText(RecordUtf8(device.szHostName)), PrintableText(RecordUtf8(device.szIP)),
            PrintableText(RecordUtf8(device.szProduct)), PrintableText(RecordUtf8(device.szVendor)),
            PrintableText(RecordUtf8(device.szId))};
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

nlohmann::json DeviceObject(const DeviceRecord& device) {
    return {
        {"id", RecordUtf8(device.szId)},         {"ip", RecordUtf8(device.szIP)},
        {"host", RecordUtf8(device.szHostName)}, {"product", RecordUtf8(device.szProduct)},
        {"extra", RecordUtf8(device.szExtra)},   {"os_version", RecordUtf8(device.szOsVersion)},
        {"vendor", RecordUtf8(device.szVendor)}, {"type", device.nType},
    };
}

// nlohmann-json escapes C0 in strings but writes DEL, C1 and the invisible formatting
// characters raw, which a terminal showing the document would act on. Outside strings the
// document has only ASCII punctuation and its own line ends, so every other such character
// lies in a string and becomes an escape there.
std::string TerminalSafeJson(std::string_view json) {
    std::string safe;
    for (std::size_t pos = 0; pos < json.size();) {
        const char32_t c = NextCodePoint(json, pos);
        if (c != U'\n' && ActsOnTerminal(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            safe += escape;
        } else {
            AppendUtf8(safe, c);
        }
    }
    return safe;
}

}  // namespace

std::string FormatDeviceTable(const std::vector<DeviceRecord>& devices) {
    std::vector<Row> rows{{"Host Name", "IP Address", "Device Type", "Vendor", "Id"}};
    for (const DeviceRecord& device : devices) {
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

std::string FormatDeviceJson(const std::vector<DeviceRecord>& devices) {
    if (devices.empty()) {
        return "[\n]\n";  // the form scripts have always read
    }
    nlohmann::json array = nlohmann::json::array();
    for (const DeviceRecord& device : devices) {
        array.push_back(DeviceObject(device));
    }
    return TerminalSafeJson(array.dump(kJsonIndent)) + '\n';
}

std::string FormatChangeLine(std::string_view change, const DeviceRecord& device) {
    std::string line(change);
    line.resize(std::max<std::size_t>(line.size(), 7), ' ');
    line += ' ' + RecordUtf8(device.szIP) + "  host=" + RecordUtf8(device.szHostName) +
            " product=" + RecordUtf8(device.szProduct) + " vendor=" + RecordUtf8(device.szVendor) +
            " id=" + RecordUtf8(device.szId);
    return PrintableText(line);
}
