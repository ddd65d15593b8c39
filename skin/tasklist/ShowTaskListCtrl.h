// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QScrollBar>

#include <memory>

#include "skin/frame/WindowTimers.h"
#include "skin/lists/BasicDrawListCtrl.h"
#include "skin/statics/ShowTextCtrl.h"
#include "skin/tasklist/ShowTaskHeaderCtrl.h"
#include "skin/tasklist/TaskListGeometry.h"

// Sent through notifyParent(WM_TASKLIST_RCLICK, ctrlId) when the right button is released over
// the task list.
inline constexpr unsigned WM_TASKLIST_RCLICK = 0x07FE;

// A list of tasks drawn entirely by itself: the list keeps the items, their column texts and the
// selection, while this control draws the rows (status icon, plain cells cut with an ellipsis,
// the progress cell), runs its own scroll bars, its own selection by click, Ctrl-click,
// Shift-click and rubber band, and shows the whole text of a cell too long for its column in a
// tip after the pointer rests on it. Item columns with a meaning: 2 status letter, 5 percentage
// of a "J" task, 6 progress cell, 14 and 16 choose the status icon (TaskStatusSlice).
class CShowTaskListCtrl : public CBasicDrawListCtrl {
    Q_OBJECT

public:
    // Timers of the hover tip and their periods in milliseconds.
    static constexpr int TIMER_HOVER_DELAY = 1;
    static constexpr int TIMER_TIP_LIFE = 2;
    static constexpr int TIMER_TIP_CHECK = 3;
    static constexpr int HOVER_DELAY_MS = 500;
    static constexpr int TIP_LIFE_MS = 5000;
    static constexpr int TIP_CHECK_MS = 100;

    static constexpr int32_t VSCROLL_ID = 1001;
    static constexpr int32_t HSCROLL_ID = 1002;
    static constexpr int32_t TIP_ID = 1003;

    explicit CShowTaskListCtrl(QWidget* parent = nullptr);
    ~CShowTaskListCtrl() override;

    void DrawList(QPainter& paintContext) override;
    void DrawListItems(QPainter& paintContext) override;
    void OnSizeChanged(int cx, int cy) override;
    // The header fills the whole band above the first row.
    int HeaderBandHeight() const override { return m_nHeaderHeight; }

    // Shows, hides and ranges the scroll bars for the items and columns there are now; both
    // positions return to 0. Runs after size changes and, once per turn of the event loop, after
    // items or columns changed.
    void UpdateScrollBars();

    // Client coordinates: the header's top-left corner is (0, 0).
    int RowAt(const QPoint& point) const;
    int ColumnAt(int x) const;
    // The only selected row, or -1.
    int SingleSelectedRow() const;

    // Scrolls by `delta` pixels, clamped to the bar's range.
    void ScrollVertically(int delta);
    void ScrollHorizontally(int delta);

    // What one of the three tip timers does when it fires.
    void OnTimer(int timerId);
    bool IsTimerRunning(int timerId) const { return m_timers.IsRunning(timerId); }

    CShowTaskHeaderCtrl m_header;
    CShowTextCtrl m_tip;
    bool m_bTipShown = false;
    bool m_bTipDone = false;
    int m_nHoverRow = -1;
    int m_nHoverCol = -1;
    QPoint m_ptHover{-1, -1};
    QScrollBar m_vScroll{Qt::Vertical};
    QScrollBar m_hScroll{Qt::Horizontal};
    int m_nRowHeight = 30;
    int m_nSelRowHeight = 30;
    int m_nHeaderHeight = 20;
    int m_nVScrollWidth = 16;
    int m_nHScrollHeight = 16;
    QPoint m_ptMouse{-1, -1};
    bool m_bMouseTracking = false;
    std::unique_ptr<QFont> m_pTaskFont;
    std::unique_ptr<QImage> m_pBarBgImage;
    std::unique_ptr<QImage> m_pBarFillImage;
    int m_nBarX = 0;
    int m_nBarY = 0;
    int m_nBarWidth = 0;
    int m_nBarHeight = 0;
    QRgb m_selFillColor = 0xFFE8F5FF;
    QRgb m_lineColor = 0xFFF4F4F6;
    QRgb m_bandFillColor = 0x96DAE9FD;
    QRgb m_bandLineColor = 0x96ADCFF8;
    QRgb m_tipFillColor = 0xFFFEF5BD;
    QRgb m_tipTextColor = 0xFF9B6912;
    bool m_bDrawRows = true;
    int m_nAnchor = -1;
    QPoint m_ptBandStart{-1, -1};
    bool m_bBanding = false;

signals:
    void notifyParent(unsigned message, int ctrlId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The wheel over one of the list's own scroll bars scrolls the list as it does elsewhere.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    TaskRowMetrics Metrics() const;
    int VPos() const { return m_vScroll.value(); }
    int HPos() const { return m_hScroll.value(); }
    int ContentWidth() const;
    QRect BandRect() const;

    void LeftButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void LeftButtonUp();
    void RightButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void SelectOnly(int row);
    void SelectRows(int first, int last, bool replace);
    void RepaintRows();
    void ScrollBy(QScrollBar& bar, int delta);
    void OnHorizontalPosition(int position);
    void ScheduleScrollBarUpdate();

    void TrackHover(const QPoint& point);
    void ShowTip(int row, int column, const QPoint& point);
    void HideTip();

    void DrawRow(QPainter& painter, int row, int singleSel);
    void DrawCellText(QPainter& painter, const QRect& layout, const QString& text);
    void DrawProgressCell(QPainter& painter, int left, int right, int top, const QString& text);
    void DrawBand(QPainter& painter);

    CWindowTimers m_timers{*this};
    bool m_bScrollBarUpdatePending = false;
};
