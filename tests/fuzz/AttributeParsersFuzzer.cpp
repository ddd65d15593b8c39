// SPDX-License-Identifier: MIT
// The lenient attribute parsers on any text (read as UTF-16 code units, lone surrogates
// included): they never fail, and they touch only the parts of their output the text reaches.
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "layout/AttributeParsers.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr int32_t kUntouched = 0x5A5A5A5A;
constexpr LayoutColor kUntouchedColor = 0xA5A5A5A5;

// The C library's strtol in base 10, saturated to 32 bits: what ParseInt must give for ASCII.
int32_t ReferenceInt(const QString& text) {
    const std::string ascii = text.toStdString();
    errno = 0;
    const long value = std::strtol(ascii.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool IsAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0x7F) {
            return false;
        }
    }
    return true;
}

void CheckInt(const QString& text) {
    const int32_t value = ParseInt(text);
    if (IsAscii(text)) {
        FUZZ_CHECK(value == ReferenceInt(text));
    }
}

void CheckColor(const QString& text, qsizetype commas) {
    LayoutColor color = kUntouchedColor;
    ParseColor(text, color);
    if (commas < 2) {
        FUZZ_CHECK(color == kUntouchedColor);
    } else {
        FUZZ_CHECK((color & 0xFF000000u) == 0);
    }
}

void CheckRect(const QString& text, qsizetype commas) {
    LayoutRect rect{kUntouched, kUntouched, kUntouched, kUntouched};
    ParseRect(text, rect);
    if (commas < 1) {
        FUZZ_CHECK(rect.left == kUntouched);
    }
    if (commas < 2) {
        FUZZ_CHECK(rect.top == kUntouched);
    }
    if (commas < 3) {
        FUZZ_CHECK(rect.right == kUntouched && rect.bottom == kUntouched);
    }
}

void CheckOffset(const QString& text, qsizetype commas) {
    LayoutOffset offset{kUntouched, kUntouched};
    ParseOffset(text, offset);
    if (commas < 1) {
        FUZZ_CHECK(offset.x == kUntouched && offset.y == kUntouched);
    }
}

void CheckStyle(const QString& text) {
    constexpr LayoutStyle kKnownBits = 0x40000000 | 0x10000000 | 0x02000000 | 0x00200000 | 0x0020 |
                                       0x0001 | 0x0002 | 0x0800 | 0x0400 | 0x0080 | 0x0040 | 0x2000;
    const LayoutStyle style = ParseStyle(text);
    FUZZ_CHECK((style & ~kKnownBits) == 0);
    // More text never names fewer styles.
    const QString longer = text + QStringLiteral("|") + text.left(text.size() / 2);
    FUZZ_CHECK((ParseStyle(longer) & style) == style);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                            static_cast<qsizetype>(size / 2));
    const QString utf8 =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& text : {wide, utf8}) {
        const qsizetype commas = text.count(u',');
        CheckInt(text);
        CheckColor(text, commas);
        CheckRect(text, commas);
        CheckOffset(text, commas);
        CheckStyle(text);
    }
    return 0;
}
