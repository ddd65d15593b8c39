// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollBar>
#include <QSize>

#include "skin/frame/BasicCtrl.h"

// Vertical scroll codes of the text control's scroll bar.
inline constexpr int SB_CODE_LINEUP = 0;
inline constexpr int SB_CODE_LINEDOWN = 1;
inline constexpr int SB_CODE_PAGEUP = 2;
inline constexpr int SB_CODE_PAGEDOWN = 3;
inline constexpr int SB_CODE_THUMBTRACK = 5;
inline constexpr int SB_CODE_TOP = 6;
inline constexpr int SB_CODE_BOTTOM = 7;

// Text wrapped to the control's width (the dialog title). A vertical scroll bar child exists but
// stays hidden; a user that shows it, sets its range and turns on m_bScrollBar gets text that
// scrolls by pixels with the bar.
class CShowTextCtrl : public CBasicCtrl {
    Q_OBJECT

public:
    explicit CShowTextCtrl(QWidget* parent = nullptr);

    void DrawCtrl(QPainter& paintContext) override;
    // Size tracking, and the scroll bar along the right edge.
    void OnSizeChanged(int cx, int cy) override;

    // The size the text needs at a layout width of 250 pixels, with the raw text offsets.
    QSize CalcTextSize() const;

    // Moves the scroll bar by a scroll code (line, page, thumb track to trackPos, top, bottom);
    // the text repaints when the position changed.
    void VScroll(int code, int trackPos);

    QScrollBar m_scrollBar;
    bool m_bScrollBar = false;

private:
    bool IsScrollBarInUse() const;
};
