// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Line forms of the log, pure so that they can be checked without a clock.
// Each returns the line's length, or 0 when the line would be empty or not fit its buffer
// (at most size - 1 characters).

// "message*[DD::HH:MM:SS]\r\n": day of the month, hour, minute, second.
std::size_t FormatStampedLine(char* line, std::size_t size, const char* message, int day, int hour,
                              int minute, int second);

// "[--HH:MM:SS.uuuuuu--]*message\r\n"; the fraction only when microseconds is not zero.
std::size_t FormatPreciseLine(char* line, std::size_t size, const char* message, int hour,
                              int minute, int second, long microseconds);
