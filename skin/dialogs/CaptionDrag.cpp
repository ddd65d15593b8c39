// SPDX-License-Identifier: MIT
#include "skin/dialogs/CaptionDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

QEvent::Type CCaptionDragEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SendCaptionDrag(QWidget& target, CCaptionDragEvent::Phase phase, const QMouseEvent& mouse) {
    CCaptionDragEvent drag(phase, mouse.globalPosition().toPoint());
    QCoreApplication::sendEvent(&target, &drag);
}

bool CCaptionDrag::Follow(const CCaptionDragEvent& event) {
    switch (event.GetPhase()) {
        case CCaptionDragEvent::Phase::Press:
            m_pressPoint = event.GlobalPoint();
            return false;
        case CCaptionDragEvent::Phase::Move:
            if (m_pressPoint && (event.GlobalPoint() - *m_pressPoint).manhattanLength() >=
                                    QApplication::startDragDistance()) {
                m_pressPoint.reset();
                return true;
            }
            return false;
        case CCaptionDragEvent::Phase::Release:
            m_pressPoint.reset();
            return false;
    }
    return false;
}
