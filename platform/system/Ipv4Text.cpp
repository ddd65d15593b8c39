// SPDX-License-Identifier: MIT
#include "platform/system/Ipv4Text.h"

namespace {

// One number of the quad from the front of text, which it then leaves behind.
std::optional<std::uint32_t> TakeByte(std::string_view& text) {
    std::size_t digits = 0;
    std::uint32_t value = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
        ++digits;
    }
    const bool leadingZero = digits > 1 && text[0] == '0';
    if (digits == 0 || digits > 3 || leadingZero || value > 255) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return value;
}

}  // namespace

std::optional<std::uint32_t> ParseDottedQuad(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const std::optional<std::uint32_t> byte = TakeByte(text);
        if (!byte) {
            return std::nullopt;
        }
        address = address << 8 | *byte;
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

std::string DottedIPv4(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((address >> shift) & 0xFFu);
        if (shift > 0) {
            text += '.';
        }
    }
    return text;
}

bool IsDeviceAddressText(std::string_view text) {
    const std::optional<std::uint32_t> address = ParseDottedQuad(text);
    if (!address) {
        return false;
    }
    const std::uint32_t first = *address >> 24;
    return first != 0 && first != 127 && first < 224;
}
