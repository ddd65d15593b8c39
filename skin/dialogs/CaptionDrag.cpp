// SPDX-License-Identifier: MIT
#include "skin/dialogs/CaptionDrag.h"

QEvent::Type CCaptionDragEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
