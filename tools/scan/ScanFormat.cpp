// SPDX-License-Identifier: MIT
#include "tools/scan/ScanFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/system/PrintableText.h"
#include "tools/scan/ScanText.h"

namespace {

constexpr std::size_t kColumns = 5;
constexpr std::size_t kColumnGap = 2;
constexpr int kJsonIndent = 4;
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

// Filled key by key: an initializer list would build every pair as an array of its own first,
// which costs more than the rest of the document.
nlohmann::json SourcesJson(const std::vector<HeardBy>& sources) {
    nlohmann::json array = nlohmann::json::array();
    for (const HeardBy& source : sources) {
        nlohmann::json& entry = array.emplace_back(nlohmann::json::object());
        entry["search"] = SearchKindName(source.kind);
        entry["local_address"] = source.localAddress;
    }
    return array;
}

// The shape the README gives as a stable interface: keys may be added, none changed.
nlohmann::json DeviceJson(const ScannedDevice& device) {
    const DeviceRecord& record = device.record;
    nlohmann::json json = nlohmann::json::object();
    json["id"] = RecordUtf8(record.szId);
    json["ip"] = RecordUtf8(record.szIP);
    json["addresses"] = device.addresses;
    json["host"] = RecordUtf8(record.szHostName);
    json["product"] = RecordUtf8(record.szProduct);
    json["extra"] = RecordUtf8(record.szExtra);
    json["os_version"] = RecordUtf8(record.szOsVersion);
    json["vendor"] = RecordUtf8(record.szVendor);
    json["type"] = record.nType;
    json["sources"] = SourcesJson(device.sources);
    json["interface"] = Joined(device.interfaces, ',');
    json["first_seen"] = Rfc3339Time(device.firstSeen);
    json["last_seen"] = Rfc3339Time(device.lastSeen);
    return json;
}

// c as JSON writes it: \uXXXX, beyond the first plane as a surrogate pair.
void AppendJsonEscape(std::string& out, char32_t c) {
    char escape[16];
    if (c < 0x10000) {
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
    } else {
        const char32_t offset = c - 0x10000;
        std::snprintf(escape, sizeof escape, "\\u%04x\\u%04x",
                      static_cast<unsigned>(0xD800 + (offset >> 10)),
                      static_cast<unsigned>(0xDC00 + (offset & 0x3FF)));
    }
    out += escape;
}

// nlohmann-json escapes C0 in strings but writes DEL, C1 and the invisible formatting
// characters raw, which a terminal showing the document would act on. Outside strings the
// document has only ASCII punctuation and its own line ends, so every other such character
// lies in a string and becomes an escape there.
std::string TerminalSafeJson(std::string_view json) {
    // Printable ASCII and line ends need no look, and are nearly all a document holds.
    const auto plain = [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\n'; };
    std::string safe;
    safe.reserve(json.size());
    for (std::size_t pos = 0; pos < json.size();) {
        const std::size_t run =
            std::find_if_not(json.begin() + pos, json.end(), plain) - json.begin() - pos;
        safe.append(json, pos, run);
        pos += run;
        if (pos == json.size()) {
            break;
        }
        const char32_t c = NextCodePoint(json, pos);
        if (IsHiddenOrControl(c)) {
            AppendJsonEscape(safe, c);
        } else {
            AppendUtf8(safe, c);
        }
    }
    return safe;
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
    // One device at a time, laid out as one dump of the whole array would lay it out: each
    // object one level in. Strings hold no raw line ends, so every line end starts a line.
    const std::string indent(kJsonIndent, ' ');
    write("[\n");
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string object = DeviceJson(devices[i]).dump(kJsonIndent);
        std::string element = indent;
        element.reserve(object.size() * 5 / 4);
        for (std::size_t from = 0; from < object.size();) {
            const std::size_t end = std::min(object.find('\n', from), object.size() - 1) + 1;
            element.append(object, from, end - from);
            if (object[end - 1] == '\n') {
                element += indent;
            }
            from = end;
        }
        element += i + 1 < devices.size() ? ",\n" : "\n";
        write(TerminalSafeJson(element));
    }
    write("]\n");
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
    const nlohmann::json event = {
        {"event", std::string(change)},
        {"time", Rfc3339Time(time)},
        {"device", DeviceJson(device)},
    };
    return TerminalSafeJson(event.dump()) + '\n';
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
