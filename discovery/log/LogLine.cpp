// SPDX-License-Identifier: MIT
#include "discovery/log/LogLine.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes value as two digits (0 to 99) at out.
char* TwoDigits(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

char* Text(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

std::size_t FormatStampedLine(char* line, std::size_t size, std::size_t length, int day, int hour,
                              int minute, int second) {
    static constexpr std::size_t kStampLength = sizeof "*[DD::HH:MM:SS]\r\n" - 1;
    if (size == 0 || length + kStampLength >= size || !InRange(day, 0, 99) ||
        !InRange(hour, 0, 99) || !InRange(minute, 0, 99) || !InRange(second, 0, 99)) {
        return 0;
    }
    char* out = Text(line + length, "*[", 2);
    out = Text(TwoDigits(out, day), "::", 2);
    out = Text(TwoDigits(out, hour), ":", 1);
    out = Text(TwoDigits(out, minute), ":", 1);
    out = Text(TwoDigits(out, second), "]\r\n", 3);
    *out = '\0';
    return length + kStampLength;
}

std::size_t FormatPreciseLine(char* line, std::size_t size, std::size_t length, int hour,
                              int minute, int second, long microseconds) {
    const std::size_t stampLength = microseconds != 0 ? 15 : 8;  // HH:MM:SS[.uuuuuu]
    const std::size_t prefixLength = 3 + stampLength + 4;         // [--stamp--]*
    const std::size_t total = prefixLength + length + 2;
    if (size == 0 || total >= size || !InRange(hour, 0, 99) || !InRange(minute, 0, 99) ||
        !InRange(second, 0, 99) || microseconds < 0 || microseconds > 999999) {
        return 0;
    }
    std::memmove(line + prefixLength, line, length);
    char* out = Text(line, "[--", 3);
    out = Text(TwoDigits(out, hour), ":", 1);
    out = Text(TwoDigits(out, minute), ":", 1);
    out = TwoDigits(out, second);
    if (microseconds != 0) {
        *out++ = '.';
        for (long unit = 100000; unit > 0; unit /= 10) {
            *out++ = static_cast<char>('0' + microseconds / unit % 10);
        }
    }
    out = Text(out, "--]*", 4);
    out = Text(out + length, "\r\n", 2);
    *out = '\0';
    return total;
}

namespace {

// How many bytes from text[i] on make one character to escape: 1 for a C0 control or DEL, 2
// for a C1 control in UTF-8 (C2 80 to C2 9F), 0 for anything else.
std::size_t EscapedLength(const char* text, std::size_t i, std::size_t length) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7F && c != 0xC2) {
        return 0;
    }
    if (c != 0xC2) {
        return 1;
    }
    const auto next = static_cast<unsigned char>(i + 1 < length ? text[i + 1] : 0);
    return next >= 0x80 && next <= 0x9F ? 2 : 0;
}

std::size_t AppendPlain(char* out, std::size_t size, std::size_t n, const char* text,
                        std::size_t length) {
    if (n + length < size) {
        std::memcpy(out + n, text, length);
    }
    return n + length;
}

// Appends text at out[n...], each byte that needs it as \xHH (a C1 control's two bytes both)
// and the runs between them whole, never writing at or past size; returns the new n, which
// may pass size (the caller then refuses the message).
std::size_t AppendEscaped(char* out, std::size_t size, std::size_t n, const char* text,
                          std::size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run = 0;  // where the bytes not yet appended start
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t count = EscapedLength(text, i, length);
        if (count == 0) {
            continue;
        }
        n = AppendPlain(out, size, n, text + run, i - run);
        for (std::size_t k = 0; k < count; ++k) {
            const auto e = static_cast<unsigned char>(text[i + k]);
            const char escaped[] = {'\\', 'x', kHex[e >> 4], kHex[e & 0xF]};
            n = AppendPlain(out, size, n, escaped, sizeof escaped);
        }
        i += count - 1;
        run = i + 1;
    }
    return AppendPlain(out, size, n, text + run, length - run);
}

std::size_t AppendInt(char* out, std::size_t size, std::size_t n, int value) {
    char digits[16];
    unsigned int magnitude =
        value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char* const end = digits + sizeof digits;
    char* start = end;
    do {
        *--start = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--start = '-';
    }
    return AppendPlain(out, size, n, start, static_cast<std::size_t>(end - start));
}

// %d, %s and %% only; -2 for a format with anything else.
long FormatPlain(char* out, std::size_t size, const char* format, va_list args) {
    std::size_t n = 0;
    for (const char* f = format;;) {
        const char* percent = std::strchr(f, '%');
        const std::size_t literal =
            percent != nullptr ? static_cast<std::size_t>(percent - f) : std::strlen(f);
        n = AppendPlain(out, size, n, f, literal);
        if (percent == nullptr) {
            break;
        }
        f = percent + 2;
        if (percent[1] == 'd') {
            n = AppendInt(out, size, n, va_arg(args, int));
        } else if (percent[1] == 's') {
            const char* text = va_arg(args, const char*);
            text = text != nullptr ? text : "(null)";
            n = AppendEscaped(out, size, n, text, std::strlen(text));
        } else if (percent[1] == '%') {
            n = AppendPlain(out, size, n, "%", 1);
        } else {
            return -2;
        }
    }
    return static_cast<long>(n);
}

}  // namespace

int FormatLogMessage(char* out, std::size_t size, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    long n = FormatPlain(out, size, format, copy);
    va_end(copy);
    if (n == -2) {
        char raw[1024];
        const int written = std::vsnprintf(raw, sizeof raw, format, args);
        if (written <= 0 || static_cast<std::size_t>(written) >= sizeof raw) {
            return -1;
        }
        n = static_cast<long>(AppendEscaped(out, size, 0, raw, static_cast<std::size_t>(written)));
    }
    if (n <= 0 || static_cast<std::size_t>(n) >= size) {
        return -1;
    }
    out[n] = '\0';
    return static_cast<int>(n);
}
