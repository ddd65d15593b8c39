// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The private broadcast discovery protocol: a 148-byte query to 255.255.255.255:68 from port
// 67, answered by a datagram of the same size with key=value text from byte 20 on.
inline constexpr std::size_t kBroadcastDatagramSize = 148;
inline constexpr unsigned short kBroadcastLocalPort = 67;
inline constexpr unsigned short kBroadcastDevicePort = 68;

inline constexpr unsigned char kBroadcastQueryByte = 0x0B;
inline constexpr unsigned char kBroadcastReplyByte = 0x0C;
inline constexpr unsigned char kBroadcastQueryType = 0x01;
inline constexpr std::size_t kBroadcastTypeOffset = 1;
inline constexpr std::size_t kBroadcastMarkerOffset = 4;  // bytes 4 to 7: 0xFF
inline constexpr std::size_t kBroadcastMarkerSize = 4;
inline constexpr std::size_t kBroadcastTextOffset = 20;
inline constexpr std::size_t kBroadcastTextSize = kBroadcastDatagramSize - kBroadcastTextOffset;

inline constexpr std::string_view kBroadcastKeyId = "id=";
inline constexpr std::string_view kBroadcastKeyHost = "host=";
inline constexpr std::string_view kBroadcastKeyVendor = "vendor=";
inline constexpr std::string_view kBroadcastKeyProduct = "product=";
inline constexpr char kBroadcastSeparator = '&';

using BroadcastDatagram = std::array<unsigned char, kBroadcastDatagramSize>;

// The query: 0x0B 0x01, two zero bytes, four 0xFF bytes, zeros to the end.
BroadcastDatagram BuildBroadcastQuery();
