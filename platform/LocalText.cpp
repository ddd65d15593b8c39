// SPDX-License-Identifier: MIT
#include "platform/LocalText.h"

#include <string_view>

#include "platform/system/LocalCodePage.h"

namespace {

QString ShownText(std::string_view text) {
    return QString::fromStdString(LocalToUtf8(text));
}

}  // namespace

QString LocalToWide(const QByteArray& text) {
    const qsizetype end = text.indexOf('\0');
    const QByteArray field = end < 0 ? text : text.left(end);
    return ShownText(std::string_view(field.constData(), static_cast<std::size_t>(field.size())));
}

QString LocalToWide(const char* text) {
    return text == nullptr ? QString() : ShownText(text);
}

QByteArray WideToLocal(const QString& text) {
    return text.toLocal8Bit();
}
