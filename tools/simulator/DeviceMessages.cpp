// SPDX-License-Identifier: MIT
#include "tools/simulator/DeviceMessages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "discovery/protocol/SsdpProtocol.h"

namespace {

constexpr std::pair<std::string_view, DeviceFault> kFaultNames[] = {
    {"none", DeviceFault::kNone},
    {"zero", DeviceFault::kZeroLength},
    {"size147", DeviceFault::kSize147},
    {"size149", DeviceFault::kSize149},
    {"size1024", DeviceFault::kSize1024},
    {"size1025", DeviceFault::kSize1025},
    {"wrong-first-byte", DeviceFault::kWrongFirstByte},
    {"no-location", DeviceFault::kNoLocation},
    {"location-no-port", DeviceFault::kLocationNoPort},
    {"server-no-firmware", DeviceFault::kServerNoFirmware},
    {"no-rootdevice", DeviceFault::kNoRootDevice},
};

std::string LocationLine(const SimulatedDevice& device, DeviceFault fault) {
    if (fault == DeviceFault::kNoLocation) {
        return {};
    }
    std::string url = "http://" + (device.location.empty() ? device.address : device.location);
    if (fault != DeviceFault::kLocationNoPort) {
        url += ":" + std::to_string(device.webPort);
    }
    return std::string(kSsdpLocation) + " " + url + "/description.xml\r\n";
}

std::string ServerLine(const SimulatedDevice& device, DeviceFault fault) {
    std::string tail = device.vendor + "/" + device.host + "/" + device.product;
    if (!device.extra.empty()) {
        tail += "/" + device.extra;
    }
    const std::string system = fault == DeviceFault::kServerNoFirmware
                                   ? "Linux/" + device.firmware
                                   : std::string(kSsdpFirmwareVersion) + device.firmware;
    return std::string(kSsdpServer) + " " + system + ", UPnP/1.0, " + tail + "\r\n";
}

std::string UsnValue(const SimulatedDevice& device, std::string_view target) {
    return std::string(kSsdpUuid) + device.id + std::string(kSsdpUuidEnd) + std::string(target);
}

std::string ReplyHead(const SimulatedDevice& device, DeviceFault fault, std::string_view target) {
    return "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\n" +
           LocationLine(device, fault) + ServerLine(device, fault) + "ST: " + std::string(target) +
           "\r\n";
}

bool IsSearchTargetLine(std::string_view line) {
    constexpr std::string_view name = "st:";
    if (line.size() < name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) {
            return false;
        }
    }
    return true;
}

// The ST header's value without the blanks around it; empty when there is none.
std::string_view SearchTarget(std::string_view search) {
    for (std::size_t at = 0; at < search.size();) {
        const std::size_t end = std::min(search.find("\r\n", at), search.size());
        std::string_view line = search.substr(at, end - at);
        if (IsSearchTargetLine(line)) {
            line.remove_prefix(3);
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t");
            return first == line.npos ? std::string_view() : line.substr(first, last - first + 1);
        }
        at = end + 2;
    }
    return {};
}

}  // namespace

bool ParseDeviceFault(std::string_view name, DeviceFault& fault) {
    for (const auto& [text, value] : kFaultNames) {
        if (name == text) {
            fault = value;
            return true;
        }
    }
    return false;
}

std::string BroadcastReplyText(const SimulatedDevice& device) {
    return std::string(kBroadcastKeyId) + device.id + kBroadcastSeparator +
           std::string(kBroadcastKeyHost) + device.host + kBroadcastSeparator +
           std::string(kBroadcastKeyVendor) + device.vendor + kBroadcastSeparator +
           std::string(kBroadcastKeyProduct) + device.product;
}

BroadcastDatagram BuildBroadcastReply(unsigned char type, std::string_view text) {
    BroadcastDatagram reply{};
    reply[0] = kBroadcastReplyByte;
    reply[kBroadcastTypeOffset] = type;
    std::memcpy(reply.data() + kBroadcastTextOffset, text.data(),
                std::min(text.size(), kBroadcastTextSize));
    return reply;
}

std::string BuildBroadcastAnswer(const SimulatedDevice& device, unsigned char type,
                                 DeviceFault fault) {
    const BroadcastDatagram reply = BuildBroadcastReply(type, BroadcastReplyText(device));
    std::string bytes(reply.begin(), reply.end());
    switch (fault) {
        case DeviceFault::kZeroLength:
            bytes.clear();
            break;
        case DeviceFault::kSize147:
            bytes.resize(147);
            break;
        case DeviceFault::kSize149:
            bytes.resize(149);
            break;
        case DeviceFault::kSize1024:
            bytes.resize(1024);
            break;
        case DeviceFault::kSize1025:
            bytes.resize(1025);
            break;
        case DeviceFault::kWrongFirstByte:
            bytes[0] = static_cast<char>(kBroadcastQueryByte);
            break;
        default:
            break;
    }
    return bytes;
}

std::string BuildSizedSsdpReply(const SimulatedDevice& device, std::size_t size) {
    const std::string head = ReplyHead(device, DeviceFault::kNone, kSsdpDeviceType);
    const std::string usn = std::string(kSsdpUsn) + " " + UsnValue(device, "");
    const std::string padStart = "X-PAD: ";
    const std::size_t fixed = head.size() + padStart.size() + 2 + usn.size();
    const std::size_t pad = size > fixed ? size - fixed : 0;
    std::string message = head + padStart + std::string(pad, 'x') + "\r\n" + usn;
    message.resize(size, ' ');
    return message;
}

std::vector<std::string_view> AnsweredTargets(std::string_view search) {
    const std::string_view target = SearchTarget(search);
    if (target == kSsdpAllTarget) {
        return {kSsdpRootDeviceTarget, kSsdpDeviceType};
    }
    if (target == kSsdpRootDeviceTarget || target == kSsdpDeviceType) {
        return {target};
    }
    return {};
}

std::string BuildSsdpReply(const SimulatedDevice& device, DeviceFault fault,
                           std::string_view target) {
    switch (fault) {
        case DeviceFault::kZeroLength:
            return {};
        case DeviceFault::kSize1024:
            return BuildSizedSsdpReply(device, 1024);
        case DeviceFault::kSize1025:
            return BuildSizedSsdpReply(device, 1025);
        default:
            break;
    }
    return ReplyHead(device, fault, target) + std::string(kSsdpUsn) + " " +
           UsnValue(device, target) + "\r\n\r\n";
}

std::string BuildSsdpNotify(const SimulatedDevice& device, bool alive, const NtsForm& nts,
                            DeviceFault fault) {
    if (fault == DeviceFault::kZeroLength) {
        return {};
    }
    const std::string target = fault == DeviceFault::kNoRootDevice
                                   ? std::string(kSsdpDeviceType)
                                   : std::string(kSsdpRootDeviceTarget);
    const std::string value =
        !nts.value.empty() ? nts.value : std::string(alive ? kSsdpAlive : kSsdpByebye);
    return "NOTIFY * HTTP/1.1\r\nHOST: " + std::string(kSsdpGroupAddress) + ":" +
           std::to_string(kSsdpPort) + "\r\nCACHE-CONTROL: max-age=1800\r\n" +
           LocationLine(device, fault) + "NT: " + target + "\r\n" + std::string(kSsdpNts) +
           nts.spacing + value + "\r\n" + ServerLine(device, fault) + std::string(kSsdpUsn) + " " +
           UsnValue(device, target) + "\r\n\r\n";
}
