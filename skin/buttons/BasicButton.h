// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QBasicTimer>

#include <optional>

#include "skin/frame/BasicPropertyFrame.h"

class QPainter;

// What a skinned button tells its parent, through notifyParent(message, ctrlId):
// COMMAND_MESSAGE when a push or drift button is clicked, and when a check box has toggled;
// WM_RADIO_SELECTED when a radio button became checked (not sent for identifier 0).
// Check boxes and radio buttons send nothing else for a click.
inline constexpr unsigned COMMAND_MESSAGE = 0x0111;
inline constexpr unsigned WM_RADIO_SELECTED = 0x084D;

// State bits of the button being drawn.
inline constexpr unsigned BUTTON_STATE_PRESSED = 0x1;
inline constexpr unsigned BUTTON_STATE_DISABLED = 0x4;

// A slice of the state strip; atOrigin draws it at (0, 0) instead of (m_nImageX, m_nImageY).
struct CButtonSlice {
    int nIndex = 0;
    bool bAtOrigin = false;
};

// A button drawn only by itself from a horizontal strip of state pictures with its text over it,
// with the hand cursor. It keeps its own check state (Qt's checkable state is not used) and shows
// the hover slice from the moment the pointer rests on it until it leaves. Texts are plain: '&'
// is drawn as it is and makes no shortcut.
class CBasicButton : public QAbstractButton, public CBasicPropertyFrame {
    Q_OBJECT

public:
    explicit CBasicButton(QWidget* parent = nullptr);

    // Hooks for derived buttons; nothing here.
    virtual void OnButtonMouseMove(const QPoint& point);
    virtual void OnButtonMouseLeave();
    virtual void OnButtonMouseHover(const QPoint& point);

    // Background layers, the slice of the state, then the text, into the back buffer.
    virtual void DrawButton(QPainter& painter, unsigned itemState);
    // The text centred where an offset is 0, one pixel lower and further right while pressed.
    virtual void DrawButtonText(QPainter& painter, unsigned itemState);

    // Set check: 1 (checked) and 2 (indeterminate) check the button, anything else clears it.
    void SetCheck(int state);
    int GetCheck() const;

    // BUTTON_STATE_* bits of the button as it is now.
    unsigned ItemState() const;

    bool m_bMouseTracking = false;
    bool m_bChecked = false;

signals:
    void notifyParent(unsigned message, int ctrlId);

protected:
    // The slice for a state: tested in the order disabled, pressed, hover, normal.
    virtual std::optional<CButtonSlice> StateSlice(unsigned itemState) const;
    // The reaction to a click; a push button reports it to its parent.
    virtual void OnClicked();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_hoverTimer;
};
