// SPDX-License-Identifier: MIT
#include "discovery/reach/RememberedDevices.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "discovery/devices/DeviceRecord.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/PrivateFile.h"

namespace {

// Version 1 had no networks: its entries cannot be told to have answered for themselves on a
// network of this host (it kept whatever was heard), so such a file is not read.
constexpr std::string_view kHeader = "lumisca-remembered-devices 2";
constexpr std::string_view kForgottenKey = "forgotten\t";
constexpr std::size_t kFieldCount = 8;
constexpr char kEscape = '%';
constexpr std::string_view kFileName = "remembered-devices";
constexpr std::string_view kFolderName = "lumisca";
constexpr std::string_view kLockSuffix = ".lock";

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

bool ReadAddress(std::string_view field, std::uint32_t& address) {
    const std::optional<std::uint32_t> parsed = ParseDottedQuad(field);
    address = parsed.value_or(0);
    return parsed.has_value();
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

bool ReadNetwork(std::string_view field, std::string& network) {
    network.assign(field);
    return ParseNetworkText(field).has_value();
}

bool ReadLine(std::string_view line, RememberedDevice& device) {
    const std::vector<std::string_view> f = SplitFields(line);
    return f.size() == kFieldCount && ReadAddress(f[0], device.address) &&
           ReadNetwork(f[1], device.network) && ReadText(f[2], device.id) &&
           ReadText(f[3], device.hostName) && ReadText(f[4], device.product) &&
           ReadText(f[5], device.vendor) && ReadTime(f[6], device.firstSeen) &&
           ReadTime(f[7], device.lastSeen) && device.firstSeen <= device.lastSeen;
}

// The line after the header: "forgotten", a tab and a time in milliseconds.
bool ReadForgotten(std::string_view line, std::int64_t& forgottenAtMs) {
    return line.starts_with(kForgottenKey) &&
           ReadTime(line.substr(kForgottenKey.size()), forgottenAtMs);
}

// Takes the next line (without its line feed) off the front of text; false when none is whole.
bool TakeLine(std::string_view& text, std::string_view& line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

bool ParseLines(std::string_view text, RememberedFile& file) {
    std::string_view line;
    if (!TakeLine(text, line) || line != kHeader || !TakeLine(text, line) ||
        !ReadForgotten(line, file.forgottenAtMs)) {
        return false;
    }
    while (!text.empty()) {
        RememberedDevice device;
        // Every line ends with a line feed: a file cut anywhere is seen to be cut.
        if (file.devices.size() >= kMaxRememberedDevices || !TakeLine(text, line) ||
            !ReadLine(line, device)) {
            return false;
        }
        device.knownBefore = true;
        file.devices.push_back(std::move(device));
    }
    return true;
}

}  // namespace

std::string FormatRememberedDevices(const RememberedFile& file) {
    std::string text(kHeader);
    text += '\n';
    text += kForgottenKey;
    text += std::to_string(file.forgottenAtMs) + '\n';
    for (const RememberedDevice& d : file.devices) {
        text += DottedIPv4(d.address) + '\t' + d.network;
        for (const std::string* field : {&d.id, &d.hostName, &d.product, &d.vendor}) {
            text += '\t';
            AppendEscaped(text, std::string_view(*field).substr(0, kRecordTextSize - 1));
        }
        text += '\t' + std::to_string(d.firstSeen) + '\t' + std::to_string(d.lastSeen) + '\n';
    }
    return text;
}

bool ParseRememberedDevices(std::string_view text, RememberedFile& file) {
    file = {};
    if (!ParseLines(text, file)) {
        file = {};
        return false;
    }
    return true;
}

std::int64_t RememberedSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

std::int64_t RememberedMilliseconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

RememberedDevice RememberedFromSighting(const DeviceSighting& sighting) {
    const DeviceRecord& record = sighting.record;
    RememberedDevice device;
    // 0 for an address that is none (never one a device answered for): not remembered.
    device.address = ParseDottedQuad(RecordText(record.szIP)).value_or(0);
    device.id = RecordText(record.szId);
    device.hostName = RecordText(record.szHostName);
    device.product = RecordText(record.szProduct);
    device.vendor = RecordText(record.szVendor);
    const std::int64_t firstHeard = RememberedSeconds(sighting.firstHeard);
    device.firstSeen =
        sighting.knownBefore ? std::min(sighting.firstSeenBefore, firstHeard) : firstHeard;
    device.lastSeen = RememberedSeconds(sighting.lastHeard);
    device.knownBefore = sighting.knownBefore;
    device.heardAtMs = RememberedMilliseconds(sighting.lastHeard);
    return device;
}

DeviceSighting SightingOfRemembered(const RememberedDevice& device) {
    DeviceSighting sighting;
    sighting.record = MakeDeviceRecord({.id = device.id,
                                        .ip = DottedIPv4(device.address),
                                        .host = device.hostName,
                                        .product = device.product,
                                        .vendor = device.vendor});
    sighting.ownAnswer = true;  // only own answers are remembered
    sighting.knownBefore = device.knownBefore;
    sighting.firstSeenBefore = device.firstSeen;
    return sighting;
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

std::string RememberedNetwork(std::uint32_t address, const AttachedNetworks& attached,
                              bool namedByUser, std::uint32_t routeSource) {
    if (const std::optional<LocalIPv4> network = NeighbourNetwork(address, attached)) {
        return NetworkText(*network);
    }
    if (!namedByUser || OnAttachedNetwork(address, attached)) {
        return {};
    }
    const auto through = std::find_if(attached.begin(), attached.end(), [&](const LocalIPv4& l) {
        return routeSource != 0 && l.address == routeSource;
    });
    return through == attached.end() ? std::string() : NetworkText(*through);
}

bool IsRememberedDeviceReachable(const RememberedDevice& device, const AttachedNetworks& attached) {
    const std::optional<LocalIPv4> network = ParseNetworkText(device.network);
    if (!network || !IsAttachedNetwork(*network, attached)) {
        return false;
    }
    return NeighbourNetwork(device.address, attached).has_value() ||
           !OnAttachedNetwork(device.address, attached);
}

RememberedFile LoadRememberedDevices(const std::string& path, bool& damaged) {
    RememberedFile file;
    std::string text;
    damaged = false;
    switch (ReadPrivateFile(path, kMaxRememberedFileBytes, text)) {
        case PrivateFileRead::kMissing:
            break;
        case PrivateFileRead::kRefused:
            damaged = true;
            break;
        case PrivateFileRead::kRead:
            damaged = !ParseRememberedDevices(text, file);
            break;
    }
    return file;
}

bool SaveRememberedDevices(const std::string& path, RememberedFile file, std::int64_t now) {
    BoundRememberedDevices(file.devices, now);
    return !path.empty() && WritePrivateFile(path, FormatRememberedDevices(file));
}

bool MergeRememberedDevices(const std::string& path, const std::vector<RememberedDevice>& heard,
                            std::int64_t now) {
    const CPrivateFileLock lock(path + std::string(kLockSuffix));
    if (path.empty() || !lock.Locked()) {
        return false;
    }
    bool damaged = false;
    RememberedFile file = LoadRememberedDevices(path, damaged);
    for (const RememberedDevice& device : heard) {
        if (device.heardAtMs > file.forgottenAtMs) {
            NoteRememberedDevice(file.devices, device);
        }
    }
    return SaveRememberedDevices(path, std::move(file), now);
}

bool ForgetRememberedDevicesFile(const std::string& path, std::int64_t nowMs) {
    const CPrivateFileLock lock(path + std::string(kLockSuffix));
    if (path.empty() || !lock.Locked()) {
        return false;
    }
    RememberedFile forgotten;
    forgotten.forgottenAtMs = nowMs;
    return SaveRememberedDevices(path, std::move(forgotten), nowMs / 1000);
}
