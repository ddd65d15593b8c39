// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Conversion between 8-bit text (network data, device records, command lines) and wide text:
// device texts that are UTF-8 as UTF-8, others through the system's 8-bit code page
// (platform/system/LocalCodePage.h).

// Text up to the first zero byte, or the whole array when it holds none.
QString LocalToWide(const QByteArray& text);
// A zero-terminated 8-bit text; null gives empty text.
QString LocalToWide(const char* text);
QByteArray WideToLocal(const QString& text);
