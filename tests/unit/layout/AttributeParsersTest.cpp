// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>

#include "layout/AttributeParsers.h"

namespace {

constexpr LayoutColor kUntouchedColor = 0x00ABCDEF;
const LayoutRect kUntouchedRect{-1, -2, -3, -4};
const LayoutOffset kUntouchedOffset{-7, -8};

struct IntCase {
    const char* text;
    int32_t expected;
};

TEST(ParseInt, ReadsLikeTheCLibraryInBaseTen) {
    const IntCase cases[] = {
        {"12", 12},
        {"201abc", 201},
        {"", 0},
        {"-5", -5},
        {"+7", 7},
        {"  \t42", 42},
        {"0x10", 0},
        {"abc", 0},
        {"-", 0},
        {" - 5", 0},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"2147483648", std::numeric_limits<int32_t>::max()},
        {"99999999999999999999999", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", std::numeric_limits<int32_t>::min()},
        {"-99999999999999999999999", std::numeric_limits<int32_t>::min()},
        {"3,4", 3},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(ParseInt(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

struct ColorCase {
    const char* text;
    LayoutColor expected;
};

TEST(ParseColor, WritesRedInTheLowByte) {
    const ColorCase cases[] = {
        {"244,245,247", 0x00F7F5F4},
        {"255,255,255", 0x00FFFFFF},
        {"6,65,105", 0x00694106},
        {"126,157,185", 0x00B99D7E},
        {"1,2,3,4", 0x00030201},
        {"300,0,0", 44},
        {"-1,0,0", 255},
        {"a,b,c", 0},
        {"x,2,3", 0x00030200},
        {" 1, 2, 3", 0x00030201},
        {"1,2,", 0x00000201},
    };
    for (const ColorCase& c : cases) {
        LayoutColor color = kUntouchedColor;
        ParseColor(c.text, color);
        EXPECT_EQ(color, c.expected) << c.text;
    }
}

TEST(ParseColor, LeavesTheColourWithoutTwoCommas) {
    for (const char* text : {"", "12", "1,2", ","}) {
        LayoutColor color = kUntouchedColor;
        ParseColor(text, color);
        EXPECT_EQ(color, kUntouchedColor) << text;
    }
}

struct RectCase {
    const char* text;
    LayoutRect expected;
};

TEST(ParseRect, TakesWidthAndHeightAndStopsWhereTheTextEnds) {
    const RectCase cases[] = {
        {"18,210,79,23", {18, 210, 97, 233}},
        {"0,0,328,245", {0, 0, 328, 245}},
        {"", kUntouchedRect},
        {"5", kUntouchedRect},
        {"5,6", {5, -2, -3, -4}},
        {"5,6,7", {5, 6, -3, -4}},
        {"1,2,3,4,5", {1, 2, 4, 6}},
        {"-10,-20,5,5", {-10, -20, -5, -15}},
        {"a,b,c,d", {0, 0, 0, 0}},
    };
    for (const RectCase& c : cases) {
        LayoutRect rect = kUntouchedRect;
        ParseRect(c.text, rect);
        EXPECT_EQ(rect, c.expected) << c.text;
    }
}

TEST(ParseRect, WrapsInsteadOfOverflowing) {
    LayoutRect rect;
    ParseRect("2147483647,0,1,0", rect);
    EXPECT_EQ(rect.right, std::numeric_limits<int32_t>::min());
}

struct OffsetCase {
    const char* text;
    LayoutOffset expected;
};

TEST(ParseOffset, ReadsTwoNumbers) {
    const OffsetCase cases[] = {
        {"13,2", {13, 2}},      {"0,6", {0, 6}}, {"1,2,3", {1, 2}}, {"5", kUntouchedOffset},
        {"", kUntouchedOffset}, {",", {0, 0}},   {"-3,x", {-3, 0}},
    };
    for (const OffsetCase& c : cases) {
        LayoutOffset offset = kUntouchedOffset;
        ParseOffset(c.text, offset);
        EXPECT_EQ(offset, c.expected) << c.text;
    }
}

struct StyleCase {
    const char* text;
    LayoutStyle expected;
};

TEST(ParseStyle, OrsEveryNameFoundAnywhere) {
    const StyleCase cases[] = {
        {"WS_CHILD|WS_VISIBLE", 0x50000000},
        {"WS_VISIBLE WS_CHILD", 0x50000000},
        {"WS_CHILD|WS_VISIBLE|LVS_REPORT", 0x50000001},
        {"ws_child", 0},
        {"WS_CHILDWINDOW", 0x40000000},
        {"WS_VISIBLE|WS_VSCROLL", 0x10200000},
        {"", 0},
        {"WS_BORDER", 0},
        {"TVS_HASBUTTONS|LVS_REPORT", 0x0001},
        {"LVS_EX_FULLROWSELECT", 0x0020},
        {"WS_CLIPCHILDREN|TVS_SHOWSELALWAYS|TVS_HASLINES|TVS_INFOTIP", 0x02000822},
        {"LVS_OWNERDRAWFIXED|CBS_DROPDOWN|CBS_AUTOHSCROLL", 0x0442},
        {"ES_AUTOHSCROLL|ES_NUMBER|ES_READONLY", 0x2880},
    };
    for (const StyleCase& c : cases) {
        EXPECT_EQ(ParseStyle(c.text), c.expected) << c.text;
    }
}

}  // namespace
