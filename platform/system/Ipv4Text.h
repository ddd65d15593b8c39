// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The address of canonical dotted-quad text: four decimal numbers 0 to 255 without leading
// zeros, signs or blanks ("198.18.1.10"). Every other spelling ("0x7f.1", "2130706433",
// "010.1.1.1", names) is none. The first number is the highest byte.
std::optional<std::uint32_t> ParseDottedQuad(std::string_view text);

// The dotted-quad text of address: "198.18.0.1" for 0xC6120001.
std::string DottedIPv4(std::uint32_t address);

// Canonical dotted-quad text of an address a device on the LAN can have: not 0.0.0.0/8,
// loopback (127.0.0.0/8), multicast or above (224.0.0.0 and up, broadcast included).
bool IsDeviceAddressText(std::string_view text);
