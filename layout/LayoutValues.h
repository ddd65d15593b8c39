// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Value types of the layout description.

// Colour value: red in bits 0-7, green in 8-15, blue in 16-23, top byte zero.
using LayoutColor = uint32_t;

// Window style bits as the layout names them (WS_CHILD, LVS_REPORT, ...).
using LayoutStyle = uint32_t;

struct LayoutRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutOffset {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const LayoutOffset&) const = default;
};
