// SPDX-License-Identifier: MIT
// SSDP messages from anyone on the LAN (port 1900 and the per-interface ports): the reader must
// stay inside the message and fill the record only with pieces of it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "discovery/protocol/SsdpMessageReader.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "platform/system/Ipv4Text.h"
#include "tests/fuzz/FuzzOptions.h"
#include "tests/fuzz/RecordChecks.h"

namespace {

constexpr char kSender[] = "198.18.1.10";
// This host's networks: the sender's and one more.
const AttachedNetworks kAttached = {{0xC6120001, 0xFFFF0000},   // 198.18.0.1/16
                                    {0x0A000001, 0xFF000000}};  // 10.0.0.1/8

bool SameRecord(const DeviceRecord& a, const DeviceRecord& b) {
    return SameDevice(a, b) && a.nType == b.nType && a.nReserved1 == b.nReserved1;
}

// The message with LF-only line ends.
std::string WithoutCarriageReturns(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out += text[i];
        }
    }
    return out;
}

// The message with the header names it reads in lower case where they begin a line.
std::string WithLowerCaseHeaderNames(std::string_view text) {
    std::string out(text);
    for (std::size_t at = 0;;) {
        for (const std::string_view name : {kSsdpLocation, kSsdpServer, kSsdpUsn, kSsdpNts}) {
            if (std::string_view(out).substr(at, name.size()) == name) {
                for (std::size_t i = at; i < at + name.size(); ++i) {
                    out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
                }
            }
        }
        const std::size_t lineFeed = out.find('\n', at);
        if (lineFeed == std::string::npos) {
            return out;
        }
        at = lineFeed + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddOptionsFileFlags(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer's buffer has exactly size bytes and no zero byte behind it.
    const auto* message = reinterpret_cast<const char*>(data);
    DeviceRecord record;
    std::string_view wholeHost;
    const SsdpMessageResult result =
        ReadSsdpMessage(message, size, kSender, kAttached, record, &wholeHost);
    const bool read = result == SsdpMessageResult::kDevice;
    const std::string_view text(message, ::strnlen(message, size));

    // Foreign: no firmware token, or not a reply nor a root device's NOTIFY.
    const bool family = text.find(kSsdpFirmwareToken) != std::string_view::npos &&
                        (text.starts_with(kSsdpReplyStart) ||
                         (text.starts_with(kSsdpNotifyStart) &&
                          text.find(kSsdpRootDevice) != std::string_view::npos));
    FUZZ_CHECK(family == (result != SsdpMessageResult::kForeign));
    if (!read) {
        DeviceRecord empty;
        InitDeviceRecord(empty);
        FUZZ_CHECK(SameRecord(record, empty));
    } else {
        FUZZ_CHECK(text.find(kSsdpFirmwareToken) != std::string_view::npos);
        FUZZ_CHECK(text.starts_with(kSsdpReplyStart) || text.starts_with(kSsdpNotifyStart));
        FUZZ_CHECK(record.nType == kMessageOther || record.nType == kMessageReply ||
                   record.nType == kMessageAlive || record.nType == kMessageGoodbye);
        FUZZ_CHECK(text.starts_with(kSsdpReplyStart) == (record.nType == kMessageReply));
        CheckRecordTexts(record, text, kSender);
        CheckWholeHostName(record, wholeHost, text);
        // The address is the sender's or a neighbour's on this host's networks, in canonical
        // dotted-quad form.
        const std::string_view ip(record.szIP);
        FUZZ_CHECK(ip == kSender || (IsDeviceAddressText(ip) && NeighbourNetwork(ip, kAttached)));
        // The identity ends at "::".
        FUZZ_CHECK(std::string_view(record.szId).find(kSsdpUuidEnd) == std::string_view::npos);
        // The SERVER tail ends with its line (the OS version, up to a comma, may run on).
        for (const char* piece :
             {record.szVendor, record.szHostName, record.szProduct, record.szExtra}) {
            FUZZ_CHECK(std::string_view(piece).find_first_of("\r\n") == std::string_view::npos);
        }
    }

    // The text ends at its first zero byte: what follows it never counts.
    std::string padded(message, size);
    padded.append("\0USN: uuid:x::rootdevice\r\n", 26);
    DeviceRecord again;
    FUZZ_CHECK(ReadSsdpMessage(padded.data(), padded.size(), kSender, kAttached, again) == result);
    FUZZ_CHECK(SameRecord(record, again));

    // LF-only line ends and header names in another case are read alike: the same kind of
    // result and the same address.
    for (const std::string& variant :
         {WithoutCarriageReturns(text), WithLowerCaseHeaderNames(text)}) {
        DeviceRecord other;
        FUZZ_CHECK(ReadSsdpMessage(variant.data(), variant.size(), kSender, kAttached, other) ==
                   result);
        FUZZ_CHECK(std::string_view(other.szIP) == std::string_view(record.szIP));
    }
    return 0;
}
