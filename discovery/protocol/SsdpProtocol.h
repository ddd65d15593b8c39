// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// SSDP on the private multicast group: the search datagram and the markers its reader uses.
inline constexpr const char* kSsdpGroupAddress = "239.143.255.250";
inline constexpr unsigned short kSsdpPort = 1900;
inline constexpr std::string_view kSsdpDeviceType = "urn:schemas-upnp-org:device:HomeNasDevice:1";

// The other search targets of SSDP peers: every root device, and everything.
inline constexpr std::string_view kSsdpRootDeviceTarget = "upnp:rootdevice";
inline constexpr std::string_view kSsdpAllTarget = "ssdp:all";

inline constexpr std::string_view kSsdpSearchStart = "M-SEARCH * HTTP/1.1";
inline constexpr std::string_view kSsdpDiscover = "\"ssdp:discover\"";
inline constexpr int kSsdpMaxWaitSeconds = 3;  // MX

namespace ssdp_detail {

// The search datagram's text, put together at compile time from the constants above.
struct SearchText {
    char data[256] = {};
    std::size_t size = 0;

    constexpr void Add(std::string_view text) {
        for (char c : text) {
            data[size++] = c;
        }
    }
    constexpr void Add(int number) {
        char digits[12] = {};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0) {
            data[size++] = digits[--count];
        }
    }
    constexpr void Line(std::string_view name, auto... values) {
        Add(name);
        (Add(values), ...);
        Add("\r\n");
    }
};

constexpr SearchText BuildSearchText() {
    SearchText text;
    text.Line(kSsdpSearchStart);
    text.Line("HOST: ", std::string_view(kSsdpGroupAddress), std::string_view(":"),
              static_cast<int>(kSsdpPort));
    text.Line("ST: ", kSsdpDeviceType);
    text.Line("MAN: ", kSsdpDiscover);
    text.Line("MX: ", kSsdpMaxWaitSeconds);
    text.Line("");
    return text;
}

inline constexpr SearchText kSearchText = BuildSearchText();

}  // namespace ssdp_detail

// 129 bytes, no terminating zero byte is sent.
inline constexpr std::string_view kSsdpSearchText(ssdp_detail::kSearchText.data,
                                                  ssdp_detail::kSearchText.size);
static_assert(kSsdpSearchText ==
              "M-SEARCH * HTTP/1.1\r\n"
              "HOST: 239.143.255.250:1900\r\n"
              "ST: urn:schemas-upnp-org:device:HomeNasDevice:1\r\n"
              "MAN: \"ssdp:discover\"\r\n"
              "MX: 3\r\n"
              "\r\n");
static_assert(kSsdpSearchText.size() == 129);

// Markers. Header names (upper case here) are matched at a line's start without regard to
// case; the others case-sensitively as plain substrings.
inline constexpr std::string_view kSsdpFirmwareToken = "VEXA";
inline constexpr std::string_view kSsdpLocation = "LOCATION:";
inline constexpr std::string_view kSsdpUrlHostStart = "//";
inline constexpr std::string_view kSsdpUrlHostEnds = ":/";  // any one of them
inline constexpr std::string_view kSsdpServer = "SERVER:";
inline constexpr std::string_view kSsdpFirmwareVersion = "VEXA/";
inline constexpr std::string_view kSsdpComma = ",";
inline constexpr std::string_view kSsdpSlash = "/";
inline constexpr std::string_view kSsdpLineEnds = "\r\n";  // any one of them
inline constexpr std::string_view kSsdpUsn = "USN:";
inline constexpr std::string_view kSsdpUuid = "uuid:";
inline constexpr std::string_view kSsdpUuidEnd = "::";
inline constexpr std::string_view kSsdpRootDevice = "rootdevice";
inline constexpr std::string_view kSsdpNts = "NTS:";
inline constexpr std::string_view kSsdpAlive = "ssdp:alive";
inline constexpr std::string_view kSsdpByebye = "ssdp:byebye";
inline constexpr std::string_view kSsdpReplyStart = "HTTP";
inline constexpr std::string_view kSsdpNotifyStart = "NOTIFY";

// The SERVER tail (vendor/host/product/extra) is cut to this many characters.
inline constexpr std::size_t kSsdpServerTailSize = 63;
