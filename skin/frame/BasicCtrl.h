// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "skin/frame/BasicPropertyFrame.h"

class QPainter;

// Base of the skinned display controls: a child window that paints itself through its painting
// properties (buffered, no background erase) with the arrow cursor, and that drags its dialog
// when pressed inside the dialog's top band.
class CBasicCtrl : public QWidget, public CBasicPropertyFrame {
    Q_OBJECT

public:
    explicit CBasicCtrl(QWidget* parent = nullptr);

    // The whole client area into the back buffer; nothing here.
    virtual void DrawCtrl(QPainter& paintContext);
    // After every size change: size tracking of the painting properties.
    virtual void OnSizeChanged(int cx, int cy);

    bool m_bMouseTracking = false;  // cleared when the mouse leaves

protected:
    // Content steps of the derived controls.
    // Slice m_nCurStatus of the picture at (m_nImageX, m_nImageY), measured again while 0 wide.
    void DrawCtrlSlice(QPainter& painter);
    // The text wrapped at the client width less both offsets (an offset of -1 counts as 1),
    // narrowed by `rightMargin` more and moved up by `scrollY` pixels.
    void DrawCtrlText(QPainter& painter, int rightMargin, int scrollY);

    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The left press that is under way began in the dialog's drag band.
    bool m_bCaptionPress = false;
};
