// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, the form of every text on the Qt-free side, read and written one code point at a time.

// The code point that starts at text[pos], moving pos past it. A byte that does not start a
// well-formed UTF-8 sequence gives U+FFFD and moves pos by one, so every bad byte shows as one
// replacement character. pos must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t c);

// True when text is well-formed UTF-8 throughout (no overlong forms, surrogates or code points
// above U+10FFFF, nothing cut short).
bool IsWellFormedUtf8(std::string_view text);
