// SPDX-License-Identifier: MIT
#include "discovery/RememberedDevices.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include <boost/asio/ip/address_v4.hpp>

#include "discovery/DeviceRecord.h"
#include "platform/system/PrivateFile.h"

namespace {

constexpr std::string_view kHeader = "lumisca-remembered-devices 1";
constexpr std::size_t kFieldCount = 7;
constexpr char kEscape = '%';
constexpr std::string_view kFileName = "remembered-devices";
constexpr std::string_view kFolderName = "lumisca";

bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == static_cast<unsigned char>(kEscape);
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (NeedsEscape(static_cast<unsigned char>(c))) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A record text: at most 31 bytes once unescaped, every escape well formed.
bool ReadText(std::string_view field, std::string& text) {
    text.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != kEscape) {
            if (NeedsEscape(static_cast<unsigned char>(field[i]))) {
                return false;
            }
            text += field[i];
            continue;
        }
        if (i + 2 >= field.size()) {
            return false;
        }
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text.size() < kRecordTextSize;
}

bool ReadTime(std::string_view field, std::int64_t& time) {
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), time);
    return ec == std::errc() && end == field.data() + field.size() && time >= 0;
}

bool ReadAddress(std::string_view field, std::string& address) {
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address_v4(std::string(field), ec);
    address.assign(field);
    return !ec && parsed.to_string() == address;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    for (std::size_t tab = line.find('\t'); tab != line.npos; tab = line.find('\t', begin)) {
        fields.push_back(line.substr(begin, tab - begin));
        begin = tab + 1;
    }
    fields.push_back(line.substr(begin));
    return fields;
}

bool ReadLine(std::string_view line, RememberedDevice& device) {
    const std::vector<std::string_view> f = SplitFields(line);
    return f.size() == kFieldCount && ReadAddress(f[0], device.address) &&
           ReadText(f[1], device.id) && ReadText(f[2], device.hostName) &&
           ReadText(f[3], device.product) && ReadText(f[4], device.vendor) &&
           ReadTime(f[5], device.firstSeen) && ReadTime(f[6], device.lastSeen) &&
           device.firstSeen <= device.lastSeen;
}

}  // namespace

std::string FormatRememberedDevices(const std::vector<RememberedDevice>& devices) {
    std::string text(kHeader);
    text += '\n';
    for (const RememberedDevice& d : devices) {
        text += d.address;
        for (const std::string* field : {&d.id, &d.hostName, &d.product, &d.vendor}) {
            text += '\t';
            AppendEscaped(text, std::string_view(*field).substr(0, kRecordTextSize - 1));
        }
        text += '\t' + std::to_string(d.firstSeen) + '\t' + std::to_string(d.lastSeen) + '\n';
    }
    return text;
}

bool ParseRememberedDevices(std::string_view text, std::vector<RememberedDevice>& devices) {
    devices.clear();
    // Every line ends with a line feed: a file cut anywhere is seen to be cut.
    if (!text.starts_with(std::string(kHeader) + '\n') || !text.ends_with('\n')) {
        return false;
    }
    text.remove_prefix(kHeader.size() + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        RememberedDevice device;
        if (devices.size() >= kMaxRememberedDevices || !ReadLine(text.substr(0, end), device)) {
            devices.clear();
            return false;
        }
        device.knownBefore = true;
        devices.push_back(std::move(device));
        text.remove_prefix(end + 1);
    }
    return true;
}

std::int64_t RememberedSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

void RefreshRememberedDevice(RememberedDevice& known, const RememberedDevice& heard) {
    const std::int64_t firstSeen = std::min(known.firstSeen, heard.lastSeen);
    const bool knownBefore = known.knownBefore;
    known = heard;
    known.firstSeen = firstSeen;
    known.knownBefore = knownBefore;
}

void NoteRememberedDevice(std::vector<RememberedDevice>& devices, const RememberedDevice& device) {
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const RememberedDevice& d) {
        return d.address == device.address;
    });
    if (found == devices.end()) {
        devices.push_back(device);
        devices.back().firstSeen = std::min(device.firstSeen, device.lastSeen);
        return;
    }
    RefreshRememberedDevice(*found, device);
}

void BoundRememberedDevices(std::vector<RememberedDevice>& devices, std::int64_t now) {
    std::erase_if(devices,
                  [&](const RememberedDevice& d) { return d.lastSeen < now - kRememberSeconds; });
    std::stable_sort(devices.begin(), devices.end(),
                     [](const RememberedDevice& a, const RememberedDevice& b) {
                         if (a.knownBefore != b.knownBefore) {
                             return a.knownBefore;
                         }
                         return a.lastSeen > b.lastSeen;
                     });
    if (devices.size() > kMaxRememberedDevices) {
        devices.resize(kMaxRememberedDevices);
    }
}

std::string RememberedDevicesPath() {
    const std::string folder = PrivateCacheFolder(std::string(kFolderName));
    return folder.empty() ? folder : folder + "/" + std::string(kFileName);
}

std::vector<RememberedDevice> LoadRememberedDevices(const std::string& path, bool& damaged) {
    std::vector<RememberedDevice> devices;
    std::string text;
    damaged = false;
    switch (ReadPrivateFile(path, kMaxRememberedFileBytes, text)) {
        case PrivateFileRead::kMissing:
            break;
        case PrivateFileRead::kRefused:
            damaged = true;
            break;
        case PrivateFileRead::kRead:
            damaged = !ParseRememberedDevices(text, devices);
            break;
    }
    return devices;
}

bool SaveRememberedDevices(const std::string& path, std::vector<RememberedDevice> devices,
                           std::int64_t now) {
    BoundRememberedDevices(devices, now);
    return !path.empty() && WritePrivateFile(path, FormatRememberedDevices(devices));
}
