// SPDX-License-Identifier: MIT
#include "platform/LocalText.h"

QString LocalToWide(const QByteArray& text) {
    const qsizetype end = text.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? text : text.left(end));
}

QString LocalToWide(const char* text) {
    return text == nullptr ? QString() : QString::fromLocal8Bit(text);
}

QByteArray WideToLocal(const QString& text) {
    return text.toLocal8Bit();
}
