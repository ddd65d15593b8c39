// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "discovery/DeviceRecord.h"

// Reads one SSDP message (reply, NOTIFY alive or byebye) into out; false when it is not a
// message of the family and must be dropped. The text ends at its first zero byte or at size,
// whichever comes first; nothing outside text[0, size) is read. sender: the dotted address,
// used when the message has no LOCATION.
bool ReadSsdpMessage(const char* text, std::size_t size, const char* sender, DeviceRecord& out);
