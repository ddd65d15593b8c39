// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Device texts come from anyone on the LAN. What the window draws, the clipboard takes and the
// scanner prints of them passes through PrintableText, so that no device text moves a
// terminal's cursor, changes its colours or title, shows a name reversed or hides a part of it.
// The text is read as UTF-8 (platform/system/Utf8.h): every bad byte comes out as U+FFFD.

// True for what a terminal acts on, or what reorders or hides what a screen shows: control
// characters (C0, DEL, C1), bidirectional controls and marks, zero-width and other invisible
// characters (the soft hyphen, the line and paragraph separators, the interlinear annotation
// characters, the tags).
bool IsHiddenOrControl(char32_t c);

// UTF-8 text with every character that IsHiddenOrControl replaced by '?'.
std::string PrintableText(std::string_view text);
