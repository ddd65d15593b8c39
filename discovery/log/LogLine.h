// SPDX-License-Identifier: MIT
#pragma once

#include <cstdarg>
#include <cstddef>

// Line forms of the log, pure so that they can be checked without a clock.
// Each makes the line in place around the message that line starts with (length characters,
// as FormatLogMessage put it there), so that the message is not copied once more. Each returns
// the line's length, or 0 when the line would not fit its buffer (at most size - 1
// characters); the line is followed by a zero byte.

// "message*[DD::HH:MM:SS]\r\n": day of the month, hour, minute, second.
std::size_t FormatStampedLine(char* line, std::size_t size, std::size_t length, int day, int hour,
                              int minute, int second);

// "[--HH:MM:SS.uuuuuu--]*message\r\n"; the fraction only when microseconds is not zero.
std::size_t FormatPreciseLine(char* line, std::size_t size, std::size_t length, int hour,
                              int minute, int second, long microseconds);

// The message of format and its arguments, as vsnprintf makes it, with every control
// character of a %s argument written as \xHH: C0 controls, DEL and C1 controls in UTF-8 (C2 80
// to C2 9F), so that a device text can neither break a line nor reach a terminal as a
// command; the format's own text stays as it is (one format carries its own line end). Only
// %d, %s and %% are read here; a format with any other conversion is formatted by vsnprintf
// and escaped whole. Returns the length, or -1 when it is empty or needs size bytes or more.
int FormatLogMessage(char* out, std::size_t size, const char* format, va_list args);
