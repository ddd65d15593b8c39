// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Device texts as the window draws them and the clipboard takes them: every control character
// and every bidirectional or invisible one as '?' (PrintableText), so that a device's name can
// neither show reversed nor carry a line break or an escape sequence into what it is pasted in.
QString ShownText(const QString& text);
// A record text (the system's 8-bit encoding) as ShownText gives it.
QString ShownRecordText(const char* recordText);
