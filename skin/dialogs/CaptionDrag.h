// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QPoint>

// A left press with client y below this drags the borderless dialog, on the dialog itself or on
// a display control lying in that band.
inline constexpr int DRAG_BAND_HEIGHT = 28;

// What a press on a caption asks of a window: move yourself with the mouse. A control in the drag
// band sends it to its parent; the skinned dialog answers it by starting a move through the
// window system (CBasicDialog::StartWindowDrag).
class CCaptionDragEvent : public QEvent {
public:
    explicit CCaptionDragEvent(const QPoint& point) : QEvent(EventType()), m_point(point) {}

    static QEvent::Type EventType();
    // The press point as the sender received it.
    QPoint Point() const { return m_point; }

private:
    QPoint m_point;
};
