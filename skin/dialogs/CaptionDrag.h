// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QPoint>

#include <optional>

// A left press with client y below this drags the borderless dialog, on the dialog itself or on
// a display control lying in that band.
inline constexpr int DRAG_BAND_HEIGHT = 28;

// What the mouse on a caption tells its window. A control in the drag band sends the press, the
// moves with the button held and the release to its parent; the skinned dialog answers with a
// move through the window system (CBasicDialog::StartWindowDrag) once the pointer has travelled.
class CCaptionDragEvent : public QEvent {
public:
    enum class Phase { Press, Move, Release };

    CCaptionDragEvent(Phase phase, const QPoint& globalPoint)
        : QEvent(EventType()), m_phase(phase), m_globalPoint(globalPoint) {}

    static QEvent::Type EventType();
    Phase GetPhase() const { return m_phase; }
    // The pointer on the screen when the sender received the mouse event.
    QPoint GlobalPoint() const { return m_globalPoint; }

private:
    Phase m_phase;
    QPoint m_globalPoint;
};

class QMouseEvent;
class QWidget;

// Sends the phase of a caption drag, at the pointer of `mouse`, to `target`.
void SendCaptionDrag(QWidget& target, CCaptionDragEvent::Phase phase, const QMouseEvent& mouse);

// The dialog's side of a caption drag. A move asked for at the press itself outlives a tap whose
// release the window manager never sees (a touchpad's press and release in one millisecond) and
// leaves the window stuck to the pointer; so the press only arms, and the move starts once the
// pointer has gone the platform's drag distance with the button still held.
class CCaptionDrag {
public:
    // True when this event starts the window move.
    bool Follow(const CCaptionDragEvent& event);

private:
    std::optional<QPoint> m_pressPoint;
};
