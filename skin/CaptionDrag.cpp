#include "CaptionDrag.h"

QEvent::Type CCaptionDragEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
