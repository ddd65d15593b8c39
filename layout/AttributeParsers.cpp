// SPDX-License-Identifier: MIT
#include "layout/AttributeParsers.h"

#include <array>
#include <limits>

namespace {

struct StyleName {
    const char16_t* name;
    LayoutStyle value;
};

constexpr std::array<StyleName, 16> kStyleNames{{
    {u"WS_CHILD", 0x40000000},
    {u"WS_VISIBLE", 0x10000000},
    {u"WS_CLIPCHILDREN", 0x02000000},
    {u"WS_VSCROLL", 0x00200000},
    {u"TVS_SHOWSELALWAYS", 0x0020},
    {u"TVS_HASBUTTONS", 0x0001},
    {u"TVS_HASLINES", 0x0002},
    {u"TVS_INFOTIP", 0x0800},
    {u"LVS_OWNERDRAWFIXED", 0x0400},
    {u"LVS_EX_FULLROWSELECT", 0x0020},
    {u"LVS_REPORT", 0x0001},
    {u"CBS_DROPDOWN", 0x0002},
    {u"CBS_AUTOHSCROLL", 0x0040},
    {u"ES_AUTOHSCROLL", 0x0080},
    {u"ES_NUMBER", 0x2000},
    {u"ES_READONLY", 0x0800},
}};

// The C library's idea of white space (iswspace in the C locale).
bool IsSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

LayoutColor Component(int32_t value) {
    return static_cast<LayoutColor>(value) & 0xFF;
}

}  // namespace

int32_t ParseInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a negative magnitude so INT32_MIN fits; saturate past the range.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (magnitude <= kLimit) {
            magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        }
    }
    if (negative) {
        return magnitude >= kLimit ? std::numeric_limits<int32_t>::min()
                                   : static_cast<int32_t>(-magnitude);
    }
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::max()
                               : static_cast<int32_t>(magnitude);
}

void ParseColor(const QString& text, LayoutColor& color) {
    const qsizetype first = text.indexOf(u',');
    if (first < 0) {
        return;
    }
    const QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u',');
    if (second < 0) {
        return;
    }
    const LayoutColor red = Component(ParseInt(text.left(first)));
    const LayoutColor green = Component(ParseInt(rest.left(second)));
    const LayoutColor blue = Component(ParseInt(rest.mid(second + 1)));
    color = red | (green << 8) | (blue << 16);
}

void ParseRect(const QString& text, LayoutRect& rect) {
    qsizetype comma = text.indexOf(u',');
    if (comma < 0) {
        return;
    }
    rect.left = ParseInt(text.left(comma));
    QString rest = text.mid(comma + 1);
    comma = rest.indexOf(u',');
    if (comma < 0) {
        return;
    }
    rect.top = ParseInt(rest.left(comma));
    rest = rest.mid(comma + 1);
    comma = rest.indexOf(u',');
    if (comma < 0) {
        return;
    }
    // Width and height are added in 32 bits with wrap-around, like the platform's integers.
    const auto width = static_cast<uint32_t>(ParseInt(rest.left(comma)));
    const auto height = static_cast<uint32_t>(ParseInt(rest.mid(comma + 1)));
    rect.right = static_cast<int32_t>(static_cast<uint32_t>(rect.left) + width);
    rect.bottom = static_cast<int32_t>(static_cast<uint32_t>(rect.top) + height);
}

void ParseOffset(const QString& text, LayoutOffset& offset) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0) {
        return;
    }
    offset.x = ParseInt(text.left(comma));
    offset.y = ParseInt(text.mid(comma + 1));
}

LayoutStyle ParseStyle(const QString& text) {
    LayoutStyle style = 0;
    for (const StyleName& entry : kStyleNames) {
        if (text.contains(QStringView(entry.name), Qt::CaseSensitive)) {
            style |= entry.value;
        }
    }
    return style;
}
