// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "discovery/DeviceRecord.h"
#include "platform/system/Utf8.h"

// The texts lumisca-scan prints, all UTF-8. Device texts come from anyone on the LAN: every
// function here takes any bytes and gives well-formed UTF-8.

// A record text as UTF-8: as it stands when it is UTF-8, else read in the system's code page.
std::string RecordUtf8(const char (&field)[kRecordTextSize]);

// True for what a terminal acts on, or what reorders or hides what it shows: control characters
// (C0, DEL, C1), bidirectional controls and marks, and zero-width characters.
bool ActsOnTerminal(char32_t c);

// text with every character that ActsOnTerminal replaced by '?', so that device texts cannot
// move the cursor, change colours, retitle a terminal or show a name reversed.
std::string PrintableText(std::string_view text);

// How many terminal columns text takes, as the system's character tables say
// (TerminalColumns): wide and fullwidth characters two, combining marks none, everything else
// one. The padding of the table's columns.
std::size_t TextWidth(std::string_view text);
