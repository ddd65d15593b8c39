// SPDX-License-Identifier: MIT
#include "app/ShownText.h"

#include "platform/LocalText.h"
#include "platform/system/PrintableText.h"

QString ShownText(const QString& text) {
    return QString::fromStdString(PrintableText(text.toStdString()));
}

QString ShownRecordText(const char* recordText) {
    return ShownText(LocalToWide(recordText));
}
